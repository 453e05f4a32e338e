#include "solver/minimal_script.h"

#include <algorithm>
#include <map>

namespace {
// Given before it: evo_groups, the rejection predicates grouped by level,
// newest level first (one group for -min), each {name, arity}; evo_limit,
// how many answer sets to print (0: all).
//
// A set R of rejections is minimal in a context (assumptions fixing the
// groups before it) when no answer set of the context rejects a proper
// subset of R. The loop finds such an R, reports the answer sets rejecting
// exactly R (or, for a strict run, recurses into the next group with R
// fixed), forbids R and its supersets in the context, and repeats until the
// context has no answer set left. Clauses that must hold only inside a
// context hang on a guard atom: a choice assumed true inside and made false
// for good in the next backend session once it is done. A guard that could
// still be chosen freely would duplicate models, so every solve first
// closes such guards. (Measured and dropped: reporting many sets in one
// solve through a clause over "exactly this set" atoms, three times slower
// than one solve per set; keeping each proof's clause as the set's blocking
// clause, which saves a backend session per set but slows the solves.)
constexpr std::string_view search = R"lua(
local ctl
local stopped = false
local interrupted = false
local retired = {}
local mustClose = false
local configured = nil

local function session(add)
  local backend = ctl:backend()
  for _, guard in ipairs(retired) do backend:add_rule{{}, {guard}} end
  retired = {}
  mustClose = false
  local result = nil
  if add then result = add(backend) end
  backend:close()
  return result
end

-- harmless: the guard's clause cannot hold in any solve before the next session
local function retire(guard, harmless)
  retired[#retired + 1] = guard
  if not harmless then mustClose = true end
end

local function solve(assumptions, models, onModel)
  if mustClose then session(nil) end
  if models ~= configured then
    ctl.configuration.solve.models = models
    configured = models
  end
  -- A time limit or a signal ends the whole search; clingo reports it as an
  -- interrupted result or as an error of the solve call.
  local ok, result = pcall(function()
    return ctl:solve{assumptions = assumptions, on_model = onModel}
  end)
  if not ok and not string.find(tostring(result), "stopped by signal", 1, true) then error(result, 0) end
  if not ok or result.interrupted then
    interrupted = true
    stopped = true
  end
end

local function copy(list)
  local result = {}
  for i, x in ipairs(list) do result[i] = x end
  return result
end

local function trueIn(group, assumptions)
  local found = nil
  solve(assumptions, 1, function(model)
    found = {}
    for _, literal in ipairs(group) do
      if model:is_true(literal) then found[#found + 1] = literal end
    end
  end)
  if stopped then return nil end
  return found
end

-- A minimal set of the group's atoms true in an answer set under the
-- assumptions, or nil when there is none. The heuristic usually makes the
-- first model minimal; one more solve proves it (no answer set keeps the
-- atoms outside the set false and makes one inside false).
local function minimalSet(group, assumptions)
  local set = trueIn(group, assumptions)
  while set ~= nil and #set > 0 do
    local inside = {}
    for _, literal in ipairs(set) do inside[literal] = true end
    local smaller = copy(assumptions)
    for _, literal in ipairs(group) do
      if not inside[literal] then smaller[#smaller + 1] = -literal end
    end
    local guard = session(function(backend)
      local atom = backend:add_atom()
      backend:add_rule{{atom}, {}, true}
      local body = copy(set)
      body[#body + 1] = atom
      backend:add_rule{{}, body}
      return atom
    end)
    smaller[#smaller + 1] = guard
    local found = trueIn(group, smaller)
    -- Until the next session every solve keeps all of set true.
    retire(guard, found == nil)
    if found == nil then return set end
    set = found
  end
  return set
end

local groups = {}
local report = nil

-- guarded: the first group's blocking clauses hang on a guard too, so that
-- they end with the search (a session's next step searches anew).
local function level(index, assumptions, guarded)
  if index > #groups then
    report(assumptions)
    return
  end
  local group = groups[index]
  local inner = copy(assumptions)
  local guard = nil
  if index > 1 or guarded then
    guard = session(function(backend)
      local atom = backend:add_atom()
      backend:add_rule{{atom}, {}, true}
      return atom
    end)
    inner[#inner + 1] = guard
  end
  while not stopped do
    local set = minimalSet(group, inner)
    if stopped or set == nil then break end
    local inside = {}
    for _, literal in ipairs(set) do inside[literal] = true end
    local fixed = copy(inner)
    for _, literal in ipairs(group) do
      fixed[#fixed + 1] = inside[literal] and literal or -literal
    end
    level(index + 1, fixed)
    if stopped or #set == 0 then break end
    local clause = copy(set)
    if guard then clause[#clause + 1] = guard end
    session(function(backend) backend:add_rule{{}, clause} end)
  end
  if guard then retire(guard, false) end
end

-- For each minimal set of rejections (of each group in turn, under -strict),
-- onReport(assumptions) is called with the assumptions that fix it; it may
-- call evo_minimal.solve and evo_minimal.stop. groupsOfLiterals lists the
-- rejection atoms' literals by group. Whether a solve was interrupted.
evo_minimal = {}
function evo_minimal.search(control, groupsOfLiterals, onReport, guarded)
  ctl = control
  groups = {}
  for _, group in ipairs(groupsOfLiterals) do
    if #group > 0 then groups[#groups + 1] = group end
  end
  report = onReport
  stopped = false
  interrupted = false
  level(1, {}, guarded)
  return interrupted
end
evo_minimal.solve = solve
function evo_minimal.stop() stopped = true end
)lua";

constexpr std::string_view loop = R"lua(
local printed = 0

local function report(assumptions)
  local models = 0
  local count = nil
  if evo_limit > 0 then
    models = evo_limit - printed
    count = function() printed = printed + 1 end
  end
  io.write("evo-minimal: report\n")
  io.stdout:flush()
  evo_minimal.solve(assumptions, models, count)
  io.write("evo-minimal: search\n")
  io.stdout:flush()
  if evo_limit > 0 and printed >= evo_limit then evo_minimal.stop() end
end

function main(control)
  control:ground({{"base", {}}})
  local groups = {}
  for _, predicates in ipairs(evo_groups) do
    local group = {}
    for _, predicate in ipairs(predicates) do
      for atom in control.symbolic_atoms:by_signature(predicate[1], predicate[2]) do
        group[#group + 1] = atom.literal
      end
    end
    groups[#groups + 1] = group
  end
  if evo_minimal.search(control, groups, report, false) then
    io.write("evo-minimal: interrupted\n")
    io.stdout:flush()
  end
end
#end.
)lua";

static_assert(loop.find(reportMarker) != std::string_view::npos);
static_assert(loop.find(searchMarker) != std::string_view::npos);
static_assert(loop.find(interruptedMarker) != std::string_view::npos);

std::string atomPattern(const RejectionPredicate& predicate) {
  std::string text = predicate.name;
  if (predicate.arity == 0) return text;
  text += '(';
  for (unsigned i = 0; i < predicate.arity; ++i) text += (i ? ",X" : "X") + std::to_string(i);
  return text + ')';
}
}  // namespace

std::string_view minimalSearchScript() { return search.substr(1); }

std::string minimalityScript(const std::vector<RejectionPredicate>& predicates, bool strict, long long limit) {
  std::map<unsigned, std::vector<const RejectionPredicate*>, std::greater<>> byLevel;
  for (const auto& predicate : predicates) byLevel[strict ? predicate.level : 0].push_back(&predicate);
  std::string text = "#script (lua)\nevo_limit = " + std::to_string(limit) + "\nevo_groups = {\n";
  for (const auto& [level, group] : byLevel) {
    text += "  {";
    for (const auto* predicate : group) {
      text += "{\"" + predicate->name + "\", " + std::to_string(predicate->arity) + "}, ";
    }
    text += "},\n";
  }
  text += "}\n";
  text += search.substr(1);
  text += loop.substr(1);
  // Newer levels are decided first, each rejection atom false first.
  for (const auto& predicate : predicates) {
    std::string atom = atomPattern(predicate);
    std::string priority = std::to_string(strict ? predicate.level + 1 : 1);
    text += "#heuristic " + atom + (predicate.arity ? " : " + atom : "") + ". [" + priority + ",false]\n";
  }
  return text;
}
