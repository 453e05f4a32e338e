#include "rewrite/session_names.h"

#include "model/name_table.h"

namespace {
bool isQuoted(std::string_view name) { return name.size() >= 2 && name.front() == '"' && name.back() == '"'; }

std::string extended(std::string_view name, std::string_view suffix) {
  if (!isQuoted(name)) return std::string(name) + std::string(suffix);
  return std::string(name.substr(0, name.size() - 1)) + std::string(suffix) + "\"";
}

bool clashes(const Model& model, const std::string& name) {
  return contains(model.predicates, name) || contains(model.predicates, "-" + name);
}

// The user's predicate's name without its classical negation, and whether
// it had one.
std::pair<std::string, bool> positiveName(const Model& model, int32_t predicate) {
  std::string_view name = nameOf(model.predicates, predicate);
  if (name.starts_with('-')) return {std::string(name.substr(1)), true};
  return {std::string(name), false};
}

std::string pairName(SessionNames& names, const Model& model, int32_t predicate, std::string_view suffix) {
  auto [name, negated] = positiveName(model, predicate);
  std::string made = sessionName(names, model, extended(name, suffix));
  return negated ? "-" + made : made;
}
}  // namespace

std::string sessionName(SessionNames& names, const Model& model, const std::string& base) {
  auto known = names.made.find(base);
  if (known != names.made.end()) return known->second;
  std::string name = base;
  for (unsigned long counter = 0; clashes(model, name) || names.taken.count(name) != 0; ++counter) {
    name = extended(base, "_" + std::to_string(counter));
  }
  names.taken.insert(name);
  names.made.emplace(base, name);
  return name;
}

std::string levelPredicateName(SessionNames& names, const Model& model, int32_t predicate, unsigned level) {
  return pairName(names, model, predicate, "_P" + std::to_string(level));
}

std::string viewPredicateName(SessionNames& names, const Model& model, int32_t predicate, unsigned step) {
  return pairName(names, model, predicate, "_V" + std::to_string(step));
}

std::string factsPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule) {
  return sessionName(names, model, "fact_P" + std::to_string(level) + "_R" + std::to_string(rule));
}

std::string linkPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule, unsigned link) {
  return sessionName(names, model,
                     "rej_P" + std::to_string(level) + "_R" + std::to_string(rule) + "_L" + std::to_string(link));
}

std::string touchedPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule) {
  return sessionName(names, model, "rej_P" + std::to_string(level) + "_R" + std::to_string(rule) + "_T");
}

bool isSessionName(const SessionNames& names, std::string_view name) {
  if (name.starts_with('-')) name.remove_prefix(1);
  return names.taken.count(std::string(name)) != 0;
}
