#include "model/generated_predicates.h"

#include <algorithm>
#include <charconv>

#include "model/model.h"

namespace {
// Where a name is rendered to: appended to a text, or compared with one
// piece by piece, so that asking whether a name is a generated one's needs
// no text of its own.
struct Appending {
  std::string& out;
  std::string_view negative = "-";
  void put(std::string_view piece) { out += piece; }
  void putNegative() { out += negative; }
};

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
  void putNegative() { put("-"); }
  void put(std::string_view piece) {
    if (!differs && target.substr(at, piece.size()) != piece) differs = true;
    at += piece.size();
  }
  bool matched() const { return !differs && at == target.size(); }
};

template <typename Sink>
void putNumber(Sink& sink, unsigned long value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  sink.put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

template <typename Sink>
void putDeclash(Sink& sink, int32_t declash) {
  if (declash < 0) return;
  sink.put("_");
  putNumber(sink, static_cast<unsigned long>(declash));
}

// "<prefix>_P<level>_R<rule>"
template <typename Sink>
void putLevelRule(Sink& sink, std::string_view prefix, unsigned level, unsigned rule) {
  sink.put(prefix);
  sink.put("_P");
  putNumber(sink, level);
  sink.put("_R");
  putNumber(sink, rule);
}

// The user's name or its complement, then "_P<level>" and the counter,
// inside the quotes of a quoted name.
// The complement of "-p" is "p".
template <typename Sink>
void putUpdateName(Sink& sink, const GeneratedPredicates& generated, int32_t user, bool complement, unsigned level,
                   int32_t declash) {
  const PredicateText& text = predicateText(generated.texts, user);
  if (text.negative != complement) sink.putNegative();
  std::string_view base = unsignedText(generated.texts, text);
  if (text.quoted) base.remove_suffix(1);
  sink.put(base);
  sink.put("_P");
  putNumber(sink, level);
  putDeclash(sink, declash);
  if (text.quoted) sink.put("\"");
}

template <typename Sink>
void putGeneratedName(Sink& sink, const GeneratedPredicates& generated, int32_t predicate) {
  const GeneratedPredicate& record = generatedRecord(generated, predicate);
  switch (record.kind) {
    case GeneratedKind::Update:
      putUpdateName(sink, generated, record.base, record.complement, record.level, declashOf(generated, predicate));
      return;
    case GeneratedKind::Rejection:
      putLevelRule(sink, "rej", record.level, record.rule);
      break;
    case GeneratedKind::Facts:
      putLevelRule(sink, "fact", record.level, record.rule);
      break;
    case GeneratedKind::MinimalityRejection: {
      const GeneratedPredicate& rejection = generatedRecord(generated, record.base);
      putLevelRule(sink, "mrej", rejection.level, rejection.rule);
      putDeclash(sink, declashOf(generated, record.base));
      break;
    }
    case GeneratedKind::Truth:
      sink.put("is_true");
      break;
    case GeneratedKind::Ok:
      sink.put("ok");
      break;
    case GeneratedKind::OkLevel:
      sink.put("ok_P");
      putNumber(sink, record.level);
      break;
    case GeneratedKind::Equality:
      putLevelRule(sink, "eq", record.level, record.rule);
      break;
  }
  putDeclash(sink, declashOf(generated, predicate));
}
}  // namespace

bool isQuotedName(std::string_view name) {
  if (name.starts_with("-")) name.remove_prefix(1);
  return name.size() >= 2 && name.front() == '"' && name.back() == '"';
}

const GeneratedPredicate& generatedRecord(const GeneratedPredicates& generated, int32_t predicate) {
  auto at = static_cast<std::size_t>(predicate - firstGeneratedIndex);
  return generated.blocks[at / generatedBlockSize][at % generatedBlockSize];
}

std::size_t generatedCount(const GeneratedPredicates& generated) { return generated.count; }

int32_t addGenerated(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  if (generated.count % generatedBlockSize == 0) generated.blocks.emplace_back().reserve(generatedBlockSize);
  generated.blocks.back().push_back(record);
  generated.declashed.push_back(declash >= 0);
  const int32_t predicate = firstGeneratedIndex + static_cast<int32_t>(generated.count++);
  if (declash >= 0) generated.counters.emplace_back(predicate, declash);
  return predicate;
}

int32_t declashOf(const GeneratedPredicates& generated, int32_t predicate) {
  if (!generated.declashed[static_cast<std::size_t>(predicate - firstGeneratedIndex)]) return -1;
  auto found = std::lower_bound(generated.counters.begin(), generated.counters.end(), std::pair{predicate, -1});
  return found->second;
}

namespace {
template <typename Out, typename Sink>
void appendGenerated(Out& out, const GeneratedPredicates& generated, int32_t predicate, std::string_view negative) {
  Sink sink{out, negative};
  putGeneratedName(sink, generated, predicate);
}

// Whether predicate's name got a counter. While no name has one, the flags
// are not read: names are then written while others are made (on other
// threads) from what the rewriting knows of them alone.
bool anyDeclashed(const GeneratedPredicates& generated, int32_t predicate) {
  return !generated.counters.empty() && generated.declashed[static_cast<std::size_t>(predicate - firstGeneratedIndex)];
}

// Names that got no counter are named from the pieces given.
template <typename Out, typename Sink>
void appendUpdate(Out& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user, bool complement,
                  unsigned level, std::string_view negative) {
  Sink sink{out, negative};
  if (anyDeclashed(generated, predicate)) {
    putGeneratedName(sink, generated, predicate);
  } else {
    putUpdateName(sink, generated, user, complement, level, -1);
  }
}

template <typename Out, typename Sink>
void appendRejection(Out& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                     unsigned rule) {
  Sink sink{out};
  if (anyDeclashed(generated, predicate)) {
    putGeneratedName(sink, generated, predicate);
  } else {
    putLevelRule(sink, "rej", level, rule);
  }
}
}  // namespace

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

bool hasGeneratedName(const GeneratedPredicates& generated, int32_t predicate, std::string_view name) {
  Comparing sink{name};
  putGeneratedName(sink, generated, predicate);
  return sink.matched();
}

void appendPredicateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate) {
  if (isGeneratedIndex(predicate)) {
    appendGeneratedName(out, generated, predicate);
  } else {
    out += nameOf(*generated.texts.predicateTable, predicate);
  }
}

std::string predicateName(const GeneratedPredicates& generated, int32_t predicate) {
  std::string name;
  appendPredicateName(name, generated, predicate);
  return name;
}

int32_t predicateArity(const GeneratedPredicates& generated, int32_t predicate) {
  return isGeneratedIndex(predicate) ? generatedRecord(generated, predicate).arity
                                       : arityOf(*generated.texts.predicateTable, predicate);
}
