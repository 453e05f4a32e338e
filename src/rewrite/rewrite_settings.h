#pragma once
// What the rewriting must know about the run, handed to every unit of it.
#include <cstddef>

#include "model/rule_text.h"

// Plain: every user predicate gets propagation rules; succinct: only those
// that have update predicates; lean: succinct, and nothing for what no newer
// rule can reject (rewrite/rejectability.h).
enum class RewriteMode : int { Plain = 1, Succinct = 2, Lean = 3 };

struct RewriteSettings {
  RewriteMode mode = RewriteMode::Succinct;
  bool minimal = false;  // -min
  bool strict = false;   // -strict
  bool explain = false;  // -explain reads the rejection atoms of the answer sets
  // brook's "NEG_p" is an ordinary atom: p and -p get a constraint each.
  bool brookConstraints = false;
  bool trace = false;  // -debug: "Added ..." lines on standard error
  Dialect dialect = Dialect::Tarn;
  // The threads that write the rewritten program's text, and how many
  // rules each round of writing takes (propagation rules, of a few atoms
  // each, take several times as many); one thread writes rule by rule.
  // 0: as many as the rewriting finds best for the input's size.
  unsigned renderThreads = 1;
  std::size_t renderBatch = 0;
  std::size_t propagationBatch = 0;
};

inline bool testsMinimality(const RewriteSettings& settings) { return settings.minimal || settings.strict; }
// Whether anything reads rejection atoms; the lean mode leaves them out
// otherwise.
inline bool keepsRejectionAtoms(const RewriteSettings& settings) { return testsMinimality(settings) || settings.explain; }
