#include "backend/session_answers.h"

#include "backend/answer_reader.h"
#include "backend/session.h"
#include "model/dialect.h"

std::string takeAnswerSet(Session& session, std::string_view line) {
  const std::string_view negation = dialectText(session.settings.dialect).classicalNegation;
  const bool rejections = session.rewriting.showRejections;
  if (negation == "-" && !rejections) return std::string(line);
  session.answer.atoms.clear();
  session.answer.rejections.clear();
  std::string text = "{";
  forEachAtom(line, [&](std::string& atom) {
    if (negation != "-" && atom.starts_with(negation)) atom.replace(0, negation.size(), "-");
    if (rejections) {
      session.answer.atoms.insert(atom);
      if (session.rewriting.rejections.count(atom.substr(0, atom.find('('))) != 0) {
        session.answer.rejections.push_back(atom);
        return;
      }
    }
    text += (text.size() > 1 ? ", " : "") + atom;
  });
  return text + "}";
}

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
  return explainRejections(session.kept, session.model, answer, naming);
}
