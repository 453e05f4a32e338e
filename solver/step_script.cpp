/*
 * Builds the script with which one clingo process answers a series of steps. main grounds the base
 * part, then loops: readStep gathers lines up to the solve line, and their text is added and
 * grounded as a part of its own, such as evo_step_2. Earlier parts stay, so a step builds on the
 * rules before it. A step with a minimality goes through minimalStep, which uses the rejection
 * literals that collect has gathered so far; another step uses ctl:solve. The loop ends with the
 * input or after an interrupted solve.
 */
#include "solver/step_script.h"

#include "solver/minimal_script.h"

namespace {
// clingo reads this file before main runs; main says when it is ready, so
// that the caller can remove the file, and then reads the steps from its
// standard input, which clingo leaves alone when it is given a file. An
// answer set's atoms are written on one line, in clingo's syntax. A solve
// line "%evo-step solve brave ATOM" (or cautious) writes only the first
// answer set that holds (lacks) the atom, if there is one.
constexpr std::string_view script = R"lua(
-- The step's text, its query (nil, or the mode and the query atom), its
-- rejection predicates ({level, name, arity} each) and its minimality.
local function readStep()
  local lines = {}
  local rejections = {}
  local minimality = nil
  while true do
    local line = io.read("L")
    if line == nil then return nil end
    if line:sub(1, 15) == "%evo-step solve" then
      local mode, name = line:match("^%%evo%-step solve (%a+) ([%w_]+)")
      if minimality ~= nil then
        -- As the single run does: newer levels decided first, each
        -- rejection atom false first, so that the first model found is
        -- mostly minimal already (clingo runs with the domain heuristic).
        for _, predicate in ipairs(rejections) do
          local atom = predicate[2]
          if predicate[3] > 0 then
            local variables = {}
            for i = 0, predicate[3] - 1 do variables[#variables + 1] = "X" .. i end
            atom = atom .. "(" .. table.concat(variables, ",") .. ")"
          end
          local priority = minimality == "strict" and predicate[1] + 1 or 1
          lines[#lines + 1] = "#heuristic " .. atom .. " : " .. atom .. ". [" .. priority .. ",false]\n"
        end
      end
      return table.concat(lines), mode, name, rejections, minimality
    end
    local level, predicate, arity = line:match("^%%evo%-step rejection (%d+) (%S+) (%d+)")
    local asked = line:match("^%%evo%-step minimality (%a+)")
    if level ~= nil then
      rejections[#rejections + 1] = {tonumber(level), predicate, tonumber(arity)}
    elseif asked ~= nil then
      minimality = asked
    else
      lines[#lines + 1] = line
    end
  end
end

local function writeModel(model)
  local atoms = {}
  for _, symbol in ipairs(model:symbols{shown = true}) do atoms[#atoms + 1] = tostring(symbol) end
  io.write("evo-step: model ", table.concat(atoms, " "), "\n")
end

local function write(text)
  io.write(text)
  io.stdout:flush()
end

-- The rejection atoms' literals by level, of every step so far.
local rejected = {}
local levels = {}

local function collect(ctl, rejections)
  for _, predicate in ipairs(rejections) do
    local level = predicate[1]
    if rejected[level] == nil then
      rejected[level] = {}
      levels[#levels + 1] = level
    end
    local group = rejected[level]
    for atom in ctl.symbolic_atoms:by_signature(predicate[2], predicate[3]) do group[#group + 1] = atom.literal end
  end
end

-- The answer sets whose rejections are minimal (strict: newest level
-- first), at most limit of them (0: all); with a query only the first one
-- that holds (brave) or lacks (cautious) the atom. Whether a solve was
-- interrupted.
local function minimalStep(ctl, minimality, mode, name, known, limit)
  table.sort(levels)
  local groups = {}
  if minimality == "strict" then
    for i = #levels, 1, -1 do groups[#groups + 1] = rejected[levels[i]] end
  else
    local all = {}
    for _, level in ipairs(levels) do
      for _, literal in ipairs(rejected[level]) do all[#all + 1] = literal end
    end
    groups[1] = all
  end
  if mode == "brave" and not known then return false end
  local printed = 0
  local function report(assumptions)
    local fixed = assumptions
    local models = 0
    if limit > 0 then models = limit - printed end
    if mode ~= nil then
      models = 1
      if known then
        fixed = {}
        for i, literal in ipairs(assumptions) do fixed[i] = literal end
        fixed[#fixed + 1] = {clingo.Function(name), mode == "brave"}
      end
    end
    evo_minimal.solve(fixed, models, function(model)
      writeModel(model)
      printed = printed + 1
    end)
    if (mode ~= nil and printed > 0) or (limit > 0 and printed >= limit) then evo_minimal.stop() end
  end
  return evo_minimal.search(ctl, groups, report, true)
end

function main(ctl)
  ctl:ground({{"base", {}}})
  write("evo-step: ready\n")
  local limit = tonumber(ctl.configuration.solve.models) or 0
  local step = 0
  while true do
    local text, mode, name, rejections, minimality = readStep()
    if text == nil then return end
    step = step + 1
    local part = "evo_step_" .. step
    ctl:add(part, {}, text)
    ctl:ground({{part, {}}})
    collect(ctl, rejections)
    -- A query looks for its one witness: an answer set holding the atom
    -- (brave) or lacking it (cautious); an atom that no rule can derive
    -- is unknown to the solver, which would ignore it as an assumption.
    local arguments = {on_model = writeModel}
    if mode ~= nil then
      local known = ctl.symbolic_atoms:lookup(clingo.Function(name)) ~= nil
      arguments.on_model = function(model)
        writeModel(model)
        return false
      end
      if known then arguments.assumptions = {{clingo.Function(name), mode == "brave"}} end
      if mode == "brave" and not known then arguments = nil end
    end
    local ok, result = true, {interrupted = false}
    if minimality ~= nil then
      local known = mode ~= nil and ctl.symbolic_atoms:lookup(clingo.Function(name)) ~= nil
      result.interrupted = minimalStep(ctl, minimality, mode, name, known, limit)
    elseif arguments ~= nil then
      ok, result = pcall(function() return ctl:solve(arguments) end)
    end
    if not ok and not string.find(tostring(result), "stopped by signal", 1, true) then error(result, 0) end
    if not ok or result.interrupted then
      write("evo-step: interrupted\n")
      return
    end
    write("evo-step: done\n")
  end
end
#end.
#show.
)lua";

// The Lua code spells the protocol's markers out again, so these checks stop the build when a
// marker no longer occurs in it. They do not cover lengths: readStep compares the first 15
// characters of a line, the length of "%evo-step solve", and that number has to change with the
// text.
static_assert(script.find(stepEndMarker) != std::string_view::npos);
static_assert(script.find(stepReadyMarker) != std::string_view::npos);
// In minimalStep, a limit of 5 with 3 answer sets printed asks the next evo_minimal.solve for 2
// models, while a query asks for 1. Strict minimality with levels 0, 1 and 3 passes the groups in
// the order 3, 1, 0; otherwise all literals form one group.
static_assert(script.find(stepModelPrefix) != std::string_view::npos);
// "evo-step: done" follows even when nothing was solved: a brave query on an unknown atom can have
// no witness, so no search runs. A cautious one searches without the assumption, as every answer
// set lacks the atom. Writing this line also flushes the model lines, which writeModel does not
// do.
static_assert(script.find(stepDoneMarker) != std::string_view::npos);
// A solve that fails with "stopped by signal" counts as interrupted; another error is raised
// again. main returns after "evo-step: interrupted", so steps still waiting on standard input are
// not read.
static_assert(script.find(stepInterruptedMarker) != std::string_view::npos);
}  // namespace

std::string stepScript() {
  std::string text = "#script (lua)\n";
  // The script calls evo_minimal.search, solve and stop but does not define them, so the search
  // text stands ahead of it in the same Lua block. That text must not close the block: the "#end."
  // after main does.
  text += minimalSearchScript();
  // The raw string begins with the line break after its opening bracket, which substr(1) drops.
  text += script.substr(1);
  return text;
}
