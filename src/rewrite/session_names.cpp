/*
 * Makes the predicate names a session's steps are written with and keeps them apart from the
 * user's. Names built on a user's predicate go through pairName, which takes off a leading "-",
 * asks sessionName for the plain name and puts the sign back; the others ask sessionName directly.
 * SessionNames is the shared memory: a base named before gets the same name again.
 */
#include "rewrite/session_names.h"

#include "model/generated_names.h"
#include "model/name_table.h"

namespace {
// Both signs count, since one made name serves p and -p: a user's "-p_P3" alone already rules out
// "p_P3".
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

// nameOf(name) names the positive one.
template <typename NameOf>
std::string pairName(SessionNames& names, const Model& model, int32_t predicate, NameOf nameOf) {
  auto [name, negated] = positiveName(model, predicate);
  std::string made = sessionName(names, model, nameOf(name));
  return negated ? "-" + made : made;
}
}  // namespace

std::string sessionName(SessionNames& names, const Model& model, const std::string& base) {
  // A known base returns before the clash test, so its name stays fixed even if a user's predicate
  // takes it later.
  auto known = names.made.find(base);
  if (known != names.made.end()) return known->second;
  std::string name = base;
  // If the user has "p_P3", base "p_P3" becomes "p_P3_0"; taken keeps a different base from
  // getting that name too.
  for (unsigned long counter = 0; clashes(model, name) || names.taken.count(name) != 0; ++counter) {
    name = sessionCounteredName(base, counter);
  }
  names.taken.insert(name);
  names.made.emplace(base, name);
  return name;
}

std::string levelPredicateName(SessionNames& names, const Model& model, int32_t predicate, unsigned level) {
  return pairName(names, model, predicate, [level](std::string_view name) { return sessionLevelName(name, level); });
}

std::string viewPredicateName(SessionNames& names, const Model& model, int32_t predicate, unsigned step) {
  return pairName(names, model, predicate, [step](std::string_view name) { return sessionViewName(name, step); });
}

std::string factsPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule) {
  return sessionName(names, model, sessionFactsName(level, rule));
}

std::string linkPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule, unsigned link) {
  return sessionName(names, model, sessionLinkName(level, rule, link));
}

std::string touchedPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule) {
  return sessionName(names, model, sessionTouchedName(level, rule));
}

bool isSessionName(const SessionNames& names, std::string_view name) {
  if (name.starts_with('-')) name.remove_prefix(1);
  return names.taken.count(std::string(name)) != 0;
}
