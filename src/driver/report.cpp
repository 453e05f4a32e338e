/*
 * Picks the reporter by the plan's format and gives it a sink on standard output.
 */
#include "driver/report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/output.h"
#include "base/progress.h"
#include "base/write_all.h"

Reporter reporterFor(const RunPlan& plan) {
  switch (plan.report) {
    case ReportKind::Json:
      // Straight to the descriptor, as the signal handler writes the end.
      return jsonReporter(plan, [](std::string_view text) {
        clearProgressBefore(false);
        // Text still buffered in stdout must go out first; the direct write below would overtake
        // it.
        std::fflush(stdout);
        if (!writeAll(STDOUT_FILENO, text.data(), text.size())) noteStandardOutputError(errno);
      });
    case ReportKind::Text:
      break;
  }
  return textReporter(plan, [](std::string_view text) { writeOut(text); });
}
