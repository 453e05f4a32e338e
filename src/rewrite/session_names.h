#pragma once
// The names a session's steps are written with, made when a step needs them
// and kept for the session: a name the user's predicates already have gets
// "_0", "_1", ... appended, once; a user's predicate that turns up later
// with a made name means the session must start afresh (see
// sessionNeedsFreshStart). Names of a user's predicate p and of its
// complement -p are made as one pair, "p_P3" and "-p_P3", so that clingo
// keeps them apart as complements.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/model.h"

struct SessionNames {
  // By the base asked for (without "-"): the name it got.
  std::unordered_map<std::string, std::string> made;
  // The names made, without "-", to tell a user's later predicate.
  std::unordered_set<std::string> taken;
};

// The name for base (a plain name, or a quoted one whose text is extended
// inside the quotes), de-clashed against the model's predicates.
std::string sessionName(SessionNames& names, const Model& model, const std::string& base);

// What the user's predicate (possibly "-q") holds at one level of the
// sequence: "q_P<level>" or "-q_P<level>".
std::string levelPredicateName(SessionNames& names, const Model& model, int32_t predicate, unsigned level);
// What the bodies of one step read of a predicate: every level's.
std::string viewPredicateName(SessionNames& names, const Model& model, int32_t predicate, unsigned step);
// The facts of one head predicate and level, named after the first of them.
std::string factsPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule);
// Link k of the rejection of rule (or facts group) rule of level: the
// atoms a later step defines when it holds a rule that may reject it.
std::string linkPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule, unsigned link);
// The instances of a facts group that the same step rejects.
std::string touchedPredicateName(SessionNames& names, const Model& model, unsigned level, unsigned rule);

// Whether a user's predicate has the name (either sign) of one made.
bool isSessionName(const SessionNames& names, std::string_view name);
