// The text report: answer sets as the reader rebuilt them, each followed by
// its explanation with -explain, and the verdict of -FB= or -FC= with its
// witness.
#include <string>

#include "backend/explanation.h"
#include "base/output.h"
#include "driver/report.h"

namespace {
void writeExplanation(const ReportSink& sink, const Explanation& explain) {
  for (const std::string& line : explanationLines(explain())) sink(line + "\n");
}
}  // namespace

Reporter textReporter(const RunPlan&, ReportSink sink) {
  Reporter reporter;
  // Under -FB= and -FC= only the verdict and its witness are shown.
  reporter.answerSet = [sink](const AnswerSetEvent& event) {
    if (event.forGoal) return;
    sink(event.lineEnded ? event.text + "\n" : event.text);
    if (event.explain) writeExplanation(sink, event.explain);
  };
  reporter.verdict = [sink](const QueryVerdict& verdict) {
    // Only a witness proves a verdict when a bundled solver's search was cut short.
    if (!verdict.value) {
      sink("unknown: the search was not complete.\n");
    } else {
      sink(*verdict.value ? "true.\n" : "false.\n");
      if (verdict.witnessed) sink(std::string(verdict.witness) + "\n");
    }
    if (verdict.explain && verdict.witnessed && !verdict.witness.empty()) writeExplanation(sink, verdict.explain);
  };
  reporter.searchEnd = [](const SearchEnd&) {};
  // A line after each of a session's reports tells where it ends.
  reporter.reportStart = [](const SessionReport&) {};
  reporter.reportEnd = [sink](const SessionReport& report) {
    sink(report.query ? "% query\n" : "% step " + std::to_string(report.step) + "\n");
  };
  reporter.failure = [](const Failure& failure) {
    if (!failure.message.empty()) writeErrLine(failure.message);
  };
  return reporter;
}
