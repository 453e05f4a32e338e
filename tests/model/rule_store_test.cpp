#include "model/rule_store.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
Term variable(int32_t number) { return Term{TermKind::Variable, number}; }
Term constant(int32_t index) { return Term{TermKind::Constant, index}; }
Term integer(int32_t value) { return Term{TermKind::Integer, value}; }

Atom atom(int32_t predicate) { return Atom{predicate, std::nullopt}; }
Atom atom(int32_t predicate, std::vector<Term> arguments) { return Atom{predicate, TermList(arguments)}; }

Rule rule(std::vector<Atom> head, std::vector<Literal> body, SourcePosition source = {}) {
  Rule made;
  made.head = AtomList(head);
  made.source = source;
  if (!body.empty()) {
    made.body.emplace();
    for (const Literal& literal : body) addLiteral(*made.body, literal);
  }
  return made;
}

// Every field, the value of an unset term too (terms compare without it).
std::string describe(const Atom& atom) {
  std::string text = std::to_string(atom.predicate);
  if (!atom.arguments) return text;
  text += '(';
  for (const Term& term : *atom.arguments) {
    text += std::to_string(static_cast<int>(term.kind)) + ":" + std::to_string(term.value) + " ";
  }
  return text + ')';
}

std::string describe(const Rule& rule) {
  std::string text = "file " + std::to_string(rule.source.file) + " line " + std::to_string(rule.source.line) +
                     " written " + std::to_string(rule.source.writtenNegatives) + " | ";
  if (rule.head) {
    text += "head";
    for (const Atom& atom : *rule.head) text += " " + describe(atom);
  }
  if (rule.body) {
    text += " :- first negative " + std::to_string(rule.body->firstNegative);
    for (const Literal& literal : rule.body->literals) text += (literal.negated ? " not " : " ") + describe(literal.atom);
  }
  return text;
}

// Rules of every shape the store has a field or an escape for; read back in
// one reused rule, so each must also clear what the one before left.
std::vector<Rule> shapes() {
  std::vector<Rule> rules;
  rules.push_back(rule({atom(7)}, {}, {0, 1, 0}));
  rules.push_back(rule({atom(9, {variable(0), variable(1)})},
                       {{atom(3, {variable(0), constant(2)}), false}, {atom(4, {variable(1)}), true}}, {0, 2, 2}));
  // Every term kind, extreme values, an unset term's value.
  rules.push_back(rule({atom(5, {integer(-1), integer(INT32_MIN), integer(INT32_MAX), constant(INT32_MAX),
                                 variable(0), Term{TermKind::Unset, -77}, Term{}})},
                       {}, {0, 3, 0}));
  // A disjunction, and one past the head count the header holds.
  rules.push_back(rule({atom(1), atom(2, {constant(0)}), atom(3)}, {{atom(4), false}}, {0, 4, 0}));
  std::vector<Atom> wide;
  for (int32_t at = 0; at < 9; ++at) wide.push_back(atom(at, {variable(at)}));
  rules.push_back(rule(wide, {{atom(1), true}}, {0, 5, 1}));
  // No head at all, and a head without atoms.
  Rule headless = rule({}, {{atom(2), false}, {atom(3), true}}, {0, 6, 2});
  headless.head.reset();
  rules.push_back(headless);
  rules.push_back(rule({}, {}, {0, 7, 0}));
  // A body without literals.
  Rule empty = rule({atom(1)}, {}, {0, 8, 0});
  empty.body.emplace();
  rules.push_back(empty);
  // Past both body counts the counts byte holds, and past 32 literals.
  std::vector<Literal> longBody;
  for (int32_t at = 0; at < 40; ++at) longBody.push_back({atom(100 + at, {variable(at % 3)}), at % 2 == 1});
  rules.push_back(rule({atom(99, {variable(0)})}, longBody, {0, 9, 0xAAAAAAAAu}));
  // Argument lists: present but empty, at and past the count the atom holds.
  std::vector<Term> seven(7, constant(1));
  std::vector<Term> ten(10, variable(3));
  rules.push_back(rule({atom(8, {})}, {{atom(8, seven), false}, {atom(8, ten), true}}, {0, 10, 2}));
  // Predicate indices: large, generated-sized, none.
  rules.push_back(rule({atom(INT32_MAX)}, {{atom(int32_t{1} << 30), false}, {atom(-1), true}}, {0, 11, 2}));
  // Another file, its lines starting over; extreme lines and bits.
  rules.push_back(rule({atom(1)}, {}, {3, 1, 0}));
  rules.push_back(rule({atom(1)}, {}, {3, 0, 0}));
  rules.push_back(rule({atom(1)}, {}, {UINT32_MAX, UINT32_MAX, UINT32_MAX}));
  rules.push_back(rule({atom(1)}, {}, {0, 12, 0}));
  // Negations not in the place addLiteral gives them.
  Rule mixed = rule({atom(1)}, {{atom(2), false}, {atom(3), false}, {atom(4), true}}, {0, 13, 1});
  mixed.body->literals[0].negated = true;
  mixed.body->literals[2].negated = false;
  rules.push_back(mixed);
  return rules;
}

TEST(RuleStore, GivesBackEveryShapeInOrder) {
  const std::vector<Rule> rules = shapes();
  RuleStore store;
  for (const Rule& each : rules) appendRule(store, each);
  ASSERT_EQ(ruleCount(store), rules.size());
  RuleReader reader = readRulesFrom(store);
  Rule read;
  for (const Rule& expected : rules) {
    ASSERT_TRUE(readRule(reader, read));
    EXPECT_EQ(describe(read), describe(expected));
  }
  EXPECT_FALSE(readRule(reader, read));
  for (std::size_t number = 0; number < rules.size(); ++number) {
    EXPECT_EQ(describe(ruleAt(store, number)), describe(rules[number])) << "rule " << number;
  }
}

TEST(RuleStore, EmptyStoreReadsNothing) {
  RuleStore store;
  Rule read;
  RuleReader reader = readRulesFrom(store);
  EXPECT_FALSE(readRule(reader, read));
  EXPECT_EQ(ruleCount(store), 0u);
}

// Many rules over many blocks, one of them larger than a block: read from
// any rule on, around the marks of the index and past the last.
TEST(RuleStore, ReadsFromAnyRuleOn) {
  std::vector<Rule> rules;
  for (int32_t number = 0; number < 20000; ++number) {
    std::vector<Literal> body;
    for (int32_t at = 0; at < number % 5; ++at) body.push_back({atom(number * 7 + at, {variable(at)}), at % 2 == 0});
    auto file = static_cast<uint32_t>(number / 3000);
    rules.push_back(rule({atom(number * 31, {variable(0), integer(-number)})}, body,
                         {file, static_cast<uint32_t>(number % 1000 + 1), static_cast<uint32_t>(number % 4)}));
  }
  std::vector<Literal> huge;
  for (int32_t at = 0; at < 5000; ++at) huge.push_back({atom(at, {variable(0), constant(at), integer(at)}), false});
  rules[15000] = rule({atom(1, {variable(0)})}, huge, {5, 1, 0});

  RuleStore store;
  for (const Rule& each : rules) appendRule(store, each);
  ASSERT_TRUE(store.spilled);
  EXPECT_GT(store.spilled->blocks.size(), 4u);
  for (std::size_t first : {0, 1, 31, 32, 33, 63, 64, 14999, 15000, 15001, 19967, 19999}) {
    RuleReader reader = readRulesFrom(store, first);
    Rule read;
    for (std::size_t number = first; number < rules.size(); ++number) {
      ASSERT_TRUE(readRule(reader, read)) << "from " << first;
      ASSERT_EQ(describe(read), describe(rules[number])) << "from " << first << ", rule " << number;
    }
    EXPECT_FALSE(readRule(reader, read));
  }
  RuleReader past = readRulesFrom(store, rules.size());
  Rule read;
  EXPECT_FALSE(readRule(past, read));
}
// A store made of continuations, each encoded against where the rules
// before it end, reads like the store the rules were appended to one by
// one: in order, and from any rule on through the index. The splits fall
// on and between marks, leave continuations empty or of one rule, and
// cross a change of file.
TEST(RuleStore, ContinuationsReadAsOneStore) {
  std::vector<Rule> rules;
  for (int32_t number = 0; number < 300; ++number) {
    rules.push_back(rule({atom(number, {variable(0), integer(-number)})}, {{atom(number % 7, {variable(0)}), true}},
                         {static_cast<uint32_t>(number / 120), static_cast<uint32_t>(1000 - number), 0}));
  }
  const std::vector<std::size_t> splits = {0, 0, 1, 31, 32, 33, 64, 65, 65, 119, 120, 121, 200, 300};
  RuleStore whole, spliced;
  for (const Rule& each : rules) appendRule(whole, each);
  for (std::size_t at = 0; at + 1 < splits.size(); ++at) {
    RuleStore continuation = storeContinuing(endOf(spliced));
    for (std::size_t number = splits[at]; number < splits[at + 1]; ++number) appendRule(continuation, rules[number]);
    appendStore(spliced, std::move(continuation));
  }
  ASSERT_EQ(ruleCount(spliced), rules.size());
  for (std::size_t first : {0, 1, 31, 32, 33, 64, 120, 150, 299, 300}) {
    RuleReader fromWhole = readRulesFrom(whole, first);
    RuleReader fromSpliced = readRulesFrom(spliced, first);
    Rule expected, read;
    while (readRule(fromWhole, expected)) {
      ASSERT_TRUE(readRule(fromSpliced, read)) << "from " << first;
      ASSERT_EQ(describe(read), describe(expected)) << "from " << first;
    }
    EXPECT_FALSE(readRule(fromSpliced, read));
  }
  // Appending goes on behind the continuations' rules.
  appendRule(spliced, rules[5]);
  EXPECT_EQ(describe(ruleAt(spliced, 300)), describe(rules[5]));
}
// Rules renumbered on their way into another store read back as the same
// rules renumbered and appended one by one would: every field and escape
// of the format, a change of file, lines shifted past 2^32; a few rules
// after others, and enough of them into an empty store for a block mapped
// on its own.
TEST(RuleStore, RenumberedRulesReadAsAppended) {
  struct Shape {
    int copies;
    int32_t rulesBefore;
  };
  for (Shape shape : {Shape{1, 40}, Shape{300, 0}}) {
    const int copies = shape.copies;
    std::vector<int32_t> predicates(120), constants(10);
    for (std::size_t at = 0; at < predicates.size(); ++at) predicates[at] = static_cast<int32_t>(at * 977 + 3);
    for (std::size_t at = 0; at < constants.size(); ++at) constants[at] = static_cast<int32_t>(9 - at) * 100000;
    std::vector<Rule> rules;
    rules.push_back(rule({atom(7)}, {}, {2, 1, 0}));
    rules.push_back(rule({atom(9, {variable(0), constant(2)})},
                         {{atom(3, {variable(0), constant(9)}), false}, {atom(4, {integer(-5)}), true}}, {2, 3, 2}));
    std::vector<Atom> wide;
    for (int32_t at = 0; at < 9; ++at) wide.push_back(atom(at, {constant(at)}));
    rules.push_back(rule(wide, {{atom(1), true}}, {2, 2, 1}));
    std::vector<Literal> longBody;
    for (int32_t at = 0; at < 40; ++at) longBody.push_back({atom(50 + at, {variable(at % 3), constant(at % 10)}), at % 2 == 1});
    rules.push_back(rule({atom(99, {variable(0)})}, longBody, {2, 4, 0xAAAAAAAAu}));
    rules.push_back(rule({atom(8, std::vector<Term>(10, constant(1)))}, {}, {5, UINT32_MAX, 0}));
    Rule headless = rule({}, {{atom(2), false}, {atom(3), true}}, {5, 6, 2});
    headless.head.reset();
    rules.push_back(headless);
    Rule mixed = rule({atom(1)}, {{atom(2), false}, {atom(3), false}, {atom(4), true}}, {5, 7, 1});
    mixed.body->literals[0].negated = true;
    mixed.body->literals[2].negated = false;
    rules.push_back(mixed);
    const std::size_t distinct = rules.size();
    for (int copy = 1; copy < copies; ++copy) {
      for (std::size_t at = 0; at < distinct; ++at) rules.push_back(rules[at]);
    }
    const uint32_t shift = UINT32_MAX - 3;

    RuleStore from;
    for (const Rule& each : rules) appendRule(from, each);
    RuleStore expected, renumbered;
    for (RuleStore* store : {&expected, &renumbered}) {
      for (int32_t number = 0; number < shape.rulesBefore; ++number) {
        appendRule(*store, rule({atom(number)}, {}, {5, 9, 0}));
      }
    }
    for (Rule each : rules) {
      auto mapAtom = [&](Atom& mapped) {
        mapped.predicate = predicates[static_cast<std::size_t>(mapped.predicate)];
        if (!mapped.arguments) return;
        for (Term& term : *mapped.arguments) {
          if (term.kind == TermKind::Constant) term.value = constants[static_cast<std::size_t>(term.value)];
        }
      };
      if (each.head) {
        for (Atom& mapped : *each.head) mapAtom(mapped);
      }
      if (each.body) {
        for (Literal& literal : each.body->literals) mapAtom(literal.atom);
      }
      each.source.line += shift;
      appendRule(expected, each);
    }
    appendRenumbered(renumbered, from, RuleRenumbering{&predicates, &constants, shift});
    ASSERT_EQ(ruleCount(renumbered), ruleCount(expected));
    for (std::size_t first : {0, 32, 39, 40, 41, 46}) {
      RuleReader fromExpected = readRulesFrom(expected, first);
      RuleReader fromRenumbered = readRulesFrom(renumbered, first);
      Rule want, read;
      while (readRule(fromExpected, want)) {
        ASSERT_TRUE(readRule(fromRenumbered, read));
        ASSERT_EQ(describe(read), describe(want)) << "from " << first << " of " << copies << " copies";
      }
      EXPECT_FALSE(readRule(fromRenumbered, read));
    }
  }
}

// A small store keeps its rules in place, without an allocation; one more
// rule moves them to a block, and the store reads the same throughout, also
// once continued, and as the source of renumbered rules.
TEST(RuleStore, SmallStoreKeepsItsRulesInPlace) {
  std::vector<int32_t> same(16), constants(4);
  for (std::size_t at = 0; at < same.size(); ++at) same[at] = static_cast<int32_t>(at);
  for (std::size_t at = 0; at < constants.size(); ++at) constants[at] = static_cast<int32_t>(at);
  const std::vector<Rule> rules = {rule({atom(3)}, {}, {1, 1000000, 0}), rule({atom(4)}, {}, {1, 1000001, 0}),
                                   rule({atom(5, {constant(1)})}, {{atom(2), true}}, {2, 7, 0})};
  RuleStore store;
  for (std::size_t count = 0; count < rules.size(); ++count) {
    if (count > 0) {
      EXPECT_EQ(static_cast<bool>(store.spilled), count > 1) << count;
      std::vector<std::string> read;
      RuleReader reader = readRulesFrom(store);
      for (Rule each; readRule(reader, each);) read.push_back(describe(each));
      ASSERT_EQ(read.size(), count);
      for (std::size_t at = 0; at < count; ++at) EXPECT_EQ(read[at], describe(rules[at])) << count;
      EXPECT_EQ(describe(ruleAt(store, count - 1)), describe(rules[count - 1]));
    }
    appendRule(store, rules[count]);
  }
  RuleStore small;
  appendRule(small, rules[0]);
  ASSERT_FALSE(small.spilled);
  RuleStore continuation = storeContinuing(endOf(small));
  appendRule(continuation, rules[1]);
  appendRule(continuation, rules[2]);
  appendStore(small, std::move(continuation));
  RuleStore renumbered;
  appendRenumbered(renumbered, small, RuleRenumbering{&same, &constants, 0});
  for (const RuleStore* each : {&small, &renumbered}) {
    ASSERT_EQ(ruleCount(*each), 3u);
    for (std::size_t at = 0; at < 3; ++at) EXPECT_EQ(describe(ruleAt(*each, at)), describe(rules[at])) << at;
  }
}

// A store whose renumbered rules came in several runs holds several blocks
// mapped on their own, mostly next to each other, beside ordinary ones:
// released, it is empty, and it fills and reads again.
TEST(RuleStore, ReleasedStoreIsEmptyAndFillsAgain) {
  std::vector<int32_t> predicates(64), constants(4);
  for (std::size_t at = 0; at < predicates.size(); ++at) predicates[at] = static_cast<int32_t>(at);
  for (std::size_t at = 0; at < constants.size(); ++at) constants[at] = static_cast<int32_t>(at);
  RuleStore from;
  for (int32_t at = 0; at < 4000; ++at) {
    appendRule(from, rule({atom(at % 64, {variable(0), constant(at % 4)})},
                          {{atom(1 + at % 7, {variable(0)}), at % 2 == 1}}, {1, static_cast<uint32_t>(at + 1), 0}));
  }
  RuleStore store;
  appendRule(store, rule({atom(3)}, {}, {1, 1, 0}));
  for (int run = 0; run < 3; ++run) {
    RuleStore continuation = storeContinuing(endOf(store));
    appendRenumbered(continuation, from, RuleRenumbering{&predicates, &constants, 0});
    appendStore(store, std::move(continuation));
  }
  ASSERT_EQ(ruleCount(store), 1 + 3 * ruleCount(from));
  releaseRules(store);
  EXPECT_EQ(ruleCount(store), 0u);
  EXPECT_FALSE(store.spilled);
  const Rule again = rule({atom(5, {constant(1)})}, {{atom(2), true}}, {1, 7, 0});
  appendRule(store, again);
  RuleReader reader = readRulesFrom(store);
  Rule read;
  ASSERT_TRUE(readRule(reader, read));
  EXPECT_EQ(read.head->front().predicate, 5);
  EXPECT_EQ(read.source.line, 7u);
  EXPECT_FALSE(readRule(reader, read));
}
}  // namespace
