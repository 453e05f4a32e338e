#pragma once
// The rewritten rule that a rule of the update program becomes, in both
// rewritings.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/rule_text.h"
#include "rewrite/rejection_rules.h"
#include "rewrite/rewritten_program.h"

// How -debug names it.
inline constexpr std::string_view rewrittenRuleEntry = "rewritten rule";

// The one shape of a rewritten rule, H(t) v H2 ... :- T, B+, B-, not R.,
// written from the pieces: writeHead writes H(t), the rule's other head
// atoms follow as read; T is the truth atom of truth, which a fact gets
// with -min or -strict; then the body's text; R, which writeRejected
// writes, only for a rule that can be rejected. A rule with none of them
// keeps an empty body.
template <typename WriteHead, typename WriteRejected>
void writeRewrittenRule(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated,
                        std::span<const Atom> otherHeads, std::optional<int32_t> truth, const BodyText& body,
                        bool rejected, WriteHead writeHead, WriteRejected writeRejected) {
  writeHead(out);
  for (const Atom& atom : otherHeads) {
    out.put(" v ");
    printAtom(out, dialect, generated, atom);
  }
  out.put(" :- ");
  if (truth) printAtom(out, dialect, generated, makeAtom(*truth));
  out.put(body.positive);
  if (!body.positive.empty() && !body.negative.empty()) out.put(", ");
  out.put(body.negative);
  if (rejected) {
    if (truth || !body.positive.empty() || !body.negative.empty()) out.put(", ");
    out.put(dialectText(dialect).defaultNegation);
    writeRejected(out);
  }
  out.put('.');
}
