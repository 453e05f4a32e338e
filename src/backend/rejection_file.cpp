/*
 * Gathers the lines for the model's rejection predicates in memory, then writes them at once to a
 * new temporary file whose name goes back through fileName.
 */
#include "backend/rejection_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "backend/program_file.h"
#include "base/temporary_files.h"
#include "base/write_all.h"
#include "model/generated_predicates.h"
#include "model/rule_text.h"

Outcome writeRejectionFile(Dialect dialect, const Model& model, std::string& fileName) {
  const GeneratedPredicates& generated = model.generated;
  fileName = createTemporaryFile("temp", ".rej");
  if (fileName.empty()) return temporaryFileFailure(errno);
  std::string text;
  // The rejection predicates in the order they were made.
  forEachRejection(generated, [&](int32_t predicate) {
    const GeneratedPredicate rejection = generatedRecord(generated, predicate);
    text += std::to_string(rejection.level);
    text += ' ';
    text += std::to_string(rejection.arity);
    text += ' ';
    // Printed through the dialect so that the name matches the program file; level 0 and arity 2
    // give a line starting "0 2 ".
    printPredicateName(text, dialect, predicateName(model.generated, predicate));
    text += '\n';
  });
  // Opened without O_CREAT because createTemporaryFile has already made the file.
  int fd = open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return writeFailure(fileName);
  if (!writeAll(fd, text)) {
    close(fd);
    return writeFailure(fileName);
  }
  if (close(fd) != 0) return writeFailure(fileName);
  return std::nullopt;
}
