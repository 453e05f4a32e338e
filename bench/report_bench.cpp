// What -json and -explain add to a run: an update sequence whose one answer
// set rejects n rules, each rejected by an applied rule of a newer program
// found through its body, run plainly, with -json, with -explain and with
// both, at n and 2n. Each run's output is checked: one answer set, and under
// -explain one line (or one JSON entry) for each rejected rule. The ratios
// against the plain run at the same n show the cost; the growth from n to
// 2n shows it stays linear.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "measure.h"

namespace {
// Program 0: n facts p(i) and u(i) and n rules q(i) :- u(i). Program 1:
// -p(X) and -q(X) for every r(X), which holds for all i, so the 2n facts
// and rules of p and q are rejected.
std::string sequence(int n) {
  std::string text = "{\n";
  for (int i = 0; i < n; ++i) {
    const std::string c = std::to_string(i);
    text += "p(" + c + "). u(" + c + "). q(" + c + ") :- u(" + c + ").\n";
  }
  text += "}\n{\n";
  for (int i = 0; i < n; ++i) text += "r(" + std::to_string(i) + ").\n";
  text += "-p(X) :- r(X).\n-q(X) :- r(X), not s(X).\n}\n";
  return text;
}

struct Row {
  const char* label;
  std::vector<std::string> options;
  const char* marker;  // what each rejected rule's line begins with
};

double runOnce(const ScratchFiles& scratch, const std::string& input, const Row& row, int n, long& peak) {
  std::vector<std::string> argv = {binaryDir() + "/evo", "-silent", "-p=" + binaryDir() + "/evo-tarn"};
  argv.insert(argv.end(), row.options.begin(), row.options.end());
  argv.push_back(input);
  const std::string output = scratch.path("out");
  double fastest = 1e9;
  for (int run = 0; run < 2; ++run) {
    Measurement m = measureRun(argv, {0}, output);
    if (m.seconds < fastest) fastest = m.seconds;
    peak = m.peakKilobytes;
  }
  long explained = countLinesStartingWith(output, row.marker);
  long expected = row.marker[0] == '\0' ? explained : 2L * n;
  if (explained != expected) {
    std::fprintf(stderr, "%s at n = %d: %ld rejected rules reported, %ld expected\n", row.label, n, explained, expected);
    std::exit(1);
  }
  return fastest;
}
}  // namespace

int main() {
  const Row rows[] = {
      {"plain", {}, ""},
      {"-json", {"-json"}, ""},
      {"-explain", {"-explain"}, "Rejected "},
      {"-json -explain", {"-json", "-explain"}, "              \"Rejection\": "},
  };
  const int sizes[] = {20000, 40000};
  double times[2][4] = {};
  long peaks[2][4] = {};
  for (int size = 0; size < 2; ++size) {
    ScratchFiles scratch;
    const std::string input = scratch.path("in.lp");
    writeText(input, sequence(sizes[size]));
    for (int row = 0; row < 4; ++row) times[size][row] = runOnce(scratch, input, rows[row], sizes[size], peaks[size][row]);
  }
  std::printf("%-16s %12s %8s %10s %12s %8s %10s %8s\n", "run", "n=20000 s", "ratio", "peak MB", "n=40000 s",
              "ratio", "peak MB", "growth");
  for (int row = 0; row < 4; ++row) {
    std::printf("%-16s %12.3f %8.2f %10.1f %12.3f %8.2f %10.1f %8.2f\n", rows[row].label, times[0][row],
                times[0][row] / times[0][0], static_cast<double>(peaks[0][row]) / 1024.0, times[1][row], times[1][row] / times[1][0],
                static_cast<double>(peaks[1][row]) / 1024.0, times[1][row] / times[0][row]);
  }
}
