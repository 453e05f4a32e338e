/*
 * Turns the evaluation program's output, handed over line by line, into reported answer sets.
 * readAnswerLine keeps its place in the AnswerReader, so an answer set may stretch over several
 * calls. Its atoms are filtered and collected as they are scanned, and the closing brace triggers
 * the rest in order: the candidate check, the goal test, the listener and the limit. In candidate
 * mode, rejection atoms are also turned into model atoms, from which the rules for the check are
 * made.
 */
#include "backend/answer_reader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/output.h"
#include "base/progress.h"
#include "model/atom_scan.h"
#include "model/generated_names.h"
#include "rewrite/candidate_rules.h"
#include "rewrite/rewritten_program.h"

namespace {
// strtol returns 0 for text that is no number, so a real "0" is taken out first and any later 0
// means a constant. Thus "-7" becomes an integer, while "abc" and "3000000000", which exceeds 32
// bits, are interned as constants.
Term argumentTerm(ConstantTable& constants, const std::string& text) {
  if (text == "0") return Term{TermKind::Integer, 0};
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  // A number beyond the model's integers is kept as the constant it reads as.
  if (value != 0 && errno == 0 && value >= INT32_MIN && value <= INT32_MAX) {
    return Term{TermKind::Integer, static_cast<int32_t>(value)};
  }
  return Term{TermKind::Constant, intern(constants, text)};
}
}  // namespace

// For "rej(a,3)" the name is "rej", and the text inside without its last parenthesis is "a,3",
// giving a constant, an integer and arity 2. Text without a parenthesis gives arity 0.
std::optional<Atom> makeRejectionAtom(RewrittenProgram& rewritten, std::string_view text) {
  std::size_t open = text.find('(');
  std::string name(text.substr(0, open));
  Atom atom;
  if (open != std::string_view::npos) {
    std::string_view inside = text.substr(open + 1);
    if (!inside.empty()) inside.remove_suffix(1);
    atom.arguments.emplace();
    for (std::string_view argument : splitArguments(inside))
      atom.arguments->push_back(argumentTerm(rewritten.model.constants, std::string(argument)));
    // An atom without arguments has no argument list at all, rather than an empty one.
    if (atom.arguments->empty()) atom.arguments.reset();
  }
  auto arity = static_cast<int32_t>(atom.arguments ? atom.arguments->size() : 0);
  atom.predicate = enterNamedPredicate(rewritten.names, rewritten.model, name, arity);
  if (atom.predicate == noPredicate) return std::nullopt;
  return atom;
}

AnswerReader makeAnswerReader(const EvaluationSettings& settings, RewrittenProgram& rewritten) {
  AnswerReader reader(rewritten);
  // A cautious goal holds until an answer set lacks it, so it starts true; a brave goal starts
  // false until an answer set holds it.
  reader.result = !settings.brave;
  reader.settling.strict = settings.rewrite.strict;
  return reader;
}

// One string is reused for all atoms and assigned afresh from the name each time, so visit may
// change it or move it away, as scanAtoms does.
void forEachAtom(std::string_view line, const std::function<void(std::string& atom)>& visit) {
  ScannedAtom scanned;
  std::string atom;
  for (std::size_t at = 0; nextAtom(line, at, scanned);) {
    atom = scanned.name;
    if (scanned.hasArguments) {
      atom += '(';
      for (std::size_t i = 0; i < scanned.arguments.size(); ++i) {
        if (i > 0) atom += ',';
        atom += scanned.arguments[i];
      }
      atom += ')';
    }
    visit(atom);
  }
}

std::vector<std::string> scanAtoms(std::string_view line) {
  std::vector<std::string> atoms;
  forEachAtom(line, [&atoms](std::string& atom) { atoms.push_back(std::move(atom)); });
  return atoms;
}

bool answerSetHolds(std::string_view answerSet, std::string_view goal) {
  // Most answer sets lack the goal's text altogether: no scan for those.
  if (answerSet.find(goal) == std::string_view::npos) return false;
  ScannedAtom wanted;
  std::size_t at = 0;
  if (!nextAtom(goal, at, wanted)) return false;
  ScannedAtom scanned;
  for (at = 0; nextAtom(answerSet, at, scanned);) {
    // The text search above is only a filter: the goal p(1) is also found in "{pp(1)}", but there
    // the names differ and the atom is passed over.
    if (scanned.name == wanted.name && scanned.hasArguments == wanted.hasArguments &&
        scanned.arguments == wanted.arguments)
      return true;
  }
  return false;
}

namespace {
// Returns whether the witness changed, so that the caller can keep its atoms in step. With a
// cautious goal, the first answer set serves as witness until one without the goal replaces it. An
// empty witness means none yet, as even an empty answer set has the text "{}".
bool applyGoalTest(const EvaluationSettings& settings, const std::string& answerText, bool& result,
                   std::string& witness) {
  const std::string& goal = settings.goal;
  bool taken = false;
  bool occurs = answerSetHolds(answerText, goal);
  if (settings.cautious) {
    if (!occurs) {
      witness = answerText;
      result = false;
      taken = true;
    } else if (witness.empty()) {
      witness = answerText;
      taken = true;
    }
  }
  if (settings.brave && occurs) {
    witness = answerText;
    result = true;
    taken = true;
  }
  return taken;
}
}  // namespace

Outcome readAnswerLine(AnswerReader& reader, const EvaluationSettings& settings, std::string_view line) {
  if (!reader.insideAnswerSet) {
    if (!line.starts_with("{")) {
      writeOut(line);
      return std::nullopt;
    }
    reader.insideAnswerSet = true;
    reader.answerText = "{";
    reader.anyAtomKept = false;
    ++reader.answerSetCount;
    if (reader.keepAtoms) {
      reader.atoms.atoms.clear();
      reader.atoms.rejections.clear();
    }
    if (reader.candidateMode) {
      reader.candidateRules.clear();
      reader.candidateRejections.clear();
    }
  }
  // Noted before the trimming below, which strips a line of nothing but white space down to
  // nothing, newline included.
  const bool endsWithNewline = line.ends_with("\n");
  std::size_t first = line.find_first_not_of(" \t\v\r\n");
  line.remove_prefix(first == std::string_view::npos ? line.size() : first);
  const bool closes = line.find('}') != std::string_view::npos;

  // The model's sign of classical negation is "-".
  const std::string_view negation = dialectText(dialectOf(settings.type)).classicalNegation;
  const bool signed_ = negation != "-";
  Outcome failure;
  // The scan cannot be stopped from inside the callback, so after a failure the remaining atoms
  // are merely skipped. The sign is replaced first, because the name tests and the collected texts
  // all use "-": brook's "NEG_p(a)" becomes "-p(a)".
  forEachAtom(line, [signed_, negation, &settings, &failure, &reader](std::string& atom) {
    if (failure) return;
    if (signed_ && atom.starts_with(negation)) atom.replace(0, negation.size(), "-");
    std::string_view name = std::string_view(atom).substr(0, atom.find('('));
    // Comes before the test for generated names, which returns early; otherwise the generated
    // atoms would be missing here.
    if (reader.keepAtoms) {
      if (isRejectionPredicate(reader.rewritten.names, reader.rewritten.model, name)) {
        reader.atoms.rejections.push_back(atom);
      }
      reader.atoms.atoms.insert(atom);
    }
    if (isGeneratedName(reader.rewritten.names, reader.rewritten.model, name)) {
      if (reader.candidateMode && isRejectionPredicate(reader.rewritten.names, reader.rewritten.model, name)) {
        std::optional<Atom> rejection = makeRejectionAtom(reader.rewritten, atom);
        if (!rejection) {
          failure = Failure{1, "", Ending::AtOnce};
          return;
        }
        addCandidateModelRules(reader.rewritten, *rejection, reader.candidateRules, settings.rewrite);
        // Making the rules also makes names, and a failure there is recorded in names instead of
        // being returned.
        if (reader.rewritten.names.failure) {
          failure = reader.rewritten.names.failure;
          return;
        }
        reader.candidateRejections.push_back(rejectionId(reader.settling, reader.rewritten, atom, name));
      }
      return;
    }
    if (reader.anyAtomKept) reader.answerText += ", ";
    reader.answerText += atom;
    reader.anyAtomKept = true;
  });
  if (failure) return failure;
  if (!closes) return std::nullopt;
  reader.insideAnswerSet = false;
  reader.answerText += "}";
  if (reader.candidateMode) {
    // A candidate found not minimal counts as settled but goes no further: it reaches neither the
    // goal test nor the listener and does not use up the answer limit.
    bool minimal = false;
    failure = reader.checkCandidate(reader.settling, reader.candidateRejections, reader.answerSetCount,
                                    reader.candidateRules, minimal);
    if (failure) return failure;
    ++reader.settledCount;
    if (!minimal) {
      showProgress(reader.settledCount, reader.reportedCount);
      return std::nullopt;
    }
  }
  if (settings.brave || settings.cautious) {
    bool witnessTaken = applyGoalTest(settings, reader.answerText, reader.result, reader.witness);
    if (witnessTaken && reader.keepAtoms) reader.witnessAtoms = reader.atoms;
  }
  if (reader.onReported) reader.onReported(reader.answerText, endsWithNewline, reader.atoms);
  ++reader.reportedCount;
  // A limit of 0 means no limit. Only the flag is set here; with a limit of 2 it turns true at the
  // second reported answer set.
  reader.limitReached = settings.answerLimit != 0 && reader.reportedCount >= settings.answerLimit;
  showProgress(reader.settledCount, reader.reportedCount);
  return std::nullopt;
}
