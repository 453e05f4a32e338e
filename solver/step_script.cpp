#include "solver/step_script.h"

namespace {
// clingo reads this file before main runs; main says when it is ready, so
// that the caller can remove the file, and then reads the steps from its
// standard input, which clingo leaves alone when it is given a file. An
// answer set's atoms are written on one line, in clingo's syntax.
constexpr std::string_view script = R"lua(#script (lua)
local function readStep()
  local lines = {}
  while true do
    local line = io.read("L")
    if line == nil then return nil end
    if line == "%evo-step solve\n" then return table.concat(lines) end
    lines[#lines + 1] = line
  end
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
    local text = readStep()
    if text == nil then return end
    step = step + 1
    local part = "evo_step_" .. step
    ctl:add(part, {}, text)
    ctl:ground({{part, {}}})
    local ok, result = pcall(function()
      return ctl:solve{on_model = function(model)
        local atoms = {}
        for _, symbol in ipairs(model:symbols{shown = true}) do atoms[#atoms + 1] = tostring(symbol) end
        io.write("evo-step: model ", table.concat(atoms, " "), "\n")
      end}
    end)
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
