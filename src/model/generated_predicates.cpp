#include "model/generated_predicates.h"

#include <charconv>

#include "model/model.h"

GeneratedPredicates& generatedPredicates = *new GeneratedPredicates;

namespace {
void appendNumber(std::string& out, unsigned long value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void appendDeclash(std::string& out, int32_t declash) {
  if (declash < 0) return;
  out += '_';
  appendNumber(out, static_cast<unsigned long>(declash));
}

// "<prefix>_P<level>_R<rule>"
void appendLevelRule(std::string& out, std::string_view prefix, unsigned level, unsigned rule) {
  out += prefix;
  out += "_P";
  appendNumber(out, level);
  out += "_R";
  appendNumber(out, rule);
}

// The user's name or its complement, then "_P<level>" and the counter,
// inside the quotes of a quoted name.
void appendUpdateName(std::string& out, const GeneratedPredicate& record) {
  const std::string& base = nameOf(predicates, record.base);
  const std::size_t start = out.size();
  if (!record.complement) {
    out += base;
  } else if (!base.empty() && base[0] == '-') {
    out.append(base, 1);
  } else {
    out += '-';
    out += base;
  }
  const bool quoted = isQuotedName(std::string_view(out).substr(start));
  if (quoted) out.pop_back();
  out += "_P";
  appendNumber(out, record.level);
  appendDeclash(out, record.declash);
  if (quoted) out += '"';
}
}  // namespace

bool isQuotedName(std::string_view name) {
  if (name.starts_with("-")) name.remove_prefix(1);
  return name.size() >= 2 && name.front() == '"' && name.back() == '"';
}

const GeneratedPredicate& generatedRecord(int32_t predicate) {
  auto at = static_cast<std::size_t>(predicate - firstGeneratedIndex);
  return generatedPredicates.blocks[at / generatedBlockSize][at % generatedBlockSize];
}

std::size_t generatedCount() { return generatedPredicates.count; }

int32_t addGenerated(const GeneratedPredicate& record) {
  GeneratedPredicates& generated = generatedPredicates;
  if (generated.count % generatedBlockSize == 0) generated.blocks.emplace_back().reserve(generatedBlockSize);
  generated.blocks.back().push_back(record);
  return firstGeneratedIndex + static_cast<int32_t>(generated.count++);
}

void appendGeneratedName(std::string& out, int32_t predicate) {
  const GeneratedPredicate& record = generatedRecord(predicate);
  switch (record.kind) {
    case GeneratedKind::Update:
      appendUpdateName(out, record);
      return;
    case GeneratedKind::Rejection:
      appendLevelRule(out, "rej", record.level, record.rule);
      break;
    case GeneratedKind::MinimalityRejection: {
      const GeneratedPredicate& rejection = generatedRecord(record.base);
      appendLevelRule(out, "mrej", rejection.level, rejection.rule);
      appendDeclash(out, rejection.declash);
      break;
    }
    case GeneratedKind::Truth:
      out += "is_true";
      break;
    case GeneratedKind::Ok:
      out += "ok";
      break;
    case GeneratedKind::OkLevel:
      out += "ok_P";
      appendNumber(out, record.level);
      break;
    case GeneratedKind::Equality:
      appendLevelRule(out, "eq", record.level, record.rule);
      break;
  }
  appendDeclash(out, record.declash);
}

void appendPredicateName(std::string& out, int32_t predicate) {
  if (isGeneratedIndex(predicate)) {
    appendGeneratedName(out, predicate);
  } else {
    out += nameOf(predicates, predicate);
  }
}

std::string predicateName(int32_t predicate) {
  std::string name;
  appendPredicateName(name, predicate);
  return name;
}

int32_t predicateArity(int32_t predicate) {
  return isGeneratedIndex(predicate) ? generatedRecord(predicate).arity : arityOf(predicates, predicate);
}
