// The playground's page: the editor, the choices, the worker that runs
// evo and clingo, and the answer sets with their explanations.
import { Editor } from "./editor.js";
import { drawExplanation } from "./picture.js";
import { examples } from "./examples.js";

const $ = (id) => document.getElementById(id);
const status = $("status");
const answers = $("answers");
const editor = new Editor($("editor"), () => ($("example").value = ""));

// What the test and the timing read: when evo and clingo were loaded, and
// how long the last search took to its first answer and to its end.
const timing = { loadStarted: performance.now(), loaded: null, firstAnswer: null, done: null };
window.playgroundTiming = timing;

function setStatus(text, state) {
  status.textContent = text;
  status.dataset.state = state;
}

let worker;
let running = false;
let witnessExplanation = null;  // comes before the verdict
let solveStarted = 0;

function startWorker() {
  worker = new Worker("worker.js", { type: "module" });
  worker.onmessage = ({ data }) => receive(data);
  worker.onerror = (event) => {
    running = false;
    setStatus(`The worker failed: ${event.message || "it could not be loaded"}`, "failed");
    updateButtons();
  };
  worker.postMessage({ type: "load" });
}

function updateButtons() {
  $("solve").disabled = running || timing.loaded === null;
  $("stop").disabled = !running;
}

function pickLine(line) {
  editor.pick(line);
}

function showExplanation(item, explanation) {
  item.querySelector("svg, .none")?.remove();
  if (explanation.length === 0) {
    const none = document.createElement("div");
    none.className = "none";
    none.textContent = "No rule rejected.";
    item.append(none);
    return;
  }
  item.dataset.arrows = explanation.reduce((sum, entry) => sum + entry.rejectedBy.length, 0);
  item.append(drawExplanation(explanation, pickLine));
}

function addAnswer(event) {
  if (timing.firstAnswer === null) timing.firstAnswer = performance.now() - solveStarted;
  const item = document.createElement("li");
  item.dataset.atoms = JSON.stringify(event.atoms);
  const text = document.createElement("div");
  text.className = "answer";
  text.textContent = event.text;
  item.append(text);
  if (event.explanation) showExplanation(item, event.explanation);
  answers.append(item);
  setStatus(`Searching … ${answers.children.length} answer set${answers.children.length === 1 ? "" : "s"} so far`, "running");
}

function receive(data) {
  if (data.type === "loaded") {
    timing.loaded = performance.now() - timing.loadStarted;
    setStatus(`Ready (evo and clingo loaded in ${Math.round(timing.loaded)} ms).`, "ready");
    updateButtons();
  } else if (data.type === "answer") {
    addAnswer(data);
  } else if (data.type === "witnessExplanation") {
    witnessExplanation = data.explanation;
  } else if (data.type === "done") {
    finish(data.result, data.milliseconds);
  }
}

function finish(result, milliseconds) {
  running = false;
  timing.done = performance.now() - solveStarted;
  updateButtons();
  if (result.errors) {
    editor.showErrors(result.errors);
    for (const error of result.errors) {
      const item = document.createElement("li");
      item.dataset.line = error.line;
      item.textContent = error.text;
      item.addEventListener("click", () => pickLine(error.line));
      $("errors").append(item);
    }
    setStatus(`The input has ${result.errors.length === 1 ? "an error" : "errors"}; nothing was solved.`, "errors");
    return;
  }
  if (result.failure) {
    setStatus(result.failure, "failed");
    return;
  }
  if (result.verdict !== undefined) {
    const verdict = $("verdict");
    verdict.dataset.value = String(result.verdict);
    verdict.innerHTML = "";
    const line = document.createElement("div");
    line.className = "value";
    line.textContent = result.verdict ? "true." : "false.";
    verdict.append(line);
    if (result.witness) {
      const list = document.createElement("ul");
      const item = document.createElement("li");
      item.dataset.witness = result.witness;
      const text = document.createElement("div");
      text.className = "answer";
      text.textContent = `witness: ${result.witness}`;
      item.append(text);
      if (witnessExplanation) showExplanation(item, witnessExplanation);
      list.append(item);
      verdict.append(list);
    }
  }
  const count = answers.children.length;
  const took = `${Math.round(milliseconds)} ms`;
  if (result.verdict !== undefined) {
    setStatus(`Done in ${took}.`, "done");
  } else {
    setStatus(count === 0 ? `No update answer set (${took}).` : `${count} update answer set${count === 1 ? "" : "s"} (${took}).`, "done");
  }
}

function clearOutput() {
  answers.innerHTML = "";
  $("errors").innerHTML = "";
  $("verdict").innerHTML = "";
  delete $("verdict").dataset.value;
  editor.showErrors([]);
}

function currentChoices() {
  const maxint = $("maxint").value.trim();
  return {
    text: editor.text,
    mode: document.querySelector('input[name="mode"]:checked').value,
    query: $("query").value,
    goal: $("goal").value.trim(),
    limit: Math.max(0, parseInt($("limit").value, 10) || 0),
    maxInteger: maxint === "" ? -1 : Math.max(0, parseInt(maxint, 10) || 0),
  };
}

function solve() {
  if (running) return;
  clearOutput();
  const choices = currentChoices();
  if (choices.query && !choices.goal) {
    setStatus("A query needs a goal.", "failed");
    return;
  }
  running = true;
  updateButtons();
  timing.firstAnswer = null;
  timing.done = null;
  witnessExplanation = null;
  solveStarted = performance.now();
  setStatus("Searching …", "running");
  worker.postMessage({ type: "solve", ...choices });
}

// A search runs inside clingo's call, which nothing interrupts: the worker
// is ended and a new one loaded.
function stop() {
  if (!running) return;
  worker.terminate();
  running = false;
  const count = answers.children.length;
  timing.loaded = null;
  timing.loadStarted = performance.now();
  updateButtons();
  startWorker();
  setStatus(`Stopped: the search was not complete; ${count} answer set${count === 1 ? "" : "s"} found so far.`, "stopped");
}

// The programs and choices in the address, as #p=TEXT&m=MODE&q=KIND&g=GOAL,
// the text as base64url of its UTF-8 bytes.
function encodeText(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function decodeText(encoded) {
  const binary = atob(encoded.replace(/-/g, "+").replace(/_/g, "/"));
  return new TextDecoder().decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
}

function share() {
  const choices = currentChoices();
  const parameters = new URLSearchParams({ p: encodeText(choices.text), m: choices.mode });
  if (choices.query) {
    parameters.set("q", choices.query);
    parameters.set("g", choices.goal);
  }
  history.replaceState(null, "", `#${parameters}`);
  $("link").value = location.href;
  $("link").select();
}

function readAddress() {
  const parameters = new URLSearchParams(location.hash.slice(1));
  if (!parameters.has("p")) return false;
  try {
    editor.text = decodeText(parameters.get("p"));
  } catch {
    return false;
  }
  const mode = document.querySelector(`input[name="mode"][value="${parameters.get("m")}"]`);
  if (mode) mode.checked = true;
  $("query").value = parameters.get("q") || "";
  $("goal").value = parameters.get("g") || "";
  return true;
}

function chooseExample(name) {
  const example = examples.find((e) => e.name === name);
  if (!example) return;
  editor.text = example.text;
  $("example").value = name;
  clearOutput();
}

for (const example of examples) {
  const option = document.createElement("option");
  option.value = example.name;
  option.textContent = example.name;
  $("example").append(option);
}
$("example").addEventListener("change", (event) => chooseExample(event.target.value));
$("solve").addEventListener("click", solve);
$("stop").addEventListener("click", stop);
$("share").addEventListener("click", share);
editor.area.addEventListener("keydown", (event) => {
  if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) solve();
});
if (!readAddress()) chooseExample(examples.some((e) => e.name === "overview") ? "overview" : examples[0]?.name);
updateButtons();
startWorker();
if ("serviceWorker" in navigator && window.isSecureContext) {
  navigator.serviceWorker.register("offline.js").catch(() => {});
}
