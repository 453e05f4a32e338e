// The Python module evo: a session over the session record, its answer sets
// as values, and evo's failures as evo.Error. This is the binding's edge:
// the only place where a failure becomes an exception.
#include <pybind11/pybind11.h>
#include <pybind11/eval.h>
#include <pybind11/stl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "answer_stream.h"
#include "atom_value.h"
#include "backend/session.h"
#include "backend/shell_command.h"
#include "base/termination.h"
#include "driver/goal_syntax.h"
#include "input/constant_definitions.h"
#include "input/diagnostics.h"
#include "solver_location.h"

namespace py = pybind11;

namespace {
// A failure on its way to Python as evo.Error.
struct ErrorValue {
  // Thrown as a plain value that does not derive from std::exception; the translator registered in
  // PYBIND11_MODULE catches it by this type and builds the Python exception.
  std::string message;
  // A file that cannot be read gives 2, and a failed evaluation passes on the status of its
  // Failure.
  int status = 1;
  // takeNext also uses "incomplete", for an evaluation that ended before all its answer sets were
  // given.
  std::string kind;  // "input", "solver" or "settings"
  // When unset, this and line reach Python as None.
  std::optional<std::string> fileName;
  std::optional<unsigned> line;
};

// The atoms keep the order in which they were read from the printed answer set; equality and hash
// in Python ignore that order.
struct AnswerSetValue {
  std::vector<AtomValue> atoms;
  // Its rejected rules and the rules that reject them, for a session that
  // explains.
  std::optional<std::vector<RejectedRule>> explanation;
};

// Filled by decide. A witness is present exactly when an answer set settled the verdict, so brave
// false and cautious true come without one.
struct VerdictValue {
  bool value = false;
  std::optional<AnswerSetValue> witness;
};

// The mutex can be neither copied nor moved, so a handle lives behind a unique_ptr. The bound
// methods take a Turn before they touch these fields; the helpers below rely on that and do not
// lock themselves.
struct SessionHandle {
  Session session;
  // Shared with the Stream that Python iterates, so either side may let go first. It stays set
  // after the evaluation has finished, until stopActive clears it.
  std::shared_ptr<AnswerStream> active;  // the evaluation being read, if any
  // Counts named texts too: after one named text, the next unnamed one is "<text 2>".
  unsigned texts = 0;                    // given to add, for their names
  // Python threads that share the session take their turns.
  std::mutex turn;
};

// A thread's turn with the session: waited for without the interpreter's
// lock, which the thread holding the turn may need before it ends it.
class Turn {
 public:
  // The mutex is not recursive, so a thread that already holds the turn must not construct a
  // second Turn on the same handle.
  explicit Turn(SessionHandle& handle) : lock_(handle.turn, std::defer_lock) {
    // A free turn is taken without giving up the interpreter's lock. Otherwise that lock is
    // released for the wait and taken back as the constructor returns, with the turn already held.
    if (lock_.try_lock()) return;
    py::gil_scoped_release release;
    lock_.lock();
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

// An evaluation still being read is ended before the session changes or
// evaluates again.
void stopActive(SessionHandle& handle) {
  // With nothing to end, the interpreter's lock need not be released and taken again.
  if (!handle.active) return;
  py::gil_scoped_release release;
  // The Python object may still hold this stream. Its reader learns of the end at the next
  // request, when takeNext finds superseded set and raises "incomplete".
  supersedeStream(*handle.active);
  handle.active.reset();
}

// The evaluation must end before the session does, since the stream works on that session.
// stopActive has taken the interpreter's lock back by the time it returns, so it is released anew
// here.
void closeSession(SessionHandle& handle) {
  stopActive(handle);
  py::gil_scoped_release release;
  endSession(handle.session);
}

// Ends any running evaluation first, even when the text then turns out to have errors. The caller
// must hold the turn.
void appendOrRaise(SessionHandle& handle, std::string_view text, const std::string& fileName) {
  stopActive(handle);
  std::vector<KeptDiagnostic> kept;
  Diagnostics diagnostics;
  diagnostics.fileName = fileName;
  diagnostics.line = 1;
  // Collects the messages in the local vector, so that they can be joined into one exception. The
  // vector has to outlive the appendUpdate call.
  diagnostics.kept = &kept;
  if (appendUpdate(handle.session, text, diagnostics)) return;
  ErrorValue error{"", 1, "input", std::nullopt, std::nullopt};
  // Joins the messages with line breaks and none at the end: "a" and "b" become "a\nb".
  for (const KeptDiagnostic& diagnostic : kept) {
    if (!error.message.empty()) error.message += '\n';
    error.message += diagnostic.text;
  }
  if (kept.empty()) {
    error.message = "Aborting due to parser errors.";
  } else {
    // File and line come from the first message alone, while the text holds them all. An empty
    // file name is left unset, so Python sees None.
    if (!kept.front().fileName.empty()) error.fileName = kept.front().fileName;
    error.line = kept.front().line;
  }
  throw error;
}

// What Python iterates as evo.AnswerSets. The limit is counted here, per reading, and is not
// handed to the AnswerStream.
struct Stream {
  // A bare reference that owns nothing: answer_sets ties the session's lifetime to the result with
  // keep_alive, and decide uses its Stream only while its own handle argument lives.
  SessionHandle& handle;  // kept alive by the stream's Python object
  std::shared_ptr<AnswerStream> stream;
  std::optional<unsigned long> limit;
  unsigned long taken = 0;
};

// Starts an evaluation and makes it the session's active one. At most one runs at a time, because
// the previous one is ended before the new stream is built on the same session.
std::shared_ptr<Stream> openStream(SessionHandle& handle, std::optional<unsigned long> limit,
                                   std::optional<SessionQuery> query = std::nullopt) {
  stopActive(handle);
  auto stream = std::make_shared<AnswerStream>(handle.session);
  // The query has to be in place before startStream, which sets the evaluation going.
  stream->query = std::move(query);
  startStream(*stream);
  handle.active = stream;
  return std::make_shared<Stream>(Stream{handle, stream, limit, 0});
}

// The next answer set, none at the end. The wait lets Python's signal
// handlers run: an interrupt ends the evaluation and raises where Python
// raises it.
std::optional<AnswerSetValue> takeNext(Stream& reading) {
  // Python calls this through __next__ and decide calls it in a loop; both hold the turn and the
  // interpreter's lock. The lock is released around each call that can wait for the evaluation,
  // and held again for building values and throwing.
  AnswerStream& stream = *reading.stream;
  // The limit is checked on the request after the last set allowed: with limit 2, the third call
  // stops the evaluation. With limit 0 the first call does.
  if (reading.limit && reading.taken >= *reading.limit) {
    py::gil_scoped_release release;
    stopStream(stream);
    return std::nullopt;
  }
  for (FoundAnswerSet found;;) {
    StreamStep step;
    {
      // Other Python threads can run during the wait. The lock is back before the step is
      // examined, as the signal check below needs it.
      py::gil_scoped_release release;
      step = nextAnswerSet(stream, found, 100);
    }
    if (step == StreamStep::AnswerSet) {
      ++reading.taken;
      AnswerSetValue value{atomsOfAnswerSet(found.text), std::nullopt};
      // found is reused by the next round of the loop, but this path returns, so its explanation
      // can be moved out.
      if (stream.session.settings.showRejections) value.explanation = std::move(found.explanation);
      return value;
    }
    if (step == StreamStep::Finished) {
      {
        py::gil_scoped_release release;
        stopStream(stream);
      }
      // A failure takes precedence over the superseded flag, and either one over a normal end, so
      // a caller never takes a partial list for the full one.
      if (stream.outcome) {
        Failure failure = *stream.outcome;
        // Copied out and cleared before the throw, so the same failure is not raised a second time
        // on a later request.
        stream.outcome.reset();
        const bool cutShort = stream.session.ending == SessionEnding::CutShort;
        throw ErrorValue{failure.message, failure.status, cutShort ? "incomplete" : "solver", std::nullopt,
                         std::nullopt};
      }
      if (stream.superseded) {
        // Cleared for the same reason as the outcome: the error is raised once.
        stream.superseded = false;
        throw ErrorValue{"The evaluation was ended by a later use of the session; the answer sets given are not all.",
                         incompleteSearchStatus, "incomplete", std::nullopt, std::nullopt};
      }
      return std::nullopt;
    }
    // Neither an answer set nor the end: the wait ran out. A non-zero result means that a signal
    // handler raised, for instance KeyboardInterrupt, and the Python error is already set.
    if (PyErr_CheckSignals() != 0) {
      {
        py::gil_scoped_release release;
        stopStream(stream);
      }
      // Takes over the error the handler set. It belongs to this thread's Python state, so it
      // survives the release of the lock above.
      throw py::error_already_set();
    }
  }
}

// Brings the goal into the form in which answer sets are read, by printing it and scanning it as
// if it were an answer set. It can then be compared with their atoms by ==.
AtomValue goalAtom(const std::string& goal) {
  if (!isValidGoal(goal)) throw ErrorValue{"Invalid goal: " + goal + ".", 1, "input", std::nullopt, std::nullopt};
  std::vector<AtomValue> atoms = atomsOfAnswerSet(goalAsPrinted(goal));
  // The printed goal must scan as exactly one atom; none or several is reported like a goal with
  // bad syntax.
  if (atoms.size() != 1) throw ErrorValue{"Invalid goal: " + goal + ".", 1, "input", std::nullopt, std::nullopt};
  return atoms.front();
}

// A linear search, comparing name, sign and arguments through AtomValue's own equality.
bool holds(const AnswerSetValue& answerSet, const AtomValue& atom) {
  for (const AtomValue& held : answerSet.atoms) {
    if (held == atom) return true;
  }
  return false;
}

// Brave: true with an answer set that holds the goal; cautious: false with
// one that does not. The solver looks for that witness alone.
VerdictValue decide(SessionHandle& handle, const std::string& goal, bool brave) {
  // Parsed before openStream, so an invalid goal raises without ending an evaluation that is still
  // being read.
  const AtomValue atom = goalAtom(goal);
  // Starts from the verdict that stands when no witness turns up: false for brave, true for
  // cautious.
  VerdictValue verdict{!brave, std::nullopt};
  std::shared_ptr<Stream> reading = openStream(handle, std::nullopt, SessionQuery{brave, atomText(atom)});
  // Reads on to the end even after a witness, so a failure that comes later is raised instead of a
  // verdict being returned.
  while (std::optional<AnswerSetValue> answerSet = takeNext(*reading)) {
    // Keeps the first set whose holding of the goal equals brave. For cautious, brave is false: a
    // set without the goal gives false == false, so the value becomes false and that set is the
    // witness.
    if (verdict.witness || holds(*answerSet, atom) != brave) continue;
    verdict.value = brave;
    verdict.witness = std::move(answerSet);
  }
  return verdict;
}

// Checks the settings and fills them in; no solver is started here. A setting that is refused
// throws before a handle reaches Python.
std::unique_ptr<SessionHandle> makeSession(const std::optional<std::string>& solver, const std::string& type,
                                           const std::optional<std::string>& minimality,
                                           const std::optional<std::string>& optimisation,
                                           const std::string& clingoOptions, bool explain,
                                           const std::optional<py::dict>& constants) {
  auto settingsError = [](const std::string& text) {
    return ErrorValue{text, 1, "settings", std::nullopt, std::nullopt};
  };
  if (type != "tarn" && type != "brook") throw settingsError("The type is tarn or brook, not " + type + ". Aborting.");
  if (minimality && *minimality != "min" && *minimality != "strict") {
    throw settingsError("The minimality is min or strict, not " + *minimality + ". Aborting.");
  }
  // A session has one encoding whatever the mode: its answer sets are the
  // same; the modes are those evo's -O= names.
  if (optimisation && *optimisation != "succint" && *optimisation != "succinct" && *optimisation != "lean" &&
      *optimisation != "plain") {
    // The value is checked and then dropped: nothing below reads it. Both spellings, "succint" and
    // "succinct", are accepted.
    throw settingsError("The optimisation is succinct, lean or plain, not " + *optimisation + ". Aborting.");
  }
  const bool brook = type == "brook";
  std::string path;
  if (solver) {
    // A path given by the caller is taken as it stands, without a check that it exists.
    path = *solver;
  } else if (std::optional<std::string> bundled = bundledSolverPath(brook)) {
    path = *bundled;
  } else {
    throw settingsError(std::string("No bundled solver ") + (brook ? "evo-brook" : "evo-tarn") +
                        " beside the module; give its path as solver=. Aborting.");
  }
  auto handle = std::make_unique<SessionHandle>();
  SessionSettings& settings = handle->session.settings;
  // The command is shell text. The path is quoted so that it stays one word, while the options
  // after it are left unquoted for the shell to split.
  settings.solverCommand = shellQuoted(path);
  if (!clingoOptions.empty()) settings.solverCommand += " " + clingoOptions;
  settings.keepSolverMessages = true;
  settings.dialect = brook ? Dialect::Brook : Dialect::Tarn;
  settings.input.builtinsAllowed = !brook;
  settings.showRejections = explain;
  if (constants) {
    for (auto [name, value] : *constants) {
      // Python's bool is a subclass of int, so True would pass the int test; it has to be turned
      // away explicitly.
      if (!py::isinstance<py::str>(name) || py::isinstance<py::bool_>(value) ||
          !(py::isinstance<py::int_>(value) || py::isinstance<py::str>(value))) {
        throw py::type_error("constants maps names (str) to values (int or str)");
      }
      // Builds the same text as the command line takes, so that one reader serves both: {"n": 3}
      // becomes "n=3".
      const std::string given = name.cast<std::string>() + "=" + py::str(value).cast<std::string>();
      std::optional<ConstantOverride> override = readConstantOverride(given);
      if (!override) {
        throw settingsError("\"" + given + "\" is not a constant's value as -c= takes it. Aborting.");
      }
      settings.input.constantOverrides.push_back(std::move(*override));
    }
  }
  // An optional without a value equals no string, so without minimality both flags are false; at
  // most one of them can be true.
  settings.minimal = minimality == "min";
  settings.strict = minimality == "strict";
  // Goes with builtinsAllowed above: a brook session neither allows the builtins nor registers
  // them.
  if (!brook) registerBuiltins(handle->session.model);
  return handle;
}

// The file's text; one that cannot be read is reported as evo reports an
// input it cannot open.
std::string readFileOrRaise(const std::string& path) {
  // Reads with plain system calls so that errno tells why a file failed. A directory, for
  // instance, can be opened on Linux, and the error comes only from read.
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char block[65536];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(got));
    // Saved before close, which may change errno, and put back afterwards so that a failed open
    // and a failed read share the report below.
    const int error = got < 0 ? errno : 0;
    close(fd);
    if (error == 0) return text;
    errno = error;
  }
  const std::string reason = std::strerror(errno);
  std::vector<KeptDiagnostic> kept;
  Diagnostics diagnostics;
  diagnostics.fileName = path;
  // The failure concerns the file as a whole, so there is no line to name, and the exception
  // leaves its line unset too.
  diagnostics.line = 0;
  diagnostics.kept = &kept;
  reportInputError(diagnostics, "can't open input: " + reason);
  throw ErrorValue{kept.front().text, 2, "input", path, std::nullopt};
}

// The variant holds either a 64-bit integer or text, so whatever is not a number must be a string.
py::object argumentObject(const AtomArgument& argument) {
  if (const auto* number = std::get_if<std::int64_t>(&argument)) return py::int_(*number);
  return py::str(std::get<std::string>(argument));
}

// Follows the parameters of makeAtom, with Python's own repr for the quoting: p(1) gives
// evo.Atom('p', (1,)), and -p gives evo.Atom('p', negated=True).
std::string atomRepr(const AtomValue& atom) {
  std::string text = "evo.Atom(" + py::repr(py::str(atom.name)).cast<std::string>();
  if (!atom.arguments.empty()) {
    py::tuple arguments(atom.arguments.size());
    for (std::size_t i = 0; i < atom.arguments.size(); ++i) arguments[i] = argumentObject(atom.arguments[i]);
    text += ", " + py::repr(arguments).cast<std::string>();
  }
  if (atom.negated) text += ", negated=True";
  return text + ")";
}

// Accepts any iterable of int and str, a generator included. The name is stored without a syntax
// check.
AtomValue makeAtom(const std::string& name, const py::iterable& arguments, bool negated) {
  AtomValue atom{name, negated, {}};
  for (py::handle argument : arguments) {
    // Must come before the int test, which a bool would pass.
    if (py::isinstance<py::bool_>(argument)) throw py::type_error("an argument is an int or a str");
    if (py::isinstance<py::int_>(argument)) {
      // An int that does not fit in 64 bits makes the cast throw.
      atom.arguments.emplace_back(argument.cast<std::int64_t>());
    } else if (py::isinstance<py::str>(argument)) {
      atom.arguments.emplace_back(argument.cast<std::string>());
    } else {
      throw py::type_error("an argument is an int or a str");
    }
  }
  return atom;
}

const char* sessionDoc = R"(An update sequence that grows one program at a time.

Session(solver=None, type="tarn", minimality=None, optimisation=None, clingo_options="",
        explain=False, constants=None)

Each evaluation (answer_sets, brave, cautious) hands the programs added
since the last one to one process of the bundled solver, which keeps what
it has ground. With minimality "min" or "strict" only the minimal
(strictly minimal) update answer sets are given, as evo -min (-strict)
gives them; with explain=True each answer set carries its explanation. An update with errors is left out whole and raises
evo.Error; the session goes on with the sequence it had. A solver that
fails, or whose search is cut short (a time limit given in
clingo_options, or an interrupt of the solver), raises evo.Error (kind
"solver" or "incomplete"); the next evaluation starts a fresh solver.
Ctrl-C ends a running search with KeyboardInterrupt. Threads that share
a session take their turns; as a context manager the session ends its
solver on leaving.)";

// Written in Python because the attributes and the defaults are simpler to declare there. The
// order of the parameters must match the call in the exception translator, which passes them by
// position.
const char* errorClass = R"(
class Error(Exception):
    """A failure of evo: message is evo's text, status the status evo would
    end with; kind is "input" (file and line name the first error),
    "solver" (the solver's own messages come first in message),
    "incomplete" (the search was cut short: the answer sets given before
    it are not all, and no verdict holds) or "settings"."""

    def __init__(self, message, status=1, kind="input", file=None, line=None):
        super().__init__(message)
        self.message = message
        self.status = status
        self.kind = kind
        self.file = file
        self.line = line
)";
}  // namespace

PYBIND11_MODULE(evo, module) {
  module.doc() = "Update programs: a session that grows one program at a time, and its update answer sets.";
  // Run in the module's own dictionary, so the class becomes evo.Error and can be fetched as an
  // attribute right after.
  py::exec(errorClass, module.attr("__dict__"));
  // Static because the translator is registered as a plain function pointer: its lambda cannot
  // capture a local variable.
  static py::object errorType = module.attr("Error");
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      // Only ErrorValue is caught. Anything else leaves the lambda again, and pybind11 offers it
      // to the other translators, which handle py::type_error and the standard exceptions.
      if (thrown) std::rethrow_exception(thrown);
    } catch (const ErrorValue& error) {
      py::object value = errorType(error.message, error.status, error.kind, error.fileName, error.line);
      PyErr_SetObject(errorType.ptr(), value.ptr());
    }
  });

  // The hash is taken from the atom's text, so equal atoms hash alike and work in sets and as
  // dictionary keys; AnswerSet's comparison depends on this.
  py::class_<AtomValue>(module, "Atom", "An atom of an answer set; numbers as int, names and strings as str.")
      .def(py::init(&makeAtom), py::arg("name"), py::arg("arguments") = py::tuple(), py::arg("negated") = false)
      .def_readonly("name", &AtomValue::name)
      .def_readonly("negated", &AtomValue::negated, "classical negation, -p")
      .def_property_readonly("arguments",
                             [](const AtomValue& atom) {
                               // Built afresh at each access, so Python gets a tuple of its own
                               // and cannot change the atom through it.
                               py::tuple arguments(atom.arguments.size());
                               for (std::size_t i = 0; i < atom.arguments.size(); ++i)
                                 arguments[i] = argumentObject(atom.arguments[i]);
                               return arguments;
                             })
      .def("__str__", &atomText)
      .def("__repr__", &atomRepr)
      .def("__eq__", [](const AtomValue& a, const AtomValue& b) { return a == b; })
      .def("__lt__", [](const AtomValue& a, const AtomValue& b) { return a < b; })
      .def("__le__", [](const AtomValue& a, const AtomValue& b) { return a <= b; })
      .def("__gt__", [](const AtomValue& a, const AtomValue& b) { return a > b; })
      .def("__ge__", [](const AtomValue& a, const AtomValue& b) { return a >= b; })
      .def("__hash__", [](const AtomValue& atom) { return py::hash(py::str(atomText(atom))); });

  py::class_<RuleReference>(module, "Rule", "A rule as read: its program (0 the oldest), its place there, file, line "
                                           "and text, with the values of the instance meant.")
      .def_readonly("program", &RuleReference::program)
      .def_readonly("rule", &RuleReference::rule, "its place in its program, from 0")
      .def_readonly("file", &RuleReference::file)
      .def_readonly("line", &RuleReference::line)
      .def_readonly("text", &RuleReference::text)
      .def("__str__", [](const RuleReference& rule) { return rulePlaceText(rule); })
      .def("__repr__", [](const RuleReference& rule) { return "<evo.Rule " + rulePlaceText(rule) + ">"; });

  // Both text forms pass a list of this one rejection to explanationLines and take the first line
  // it returns.
  py::class_<RejectedRule>(module, "Rejection", "A rule an answer set rejects, and the newer rules that reject it; "
                                                "printed as evo's -explain prints it.")
      .def_readonly("rule", &RejectedRule::rule)
      .def_readonly("atom", &RejectedRule::rejection, "the rejection atom the answer set holds")
      .def_property_readonly("rejected_by",
                             [](const RejectedRule& rejected) { return py::tuple(py::cast(rejected.rejectedBy)); })
      .def("__str__", [](const RejectedRule& rejected) { return explanationLines({rejected}).front(); })
      .def("__repr__", [](const RejectedRule& rejected) {
        return "<evo.Rejection " + explanationLines({rejected}).front() + ">";
      });

  // The "in" test has two overloads, tried in order: an evo.Atom is compared directly, and a str
  // goes through goalAtom first, so a malformed goal raises evo.Error instead of giving False.
  py::class_<AnswerSetValue>(module, "AnswerSet", "One update answer set: its atoms in the order evo prints them.")
      .def_property_readonly(
          "explanation",
          [](const AnswerSetValue& set) -> py::object {
            if (!set.explanation) return py::none();
            return py::tuple(py::cast(*set.explanation));
          },
          "the rules it rejects (evo.Rejection), for a session made with explain=True; else None")
      .def_property_readonly("atoms", [](const AnswerSetValue& set) { return py::tuple(py::cast(set.atoms)); })
      .def("__len__", [](const AnswerSetValue& set) { return set.atoms.size(); })
      .def("__iter__", [](const AnswerSetValue& set) { return py::iter(py::tuple(py::cast(set.atoms))); })
      .def("__contains__", [](const AnswerSetValue& set, const AtomValue& atom) { return holds(set, atom); })
      .def("__contains__",
           [](const AnswerSetValue& set, const std::string& goal) { return holds(set, goalAtom(goal)); })
      .def("__str__", [](const AnswerSetValue& set) { return answerSetText(set.atoms); })
      .def("__repr__", [](const AnswerSetValue& set) { return "<evo.AnswerSet " + answerSetText(set.atoms) + ">"; })
      .def("__eq__", [](const AnswerSetValue& a, const AnswerSetValue& b) {
        // Compared as sets, so the order in which the solver printed the atoms does not matter.
        // The hash below uses the same frozenset, which keeps equal sets hashing alike.
        return py::frozenset(py::cast(a.atoms)).equal(py::frozenset(py::cast(b.atoms)));
      })
      .def("__hash__", [](const AnswerSetValue& set) { return py::hash(py::frozenset(py::cast(set.atoms))); });

  py::class_<VerdictValue>(module, "Verdict", "A brave or cautious verdict and the answer set that shows it.")
      .def_readonly("value", &VerdictValue::value)
      .def_readonly("witness", &VerdictValue::witness, "for brave true and cautious false; else None")
      .def("__bool__", [](const VerdictValue& verdict) { return verdict.value; })
      .def("__repr__", [](const VerdictValue& verdict) {
        return std::string("<evo.Verdict ") + (verdict.value ? "true" : "false") +
               (verdict.witness ? " " + answerSetText(verdict.witness->atoms) : "") + ">";
      });

  // An iterator that returns itself from __iter__: each answer set is given once, and a second
  // loop goes on where the first stopped.
  py::class_<Stream, std::shared_ptr<Stream>>(module, "AnswerSets", "The answer sets of one evaluation, as found.")
      .def("__iter__", [](std::shared_ptr<Stream> stream) { return stream; })
      .def("__next__",
           [](Stream& stream) {
             // The turn is held for one answer set at a time, so another thread may use the
             // session between two steps and thereby supersede this evaluation.
             Turn turn(stream.handle);
             std::optional<AnswerSetValue> next = takeNext(stream);
             if (!next) throw py::stop_iteration();
             return std::move(*next);
           })
      .def("close", [](Stream& stream) {
        // Order matters: the turn is taken while the interpreter's lock is held, as Turn expects,
        // and on leaving that lock is taken back before the turn ends.
        Turn turn(stream.handle);
        py::gil_scoped_release release;
        stopStream(*stream.stream);
      }, "Ends the evaluation where it stands.");

  py::class_<SessionHandle>(module, "Session", sessionDoc)
      .def(py::init(&makeSession), py::arg("solver") = py::none(), py::arg("type") = "tarn",
           py::arg("minimality") = py::none(), py::arg("optimisation") = py::none(), py::arg("clingo_options") = "",
           py::arg("explain") = false, py::arg("constants") = py::none(),
           "solver: the bundled solver's path (default: the evo-tarn, or evo-brook for type brook, installed beside "
           "the module); type: tarn or brook, as evo's -P=; minimality: min or strict, as evo's -min and -strict; "
           "optimisation: succinct, lean or plain, as evo's -O= (the answer sets are the same); clingo_options: "
           "shell text passed to the solver, as evo's -o=; explain: each answer set's explanation, as evo's "
           "-explain; constants: values for constants by name, as evo's -c=NAME=TERM (a str value is the term's text: "
           "a name, or a string with its quotes).")
      .def("add",
           [](SessionHandle& handle, const std::string& text, const std::optional<std::string>& name) {
             Turn turn(handle);
             // Counted before the text is read, so a text with errors uses up its number as well.
             ++handle.texts;
             appendOrRaise(handle, text, name ? *name : "<text " + std::to_string(handle.texts) + ">");
           },
           py::arg("text"), py::arg("name") = py::none(),
           "Appends the programs of the text (one without braces, or several in braces); messages and "
           "explanations name it name, by default <text N> for the N-th text given to add.")
      .def("add_file",
           [](SessionHandle& handle, const std::string& path) {
             // The file is read before appendOrRaise is entered, so one that cannot be read leaves
             // a running evaluation alone.
             Turn turn(handle);
             appendOrRaise(handle, readFileOrRaise(path), path);
           },
           py::arg("path"), "Appends the programs of the file.")
      .def("answer_sets",
           [](SessionHandle& handle, std::optional<unsigned long> limit) {
             // The turn covers only the start of the evaluation; each later step takes its own.
             Turn turn(handle);
             return openStream(handle, limit);
           },
           py::arg("limit") = py::none(), py::keep_alive<0, 1>(),
           "The update answer sets of the sequence so far, as the solver finds them.")
      .def("brave",
           [](SessionHandle& handle, const std::string& goal) {
             // Held until the verdict is reached, so other threads wait for the whole search.
             Turn turn(handle);
             return decide(handle, goal, true);
           },
           py::arg("goal"), "Whether some answer set holds the ground atom goal, with one that does.")
      .def("cautious",
           [](SessionHandle& handle, const std::string& goal) {
             Turn turn(handle);
             return decide(handle, goal, false);
           },
           py::arg("goal"), "Whether every answer set holds the ground atom goal, with one that does not.")
      .def("close",
           [](SessionHandle& handle) {
             Turn turn(handle);
             closeSession(handle);
           },
           "Ends the solver; the session starts a new one when asked again.")
      .def("__enter__", [](py::object self) { return self; })
      .def("__exit__", [](SessionHandle& handle, const py::args&) {
        // Returns None, so an exception raised inside the with block is passed on.
        Turn turn(handle);
        closeSession(handle);
      });
}
