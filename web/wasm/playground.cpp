// The page's host program: what evo's command line does with a sequence,
// for the page's worker. The sequence is read and checked by a session
// record, whose steps (plain answer sets, brave and cautious queries) the
// worker's clingo solves; minimal and strictly minimal updates and the
// explanations come from the batch rewriting of the same sequence, written
// to emscripten's file system in memory and translated by the bundled
// solver's own translation, its answers read back by evo's answer reader.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "backend/answer_reader.h"
#include "backend/explanation.h"
#include "backend/program_file.h"
#include "backend/rejection_file.h"
#include "backend/session.h"
#include "backend/session_answers.h"
#include "base/temporary_files.h"
#include "base/termination.h"
#include "input/diagnostics.h"
#include "input/goal_text.h"
#include "rewrite/update_rewriting.h"
#include "solver/clingo_output.h"
#include "solver/minimal_script.h"
#include "solver/program_reader.h"
#include "solver/rejection_file.h"
#include "solver/step_program.h"

using emscripten::val;

namespace {
using LineSink = std::function<void(std::string_view line)>;

// The sink of the clingo run under way: the worker hands it each line
// clingo prints.
LineSink* clingoSink = nullptr;

void clingoLine(const std::string& line) {
  if (clingoSink != nullptr) (*clingoSink)(line);
}

// Runs the worker's clingo (Module.runClingo) on the program; clingo's
// status ends a search with 10, 20 or 30, and anything else is its failure,
// which it explained on its standard error.
Outcome runClingo(const std::string& program, const std::string& arguments, const LineSink& onLine) {
  LineSink sink = onLine;
  clingoSink = &sink;
  val result = val::module_property("runClingo")(program, arguments);
  clingoSink = nullptr;
  const int status = result["status"].as<int>();
  if (status == 10 || status == 20 || status == 30) return std::nullopt;
  return Failure{1, "clingo failed (status " + std::to_string(status) + "): " + result["errors"].as<std::string>()};
}

void report(const val& event) { val::module_property("report")(event); }

val stringList(const std::vector<std::string>& items) {
  val list = val::array();
  for (const std::string& item : items) list.call<void>("push", item);
  return list;
}

// The answer set's atoms in order: the page compares answer sets by them.
std::vector<std::string> sortedAtoms(std::string_view answerSet) {
  std::vector<std::string> atoms = scanAtoms(answerSet);
  std::sort(atoms.begin(), atoms.end());
  return atoms;
}

val ruleValue(const RuleReference& rule) {
  val value = val::object();
  value.set("program", rule.program);
  value.set("rule", rule.rule);
  value.set("line", rule.line);
  value.set("text", rule.text);
  return value;
}

val explanationValue(const std::vector<RejectedRule>& rejected) {
  val list = val::array();
  for (const RejectedRule& item : rejected) {
    val entry = val::object();
    entry.set("rule", ruleValue(item.rule));
    entry.set("rejection", item.rejection);
    val by = val::array();
    for (const RuleReference& rule : item.rejectedBy) by.call<void>("push", ruleValue(rule));
    entry.set("rejectedBy", by);
    list.call<void>("push", entry);
  }
  return list;
}

std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Request {
  std::string mode;  // "plain", "minimal" or "strict"
  std::optional<SessionQuery> query;
  long long limit = 0;  // answer sets; 0: all
  std::optional<long long> maxInteger;
};

// The session's host: the whole sequence as one step, solved by one run.
SessionHost stepHost(const Request& request) {
  return [&request](const std::string& step, const LineSink& onLine) -> Outcome {
    StepRun run;
    if (Outcome failure = translateWholeStep("evo-tarn", Dialect::Tarn, request.maxInteger, step, request.limit, run)) {
      return failure;
    }
    ClingoOutput output = clingoOutputOf(false);
    return runClingo(run.program.text, "--warn=none -n " + std::to_string(run.answerLimit),
                     [&](std::string_view line) {
                       if (auto answerSet = readClingoLine(output, line, run.program.symbols)) onLine(*answerSet);
                     });
  };
}

// The batch rewriting of the model's sequence, solved and read as a run of
// evo -p=evo-tarn -explain (with -min or -strict) reads it; each answer set
// goes to the page with its explanation.
Outcome solveBatch(Model& model, const Request& request, AnswerReader*& finished,
                   const std::function<void(AnswerReader&)>& done) {
  const bool minimality = request.mode != "plain";
  RewriteSettings settings;
  settings.mode = RewriteMode::Succinct;
  settings.minimal = minimality;
  settings.strict = request.mode == "strict";
  settings.explain = true;
  settings.renderThreads = 1;
  RewrittenProgram rewritten(model);
  if (Outcome failure = rewriteUpdateSequence(settings, rewritten)) return failure;
  KeptRules kept;
  keepRulesForExplanation(kept, model);

  EvaluationSettings evaluation;
  evaluation.rewrite = settings;
  evaluation.bundledSolver = true;
  evaluation.answerLimit = static_cast<unsigned long>(request.limit);
  if (request.query) {
    evaluation.brave = request.query->brave;
    evaluation.cautious = !request.query->brave;
    evaluation.goal = request.query->goal;
  }
  std::string programFile;
  if (Outcome failure = chooseProgramFile(programFile)) return failure;
  Outcome written = writeProgram(evaluation, rewritten, programFile, false, nullptr);
  const std::string text = fileText(programFile);
  removeTemporaryFile(programFile);
  if (written) return written;

  Diagnostics diagnostics;
  diagnostics.fileName = "the rewritten program";
  std::vector<ProgramPiece> pieces;
  if (Outcome failure = readSolverPieces(text, Dialect::Tarn, diagnostics, pieces)) return failure;
  ClingoProgram program;
  if (Outcome failure = translatePieces(pieces, request.maxInteger, diagnostics, program)) return failure;
  std::string arguments = "--warn=none -n " + std::to_string(request.limit);
  if (minimality) {
    std::string rejectionFile;
    if (Outcome failure = writeRejectionFile(Dialect::Tarn, model, rejectionFile)) return failure;
    const std::string rejections = fileText(rejectionFile);
    removeTemporaryFile(rejectionFile);
    std::vector<RejectionPredicate> predicates;
    RejectionFileError error;
    if (!parseRejectionFile(rejections, predicates, error)) return Failure{1, error.message};
    for (RejectionPredicate& predicate : predicates) predicate.name = clingoName(program.symbols, predicate.name);
    program.text += minimalityScript(predicates, settings.strict, request.limit);
    arguments = "--warn=none --heuristic=Domain";
  }

  AnswerReader reader = makeAnswerReader(evaluation, rewritten);
  reader.keepAtoms = true;
  const bool forGoal = request.query.has_value();
  reader.onReported = [&](const std::string& answerText, bool, const AnswerAtoms& atoms) {
    if (forGoal) return;
    val event = val::object();
    event.set("type", std::string("answer"));
    event.set("text", answerText);
    event.set("atoms", stringList(sortedAtoms(answerText)));
    event.set("explanation", explanationValue(explainAnswerSet(kept, atoms, rewritten)));
    report(event);
  };
  Outcome failure;
  ClingoOutput output = clingoOutputOf(minimality);
  Outcome run = runClingo(program.text, arguments, [&](std::string_view line) {
    if (failure) return;
    if (auto answerSet = readClingoLine(output, line, program.symbols)) failure = readAnswerLine(reader, evaluation, *answerSet);
  });
  if (run) return run;
  if (failure) return failure;
  finished = &reader;
  done(reader);
  if (forGoal && ((request.query->brave && reader.result) || (!request.query->brave && !reader.result))) {
    val event = val::object();
    event.set("type", std::string("witnessExplanation"));
    event.set("explanation", explanationValue(explainAnswerSet(kept, reader.witnessAtoms, rewritten)));
    report(event);
  }
  return std::nullopt;
}

val failureValue(const Failure& failure) {
  val result = val::object();
  result.set("failure", failure.message);
  return result;
}

// Reads and checks the sequence, then solves it: the answer sets, each
// with its explanation, go to Module.report as they are found; the value
// returned says how it ended: input errors with their lines, a failure,
// or the search's end with a query's verdict.
val solve(const std::string& text, const std::string& mode, const std::string& queryKind, const std::string& goal,
          int limit, int maxInteger) {
  Request request;
  request.mode = mode;
  request.limit = limit;
  if (maxInteger >= 0) request.maxInteger = maxInteger;
  val result = val::object();
  if (!queryKind.empty()) {
    std::optional<std::string> atom = goalAtomText(goal);
    if (!atom) return failureValue(Failure{1, "The goal is no atom without variables: " + goal});
    request.query = SessionQuery{queryKind == "brave", *atom};
  }
  Session session;
  registerBuiltins(session.model);
  session.settings.host = stepHost(request);
  session.settings.showRejections = true;
  std::vector<KeptDiagnostic> kept;
  Diagnostics diagnostics;
  diagnostics.line = 1;
  diagnostics.kept = &kept;
  if (!appendUpdate(session, text, diagnostics) || session.model.updateSequence.programs.empty()) {
    val errors = val::array();
    for (const KeptDiagnostic& diagnostic : kept) {
      val error = val::object();
      error.set("line", diagnostic.line);
      error.set("text", diagnostic.text);
      errors.call<void>("push", error);
    }
    result.set("errors", errors);
    return result;
  }
  if (mode == "plain") {
    // The session's own step: its answer sets, each explained from the
    // rejections it shows, or a query's witness.
    bool witnessed = false;
    std::string witness;
    std::vector<RejectedRule> witnessExplanation;
    Outcome failure = evaluateSession(
        session,
        [&](std::string_view answerSet) {
          witnessed = true;
          witness = std::string(answerSet);
          std::vector<RejectedRule> rejected = explainSessionAnswer(session, session.answer);
          if (request.query) {
            witnessExplanation = std::move(rejected);
            return;
          }
          val event = val::object();
          event.set("type", std::string("answer"));
          event.set("text", witness);
          event.set("atoms", stringList(sortedAtoms(answerSet)));
          event.set("explanation", explanationValue(rejected));
          report(event);
        },
        request.query);
    if (failure) return failureValue(*failure);
    if (request.query) {
      result.set("verdict", request.query->brave ? witnessed : !witnessed);
      if (witnessed) {
        result.set("witness", witness);
        val event = val::object();
        event.set("type", std::string("witnessExplanation"));
        event.set("explanation", explanationValue(witnessExplanation));
        report(event);
      }
    }
    return result;
  }
  AnswerReader* reader = nullptr;
  Outcome failure = solveBatch(session.model, request, reader, [&](AnswerReader& finished) {
    if (!request.query) return;
    result.set("verdict", finished.result);
    if (!finished.witness.empty()) result.set("witness", finished.witness);
  });
  if (failure) return failureValue(*failure);
  return result;
}
}  // namespace

EMSCRIPTEN_BINDINGS(evo_playground) {
  emscripten::function("solve", &solve);
  emscripten::function("clingoLine", &clingoLine);
}
