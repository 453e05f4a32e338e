// The JSON report: one document in the shape clingo writes with --outf=2,
// written as the run goes: the head once the plan is made, every witness as
// it is reported, the rest on the way out, also when a signal ends the run.
// A session writes one such document on one line for each report, from its
// start to its end; the way out closes the one open, if any.

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <nlohmann/json.hpp>

#include "backend/answer_reader.h"
#include "driver/build_info.h"
#include "driver/report.h"
#include "base/output.h"
#include "base/termination.h"
#include "base/write_all.h"

namespace {
using Json = nlohmann::ordered_json;

// How a document is laid out: a run's one document over many lines, as
// clingo writes it, or a session's report as one line (JSON Lines). Every
// piece is static text, so the signal handler can write them.
struct Layout {
  bool oneLine;
  std::string_view headEnd;        // after the head's members: opens the witness list
  std::string_view firstWitness;   // opens a witness
  std::string_view nextWitness;
  std::string_view firstAtom;      // before an atom of a witness's value list
  std::string_view nextAtom;
  std::string_view emptyValueEnd;  // closes a value list without atoms
  std::string_view valueEnd;       // closes a value list with atoms
  std::string_view rejected;       // before a witness's rejected rules
  std::string_view witnessEnd;
  std::string_view witnessListEnd;  // and the call list
  std::string_view interrupted;
  std::string_view timeStart;
  std::string_view timeEnd;  // and the document
};

constexpr Layout runLayout{false,
                           ",\n  \"Call\": [\n    {\n      \"Witnesses\": [",
                           "\n        {\n          \"Value\": [",
                           ",\n        {\n          \"Value\": [",
                           "\n            ",
                           ",\n            ",
                           "]",
                           "\n          ]",
                           ",\n          \"Rejected\": ",
                           "\n        }",
                           "\n      ]\n    }\n  ],\n",
                           ",\n  \"Interrupted\": true",
                           ",\n  \"Time\": {\n    \"Total\": ",
                           "\n  }\n}\n"};

constexpr Layout lineLayout{true,
                            ",\"Call\":[{\"Witnesses\":[",
                            "{\"Value\":[",
                            ",{\"Value\":[",
                            "",
                            ",",
                            "]",
                            "]",
                            ",\"Rejected\":",
                            "}",
                            "]}],",
                            ",\"Interrupted\":true",
                            ",\"Time\":{\"Total\":",
                            "}}\n"};

// One document: what it has written and what its end must say.
struct JsonDocument {
  bool open = false;
  timespec start{};
  unsigned long witnesses = 0;
  bool searchEnded = false;
  int searchStatus = 0;
  bool complete = false;
  bool cutShort = false;
  bool queryNoted = false;
  Json query;
  // A failure ended the run or the report: "Result": "ERROR", and its
  // message as "Error" when it has one.
  bool failed = false;
  std::string error;
};

// What the documents of one reporter share: where they go, how they are
// laid out, and the plan's parts they name.
struct JsonWriter {
  const Layout* layout = &runLayout;
  ReportSink sink;
  std::vector<std::string> inputs;
  MinimalityPath path = MinimalityPath::None;
  bool strict = false;
  JsonDocument document;
};

// The writer whose document is open, for the signal handler and the way
// out; one at a time, as standard output takes one document at a time.
JsonWriter* openWriter = nullptr;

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

// The members of an object at the top level of the document, without the
// braces: as lines, or on the document's one line.
std::string members(const Layout& layout, const Json& object) {
  if (layout.oneLine) {
    const std::string text = dumped(object, -1);
    return text.substr(1, text.size() - 2);
  }
  std::string text = dumped(object, 2);
  std::size_t first = text.find('\n');
  std::size_t last = text.rfind('\n');
  return text.substr(first + 1, last - first - 1);
}

// A value inside a witness, at its depth.
std::string nested(const Layout& layout, const Json& value) {
  if (layout.oneLine) return dumped(value, -1);
  return indented(dumped(value, 2), 10).substr(10);
}

long elapsedMilliseconds(const JsonDocument& document) {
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

Json minimalityObject(const JsonWriter& writer) {
  Json object;
  object["Mode"] = writer.strict ? "strict" : "minimal";
  object["Path"] = writer.path == MinimalityPath::SingleRun ? "single run" : "candidates";
  return object;
}

// The members after the witness list; the time is added by the caller.
Json endMembers(const JsonWriter& writer, const char* result, bool more, unsigned long witnesses) {
  Json end;
  end["Result"] = result;
  end["Models"] = Json{{"Number", witnesses}, {"More", more ? "yes" : "no"}};
  end["Calls"] = 1;
  if (writer.path != MinimalityPath::None) end["Minimality"] = minimalityObject(writer);
  return end;
}

void prepareTail(const JsonWriter& writer, char* tail, volatile sig_atomic_t& length, std::string_view before,
                 unsigned long witnesses) {
  const Layout& layout = *writer.layout;
  std::string text = std::string(before) + std::string(layout.witnessListEnd) +
                     members(layout, endMembers(writer, "UNKNOWN", true, witnesses));
  text.resize(std::min(text.size(), tailSize));
  std::memcpy(tail, text.data(), text.size());
  length = static_cast<sig_atomic_t>(text.size());
}

void prepareSignalTail(const JsonWriter& writer) {
  prepareTail(writer, signalTail, signalTailLength, "", writer.document.witnesses);
  const std::string inside = std::string(writer.layout->valueEnd) + std::string(writer.layout->witnessEnd);
  prepareTail(writer, signalTailInside, signalTailInsideLength, inside, writer.document.witnesses + 1);
}

void writeAllOut(std::string_view text) { writeAll(STDOUT_FILENO, text.data(), text.size()); }

// Without allocating: after a signal (status above 128) or when memory ran
// out. Only the command line's documents are written then, on standard
// output.
void closeFromSignal(const JsonWriter& writer, int status) {
  const Layout& layout = *writer.layout;
  if (insideWitness) {
    writeAll(STDOUT_FILENO, signalTailInside, static_cast<std::size_t>(signalTailInsideLength));
  } else {
    writeAll(STDOUT_FILENO, signalTail, static_cast<std::size_t>(signalTailLength));
  }
  if (status > 128) writeAllOut(layout.interrupted);
  writeAllOut(layout.timeStart);
  char seconds[32];
  writeAll(STDOUT_FILENO, seconds, formatSeconds(seconds, elapsedMilliseconds(writer.document)));
  writeAllOut(layout.timeEnd);
}

// Writes the document's end; status is the one the run or the report ends
// with.
void finishDocument(JsonWriter& writer, int status) {
  JsonDocument& document = writer.document;
  const Layout& layout = *writer.layout;
  SignalsHeld held;
  document.open = false;
  openWriter = nullptr;
  const bool finished = document.searchEnded && document.searchStatus == 0 && status == document.searchStatus;
  // A bundled solver's search cut short still proves the answer sets it
  // printed.
  const bool cutShort = document.searchEnded && document.cutShort && status == document.searchStatus;
  const char* result = "UNKNOWN";
  if ((finished || cutShort) && document.witnesses > 0) result = "SATISFIABLE";
  if (finished && document.witnesses == 0 && document.complete) result = "UNSATISFIABLE";
  if (document.failed) result = "ERROR";
  Json end = endMembers(writer, result, !(finished && document.complete), document.witnesses);
  if (cutShort) end["Incomplete"] = true;
  if (document.queryNoted) end["Query"] = document.query;
  if (!document.error.empty()) end["Error"] = document.error;
  char seconds[32];
  std::size_t length = formatSeconds(seconds, elapsedMilliseconds(document));
  std::string text = std::string(layout.witnessListEnd) + members(layout, end) + std::string(layout.timeStart) +
                     std::string(seconds, length) + std::string(layout.timeEnd);
  writer.sink(text);
}

// The way out of the process: the open document, if any, is closed.
void closeOpenDocument(int status, bool fromSignal) {
  JsonWriter* writer = openWriter;
  if (writer == nullptr || !writer->document.open) return;
  if (fromSignal) {
    closeFromSignal(*writer, status);
    return;
  }
  finishDocument(*writer, status);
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


// Opens the document: writes the head ("Solver", "Input": the inputs;
// "Step" and "Report" for a session's report) and opens the witness list.
void openDocument(JsonWriter& writer, const std::vector<std::string>& inputs, const SessionReport* report) {
  writer.document = JsonDocument{};
  clock_gettime(CLOCK_MONOTONIC, &writer.document.start);
  Json head;
  head["Solver"] = std::string("evo ") + buildTag;
  head["Input"] = inputs;
  if (report != nullptr) {
    head["Step"] = report->step;
    head["Report"] = report->query ? "query" : "step";
  }
  const std::string text = (writer.layout->oneLine ? "{" : "{\n") + members(*writer.layout, head) +
                           std::string(writer.layout->headEnd);
  SignalsHeld held;
  writer.sink(text);
  writer.document.open = true;
  openWriter = &writer;
  prepareSignalTail(writer);
}

// One witness: the atoms of the answer text, and Rejected when given.
void writeWitness(JsonWriter& writer, const std::string& answerText, const std::vector<RejectedRule>* rejected) {
  // The atoms are written one by one, in pieces of about a megabyte, so an
  // answer set of millions of atoms is never held as a JSON value; between
  // two pieces a signal closes the witness after its last complete atom.
  constexpr std::size_t pieceSize = 1 << 20;
  const Layout& layout = *writer.layout;
  JsonDocument& document = writer.document;
  std::string text(document.witnesses == 0 ? layout.firstWitness : layout.nextWitness);
  bool first = true;
  auto writePiece = [&]() {
    SignalsHeld held;
    writer.sink(text);
    insideWitness = 1;
    text.clear();
  };
  forEachAtom(answerText, [&](std::string& atom) {
    text += first ? layout.firstAtom : layout.nextAtom;
    first = false;
    text += dumped(Json(std::move(atom)), -1);
    if (text.size() >= pieceSize) writePiece();
  });
  text += first ? layout.emptyValueEnd : layout.valueEnd;
  if (rejected != nullptr) text += std::string(layout.rejected) + nested(layout, rejectedList(*rejected));
  text += layout.witnessEnd;
  SignalsHeld held;
  writer.sink(text);
  ++document.witnesses;
  prepareSignalTail(writer);
  insideWitness = 0;
}

// The verdict (none when the search was cut short before a witness proved
// one) and its witness, if there is one.
void noteQuery(JsonDocument& document, const QueryVerdict& verdict) {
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
  divertStandardOutput();
  auto writer = std::make_shared<JsonWriter>();
  writer->sink = std::move(sink);
  writer->path = plan.minimality;
  writer->strict = plan.strict;
  writer->inputs = plan.inputFiles;
  if (plan.readStdin) writer->inputs.emplace_back("stdin");
  closingHook = closeOpenDocument;
  Reporter reporter;
  // A run writes one document, open from now to the way out; a session one
  // line for each report.
  if (plan.session) {
    writer->layout = &lineLayout;
    reporter.reportStart = [writer](const SessionReport& report) {
      std::vector<std::string> inputs = writer->inputs;
      if (report.standardInput) inputs.emplace_back("stdin");
      openDocument(*writer, inputs, &report);
    };
    reporter.reportEnd = [writer](const SessionReport&) {
      if (writer->document.open) finishDocument(*writer, writer->document.searchStatus);
    };
  } else {
    openDocument(*writer, writer->inputs, nullptr);
  }
  // Every answer set reported is a witness, also those given to the goal test.
  reporter.answerSet = [writer](const AnswerSetEvent& event) {
    if (!event.explain) {
      writeWitness(*writer, event.text, nullptr);
      return;
    }
    const std::vector<RejectedRule> rejected = event.explain();
    writeWitness(*writer, event.text, &rejected);
  };
  reporter.verdict = [writer](const QueryVerdict& verdict) { noteQuery(writer->document, verdict); };
  reporter.searchEnd = [writer](const SearchEnd& end) {
    JsonDocument& document = writer->document;
    document.searchEnded = true;
    document.cutShort = end.cutShort;
    document.searchStatus = end.status;
    document.complete = end.complete;
  };
  // The message goes to standard error and into the document, which is
  // closed on the way out.
  reporter.failure = [writer](const Failure& failure) {
    if (!failure.message.empty()) writeErrLine(failure.message);
    JsonDocument& document = writer->document;
    document.failed = true;
    if (document.error.empty()) document.error = failure.message;
  };
  return reporter;
}
