// The reader's candidate mode short of running a solver: every atom of the
// output that is a rejection atom becomes an Atom and its current model's
// rules, which are then written out (-min, or -strict by the first byte).
#include <string>
#include <string_view>
#include <vector>

#include "backend/answer_reader.h"
#include "backend/candidate_test.h"
#include "fuzz_support.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/candidate_rules.h"
#include "rewrite/generated_names.h"
#include "rewrite/update_rewriting.h"
#include "support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareFuzzing();
  resetProcessState();
  bool strict = size > 0 && (data[0] & 1) != 0;
  RewriteSettings settings;
  settings.minimal = !strict;
  settings.strict = strict;
  runToEnd([&settings] {
    parseText("{ p(X) :- q(X). q(1). -r. } { -p(X) :- s(X). s(\"a b\"). r. }");
    rewriteUpdateSequence(updateSequence, settings);
  });
  std::string_view output(reinterpret_cast<const char*>(data), size);
  if (!output.empty()) output.remove_prefix(1);
  runToEnd([&] {
    std::vector<Rule> candidateRules;
    for (const std::string& atom : scanAtoms(output)) {
      std::string_view name = std::string_view(atom).substr(0, atom.find('('));
      if (isMadeRejectionPredicate(name)) addCandidateModelRules(makeRejectionAtom(atom), candidateRules, settings);
    }
    std::string text;
    printRules(text, Dialect::Tarn, candidateRules, "\n");
  });
  return 0;
}
