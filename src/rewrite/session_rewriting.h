#pragma once
// A session's rewriting: each program appended to the update sequence is
// rewritten as a new step of one clingo process (model/step_text.h), and
// nothing of an older step is written or ground again. Rule j of level i,
// p(t) :- B, derives what p holds at its own level:
//   p_Pi(t) :- B', not rej_Pi_Rj_L1(X).     #external rej_Pi_Rj_L1(X) : B'+.
// B' reads, for each predicate q of the body, the step's view of q, which
// holds what q holds at any level so far: q_Vs(X) :- q_Pk(X). (each level
// k with rules of q). The ground facts of one head predicate and level
// share their rules:
//   fact_Pi_Rj(t). ...   p_Pi(X) :- fact_Pi_Rj(X), not rej_Pi_Rj_L1(X).
//   #external rej_Pi_Rj_L1(X) : fact_Pi_Rj(X).
// A later step k holding rules whose head -p(s) unifies with p(t) defines
// the open link of the rule (of each instance, for facts) and opens the
// next one, since a multi-shot program gives an atom rules in one step only:
//   rej_Pi_Rj_Lm(X) :- B', -p_Pk(t).   rej_Pi_Rj_Lm(X) :- rej_Pi_Rj_L(m+1)(X).
//   #external rej_Pi_Rj_L(m+1)(X) : B'+.
// Each step shows the user's atoms of its levels: #show p(X) : p_Pi(X).
// and, when the rejections are asked for, the first link of each of its
// rules: #show rej_Pi_Rj_L1(X) : rej_Pi_Rj_L1(X). That link holds exactly
// where the instance is rejected, so under -min and -strict the step also
// names these links as its rejection atoms (model/step_text.h).
// Names and negation are spelled as the dialect writes them; where -p is
// an atom of its own (brook), a level holding heads of both p and -p gets
//   :- p_Pi(X), -p_Pi(X).
// Older steps are correct as ground only while no newer head can meet an
// older body; where one can, the session starts afresh with the whole
// sequence as one step.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/dialect.h"
#include "model/model.h"
#include "rewrite/session_names.h"

// A rule of an older step that a newer one may reject.
struct SessionRule {
  unsigned level = 0;
  unsigned number = 0;
  int32_t head = 0;  // the user's predicate
  std::optional<TermList> arguments;
  std::optional<TermList> variables;
  std::string body;          // B' as its step wrote it; empty for none
  std::string positiveBody;  // B'+, the condition of its links
  unsigned openLink = 1;     // the link that is still external
};

// The ground facts of one head predicate and level.
struct SessionFacts {
  unsigned level = 0;
  unsigned first = 0;  // the first fact's rule number, which names the group
  int32_t head = 0;
  std::string facts;  // fact_Pi_Rj
  // By the arguments' text: the open link of each instance a step has
  // rejected; the others' is the first.
  std::unordered_map<std::string, unsigned> openLinks;
};

// What the first link of a rule's rejection (of a facts group's, with the
// facts' arguments) stands for: shown as the rule's rejection atom when
// the answer sets' rejections are asked for.
struct SessionRejection {
  unsigned level = 0;
  unsigned rule = 0;                 // for facts, the first of the group
  std::optional<int32_t> factsHead;  // the facts' head predicate
};

// What a session's rewriting knows of the steps made, owned by the session.
struct SessionRewriting {
  Dialect dialect = Dialect::Tarn;
  // Each step shows the first links of its rules' rejections: an answer
  // set then holds the rejections of the rules it rejects.
  bool showRejections = false;
  // -min, -strict: each step names its rejection predicates and asks for
  // the minimal (strictly minimal) answer sets.
  bool minimal = false;
  bool strict = false;
  unsigned levels = 0;              // programs rewritten so far
  std::size_t constraints = 0;      // of the model's constraints
  unsigned steps = 0;               // steps made
  int32_t predicatesKnown = 0;      // entries of the predicate table at the last step
  std::vector<SessionRule> rules;
  std::vector<SessionFacts> facts;
  std::unordered_map<int32_t, std::vector<std::size_t>> rulesByHead;
  std::unordered_map<int32_t, std::vector<std::size_t>> factsByHead;
  std::unordered_map<int32_t, std::vector<unsigned>> headLevels;  // ascending
  // The atoms the bodies of older steps read, by predicate: a newer head
  // that unifies with one needs a fresh start.
  std::unordered_map<int32_t, std::vector<std::optional<TermList>>> bodyAtoms;
  SessionNames names;
  // By the name of the first link, when showRejections.
  std::unordered_map<std::string, SessionRejection> rejections;
};

// The name of the first link of the rejection of rule number of level
// (read as rule), as the answer sets show it; ofFacts when it is that of
// the group of facts the rule belongs to, whose atoms have the facts'
// arguments.
std::string sessionRejectionName(SessionRewriting& session, const Model& model, unsigned level, unsigned number,
                                 const Rule& rule, bool& ofFacts);

// Whether the programs of the model beyond those rewritten cannot be added
// as a step: a head of theirs meets an older step's body, or a predicate of
// theirs has a name the session made. The caller then starts a new clingo
// process and a fresh record.
bool sessionNeedsFreshStart(const SessionRewriting& session, const Model& model);

// A brave or cautious question about the sequence so far: goal is a ground
// atom as answer sets print it ("p(a)", "-p(a)").
struct SessionQuery {
  bool brave = true;
  std::string goal;
};

// The text of the step that adds the programs of the model beyond those
// rewritten (all of them for a fresh record) and its new constraints. With
// a query, the step also defines an atom that holds where the goal holds at
// some level, and asks the solver for one witness only.
std::string rewriteSessionStep(SessionRewriting& session, const Model& model,
                               const std::optional<SessionQuery>& query = std::nullopt);
