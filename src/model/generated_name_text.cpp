// Writing a generated predicate's name from what it is made of: appended
// to a text, written through a writer, or compared with a name.
#include <charconv>

#include "model/generated_names.h"
#include "model/generated_names_detail.h"
#include "model/name_table.h"

using namespace generated_names_detail;

namespace {
// Where a name is rendered to: appended to a text, or compared with one
// piece by piece, so that asking whether a name is a generated one's needs
// no text of its own.
struct Appending {
  std::string& out;
  // Replaces just the sign in front of a name, so a caller can pass a dialect's own: with NEG_ the
  // complement of p at level 1 is written NEG_p_P1.
  std::string_view negative = "-";
  void put(std::string_view piece) { out += piece; }
  void putNegative() { out += negative; }
};

// Keeps the fields in the same order as Appending, because the templates below fill either one by
// position, with or without a sign.
struct Writing {
  TextWriter& out;
  std::string_view negative = "-";
  void put(std::string_view piece) { out.put(piece); }
  void putNegative() { out.put(negative); }
};

struct Comparing {
  std::string_view target;
  std::size_t at = 0;
  bool differs = false;
  // Compares with "-" whatever the dialect, the sign that names have in the predicate table.
  void putNegative() { put("-"); }
  void put(std::string_view piece) {
    // differs is tested first because at keeps growing after a mismatch and may pass the end of
    // target, where substr would throw. A target that ends early gives a shorter piece and so
    // counts as a mismatch.
    if (!differs && target.substr(at, piece.size()) != piece) differs = true;
    at += piece.size();
  }
  // The length test refuses a target that merely begins with the name: comparing p_P1 with p_P12
  // matches every piece but stops at 4 of 5 characters.
  bool matched() const { return !differs && at == target.size(); }
};

template <typename Sink>
void putNumber(Sink& sink, unsigned long value) {
  // A 64-bit value has at most 20 digits, so the conversion can't run out of room. It writes no
  // terminator, hence the length taken from end.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  sink.put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

template <typename Sink>
void putDeclash(Sink& sink, int32_t declash) {
  // Negative means no counter, whereas 0 is written: the first name tried after p_P0 is p_P0_0.
  if (declash < 0) return;
  sink.put(counterMark);
  putNumber(sink, static_cast<unsigned long>(declash));
}

// "<prefix>_P<level>_R<rule>"
template <typename Sink>
void putLevelRule(Sink& sink, std::string_view prefix, unsigned level, unsigned rule) {
  sink.put(prefix);
  sink.put(levelMark);
  putNumber(sink, level);
  sink.put(ruleMark);
  putNumber(sink, rule);
}

// The user's name or its complement, then "_P<level>" and the counter,
// inside the quotes of a quoted name.
// The complement of "-p" is "p".
template <typename Sink>
void putUpdateName(Sink& sink, const GeneratedPredicates& generated, int32_t user, bool complement, unsigned level,
                   int32_t declash) {
  const PredicateText& text = predicateText(generated.texts, user);
  // The two negations cancel: p's complement and -p itself get the sign, while p itself and the
  // complement of -p go without.
  if (text.negative != complement) sink.putNegative();
  std::string_view base = unsignedText(generated.texts, text);
  // The closing quote is held back until the level and counter are written, giving "odd name_P2_0"
  // with both inside the quotes. findUpdate takes the name apart on that footing.
  if (text.quoted) base.remove_suffix(1);
  sink.put(base);
  sink.put(levelMark);
  putNumber(sink, level);
  putDeclash(sink, declash);
  if (text.quoted) sink.put("\"");
}

// The name of what record stands for, with the counter declash (-1 for
// none).
template <typename Sink>
void putRecordName(Sink& sink, const GeneratedPredicates& generated, const GeneratedPredicate& record,
                   int32_t declash) {
  switch (record.kind) {
    case GeneratedKind::Update:
      putUpdateName(sink, generated, record.base, record.complement, record.level, declash);
      // Returns instead of breaking, since the counter had to go inside the quotes and the shared
      // putDeclash at the end would write it twice.
      return;
    case GeneratedKind::Rejection:
      putLevelRule(sink, rejectionStem, record.level, record.rule);
      break;
    case GeneratedKind::Facts:
      putLevelRule(sink, factsStem, record.level, record.rule);
      break;
    case GeneratedKind::MinimalityRejection: {
      // Level and rule come from the rejection that base points to, as minimalityRejectionOf does
      // not set them in its own record.
      const GeneratedPredicate rejection = generatedShape(generated, record.base);
      putLevelRule(sink, minimalityStem, rejection.level, rejection.rule);
      // The rejection's counter is part of the stem and this predicate's own follows at the end:
      // counters 0 and 1 on level 1, rule 2 end the name in _P1_R2_0_1.
      putDeclash(sink, declashOf(generated, record.base));
      break;
    }
    case GeneratedKind::Truth:
      sink.put(truthStem);
      break;
    case GeneratedKind::Ok:
      sink.put(okStem);
      break;
    case GeneratedKind::OkLevel:
      sink.put(okStem);
      sink.put(levelMark);
      putNumber(sink, record.level);
      break;
    case GeneratedKind::Equality:
      // Here level and rule hold the two numbers equalityPredicateOf was given, in that order, so
      // (1, 2) and (2, 1) are named apart.
      putLevelRule(sink, equalityStem, record.level, record.rule);
      break;
  }
  putDeclash(sink, declash);
}

template <typename Sink>
void putGeneratedName(Sink& sink, const GeneratedPredicates& generated, int32_t predicate) {
  putRecordName(sink, generated, generatedShape(generated, predicate), declashOf(generated, predicate));
}
}  // namespace

namespace generated_names_detail {
// Takes the counter as an argument because makeGenerated tries names for a record that has no
// index yet.
std::string recordName(const GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  std::string name;
  Appending sink{name};
  putRecordName(sink, generated, record, declash);
  return name;
}
}  // namespace generated_names_detail

namespace {
template <typename Out, typename Sink>
void appendGenerated(Out& out, const GeneratedPredicates& generated, int32_t predicate, std::string_view negative) {
  // Sink can't be deduced from the arguments, so callers name both types and must pair std::string
  // with Appending and TextWriter with Writing.
  Sink sink{out, negative};
  putGeneratedName(sink, generated, predicate);
}

// Whether predicate's name got a counter. While no name has one, the flags
// are not read: names are then written while others are made (on other
// threads) from what the rewriting knows of them alone.
bool anyDeclashed(const GeneratedPredicates& generated, int32_t predicate) {
  return !generated.counters.empty() && isDeclashed(generated, predicate);
}

// Names that got no counter are named from the pieces given.
template <typename Out, typename Sink>
void appendUpdate(Out& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user, bool complement,
                  unsigned level, std::string_view negative) {
  Sink sink{out, negative};
  if (anyDeclashed(generated, predicate)) {
    putGeneratedName(sink, generated, predicate);
  } else {
    // Relies on the pieces being those of predicate; nothing here checks them against its record.
    // For a predicate shared by p's complement and -p, either set of pieces gives the same name.
    putUpdateName(sink, generated, user, complement, level, -1);
  }
}

template <typename Out, typename Sink>
void appendRejection(Out& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level, unsigned rule) {
  // No sign is passed because a rejection's name has none to write.
  Sink sink{out};
  if (anyDeclashed(generated, predicate)) {
    putGeneratedName(sink, generated, predicate);
  } else {
    putLevelRule(sink, rejectionStem, level, rule);
  }
}
}  // namespace

// Adds to what out already holds. The sign matters for update names only; the other kinds write
// none.
void appendGeneratedName(std::string& out, const GeneratedPredicates& generated, int32_t predicate,
                         std::string_view negative) {
  appendGenerated<std::string, Appending>(out, generated, predicate, negative);
}

void appendGeneratedName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate,
                         std::string_view negative) {
  appendGenerated<TextWriter, Writing>(out, generated, predicate, negative);
}

void appendUpdateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user,
                      bool complement, unsigned level, std::string_view negative) {
  appendUpdate<std::string, Appending>(out, generated, predicate, user, complement, level, negative);
}

void appendUpdateName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user,
                      bool complement, unsigned level, std::string_view negative) {
  appendUpdate<TextWriter, Writing>(out, generated, predicate, user, complement, level, negative);
}

void appendRejectionName(std::string& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                         unsigned rule) {
  appendRejection<std::string, Appending>(out, generated, predicate, level, rule);
}

void appendRejectionName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                         unsigned rule) {
  appendRejection<TextWriter, Writing>(out, generated, predicate, level, rule);
}

// Renders the name straight into a comparison, so a look-up builds no string. The counter takes
// part, and the sign has to be "-".
bool hasGeneratedName(const GeneratedPredicates& generated, int32_t predicate, std::string_view name) {
  Comparing sink{name};
  putGeneratedName(sink, generated, predicate);
  return sink.matched();
}

void appendPredicateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate) {
  if (isGeneratedIndex(predicate)) {
    appendGeneratedName(out, generated, predicate);
  } else {
    // The index is one of the predicate table, reached through the pointer kept with the texts,
    // which therefore has to be set before a user's predicate is named.
    out += nameOf(*generated.texts.predicateTable, predicate);
  }
}

std::string predicateName(const GeneratedPredicates& generated, int32_t predicate) {
  std::string name;
  appendPredicateName(name, generated, predicate);
  return name;
}

namespace {
// name, then mark and number, inside the quotes of a quoted name.
std::string extendedName(std::string_view name, std::string_view mark, unsigned long number) {
  // The length test keeps a lone quote character from counting as both the opening and the closing
  // one.
  const bool quoted = name.size() >= 2 && name.front() == '"' && name.back() == '"';
  if (quoted) name.remove_suffix(1);
  std::string text;
  Appending sink{text};
  sink.put(name);
  sink.put(mark);
  putNumber(sink, number);
  if (quoted) sink.put("\"");
  return text;
}

// "rej_P<level>_R<rule>", then mark.
std::string rejectionWith(unsigned level, unsigned rule, std::string_view mark) {
  std::string text;
  Appending sink{text};
  putLevelRule(sink, rejectionStem, level, rule);
  // Leaves the text open at the end, so that sessionLinkName can append its number after the mark.
  sink.put(mark);
  return text;
}
}  // namespace

// The session names are plain text: nothing is looked up, recorded or de-clashed here. For p and
// level 2 this gives p_P2, the form an update predicate without a counter has.
std::string sessionLevelName(std::string_view name, unsigned level) { return extendedName(name, levelMark, level); }

std::string sessionViewName(std::string_view name, unsigned step) { return extendedName(name, viewMark, step); }

// Adds a counter in the form putDeclash writes: p_P2 with 0 becomes p_P2_0.
std::string sessionCounteredName(std::string_view name, unsigned long counter) {
  return extendedName(name, counterMark, counter);
}

// The same text as the name of the facts predicate for this level and rule while that one has no
// counter.
std::string sessionFactsName(unsigned level, unsigned rule) {
  std::string text;
  Appending sink{text};
  putLevelRule(sink, factsStem, level, rule);
  return text;
}

std::string sessionLinkName(unsigned level, unsigned rule, unsigned link) {
  std::string text = rejectionWith(level, rule, linkMark);
  // A second sink on the same string carries on where rejectionWith stopped, so the link's number
  // follows its mark.
  Appending sink{text};
  putNumber(sink, link);
  return text;
}

std::string sessionTouchedName(unsigned level, unsigned rule) { return rejectionWith(level, rule, touchedMark); }

std::string sessionQueryName(unsigned step) { return extendedName(queryStem, "", step); }
