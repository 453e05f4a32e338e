// The reader's candidate mode short of running a solver: every atom of the
// output that is a rejection atom becomes an Atom and its current model's
// rules, which are then written out (-min, or -strict by the first byte).
#include <string>
#include <string_view>
#include <vector>

#include "backend/answer_reader.h"
#include "backend/candidate_check.h"
#include "fuzz_support.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/candidate_rules.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"
#include "support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model model;
  RewrittenProgram rewritten(model);
  bool strict = size > 0 && (data[0] & 1) != 0;
  RewriteSettings settings;
  settings.minimal = !strict;
  settings.strict = strict;
  if (!wentWell(parseText(model, "{ p(X) :- q(X). q(1). -r. } { -p(X) :- s(X). s(\"a b\"). r. }"))) return 0;
  if (!wentWell(rewriteUpdateSequence(settings, rewritten))) return 0;
  std::string_view output(reinterpret_cast<const char*>(data), size);
  if (!output.empty()) output.remove_prefix(1);
  std::vector<Rule> candidateRules;
  for (const std::string& atom : scanAtoms(output)) {
    std::string_view name = std::string_view(atom).substr(0, atom.find('('));
    if (!isRejectionPredicate(rewritten.names, rewritten.model, name)) continue;
    std::optional<Atom> rejection = makeRejectionAtom(rewritten, atom);
    if (!rejection) return 0;
    addCandidateModelRules(rewritten, *rejection, candidateRules, settings);
    if (!wentWell(rewritten.names.failure)) return 0;
  }
  std::string text;
  printRules(text, Dialect::Tarn, model.generated, candidateRules, "\n");
  return 0;
}
