/*
 * Turns the solver's answer line into the text to report, and an answer's atoms into the list of
 * rejected rules. takeAnswerSet respells the atoms and, when rejections are shown, stores them in
 * session.answer and leaves the rejections out of the text. explainSessionAnswer hands
 * explainRejections three callbacks that translate between the session's predicate names and the
 * names to report. The stored atoms are cleared when the next line is rebuilt, so they have to be
 * used or copied before that.
 */
#include "backend/session_answers.h"

#include <map>
#include <utility>

#include "backend/answer_reader.h"
#include "backend/session.h"
#include "model/atom_scan.h"
#include "model/dialect.h"
#include "model/generated_names.h"
#include "rewrite/lean_rewriting.h"

std::string takeAnswerSet(Session& session, std::string_view line) {
  const std::string_view negation = dialectText(session.settings.dialect).classicalNegation;
  const bool rejections = session.rewriting.showRejections;
  // The line needs no respelling and nothing is to be left out, so it goes back unparsed;
  // session.answer keeps whatever it held before.
  if (negation == "-" && !rejections) return std::string(line);
  session.answer.atoms.clear();
  session.answer.rejections.clear();
  std::string text = "{";
  forEachAtom(line, [&](std::string& atom) {
    if (negation != "-" && atom.starts_with(negation)) atom.replace(0, negation.size(), "-");
    if (rejections) {
      // Stored after the respelling and before the rejection test, so the kept atoms include the
      // rejections and spell negation with "-".
      session.answer.atoms.insert(atom);
      // Without a parenthesis find gives npos, and the whole atom is taken as the name.
      if (session.rewriting.rejections.count(atom.substr(0, atom.find('('))) != 0) {
        session.answer.rejections.push_back(atom);
        return;
      }
    }
    // A size of 1 means only the brace is there, so a left-out rejection leaves no stray comma.
    text += (text.size() > 1 ? ", " : "") + atom;
  });
  return text + "}";
}

namespace {
// The lean rewriting names the rejection its facts of one head predicate
// and level share after the first of them a newer head can reject: the
// first of the instances the steps link.
std::optional<unsigned> firstRejectableFact(Session& session, unsigned level, int32_t head) {
  auto groups = session.rewriting.factsByHead.find(head);
  if (groups == session.rewriting.factsByHead.end()) return std::nullopt;
  std::optional<unsigned> first;
  for (std::size_t index : groups->second) {
    const SessionFacts& group = session.rewriting.facts[index];
    if (group.level != level) continue;
    for (const auto& [arguments, link] : group.openLinks) {
      std::vector<std::string> values;
      // Cuts off the parentheses: "(a,b)" leaves "a,b", while "()" or an empty text gives no
      // values.
      if (arguments.size() > 2) {
        for (std::string_view value : splitArguments(std::string_view(arguments).substr(1, arguments.size() - 2))) {
          values.emplace_back(value);
        }
      }
      auto fact = firstFactWith(session.kept, session.model, level, head, values);
      // The smallest index wins, whatever order the groups and links come in.
      if (fact && (!first || *fact < *first)) first = fact;
    }
  }
  return first;
}
}  // namespace

std::vector<RejectedRule> explainSessionAnswer(Session& session, const AnswerAtoms& answer) {
  keepRulesInPlace(session.kept, session.model);
  SessionRewriting& rewriting = session.rewriting;
  RejectionNaming naming;
  naming.read = [&rewriting](std::string_view name) -> std::optional<NamedRejection> {
    auto found = rewriting.rejections.find(std::string(name));
    if (found == rewriting.rejections.end()) return std::nullopt;
    return NamedRejection{RulePlace{found->second.level, found->second.rule}, found->second.factsHead};
  };
  naming.nameOf = [&rewriting, &session](RulePlace place, const Rule& rule, std::size_t) {
    bool ofFacts = false;
    std::string name = sessionRejectionName(rewriting, session.model, place.program, place.rule, rule, ofFacts);
    return RejectionPredicateName{std::move(name), ofFacts};
  };
  // By level and head predicate, found once for the answer set's instances.
  std::map<std::pair<unsigned, int32_t>, std::optional<unsigned>> firstFacts;
  naming.reportedAs = [&session, &firstFacts](RulePlace place, const Rule& rule, std::size_t arity) {
    if (session.settings.rewriteMode == RewriteMode::Lean && sharesFactsRejection(rule)) {
      const int32_t head = rule.head->front().predicate;
      auto [found, added] = firstFacts.try_emplace({place.program, head});
      // An empty result is stored too, so a head without such a fact is searched for once only;
      // its rules then fall through to the name made from their own place.
      if (added) found->second = firstRejectableFact(session, place.program, head);
      if (const std::optional<unsigned> first = found->second) {
        const int32_t headArity = arityOf(session.model.predicates, head);
        return RejectionPredicateName{
            rejectionPredicate(session.batchNames, session.model, place.program, *first, headArity), true};
      }
    }
    return RejectionPredicateName{rejectionPredicate(session.batchNames, session.model, place.program, place.rule,
                                                     static_cast<int32_t>(arity)),
                                  false};
  };
  // The callbacks refer to locals of this function, so naming must not outlive this call.
  return explainRejections(session.kept, session.model, answer, naming);
}
