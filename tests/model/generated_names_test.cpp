#include "model/generated_names.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/test_support.h"

namespace {
// Each test of names runs twice: on its own, where every generated predicate
// keeps a record, and with an update sequence laid out (four levels of 8, 0,
// 8 and 16 rules), where those that fit get computed indices and the rest
// records: the names must not tell the two apart.
class GeneratedNames : public testing::TestWithParam<bool> {
 protected:
  void layOut(Model& model) {
    if (GetParam()) layOutGenerated(model.generated, {8, 0, 8, 16});
  }
};

INSTANTIATE_TEST_SUITE_P(Layouts, GeneratedNames, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) { return row.param ? "LaidOut" : "Records"; });

TEST_P(GeneratedNames, FormTheirBaseNames) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  EXPECT_EQ(updatePredicate(names, model, "p", 2, 0), "p_P2");
  EXPECT_EQ(updatePredicate(names, model, "-p", 0, 0), "-p_P0");
  EXPECT_EQ(complementUpdatePredicate(names, model, "p", 1, 0), "-p_P1");
  EXPECT_EQ(complementUpdatePredicate(names, model, "-p", 1, 0), "p_P1");
  EXPECT_EQ(rejectionPredicate(names, model, 1, 3, 2), "rej_P1_R3");
  EXPECT_EQ(minimalityRejectionPredicate(names, model, "rej_P1_R3", 2), "mrej_P1_R3");
  EXPECT_EQ(okPredicate(names, model, 2), "ok_P2");
  EXPECT_EQ(equalityPredicate(names, model, 2, 0), "eq_P2_R0");
  EXPECT_EQ(truthAtom(names, model), "is_true");
  EXPECT_EQ(okAtom(names, model), "ok");
  // Each is found by its name, with its family; none is in the predicate
  // table, where only the base of an update predicate was entered.
  EXPECT_EQ(familyOf(model, *findGenerated(names, model, "p_P1")), NameFamily::Update);
  EXPECT_EQ(familyOf(model, *findGenerated(names, model, "-p_P1")), NameFamily::Update);
  EXPECT_EQ(familyOf(model, *findGenerated(names, model, "rej_P1_R3")), NameFamily::Rejection);
  EXPECT_EQ(familyOf(model, *findGenerated(names, model, "mrej_P1_R3")), NameFamily::Minimality);
  EXPECT_EQ(familyOf(model, *findGenerated(names, model, "is_true")), NameFamily::Minimality);
  EXPECT_EQ(predicateArity(model.generated, *findGenerated(names, model, "rej_P1_R3")), 2);
  EXPECT_FALSE(findGenerated(names, model, "p_P3").has_value());
  EXPECT_FALSE(findGenerated(names, model, "p_P01").has_value());
  EXPECT_FALSE(contains(model.predicates, "p_P1"));
  EXPECT_TRUE(contains(model.predicates, "p"));
}

TEST_P(GeneratedNames, AreDeclashedAgainstTheUsersPredicates) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  for (const char* name : {"p_P0", "p_P0_0", "is_true", "ok"}) {
    enterPredicate(model, name, 0, PredicateKind::Undetermined);
  }
  EXPECT_EQ(updatePredicate(names, model, "p", 0, 0), "p_P0_1");
  enterGeneratedPredicate(names, model, "p_P0_1", 0);
  EXPECT_EQ(updatePredicate(names, model, "p", 0, 0), "p_P0_1");
  EXPECT_EQ(truthAtom(names, model), "is_true_0");
  EXPECT_EQ(okAtom(names, model), "ok_0");
  EXPECT_EQ(updatePredicate(names, model, "q", 0, 0), "q_P0");
  // Names entered after some were made are seen as well.
  enterPredicate(model, "-q_P3", 0, PredicateKind::Undetermined);
  enterPredicate(model, "ok_P1", 0, PredicateKind::Undetermined);
  EXPECT_EQ(updatePredicate(names, model, "q", 3, 0), "q_P3_0");
  EXPECT_EQ(okPredicate(names, model, 1), "ok_P1_0");
  EXPECT_EQ(okPredicate(names, model, 2), "ok_P2");
}

// While no name of the table looks generated, names keep their stems; a
// lookalike entered later is in the way of the names made after it, and
// p's update predicates are -p's complement's however late -p comes.
TEST_P(GeneratedNames, LookalikesAndComplementsEnteredLaterAreSeen) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  int32_t p = enterPredicate(model, "p", 0, PredicateKind::Undetermined);
  EXPECT_EQ(rejectionPredicate(names, model, 0, 1, 0), "rej_P0_R1");
  int32_t made = updatePredicateOf(names, model, p, false, 1, 0);
  int32_t negative = enterPredicate(model, "-p", 0, PredicateKind::Undetermined);
  EXPECT_EQ(updatePredicateOf(names, model, negative, true, 1, 0), made);
  EXPECT_EQ(updatePredicateOf(names, model, negative, false, 1, 0), updatePredicateOf(names, model, p, true, 1, 0));
  EXPECT_EQ(predicateName(model.generated, made), "p_P1");
  for (const char* name : {"rej_P0_R2", "-p_P2"}) enterPredicate(model, name, 0, PredicateKind::Undetermined);
  EXPECT_EQ(rejectionPredicate(names, model, 0, 2, 0), "rej_P0_R2_0");
  EXPECT_EQ(rejectionPredicate(names, model, 0, 1, 0), "rej_P0_R1");
  EXPECT_EQ(updatePredicate(names, model, "p", 2, 0), "p_P2_0");
  EXPECT_EQ(updatePredicate(names, model, "-p", 2, 0), "-p_P2_0");
  EXPECT_EQ(updatePredicateOf(names, model, negative, true, 2, 0), updatePredicateOf(names, model, p, false, 2, 0));
  EXPECT_EQ(updatePredicate(names, model, "p", 1, 0), "p_P1");
}

// A generated name is new in both polarities, and a name and its complement
// get the same suffix whichever is asked for first.
struct PolarityCase {
  const char* userName;
  const char* predicate;
  const char* update;
  const char* complementUpdate;
};

class Polarity : public testing::TestWithParam<PolarityCase> {};

TEST_P(Polarity, GeneratedNamesAreNewInBoth) {
  const PolarityCase& row = GetParam();
  // Whichever polarity is made (and entered) first.
  for (bool complementFirst : {false, true}) {
    Model model;
    ::GeneratedNames names;
    enterPredicate(model, row.userName, 0, PredicateKind::Undetermined);
    enterPredicate(model, row.predicate, 0, PredicateKind::Undetermined);
    auto update = [&] { return updatePredicate(names, model, row.predicate, 0, 0); };
    auto complement = [&] { return complementUpdatePredicate(names, model, row.predicate, 0, 0); };
    std::string first = complementFirst ? complement() : update();
    enterGeneratedPredicate(names, model, first, 0);
    EXPECT_EQ(first, complementFirst ? row.complementUpdate : row.update);
    EXPECT_EQ(complementFirst ? update() : complement(), complementFirst ? row.update : row.complementUpdate);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, Polarity,
                         testing::Values(PolarityCase{"x_P0", "-x", "-x_P0_0", "x_P0_0"},
                                         PolarityCase{"-x_P0", "x", "x_P0_0", "-x_P0_0"},
                                         PolarityCase{"x_P0", "x", "x_P0_0", "-x_P0_0"},
                                         PolarityCase{"-x_P0", "-x", "-x_P0_0", "x_P0_0"},
                                         PolarityCase{"y_P0", "x", "x_P0", "-x_P0"}));

// A quoted predicate name takes every suffix inside its quotes, in both
// polarities and when de-clashed, and still counts as having an update
// predicate.
TEST_P(GeneratedNames, QuotedNamesTakeSuffixesInside) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  enterPredicate(model, "\"odd name\"", 0, PredicateKind::Undetermined);
  enterPredicate(model, "\"odd name_P1\"", 0, PredicateKind::Undetermined);
  EXPECT_EQ(updatePredicate(names, model, "\"odd name\"", 0, 0), "\"odd name_P0\"");
  EXPECT_EQ(updatePredicate(names, model, "-\"odd name\"", 0, 0), "-\"odd name_P0\"");
  EXPECT_EQ(complementUpdatePredicate(names, model, "\"odd name\"", 2, 0), "-\"odd name_P2\"");
  EXPECT_EQ(complementUpdatePredicate(names, model, "-\"odd name\"", 2, 0), "\"odd name_P2\"");
  EXPECT_EQ(updatePredicate(names, model, "\"odd name\"", 1, 0), "\"odd name_P1_0\"");
  EXPECT_EQ(complementUpdatePredicate(names, model, "\"odd name\"", 1, 0), "-\"odd name_P1_0\"");
  EXPECT_TRUE(hasUpdatePredicate(names, model, "\"odd name\""));
  EXPECT_TRUE(hasUpdatePredicate(names, model, "-\"odd name\""));
  EXPECT_FALSE(hasUpdatePredicate(names, model, "\"odd name"));
  EXPECT_EQ(updatePredicate(names, model, "\"", 0, 0), "\"_P0");  // no closing quote to keep
}

TEST_P(GeneratedNames, TruthAtomIsNewInBothPolarities) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  enterPredicate(model, "-is_true", 0, PredicateKind::Undetermined);
  EXPECT_EQ(truthAtom(names, model), "is_true_0");
}

TEST_P(GeneratedNames, MinimalityRejectionNeedsAGeneratedRejection) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  enterPredicate(model, "rej_P0_R4", 0, PredicateKind::Undetermined);
  EXPECT_EQ(minimalityRejectionPredicate(names, model, "rej_P0_R4", 0), "rej_P0_R4");
  EXPECT_TRUE(generatedNamesOf(model, NameFamily::Minimality).empty());
  EXPECT_EQ(rejectionPredicate(names, model, 0, 4, 0), "rej_P0_R4_0");
  EXPECT_EQ(minimalityRejectionPredicate(names, model, "rej_P0_R4_0", 0), "mrej_P0_R4_0");
  // The update model.predicates of the user's rejx, -rej and rej_P5_R1 are in the
  // same registry and begin with "rej", yet are no rejections.
  EXPECT_EQ(updatePredicate(names, model, "rejx", 0, 0), "rejx_P0");
  EXPECT_FALSE(isRejectionPredicate(names, model, "rejx_P0"));
  EXPECT_EQ(rejectionLevel(names, model, "rejx_P0"), 0u);
  EXPECT_EQ(minimalityRejectionPredicate(names, model, "rejx_P0", 0), "rejx_P0");
  EXPECT_EQ(updatePredicate(names, model, "-rej", 0, 0), "-rej_P0");
  EXPECT_EQ(minimalityRejectionPredicate(names, model, "-rej_P0", 0), "-rej_P0");
  EXPECT_EQ(updatePredicate(names, model, "rej_P5_R1", 0, 0), "rej_P5_R1_P0");
  EXPECT_EQ(rejectionLevel(names, model, "rej_P5_R1_P0"), 0u);
  EXPECT_EQ(minimalityRejectionPredicate(names, model, "rej_P5_R1_P0", 0), "rej_P5_R1_P0");
  EXPECT_EQ(generatedNamesOf(model, NameFamily::Minimality).size(), 1u);
}

// Rejection model.predicates are exactly what rejectionPredicate made, with the
// facts it knew: not the update model.predicates of a user's "rej..." predicate,
// nor a user's predicate that looks like a rejection.
TEST_P(GeneratedNames, RejectionPredicatesAreExactlyTheMadeOnes) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  enterPredicate(model, "rej_P0_R4", 0, PredicateKind::Undetermined);
  EXPECT_EQ(rejectionPredicate(names, model, 0, 4, 0), "rej_P0_R4_0");
  EXPECT_EQ(rejectionPredicate(names, model, 1, 0, 2), "rej_P1_R0");
  EXPECT_EQ(rejectionPredicate(names, model, 0, 4, 0), "rej_P0_R4_0");
  EXPECT_EQ(updatePredicate(names, model, "reject", 0, 0), "reject_P0");
  EXPECT_TRUE(isRejectionPredicate(names, model, "rej_P0_R4_0"));
  EXPECT_TRUE(isRejectionPredicate(names, model, "rej_P1_R0"));
  EXPECT_FALSE(isRejectionPredicate(names, model, "rej_P0_R4"));
  EXPECT_FALSE(isRejectionPredicate(names, model, "reject_P0"));
  std::optional<RejectionFacts> declashed = madeRejection(names, model, "rej_P0_R4_0");
  ASSERT_TRUE(declashed.has_value());
  EXPECT_EQ(declashed->level, 0u);
  EXPECT_EQ(declashed->rule, 4u);
  EXPECT_EQ(declashed->declash, 0ul);
  std::optional<RejectionFacts> plain = madeRejection(names, model, "rej_P1_R0");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->level, 1u);
  EXPECT_EQ(plain->rule, 0u);
  EXPECT_FALSE(plain->declash.has_value());
  EXPECT_FALSE(madeRejection(names, model, "reject_P0").has_value());
  Model fresh;
  EXPECT_FALSE(isRejectionPredicate(::GeneratedNames{}, fresh, "rej_P1_R0"));
}

TEST_P(GeneratedNames, RejectionLevelCountsFromOne) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  rejectionPredicate(names, model, 0, 0, 0);
  rejectionPredicate(names, model, 12, 3, 0);
  rejectionPredicate(names, model, 0, 7, 0);
  enterPredicate(model, "rej_P1_R3", 0, PredicateKind::Undetermined);
  EXPECT_EQ(rejectionPredicate(names, model, 1, 3, 0), "rej_P1_R3_0");
  EXPECT_EQ(rejectionLevel(names, model, "rej_P0_R0"), 1u);
  EXPECT_EQ(rejectionLevel(names, model, "rej_P12_R3"), 13u);
  EXPECT_EQ(rejectionLevel(names, model, "rej_P0_R7"), 1u);
  EXPECT_EQ(rejectionLevel(names, model, "rej_P1_R3_0"), 2u);
  EXPECT_EQ(rejectionLevel(names, model, "rej_P1_R3"), 0u);  // the user's, not generated
  EXPECT_EQ(rejectionLevel(names, model, "p"), 0u);
}

TEST_P(GeneratedNames, UserPredicateTest) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  registerBuiltins(model);
  for (const char* name : {"p", "-p", "_x", "@x", "^x", "\"_x\"", "\"x\""}) {
    enterPredicate(model, name, 0, PredicateKind::Undetermined);
  }
  enterGeneratedPredicate(names, model, updatePredicate(names, model, "p", 0, 0), 0);
  EXPECT_TRUE(isUserPredicate(names, model, "p"));
  EXPECT_TRUE(isUserPredicate(names, model, "-p"));
  EXPECT_TRUE(isUserPredicate(names, model, "\"x\""));
  for (const char* name : {"_x", "@x", "^x", "\"_x\"", "<", "#int", "p_P0"}) {
    EXPECT_FALSE(isUserPredicate(names, model, name)) << name;
  }
}

TEST_P(GeneratedNames, HasUpdatePredicateCutsBeforeTheLastMark) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  EXPECT_FALSE(hasUpdatePredicate(names, model, "rej"));
  updatePredicate(names, model, "a_Pb", 0, 0);
  enterPredicate(model, "q_P1", 0, PredicateKind::Undetermined);
  updatePredicate(names, model, "q", 1, 0);  // q_P1_0
  EXPECT_TRUE(hasUpdatePredicate(names, model, "a_Pb"));
  EXPECT_FALSE(hasUpdatePredicate(names, model, "a"));
  EXPECT_TRUE(hasUpdatePredicate(names, model, "q"));
  EXPECT_FALSE(hasUpdatePredicate(names, model, "q_P1"));
  rejectionPredicate(names, model, 0, 0, 0);
  EXPECT_TRUE(hasUpdatePredicate(names, model, "rej"));
}

// The complement's update predicate of p and the update predicate of the
// user's -p are one predicate, whichever is asked for first; the names of
// what was made are found, spellings that only look alike are not.
TEST_P(GeneratedNames, FoundByNameAndSharedBetweenPolarities) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  int32_t p = enterPredicate(model, "p", 1, PredicateKind::Undetermined);
  int32_t minusP = enterPredicate(model, "-p", 1, PredicateKind::Undetermined);
  int32_t quoted = enterPredicate(model, "\"odd\"", 0, PredicateKind::Undetermined);
  enterPredicate(model, "\"odd_P2\"", 0, PredicateKind::Undetermined);
  int32_t complementOfP = updatePredicateOf(names, model, p, true, 1, 1);
  EXPECT_EQ(updatePredicateOf(names, model, minusP, false, 1, 1), complementOfP);
  EXPECT_EQ(updatePredicateOf(names, model, minusP, true, 0, 1), updatePredicateOf(names, model, p, false, 0, 1));
  int32_t odd = updatePredicateOf(names, model, quoted, true, 2, 0);
  EXPECT_EQ(predicateName(model.generated, odd), "-\"odd_P2_0\"");
  EXPECT_EQ(findGenerated(names, model, "-\"odd_P2_0\""), odd);
  EXPECT_EQ(findGenerated(names, model, "-p_P1"), complementOfP);
  for (const char* name : {"-\"odd_P2\"", "\"odd_P2\"", "-p_P01", "-p_P1_0", "p_P1", "-p_P", "rej_P0_R0", "ok", "-p"}) {
    EXPECT_FALSE(findGenerated(names, model, name).has_value()) << name;
  }
  int32_t rejection = rejectionPredicateOf(names, model, 3, 12, 2);
  EXPECT_EQ(findGenerated(names, model, "rej_P3_R12"), rejection);
  EXPECT_FALSE(findGenerated(names, model, "rej_P3_R12_0").has_value());
  EXPECT_FALSE(findGenerated(names, model, "rej_P3_R1").has_value());
  EXPECT_EQ(findGenerated(names, model, "mrej_P3_R12"), std::nullopt);
  EXPECT_EQ(
      findGenerated(names, model, predicateName(model.generated, minimalityRejectionOf(names, model, rejection, 2))),
      minimalityRejectionOf(names, model, rejection, 2));
  EXPECT_EQ(minimalityRejectionOf(names, model, p, 1), p);  // no rejection: its own
  EXPECT_EQ(count(model.predicates), 4);                    // nothing generated is entered there
}

TEST(GeneratedNames, VariableLists) {
  EXPECT_FALSE(variableList(0).has_value());
  EXPECT_EQ(variableList(3)->size(), 3u);
  EXPECT_EQ((*variableList(3))[2], (Term{TermKind::Variable, 2}));
  Rule rule;
  rule.head = std::vector<Atom>{Atom{0, std::vector<Term>{Term{TermKind::Variable, 2}}}};
  rule.body = makeBody(Literal{Atom{0, std::vector<Term>{Term{TermKind::Variable, 0}}}, false});
  EXPECT_EQ(ruleVariables(rule)->size(), 3u);
  Rule fact;
  fact.head = std::vector<Atom>{Atom{0, std::vector<Term>{Term{TermKind::Constant, 5}}}};
  EXPECT_FALSE(ruleVariables(fact).has_value());
}

TEST_P(GeneratedNames, RegistryArityConflictIsInternal) {
  Model model;
  ::GeneratedNames names;
  layOut(model);
  updatePredicate(names, model, "p", 0, 1);
  testing::internal::CaptureStderr();
  updatePredicate(names, model, "p", 0, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nAn internal error occurred (Error storing update predicate.).\n");
  ASSERT_TRUE(names.failure.has_value());
  EXPECT_EQ(names.failure->status, 99);
  EXPECT_EQ(names.failure->ending, Ending::AtOnce);
}
}  // namespace

namespace {
// The records read back from computed indices, next to those kept where the
// layout has no room: a wrong index would name or place the predicate wrong.
// A rejection predicate's minimality rejection predicate is computed with it.
struct RejectionRow {
  unsigned level;
  unsigned rule;
  int32_t arity;
  bool computed;  // within the layout
};

TEST(GeneratedLayout, RejectionsReadBackFromTheirIndices) {
  // Made out of the order of their indices, as the lean mode does.
  const std::vector<RejectionRow> rows = {
      {2, 1, 0, true}, {0, 0, 1, true},  {0, 2, 3, true},  {0, 3, 0, false}, {1, 0, 2, false},     {2, 0, 5, true},
      {3, 3, 1, true}, {3, 4, 0, false}, {4, 0, 0, false}, {3, 0, 0, true},  {3, 1, 40000, false}, {5, 0, 0, false},
  };
  Model model;
  ::GeneratedNames names;
  // The newest level's rules are never rejected: they have no computed
  // rejection predicates.
  layOutGenerated(model.generated, {3, 0, 2, 4, 1});
  std::vector<int32_t> made;
  for (const RejectionRow& row : rows) {
    const int32_t index = rejectionPredicateOf(names, model, row.level, row.rule, row.arity);
    const std::string name = "rej_P" + std::to_string(row.level) + "_R" + std::to_string(row.rule);
    SCOPED_TRACE(name);
    EXPECT_EQ(index >= firstRejectionIndex, row.computed);
    EXPECT_EQ(rejectionPredicateOf(names, model, row.level, row.rule, row.arity), index);
    const GeneratedPredicate record = generatedRecord(model.generated, index);
    EXPECT_EQ(record.kind, GeneratedKind::Rejection);
    EXPECT_EQ(record.level, row.level);
    EXPECT_EQ(record.rule, row.rule);
    EXPECT_EQ(predicateArity(model.generated, index), row.arity);
    EXPECT_EQ(predicateName(model.generated, index), name);
    EXPECT_EQ(findGenerated(names, model, name), index);
    EXPECT_EQ(rejectionLevel(names, model, name), row.level + 1);
    made.push_back(index);
    // Its minimality rejection predicate lies in the range beside.
    const int32_t minimality = minimalityRejectionOf(names, model, index, row.arity);
    EXPECT_EQ(minimality >= firstMinimalityIndex, row.computed);
    EXPECT_EQ(minimalityRejectionOf(names, model, index, row.arity), minimality);
    const GeneratedPredicate minimalityRecord = generatedRecord(model.generated, minimality);
    EXPECT_EQ(minimalityRecord.kind, GeneratedKind::MinimalityRejection);
    EXPECT_EQ(minimalityRecord.base, index);
    EXPECT_EQ(predicateArity(model.generated, minimality), row.arity);
    EXPECT_EQ(predicateName(model.generated, minimality), "m" + name);
    EXPECT_EQ(findGenerated(names, model, "m" + name), minimality);
    EXPECT_EQ(familyOf(model, minimality), NameFamily::Minimality);
  }
  EXPECT_EQ(generatedCount(model.generated), 2 * rows.size());
  std::vector<int32_t> visited;
  forEachRejection(model.generated, [&visited](int32_t predicate) { visited.push_back(predicate); });
  EXPECT_EQ(visited, made);
  for (const char* name : {"rej_P1_R1", "rej_P2_R2", "rej_P3_R2", "rej_P0_R1", "mrej_P0_R1", "mrej_P3_R2"}) {
    EXPECT_FALSE(findGenerated(names, model, name).has_value()) << name;
  }
}

// Made in the order of their indices, the rejections are visited in it
// without a list of their own.
TEST(GeneratedLayout, RejectionsMadeInOrderNeedNoList) {
  Model model;
  ::GeneratedNames names;
  layOutGenerated(model.generated, {2, 2, 1});
  std::vector<int32_t> made;
  for (unsigned level : {0u, 1u}) {
    for (unsigned rule : {0u, 1u}) made.push_back(rejectionPredicateOf(names, model, level, rule, 1));
  }
  std::vector<int32_t> visited;
  forEachRejection(model.generated, [&visited](int32_t predicate) { visited.push_back(predicate); });
  EXPECT_EQ(visited, made);
  EXPECT_TRUE(model.generated.rejectionOrder.empty());
  EXPECT_GE(made.back(), firstRejectionIndex);
}

struct UpdateRow {
  const char* user;
  bool complement;
  unsigned level;
  const char* name;
  bool computed;
};

TEST(GeneratedLayout, UpdatesReadBackFromTheirIndices) {
  const std::vector<UpdateRow> rows = {
      {"p", false, 0, "p_P0", true}, {"p", true, 2, "-p_P2", true},
      {"q", false, 2, "q_P2", true}, {"-q", false, 1, "-q_P1", true},
      {"q", true, 1, "-q_P1", true}, {"p", false, 3, "p_P3", false},
      {"r", true, 0, "-r_P0", true}, {"\"s t\"", false, 1, "\"s t_P1\"", true},
  };
  Model model;
  ::GeneratedNames names;
  for (const char* name : {"p", "q", "-q", "r", "\"s t\""}) {
    const int32_t arity = std::string_view(name).find('q') != std::string_view::npos ? 2 : 1;
    enterPredicate(model, name, arity, PredicateKind::Undetermined);
  }
  layOutGenerated(model.generated, {1, 1, 1});
  for (const UpdateRow& row : rows) {
    SCOPED_TRACE(row.name);
    const int32_t user = *find(model.predicates, row.user);
    const int32_t arity = arityOf(model.predicates, user);
    const int32_t index = updatePredicateOf(names, model, user, row.complement, row.level, arity);
    EXPECT_EQ(index >= firstUpdateIndex && index < firstRejectionIndex, row.computed);
    EXPECT_EQ(predicateName(model.generated, index), row.name);
    EXPECT_EQ(predicateArity(model.generated, index), arity);
    EXPECT_EQ(findGenerated(names, model, row.name), index);
    EXPECT_EQ(updatePredicateOf(names, model, user, row.complement, row.level, arity), index);
    EXPECT_EQ(familyOf(model, index), NameFamily::Update);
  }
  // -q's own update predicate at level 1 is that of the complement of q,
  // asked for after it.
  const int32_t q = *find(model.predicates, "q"), minusQ = *find(model.predicates, "-q");
  EXPECT_EQ(updatePredicateOf(names, model, q, true, 1, 2), updatePredicateOf(names, model, minusQ, false, 1, 2));
  const GeneratedPredicate record = generatedRecord(model.generated, updatePredicateOf(names, model, q, true, 1, 2));
  EXPECT_EQ(record.base, minusQ);
  EXPECT_FALSE(record.complement);
  EXPECT_EQ(record.level, 1u);
  EXPECT_EQ(generatedCount(model.generated), rows.size() - 1);
  EXPECT_EQ(generatedNamesOf(model, NameFamily::Update).size(), rows.size() - 1);
}
}  // namespace

namespace {
// The names of a session's steps: a quoted name is extended inside its
// quotes, as the update predicates' names are.
TEST(GeneratedNames, SessionNamesTexts) {
  const std::pair<std::string, std::string> rows[] = {
      {sessionLevelName("p", 3), "p_P3"},
      {sessionLevelName("\"a b\"", 0), "\"a b_P0\""},
      {sessionViewName("q", 12), "q_V12"},
      {sessionViewName("\"x\"", 2), "\"x_V2\""},
      {sessionCounteredName("p_P3", 0), "p_P3_0"},
      {sessionCounteredName("\"a b_P0\"", 4), "\"a b_P0_4\""},
      {sessionFactsName(1, 20), "fact_P1_R20"},
      {sessionLinkName(2, 5, 0), "rej_P2_R5_L0"},
      {sessionTouchedName(0, 7), "rej_P0_R7_T"},
      {sessionQueryName(9), "evo_query_9"},
  };
  for (const auto& [made, expected] : rows) EXPECT_EQ(made, expected);
}
}  // namespace
