// A session against batch runs and against clingo alone: a knowledge base
// of N facts f<i mod P>(c<i>) (default 10^6 over 1,000 predicates), then U
// updates of 10 rules (default 1,000): five reject old facts through
// complementary heads (-f<k>(c<i>) :- g<u>.), four add facts, one is g<u>.
// Each update is followed by a cautious query (the session runs with
// -FC=, so each report is the verdict). Per-update latency (median, 90th
// and 99th percentile) and the process tree's resident memory after 1, 100
// and U updates, beside (a) a batch -O=lean -FC= run of the same history at
// those steps and (b) a hand-made multi-shot program of the same shape,
// run by clingo alone with the same Lua main the bundled solver uses, its
// cautious query asked the same way (one solve under an assumption). The
// knowledge base is one predicate kb(P,C) there; the same program with
// each of the 1,000 predicates apart, as the session's program has them,
// shows what that shape costs clingo at every step. The three run side by
// side, taking each update in turn, so that the ratios compare latencies
// measured under the same load.
// EVO_BENCH_SESSION_FACTS and EVO_BENCH_SESSION_UPDATES scale it down.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "measure.h"
#include "solver/step_script.h"

namespace {
using Clock = std::chrono::steady_clock;

long fromEnvironment(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atol(value) : fallback;
}

// A child with pipes both ways.
struct Interactive {
  pid_t pid = -1;
  int input = -1;
  FILE* output = nullptr;
};

Interactive startInteractive(const std::vector<std::string>& argv) {
  int in[2], out[2];
  Interactive child;
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(126);
  }
  close(in[0]);
  close(out[1]);
  child.input = in[1];
  child.output = fdopen(out[0], "r");
  return child;
}

void send(Interactive& child, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    ssize_t put = write(child.input, text.data() + at, text.size() - at);
    if (put <= 0) {
      std::cerr << "session_bench: the child stopped reading\n";
      std::exit(1);
    }
    at += static_cast<std::size_t>(put);
  }
}

// Reads up to and including the line marker; the lines before it.
std::vector<std::string> readUntil(Interactive& child, const std::string& marker) {
  std::vector<std::string> lines;
  char* line = nullptr;
  std::size_t capacity = 0;
  for (ssize_t got; (got = getline(&line, &capacity, child.output)) > 0;) {
    std::string text(line, static_cast<std::size_t>(got));
    if (text.ends_with('\n')) text.pop_back();
    if (text.starts_with(marker)) {
      free(line);
      return lines;
    }
    lines.push_back(text.size() > 200 ? text.substr(0, 200) : text);
  }
  free(line);
  std::cerr << "session_bench: the child ended before \"" << marker << "\"\n";
  std::exit(1);
}

int finish(Interactive& child) {
  close(child.input);
  fclose(child.output);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The resident kilobytes of pid and its descendants now.
long treeKilobytes(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parents;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state;
    pid_t parent;
    rest >> state >> parent;
    parents.emplace_back(std::stoi(name), parent);
  }
  std::set<pid_t> tree = {root};
  for (bool grew = true; grew;) {
    grew = false;
    for (auto [pid, parent] : parents) {
      if (tree.count(parent) && tree.insert(pid).second) grew = true;
    }
  }
  long kilobytes = 0;
  for (pid_t pid : tree) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    if (statm >> size >> resident) kilobytes += resident * (sysconf(_SC_PAGESIZE) / 1024);
  }
  return kilobytes;
}

struct Rejection {
  long predicate;
  long constant;
};

struct Update {
  std::vector<Rejection> rejections;
  std::vector<Rejection> additions;  // f<predicate>(d<constant>)
};

std::string updateText(const Update& update, std::size_t u) {
  std::string text = "{ g" + std::to_string(u) + ".\n";
  for (const auto& r : update.rejections) {
    text += "-f" + std::to_string(r.predicate) + "(c" + std::to_string(r.constant) + ") :- g" + std::to_string(u) + ".\n";
  }
  for (const auto& a : update.additions) {
    text += "f" + std::to_string(a.predicate) + "(d" + std::to_string(a.constant) + ").\n";
  }
  return text + "}\n";
}

// How the hand-made program holds the knowledge base: as one predicate
// kb(P,C) with one external out(P,C) and one rule, or as the session's
// program does, with each of its predicates apart (kb<k>(C), out<k>(C) and
// a rule and a #show for each), which costs clingo more at every step.
enum class HandShape { OnePredicate, PredicateEach };

// The hand-made step of an update for clingo alone: every fact is guarded
// by an external its rejection defines (each fact is rejected once here).
std::string handMadeStep(HandShape shape, const Update& update, std::size_t u, long keptPredicate, long kept) {
  const std::string g = "g" + std::to_string(u);
  const auto guarded = [shape](const std::string& name, long predicate, long constant) {
    return shape == HandShape::OnePredicate
               ? name + "(f" + std::to_string(predicate) + ",c" + std::to_string(constant) + ")"
               : name + std::to_string(predicate) + "(c" + std::to_string(constant) + ")";
  };
  std::string text = g + ".\n";
  for (const auto& r : update.rejections) {
    const std::string args = "(f" + std::to_string(r.predicate) + ",c" + std::to_string(r.constant) + ")";
    text += "nf" + std::to_string(u) + args + " :- " + g + ".\n";
    text += guarded("out", r.predicate, r.constant) + " :- nf" + std::to_string(u) + args + ".\n";
  }
  for (const auto& a : update.additions) {
    text += "new" + std::to_string(u) + "(f" + std::to_string(a.predicate) + ",d" + std::to_string(a.constant) + ").\n";
  }
  text += "#show -f(P,C) : nf" + std::to_string(u) + "(P,C).\n#show f(P,C) : new" + std::to_string(u) + "(P,C).\n";
  // The cautious query, as the session asks it: one witness at most.
  const std::string query = "query" + std::to_string(u);
  text += query + " :- " + guarded("h", keptPredicate, kept) + ".\n";
  return text + std::string(stepEndMarker) + " cautious " + query + "\n";
}

std::string handMadeBase(HandShape shape, long facts, long predicates) {
  std::string base;
  for (long i = 0; i < facts; ++i) {
    base += shape == HandShape::OnePredicate
                ? "kb(f" + std::to_string(i % predicates) + ",c" + std::to_string(i) + ").\n"
                : "kb" + std::to_string(i % predicates) + "(c" + std::to_string(i) + ").\n";
  }
  if (shape == HandShape::OnePredicate) {
    return base + "h(P,C) :- kb(P,C), not out(P,C).\n#external out(P,C) : kb(P,C).\n#show f(P,C) : h(P,C).\n";
  }
  for (long k = 0; k < predicates; ++k) {
    const std::string n = std::to_string(k);
    base += "h" + n + "(C) :- kb" + n + "(C), not out" + n + "(C).\n#external out" + n + "(C) : kb" + n +
            "(C).\n#show f" + n + "(C) : h" + n + "(C).\n";
  }
  return base;
}

// The hand-made program of the shape, clingo alone with the session's Lua
// main (main.lp), once it has answered the knowledge base's step.
Interactive startHandMade(HandShape shape, const std::string& main, long facts, long predicates) {
  Interactive clingo = startInteractive({"clingo", "--warn=none", "--outf=3", main});
  readUntil(clingo, std::string(stepReadyMarker));
  send(clingo, handMadeBase(shape, facts, predicates) + std::string(stepEndMarker) + "\n");
  readUntil(clingo, std::string(stepDoneMarker));
  return clingo;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}
}  // namespace

int main() {
  const long facts = fromEnvironment("EVO_BENCH_SESSION_FACTS", 1000000);
  const long predicates = std::min<long>(1000, facts);
  const auto updates = static_cast<std::size_t>(fromEnvironment("EVO_BENCH_SESSION_UPDATES", 1000));
  ScratchFiles scratch;
  const std::string evo = binaryDir() + "/evo", tarn = binaryDir() + "/evo-tarn";

  std::string kb = "{\n";
  for (long i = 0; i < facts; ++i) kb += "f" + std::to_string(i % predicates) + "(c" + std::to_string(i) + ").\n";
  kb += "}\n";
  writeText(scratch.path("kb.lp"), kb);
  // Distinct facts to reject, so the hand-made program needs no chains.
  std::mt19937 random(7);
  std::vector<long> order(static_cast<std::size_t>(facts));
  for (long i = 0; i < facts; ++i) order[static_cast<std::size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), random);
  std::vector<Update> history(updates);
  std::size_t next = 0;
  for (std::size_t u = 0; u < updates; ++u) {
    for (int r = 0; r < 5 && next < order.size(); ++r, ++next) {
      history[u].rejections.push_back({order[next] % predicates, order[next]});
    }
    for (int a = 0; a < 4; ++a) history[u].additions.push_back({static_cast<long>((u * 4 + a) % predicates), static_cast<long>(u * 4 + a)});
  }
  // A fact no update rejects: the cautious verdict stays true.
  const long kept = order.back();
  const std::string goal = "f" + std::to_string(kept % predicates) + "(c" + std::to_string(kept) + ")";
  const std::set<std::size_t> marks = {1, std::min<std::size_t>(100, updates), updates};

  // The session and the two hand-made programs run side by side, an update
  // at a time and in turn, the order rotating: on a shared machine the
  // load changes by the minute, and so each update's three latencies are
  // measured under about the same load (their ratios are the table's).
  const auto loadStart = Clock::now();
  Interactive session = startInteractive({evo, "-silent", "-session", "-FC=" + goal, "-p=" + tarn, scratch.path("kb.lp")});
  readUntil(session, "% step");
  const double load = std::chrono::duration<double>(Clock::now() - loadStart).count();
  writeText(scratch.path("main.lp"), std::string(stepScript()));
  Interactive hand = startHandMade(HandShape::OnePredicate, scratch.path("main.lp"), facts, predicates);
  Interactive handApart = startHandMade(HandShape::PredicateEach, scratch.path("main.lp"), facts, predicates);
  std::vector<double> sessionLatency, clingoLatency, apartLatency, ratios, apartRatios;
  std::vector<std::string> sessionVerdicts;
  std::vector<std::pair<std::size_t, long>> sessionMemory, clingoMemory;
  const auto timed = [](Interactive& child, const std::string& text, const std::string& marker,
                        std::vector<std::string>* lines) {
    const auto start = Clock::now();
    send(child, text);
    std::vector<std::string> read = readUntil(child, marker);
    if (lines) *lines = std::move(read);
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  for (std::size_t u = 0; u < updates; ++u) {
    double times[3] = {0, 0, 0};
    std::vector<std::string> lines;
    for (std::size_t turn = 0; turn < 3; ++turn) {
      const std::size_t which = (u + turn) % 3;
      if (which == 0) times[0] = timed(session, updateText(history[u], u), "% step", &lines);
      if (which == 1) {
        times[1] = timed(hand, handMadeStep(HandShape::OnePredicate, history[u], u, kept % predicates, kept),
                         std::string(stepDoneMarker), nullptr);
      }
      if (which == 2) {
        times[2] = timed(handApart, handMadeStep(HandShape::PredicateEach, history[u], u, kept % predicates, kept),
                         std::string(stepDoneMarker), nullptr);
      }
    }
    sessionLatency.push_back(times[0]);
    clingoLatency.push_back(times[1]);
    apartLatency.push_back(times[2]);
    ratios.push_back(times[0] / times[1]);
    apartRatios.push_back(times[0] / times[2]);
    sessionVerdicts.push_back(lines.empty() ? "" : lines[0]);
    if (marks.count(u + 1)) {
      sessionMemory.emplace_back(u + 1, treeKilobytes(session.pid));
      clingoMemory.emplace_back(u + 1, treeKilobytes(hand.pid));
    }
  }
  const int sessionStatus = finish(session);
  finish(hand);
  finish(handApart);

  // Batch runs of the history at the marks.
  std::vector<std::pair<std::size_t, Measurement>> batch;
  std::vector<std::string> batchVerdicts;
  for (std::size_t mark : marks) {
    std::string sequence = kb;
    for (std::size_t u = 0; u < mark; ++u) sequence += updateText(history[u], u);
    writeText(scratch.path("seq.lp"), sequence);
    Measurement m = measureTreeRun({evo, "-silent", "-O=lean", "-FC=" + goal, "-p=" + tarn, scratch.path("seq.lp")}, {0},
                                   scratch.path("batch.out"));
    std::ifstream out(scratch.path("batch.out"));
    std::string verdict;
    std::getline(out, verdict);
    batchVerdicts.push_back(verdict);
    batch.emplace_back(mark, m);
  }

  bool same = sessionStatus == 0;
  std::size_t at = 0;
  for (std::size_t mark : marks) same = same && sessionVerdicts[mark - 1] == batchVerdicts[at++];
  std::printf("facts %ld, predicates %ld, updates %zu; session load %.2f s\n", facts, predicates, updates, load);
  std::printf("| per update | median s | p90 s | p99 s |\n|---|---|---|---|\n");
  std::printf("| session | %.4f | %.4f | %.4f |\n", percentile(sessionLatency, 0.5), percentile(sessionLatency, 0.9),
              percentile(sessionLatency, 0.99));
  std::printf("| clingo alone | %.4f | %.4f | %.4f |\n", percentile(clingoLatency, 0.5), percentile(clingoLatency, 0.9),
              percentile(clingoLatency, 0.99));
  std::printf("| clingo alone, a predicate each | %.4f | %.4f | %.4f |\n", percentile(apartLatency, 0.5),
              percentile(apartLatency, 0.9), percentile(apartLatency, 0.99));
  std::printf("\n| after update | session MB | clingo alone MB | batch -O=lean s | batch MB | session latency s |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (std::size_t i = 0; i < batch.size(); ++i) {
    std::printf("| %zu | %.0f | %.0f | %.2f | %.0f | %.4f |\n", batch[i].first,
                static_cast<double>(sessionMemory[i].second) / 1024, static_cast<double>(clingoMemory[i].second) / 1024,
                batch[i].second.seconds, static_cast<double>(batch[i].second.treePeakKilobytes) / 1024,
                sessionLatency[batch[i].first - 1]);
  }
  const double median = percentile(sessionLatency, 0.5);
  std::printf("\nsession / clingo alone, median of each update's ratio: %.2f (target <= 1.5)\n", percentile(ratios, 0.5));
  std::printf("session / clingo alone with a predicate each, median of each update's ratio: %.2f\n",
              percentile(apartRatios, 0.5));
  std::printf("median session / batch at update %zu: %.3f (target <= 1/15 = 0.067)\n", updates,
              median / batch.back().second.seconds);
  std::printf("memory after %zu / after 1: %.2f (target <= 1.5)\n", updates,
              static_cast<double>(sessionMemory.back().second) / static_cast<double>(sessionMemory.front().second));
  std::printf("verdicts equal to the batch runs': %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
