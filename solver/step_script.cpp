#include "solver/step_script.h"

namespace {
// clingo reads this file before main runs; main says when it is ready, so
// that the caller can remove the file, and then reads the steps from its
// standard input, which clingo leaves alone when it is given a file. An
// answer set's atoms are written on one line, in clingo's syntax. A solve
// line "%evo-step solve brave ATOM" (or cautious) writes only the first
// answer set that holds (lacks) the atom, if there is one.
constexpr std::string_view script = R"lua(#script (lua)
-- The step's text, and its query: nil, or the mode and the query atom.
local function readStep()
  local lines = {}
  while true do
    local line = io.read("L")
    if line == nil then return nil end
    if line:sub(1, 15) == "%evo-step solve" then
      local mode, name = line:match("^%%evo%-step solve (%a+) ([%w_]+)")
      return table.concat(lines), mode, name
    end
    lines[#lines + 1] = line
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

function main(ctl)
  ctl:ground({{"base", {}}})
  write("evo-step: ready\n")
  local step = 0
  while true do
    local text, mode, name = readStep()
    if text == nil then return end
    step = step + 1
    local part = "evo_step_" .. step
    ctl:add(part, {}, text)
    ctl:ground({{part, {}}})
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
    if arguments ~= nil then ok, result = pcall(function() return ctl:solve(arguments) end) end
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

static_assert(script.find(stepEndMarker) != std::string_view::npos);
static_assert(script.find(stepReadyMarker) != std::string_view::npos);
static_assert(script.find(stepModelPrefix) != std::string_view::npos);
static_assert(script.find(stepDoneMarker) != std::string_view::npos);
static_assert(script.find(stepInterruptedMarker) != std::string_view::npos);
}  // namespace

std::string_view stepScript() { return script; }
