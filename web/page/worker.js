// The page's worker: evo's module (evo.js, compiled from evo's sources)
// reads, checks, rewrites and explains; clingo's module (from clingo-wasm)
// solves what evo hands it, one whole program a call. Both run here, off
// the page's thread; the page stops a search by ending this worker.
import createEvo from "./evo.js";
import createClingo from "./clingo.js";

let errors = [];
let messages = [];  // evo's own, on its standard error
let evo;
const ready = (async () => {
  const clingo = await createClingo({
    print: (line) => evo.clingoLine(line),
    printErr: (line) => errors.push(line),
  });
  evo = await createEvo({ print: () => {}, printErr: (line) => messages.push(line) });
  evo.runClingo = (program, args) => {
    errors = [];
    const status = clingo.ccall("run", "number", ["string", "string"], [program, args]);
    return { status, errors: errors.join("\n") };
  };
  // The first call of the wasm code costs about 90 ms more than the next:
  // paid here, while the page loads, rather than on the first search.
  evo.report = () => {};
  evo.solve("{ a. }\n{ -a :- b. b. }", "minimal", "", "", 0, -1);
  evo.solve("{ a. }", "plain", "", "", 0, -1);
  evo.report = (event) => postMessage(event);
})();

onmessage = async ({ data }) => {
  try {
    await ready;
    if (data.type === "load") {
      postMessage({ type: "loaded" });
      return;
    }
    const started = performance.now();
    messages = [];
    const result = evo.solve(data.text, data.mode, data.query, data.goal, data.limit, data.maxInteger);
    if (result.failure !== undefined) result.failure = [...messages, result.failure].filter(Boolean).join("\n");
    postMessage({ type: "done", result, milliseconds: performance.now() - started });
  } catch (error) {
    postMessage({ type: "done", result: { failure: String(error) } });
  }
};
