// Seeded update sequences and command lines. A run picks one main option set
// (weighted, see modes), sometimes one more option, a program file and a
// solver; its input is one or more files (braces or plain) and perhaps
// standard input, propositional or first-order, with at most one deliberate
// error. Rules are built safe on purpose (head and non-binding variables drawn
// from the bound ones), so that the unsafe ones are only the injected errors.
#include "support/generated_run.h"

#include <algorithm>
#include <utility>

namespace {
// splitmix64: small, fast and the same everywhere.
struct Random {
  // Each draw advances this single value, so adding, removing or reordering a draw changes what
  // the seed produces from there on.
  std::uint64_t state;

  // The odd increment takes the state through all 2^64 values before it repeats, and the unsigned
  // arithmetic wraps by design.
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to count - 1. A count of zero would divide by zero, so callers have to make sure there
  // is something to choose from.
  std::size_t below(std::size_t count) { return static_cast<std::size_t>(next() % count); }
  // below(100) gives 0 to 99, so chance(6) holds for 0 to 5. A number is used up whatever the
  // outcome.
  bool chance(unsigned percent) { return below(100) < percent; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    // The reference points into items, which must not be empty and must outlive the use of the
    // result.
    return items[below(items.size())];
  }
};

struct Predicate {
  std::string name;
  // The number of arguments; with 0 the atom is written without parentheses.
  std::size_t arity = 0;
};

struct Vocabulary {
  bool firstOrder = false;
  // Lets body() add comparisons and arithmetic to its literals.
  bool builtins = false;
  // Holds at least four entries with distinct names once makeVocabulary is done, so picking from
  // it needs no check for emptiness.
  std::vector<Predicate> predicates;
};

// Names the rewriting also generates, so the generated ones must step aside.
const std::vector<std::string> clashingNames = {"p_P0", "rej_P0_R0", "ok", "is_true", "mrej_P0_R0", "eq_P1_R0"};
const std::vector<std::string> groundTerms = {"a", "b", "c", "0", "1", "2", "\"s t\"", "\"x\""};
const std::vector<std::string> variables = {"X", "Y", "Z", "W"};

Vocabulary makeVocabulary(Random& random, bool firstOrder, bool builtins) {
  Vocabulary words;
  words.firstOrder = firstOrder;
  words.builtins = builtins;
  std::vector<std::string> names = {"a", "b", "c", "p", "q", "r", "s", "x", "y"};
  // Four to seven names are drawn without putting them back. The list has nine, so at least two
  // remain and below() does not get a count of 0.
  std::size_t count = 4 + random.below(4);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = random.below(names.size());
    words.predicates.push_back({names[at], firstOrder ? random.below(4) : 0});
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(at));
  }
  if (random.chance(30)) {
    // One or two names; the count is drawn once, in the loop's initialiser.
    for (std::size_t i = 1 + random.below(2); i > 0; --i) {
      words.predicates.push_back({random.pick(clashingNames), firstOrder ? random.below(3) : 0});
    }
  }
  // Names clingo cannot read as they stand, and the keyword letter.
  if (random.chance(6)) words.predicates.push_back({"Big", firstOrder ? random.below(2) : 0});
  if (random.chance(4)) words.predicates.push_back({"\"odd name\"", 0});
  if (random.chance(5)) words.predicates.push_back({"v", 0});
  // A name may come twice from the clash list; keep its first arity.
  std::vector<Predicate> unique;
  // Keeping both entries would use one name with two arities, an arity error that was not
  // injected. If ok is drawn with arity 2 and then with 0, it stays at 2.
  for (const auto& predicate : words.predicates) {
    bool seen = std::any_of(unique.begin(), unique.end(), [&](const Predicate& p) { return p.name == predicate.name; });
    if (!seen) unique.push_back(predicate);
  }
  words.predicates = unique;
  return words;
}

// Builds the statements of one program.
struct StatementWriter {
  // A reference, so the statements draw from the same sequence as the caller and leave it
  // advanced.
  Random& random;
  const Vocabulary& words;
  // This is what keeps the generated rules safe: positions that bind a variable add it here, and
  // the others take variables only from here.
  std::vector<std::string> bound;  // variables of the statement being built

  std::string negationSign() { return random.chance(50) ? "-" : "~"; }

  // Expects as many arguments as the predicate's arity. For p with X and a it gives "p(X,a)", or
  // with a sign "-p(X,a)" or "~p(X,a)".
  std::string atom(const Predicate& predicate, bool classical, const std::vector<std::string>& arguments) {
    std::string text = classical ? negationSign() + predicate.name : predicate.name;
    if (arguments.empty()) return text;
    text += "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) text += (i ? "," : "") + arguments[i];
    return text + ")";
  }

  // For positions that do not bind. With nothing bound it falls back to a ground term and skips
  // the chance draw, so the state of bound also affects how many numbers are used.
  std::string boundOrGround() {
    if (!bound.empty() && random.chance(70)) return random.pick(bound);
    return random.pick(groundTerms);
  }

  // Each variable is kept once, so that a later pick is not weighted towards one that occurs
  // often.
  void bind(const std::string& variable) {
    if (std::find(bound.begin(), bound.end(), variable) == bound.end()) bound.push_back(variable);
  }

  // May return a variable that is already bound, which makes joins such as "p(X), q(X)". Use it
  // only where the literal itself binds the variable.
  std::string freshOrBound() {
    std::string variable = random.pick(variables);
    bind(variable);
    return variable;
  }

  std::string positiveLiteral() {
    const Predicate& predicate = random.pick(words.predicates);
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < predicate.arity; ++i) {
      // Of ten cases five give a variable, one the anonymous variable and four a ground term. "_"
      // is not recorded in bound, because a second "_" would not refer to the same value.
      std::size_t kind = random.below(10);
      if (kind < 5) {
        arguments.push_back(freshOrBound());
      } else if (kind == 5) {
        arguments.push_back("_");
      } else {
        arguments.push_back(random.pick(groundTerms));
      }
    }
    return atom(predicate, random.chance(20), arguments);
  }

  // Binds nothing itself, so it has to run after the literals that do; arguments come from
  // variables already bound or from ground terms.
  std::string negativeLiteral() {
    const Predicate& predicate = random.pick(words.predicates);
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < predicate.arity; ++i) arguments.push_back(boundOrGround());
    return (random.chance(85) ? "not " : "non ") + atom(predicate, random.chance(20), arguments);
  }

  std::string number() { return std::to_string(random.below(3)); }

  std::string builtinLiteral() {
    static const std::vector<std::string> comparisons = {"==", "!=", "<>", "<", "<=", ">", ">="};
    std::size_t kind = random.below(10);
    // A comparison binds neither side, so both come from bound variables, ground terms or numbers.
    // It is written infix or prefix, as in "X < 2" or "<(X,2)".
    if (kind < 5) {
      std::string left = boundOrGround(), right = random.chance(50) ? boundOrGround() : number();
      const std::string& op = random.pick(comparisons);
      if (random.chance(25)) return op + "(" + left + "," + right + ")";
      return left + " " + op + " " + right;
    }
    if (kind == 5) return "#int(" + freshOrBound() + ")";
    if (kind == 6) {
      // The first argument must already have a value; the second is the one that gets bound. Here
      // the chance is drawn before the test for emptiness, so a number is used up even when
      // nothing is bound.
      std::string from = random.chance(50) && !bound.empty() ? random.pick(bound) : number();
      return "#succ(" + from + "," + freshOrBound() + ")";
    }
    std::string op = random.chance(50) ? "+" : "*";
    std::string left = random.chance(60) && !bound.empty() ? random.pick(bound) : number();
    std::string right = random.chance(60) && !bound.empty() ? random.pick(bound) : number();
    // Drawn after both operands, so that an operand does not use a variable that only this literal
    // would bind. The result reads "Y = X + 1" or "+(X,1,Y)", and it may be an operand again, as
    // in "X = X + 1".
    std::string result = freshOrBound();
    if (random.chance(30)) return op + "(" + left + "," + right + "," + result + ")";
    return result + " = " + left + " " + op + " " + right;
  }

  // Binding literals first so the rest draw from their variables; the order
  // written is shuffled, since it does not matter for safety.
  std::string body(std::size_t minimumLiterals) {
    std::vector<std::string> literals;
    std::size_t positives = random.below(3);
    for (std::size_t i = 0; i < positives; ++i) literals.push_back(positiveLiteral());
    // Stands between the two kinds of literal: it can use the variables of the positive ones, and
    // those it binds itself are available to the negative ones.
    if (words.builtins && random.chance(45)) literals.push_back(builtinLiteral());
    std::size_t negatives = random.chance(55) ? 1 + random.below(2) : 0;
    for (std::size_t i = 0; i < negatives; ++i) literals.push_back(negativeLiteral());
    while (literals.size() < minimumLiterals) literals.push_back(positiveLiteral());
    // A Fisher-Yates shuffle from the back: place i - 1 is swapped with one of the places 0 to i -
    // 1. Literals added to reach the minimum are positive, so they can be built after the negative
    // ones without leaving a variable unbound.
    for (std::size_t i = literals.size(); i > 1; --i) std::swap(literals[i - 1], literals[random.below(i)]);
    std::string text;
    for (const auto& literal : literals) text += (text.empty() ? "" : ", ") + literal;
    return text;
  }

  // Takes its variables from bound, so for a rule it must be called after body(). Straight after
  // bound is cleared its arguments are ground terms, as a fact needs.
  std::string head() {
    const Predicate& predicate = random.pick(words.predicates);
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < predicate.arity; ++i) arguments.push_back(boundOrGround());
    return atom(predicate, random.chance(25), arguments);
  }

  std::string statement() {
    // A variable left over from the previous statement would count as bound here and could make
    // this one unsafe.
    bound.clear();
    // Out of 20: six give a fact, two an even loop, ten a rule and two a constraint.
    std::size_t kind = random.below(20);
    if (kind < 6) {
      std::string fact = head();
      // One fact in ten is written with an empty body, as in "p(a) :- .".
      return fact + (random.chance(10) ? " :- ." : ".");
    }
    if (kind < 8) {
      // An even loop: two answer sets unless something else decides, so the
      // candidate tests of -min and -strict have a choice.
      std::string first = head(), second = head();
      return first + " :- not " + second + ". " + second + " :- not " + first + ".";
    }
    if (kind < 18) {
      // Built in a statement of its own before head() is called, because head() picks from the
      // variables that the body has bound.
      std::string conditions = body(1);
      return head() + (random.chance(80) ? " :- " : " <- ") + conditions + ".";
    }
    // Two literals at least, so that not every constraint kills every answer set.
    return ":- " + body(2) + ".";
  }
};

enum class ErrorKind { None, Lexical, Parse, Safety, Arity, LongName, MixedForms };

// Gives the text of one faulty statement. MixedForms gives an empty string, because that error
// lies between programs and inputText writes it.
std::string errorStatement(Random& random, const Vocabulary& words, ErrorKind kind) {
  const Predicate& predicate = random.pick(words.predicates);
  switch (kind) {
    case ErrorKind::Lexical: {
      static const std::vector<std::string> texts = {"p :- q$r.",      "_foo(a).",     "p(1234567890).",
                                                     "p(\"open.",      "p :- #in(a).", "p :- q.\r r.",
                                                     "p :- \xc3\xa9.", "p\x0b.",       "\"\"."};
      return random.pick(texts);
    }
    case ErrorKind::Parse: {
      static const std::vector<std::string> texts = {"a v b.",          "p().",       "p :- q", ":- X = Y.",
                                                     "p :- not X < 3.", "p(f(a)).",   "-3.",    "p :- q, .",
                                                     "a | b.",          "p :- q; r.", "[p].",   ":- ."};
      return random.pick(texts);
    }
    case ErrorKind::Safety: {
      std::string name = predicate.name;
      static const std::vector<std::string> texts = {"u(X).",     "u(X) :- not w(X).", ":- not w(X).",
                                                     ":- X < Y.", "u :- w, not z(_).", "u(X) :- X < 3."};
      std::string text = random.pick(texts);
      // A propositional vocabulary gets this form half the time, so that the variable appears in a
      // rule for a predicate the program may also use. X occurs only under not, which binds
      // nothing.
      if (!words.firstOrder && random.chance(50)) text = name + " :- not w(X).";
      return text;
    }
    case ErrorKind::Arity: {
      // One argument more than the arity: arity 0 gives "p(a)." and arity 2 gives "p(a,b,b).". The
      // statement is well formed by itself and conflicts only with uses of the predicate at its
      // own arity.
      std::string arguments = "(a";
      for (std::size_t i = 0; i < predicate.arity; ++i) arguments += ",b";
      return predicate.name + arguments + ").";
    }
    case ErrorKind::LongName: {
      std::string arguments;
      // The opening parenthesis comes with the first argument, so arity 0 leaves the string empty
      // and no closing one is added. With arity 2 the body is "p(_,_).", which keeps the long name
      // as the one fault.
      for (std::size_t i = 0; i < predicate.arity; ++i) arguments += i ? ",_" : "(_";
      return "abcdefghijabcdefghijabcdefghijabcdefghij :- " + predicate.name +
             (arguments.empty() ? "." : arguments + ").");
    }
    case ErrorKind::MixedForms:
    case ErrorKind::None:
      break;
  }
  return "";
}

std::string programText(Random& random, const Vocabulary& words, const std::string& lineEnd, bool braces,
                        const std::string& error) {
  StatementWriter writer{random, words, {}};
  // Six in a hundred programs have no statements; the others have one to six.
  std::size_t count = random.chance(6) ? 0 : 1 + random.below(6);
  std::vector<std::string> statements;
  for (std::size_t i = 0; i < count; ++i) statements.push_back(writer.statement());
  if (!error.empty()) {
    // The + 1 allows the place after the last statement too, and gives place 0 when there are no
    // statements.
    statements.insert(statements.begin() + static_cast<std::ptrdiff_t>(random.below(statements.size() + 1)), error);
  }
  // Inserted after the error, so it stands first. Its unmatched brace and quote must not be taken
  // for syntax by whatever reads the input.
  if (random.chance(15)) statements.insert(statements.begin(), "% a comment, with { and \"");
  // A braced program may put its statements on one line; a plain one uses line ends throughout.
  std::string separator = braces && random.chance(50) ? " " : lineEnd;
  std::string text;
  for (const auto& statement : statements) {
    // A comment runs to the line end, so it always gets one.
    text += statement + (statement.starts_with("%") ? lineEnd : separator);
  }
  return text;
}

std::string inputText(Random& random, const Vocabulary& words, ErrorKind error, bool errorHere) {
  std::string lineEnd = random.chance(12) ? "\r\n" : "\n";
  bool braces = random.chance(75);
  // Without braces nothing separates one program from the next, so a plain input holds exactly
  // one.
  std::size_t programs = braces ? 1 + random.below(4) : 1;
  std::size_t errorProgram = random.below(programs);
  std::string text;
  for (std::size_t i = 0; i < programs; ++i) {
    std::string errorText = errorHere && i == errorProgram ? errorStatement(random, words, error) : "";
    std::string body = programText(random, words, lineEnd, braces, errorText);
    text += braces ? "{" + lineEnd + body + "}" + lineEnd : body;
    if (errorHere && error == ErrorKind::MixedForms && i == errorProgram) {
      // Adds the form the input does not use: a statement outside the braces, or a braced program
      // after plain statements.
      text += braces ? "stray." + lineEnd : "{ late. }" + lineEnd;
    }
  }
  return text;
}

std::string goal(Random& random, const Vocabulary& words) {
  if (random.chance(12)) {
    // Goals that are not a well-formed ground atom; the empty one leaves the option with nothing
    // after its equals sign.
    static const std::vector<std::string> invalid = {"", "-p", "p(a", "(a)", "p(f(a))", "p(a b)", "p q"};
    return random.pick(invalid);
  }
  const Predicate& predicate = random.pick(words.predicates);
  std::string text = predicate.name;
  if (predicate.arity == 0) return text;
  static const std::vector<std::string> goalTerms = {"a", "b", "c", "0", "1", "\"s t\""};
  text += "(";
  for (std::size_t i = 0; i < predicate.arity; ++i) text += (i ? "," : "") + random.pick(goalTerms);
  return text + ")";
}

struct Mode {
  std::vector<std::string> options;
  std::size_t weight;
};

// The main option set of a run. Weights sum to 100.
const std::vector<Mode> modes = {
    {{}, 9},
    {{"-v"}, 8},
    {{"-debug"}, 8},
    {{"-min"}, 9},
    {{"-strict"}, 8},
    {{"-min", "-strict"}, 7},
    {{"-integral"}, 2},
    {{"-integral", "-min"}, 4},
    {{"-integral", "-strict"}, 3},
    {{"-O=plain"}, 7},
    {{"-P=brook"}, 10},
    {{"-P=xyz"}, 4},
    {{"-FB="}, 7},
    {{"-FC="}, 7},
    {{"-silent"}, 7},
};

// Walks the table, taking off weights until the number falls inside one. With 18 drawn, 9 and then
// 8 are subtracted, the remaining 1 is below 8, and {"-debug"} is chosen. The number starts below
// the total, so the loop finds an entry.
const Mode& pickMode(Random& random) {
  std::size_t total = 0;
  for (const auto& mode : modes) total += mode.weight;
  std::size_t at = random.below(total);
  for (const auto& mode : modes) {
    if (at < mode.weight) return mode;
    at -= mode.weight;
  }
  return modes.front();
}

// Compares whole options, so "-FB=" is no longer found once a goal has been appended to it.
bool has(const std::vector<std::string>& options, const std::string& option) {
  return std::find(options.begin(), options.end(), option) != options.end();
}
}  // namespace

GeneratedRun generateRun(std::uint64_t seed) {
  // Multiplying by an odd number is reversible modulo 2^64, so different seeds start from
  // different states.
  Random random{seed * 0x2545F4914F6CDD1Dull + 1};
  GeneratedRun run;
  run.seed = seed;

  // A copy, because options are added and completed below while the table is shared by all runs.
  std::vector<std::string> options = pickMode(random).options;
  if (random.chance(25)) {
    static const std::vector<std::string> extras = {"-v", "-debug", "-silent", "-O=plain", "-P=tarn", "-min", "-stats"};
    const std::string& extra = random.pick(extras);
    if (!has(options, extra)) options.push_back(extra);
  }
  // Worked out after the extra option is in. Tarn is what applies when neither other type is
  // named, so it also covers runs without a -P option.
  const bool brook = has(options, "-P=brook");
  const bool tarn = !brook && !has(options, "-P=xyz");
  const bool firstOrder = random.chance(brook ? 12 : 55);
  // Built-ins belong to the tarn type; elsewhere they are an input error.
  const bool builtins = firstOrder && (tarn ? random.chance(55) : random.chance(15));
  Vocabulary words = makeVocabulary(random, firstOrder, builtins);

  for (auto& option : options) {
    // Has to follow makeVocabulary, since a goal usually names one of its predicates.
    if (option == "-FB=" || option == "-FC=") option += goal(random, words);
  }

  ErrorKind error = ErrorKind::None;
  if (random.chance(14)) {
    // Listing a kind twice doubles its share: lexical, parse and safety errors have two chances in
    // nine each, the other three one in nine.
    static const std::vector<ErrorKind> kinds = {ErrorKind::Lexical, ErrorKind::Lexical,  ErrorKind::Parse,
                                                 ErrorKind::Parse,   ErrorKind::Safety,   ErrorKind::Safety,
                                                 ErrorKind::Arity,   ErrorKind::LongName, ErrorKind::MixedForms};
    error = random.pick(kinds);
  }

  std::size_t fileCount = random.chance(80) ? 1 : (random.chance(70) ? 2 : 3);
  run.feedsStandardInput = random.chance(12);
  // Files are dropped only when standard input is fed, so there is at least one input and the draw
  // of errorInput has something to choose from.
  if (run.feedsStandardInput && random.chance(40)) fileCount = 0;
  std::size_t inputs = fileCount + (run.feedsStandardInput ? 1 : 0);
  // The files are numbered from 0, and the index fileCount stands for standard input.
  std::size_t errorInput = random.below(inputs);
  for (std::size_t i = 0; i < fileCount; ++i) {
    run.files.push_back({"in" + std::to_string(i) + ".lp", inputText(random, words, error, i == errorInput)});
  }
  if (run.feedsStandardInput) {
    run.standardInput = inputText(random, words, error, errorInput == fileCount);
    options.push_back("-stdin");
  }

  if (random.chance(80)) options.push_back("-f=prog.lp");
  // The candidate tests and the reasoning modes need the solver to show anything.
  bool searching = has(options, "-min") || has(options, "-strict");
  // The prefix is tested because the goal is already part of the option by now.
  for (const auto& option : options) searching = searching || option.starts_with("-F");
  if (random.chance(searching || brook ? 65 : 40)) {
    options.push_back(brook ? "-p=@BUILD@/evo-brook" : "-p=@BUILD@/evo-tarn");
    if (builtins && !brook && random.chance(85)) options.push_back("-o=-N=3");
  }

  run.arguments = options;
  for (const auto& file : run.files) run.arguments.push_back(file.name);
  if (random.chance(2)) run.arguments.push_back("missing.lp");
  return run;
}

// An argument made up of the listed characters is copied as it is; others go in single quotes. An
// empty one becomes '', since without quotes it would vanish from the line.
std::string argumentLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const auto& argument : arguments) {
    if (!line.empty()) line += ' ';
    bool plain = !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             std::string("-_=./@,").find(c) != std::string::npos;
    });
    if (plain) {
      line += argument;
      continue;
    }
    line += '\'';
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // written and the quoting opened again: it's becomes 'it'\''s'.
    for (char c : argument) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}
