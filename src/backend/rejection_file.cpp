#include "backend/rejection_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "backend/program_file.h"
#include "base/temporary_files.h"
#include "model/rule_text.h"
#include "rewrite/rewritten_program.h"

Outcome writeRejectionFile(Dialect dialect, std::string& fileName) {
  fileName = createTemporaryFile("temp", ".rej");
  if (fileName.empty()) return openFailure("tempXXXXXX.rej");
  std::string text;
  for (const RejectionPredicate& rejection : rejectionPredicates) {
    text += std::to_string(rejection.level);
    text += ' ';
    text += std::to_string(rejection.arity);
    text += ' ';
    printPredicateName(text, dialect, rejection.name);
    text += '\n';
  }
  int fd = open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return writeFailure(fileName);
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      close(fd);
      return writeFailure(fileName);
    }
    done += static_cast<std::size_t>(written);
  }
  if (close(fd) != 0) return writeFailure(fileName);
  return std::nullopt;
}
