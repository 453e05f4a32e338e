// The JSON report: one document in the shape clingo writes with --outf=2,
// written as the run goes: the head once the plan is made, every witness as
// it is reported, the rest on the way out, also when a signal ends the run.

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "backend/answer_reader.h"
#include "driver/build_info.h"
#include "driver/report.h"
#include "base/output.h"
#include "base/termination.h"
#include "base/write_all.h"

namespace {
using Json = nlohmann::ordered_json;

struct JsonDocument {
  bool open = false;
  timespec start{};
  unsigned long witnesses = 0;
  bool searchEnded = false;
  int searchStatus = 0;
  bool complete = false;
  bool cutShort = false;
  MinimalityPath path = MinimalityPath::None;
  bool strict = false;
  bool queryNoted = false;
  Json query;
  ReportSink sink;
};

// The process's one document: the signal handler closes it.
JsonDocument document;

// What the signal handler writes: the document's end as far as it can be
// known without the search's outcome, prepared whenever a witness is out
// so the handler neither allocates nor formats more than the time.
// A witness whose atoms are being written in pieces is closed first, with
// the second tail, which counts it.
constexpr std::size_t tailSize = 1024;
char signalTail[tailSize] = {};
volatile sig_atomic_t signalTailLength = 0;
char signalTailInside[tailSize] = {};
volatile sig_atomic_t signalTailInsideLength = 0;
volatile sig_atomic_t insideWitness = 0;

// Signals wait while a piece of the document is written, so the handler
// always finds it between two pieces.
struct SignalsHeld {
  sigset_t previous{};
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

void writeText(const std::string& text) { document.sink(text); }

// Bytes that are not UTF-8 are replaced rather than refused: an atom may
// hold any byte the solver wrote.
std::string dumped(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Each line of a dumped value shifted right, to sit at its depth.
std::string indented(const std::string& text, std::size_t depth) {
  std::string margin(depth, ' ');
  std::string out = margin;
  for (char c : text) {
    out += c;
    if (c == '\n') out += margin;
  }
  return out;
}

// The members of an object as lines at the top level of the document,
// without the braces.
std::string members(const Json& object) {
  std::string text = dumped(object, 2);
  std::size_t first = text.find('\n');
  std::size_t last = text.rfind('\n');
  return text.substr(first + 1, last - first - 1);
}

long elapsedMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - document.start.tv_sec) * 1000 + (now.tv_nsec - document.start.tv_nsec) / 1000000;
}

// Seconds with three decimals, without allocating.
std::size_t formatSeconds(char* out, long milliseconds) {
  char digits[24];
  std::size_t count = 0;
  unsigned long value = milliseconds < 0 ? 0 : static_cast<unsigned long>(milliseconds);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 || count < 4);
  std::size_t length = 0;
  while (count > 3) out[length++] = digits[--count];
  out[length++] = '.';
  while (count > 0) out[length++] = digits[--count];
  return length;
}

Json minimalityObject() {
  Json object;
  object["Mode"] = document.strict ? "strict" : "minimal";
  object["Path"] = document.path == MinimalityPath::SingleRun ? "single run" : "candidates";
  return object;
}

// The members after the witness list; the time is added by the caller.
Json endMembers(const char* result, bool more, unsigned long witnesses) {
  Json end;
  end["Result"] = result;
  end["Models"] = Json{{"Number", witnesses}, {"More", more ? "yes" : "no"}};
  end["Calls"] = 1;
  if (document.path != MinimalityPath::None) end["Minimality"] = minimalityObject();
  return end;
}

const char* const witnessListEnd = "\n      ]\n    }\n  ],\n";

void prepareTail(char* tail, volatile sig_atomic_t& length, const std::string& before, unsigned long witnesses) {
  std::string text = before + witnessListEnd + members(endMembers("UNKNOWN", true, witnesses));
  text.resize(std::min(text.size(), tailSize));
  std::memcpy(tail, text.data(), text.size());
  length = static_cast<sig_atomic_t>(text.size());
}

const char* const valueListEnd = "\n          ]\n        }";

void prepareSignalTail() {
  prepareTail(signalTail, signalTailLength, "", document.witnesses);
  prepareTail(signalTailInside, signalTailInsideLength, valueListEnd, document.witnesses + 1);
}

// Without allocating: after a signal (status above 128) or when memory ran
// out. Only the command line's document is open then, on standard output.
void closeFromSignal(int status) {
  if (insideWitness) {
    writeAll(STDOUT_FILENO, signalTailInside, static_cast<std::size_t>(signalTailInsideLength));
  } else {
    writeAll(STDOUT_FILENO, signalTail, static_cast<std::size_t>(signalTailLength));
  }
  const char interrupted[] = ",\n  \"Interrupted\": true";
  if (status > 128) writeAll(STDOUT_FILENO, interrupted, sizeof interrupted - 1);
  const char time[] = ",\n  \"Time\": {\n    \"Total\": ";
  writeAll(STDOUT_FILENO, time, sizeof time - 1);
  char seconds[32];
  writeAll(STDOUT_FILENO, seconds, formatSeconds(seconds, elapsedMilliseconds()));
  const char end[] = "\n  }\n}\n";
  writeAll(STDOUT_FILENO, end, sizeof end - 1);
}

void closeDocument(int status, bool fromSignal) {
  if (!document.open) return;
  if (fromSignal) {
    closeFromSignal(status);
    return;
  }
  SignalsHeld held;
  document.open = false;
  const bool finished = document.searchEnded && document.searchStatus == 0 && status == document.searchStatus;
  // A bundled solver's search cut short still proves the answer sets it
  // printed.
  const bool cutShort = document.searchEnded && document.cutShort && status == document.searchStatus;
  const char* result = "UNKNOWN";
  if ((finished || cutShort) && document.witnesses > 0) result = "SATISFIABLE";
  if (finished && document.witnesses == 0 && document.complete) result = "UNSATISFIABLE";
  Json end = endMembers(result, !(finished && document.complete), document.witnesses);
  if (cutShort) end["Incomplete"] = true;
  if (document.queryNoted) end["Query"] = document.query;
  char seconds[32];
  std::size_t length = formatSeconds(seconds, elapsedMilliseconds());
  std::string text = witnessListEnd + members(end) + ",\n  \"Time\": {\n    \"Total\": " +
                     std::string(seconds, length) + "\n  }\n}\n";
  writeText(text);
}

Json atomList(const std::string& answerText) {
  Json atoms = Json::array();
  forEachAtom(answerText, [&atoms](std::string& atom) { atoms.push_back(atom); });
  return atoms;
}

Json referenceObject(const RuleReference& reference) {
  return Json{{"Program", reference.program}, {"Rule", reference.rule}, {"File", reference.file},
              {"Line", reference.line},       {"Text", reference.text}};
}

Json rejectedList(const std::vector<RejectedRule>& rejected) {
  Json list = Json::array();
  for (const RejectedRule& entry : rejected) {
    Json object = referenceObject(entry.rule);
    object["Rejection"] = entry.rejection;
    Json by = Json::array();
    for (const RuleReference& reference : entry.rejectedBy) by.push_back(referenceObject(reference));
    object["RejectedBy"] = std::move(by);
    list.push_back(std::move(object));
  }
  return list;
}


// Writes the head ("Solver", "Input": the input files, and "stdin" with
// -stdin) and opens the witness list.
void openDocument(const RunPlan& plan, ReportSink sink) {
  divertStandardOutput();
  std::vector<std::string> inputs = plan.inputFiles;
  if (plan.readStdin) inputs.emplace_back("stdin");
  clock_gettime(CLOCK_MONOTONIC, &document.start);
  document.sink = std::move(sink);
  document.path = plan.minimality;
  document.strict = plan.strict;
  Json head;
  head["Solver"] = std::string("evo ") + buildTag;
  head["Input"] = inputs;
  std::string text = "{\n" + members(head) + ",\n  \"Call\": [\n    {\n      \"Witnesses\": [";
  SignalsHeld held;
  writeText(text);
  document.open = true;
  prepareSignalTail();
  closingHook = closeDocument;
}

// One witness: the atoms of the answer text, and Rejected when given.
void writeWitness(const std::string& answerText, const std::vector<RejectedRule>* rejected) {
  // The atoms are written one by one, in pieces of about a megabyte, so an
  // answer set of millions of atoms is never held as a JSON value; between
  // two pieces a signal closes the witness after its last complete atom.
  constexpr std::size_t pieceSize = 1 << 20;
  std::string text = document.witnesses == 0 ? "\n" : ",\n";
  text += "        {\n          \"Value\": [";
  bool first = true;
  auto writePiece = [&text]() {
    SignalsHeld held;
    writeText(text);
    insideWitness = 1;
    text.clear();
  };
  forEachAtom(answerText, [&](std::string& atom) {
    text += first ? "\n            " : ",\n            ";
    first = false;
    text += dumped(Json(std::move(atom)), -1);
    if (text.size() >= pieceSize) writePiece();
  });
  text += first ? "]" : "\n          ]";
  if (rejected != nullptr) {
    std::string list = indented(dumped(rejectedList(*rejected), 2), 10);
    text += ",\n          \"Rejected\": " + list.substr(10);
  }
  text += "\n        }";
  SignalsHeld held;
  writeText(text);
  ++document.witnesses;
  prepareSignalTail();
  insideWitness = 0;
}

// The verdict (none when the search was cut short before a witness proved
// one) and its witness, if there is one.
void noteQuery(const QueryVerdict& verdict) {
  const std::string witness = verdict.witnessed ? std::string(verdict.witness) : std::string();
  Json query;
  query["Kind"] = verdict.kind == QueryKind::Brave ? "brave" : "cautious";
  query["Goal"] = std::string(verdict.goal);
  query["Value"] = verdict.value ? Json(*verdict.value) : Json(nullptr);
  if (!witness.empty()) {
    query["Witness"] = atomList(witness);
    if (verdict.explain) query["Rejected"] = rejectedList(verdict.explain());
  }
  document.query = std::move(query);
  document.queryNoted = true;
}
}  // namespace

Reporter jsonReporter(const RunPlan& plan, ReportSink sink) {
  openDocument(plan, std::move(sink));
  Reporter reporter;
  // Every answer set reported is a witness, also those given to the goal test.
  reporter.answerSet = [](const AnswerSetEvent& event) {
    if (!event.explain) {
      writeWitness(event.text, nullptr);
      return;
    }
    const std::vector<RejectedRule> rejected = event.explain();
    writeWitness(event.text, &rejected);
  };
  reporter.verdict = noteQuery;
  reporter.searchEnd = [](const SearchEnd& end) {
    document.searchEnded = true;
    document.cutShort = end.cutShort;
    document.searchStatus = end.status;
    document.complete = end.complete;
  };
  // The message goes to standard error; the document is closed on the way out.
  reporter.failure = [](const Failure& failure) {
    if (!failure.message.empty()) writeErrLine(failure.message);
  };
  return reporter;
}
