// The playground in headless Chromium, against the command line: every
// example in every mode, its answer sets, explanations and verdicts as
// evo -p=evo-tarn gives them; an input error at its line; a long search
// stopped; the page offline once loaded. Screenshots and the timings go
// to the scratch folder.
//   node playground_test.mjs PLAYGROUND EVO EVO_TARN EXAMPLES WEB SCRATCH
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { accessSync, constants, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { delimiter, extname, join, resolve } from "node:path";

const [playground, evo, tarn, examplesDir, webDir, scratch] = process.argv.slice(2).map((path) => resolve(path));
const puppeteer = createRequire(join(webDir, "package.json"))("puppeteer-core");
const failures = [];
let checks = 0;

function check(condition, what) {
  ++checks;
  if (!condition) {
    failures.push(what);
    console.log(`FAILED: ${what}`);
  }
}

function findChromium() {
  if (process.env.EVO_CHROMIUM) return process.env.EVO_CHROMIUM;
  for (const directory of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      try {
        accessSync(join(directory, name), constants.X_OK);
        return join(directory, name);
      } catch {}
    }
  }
  return null;
}

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

// The page's folder on a port of the loopback, nothing else.
function serve() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const name = path === "/" ? "index.html" : path.slice(1);
    if (name.includes("..") || name.includes("/")) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = readFileSync(join(playground, name));
      response.writeHead(200, { "Content-Type": types[extname(name)] || "application/octet-stream" }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// What the command line says of the file in the mode: each answer set's
// sorted atoms and its number of rejections by a rule (arrows).
function commandLine(file, mode, extra = []) {
  const args = ["-silent", `-p=${tarn}`, ...(mode === "plain" ? [] : [mode === "minimal" ? "-min" : "-strict"]), ...extra, file];
  return execFileSync(evo, args, { encoding: "utf8", env: { ...process.env, TMPDIR: scratch } });
}

function cliAnswerSets(file, mode) {
  const document = JSON.parse(commandLine(file, mode, ["-json", "-explain"]));
  const witnesses = document.Call?.[0]?.Witnesses || [];
  return witnesses.map((w) => ({
    atoms: [...w.Value].sort(),
    arrows: (w.Rejected || []).reduce((sum, r) => sum + r.RejectedBy.length, 0),
  }));
}

function cliVerdict(file, mode, kind, goal) {
  return commandLine(file, mode, [kind === "brave" ? `-FB=${goal}` : `-FC=${goal}`]).split("\n")[0] === "true.";
}

const key = (atoms) => JSON.stringify(atoms);

async function waitForEnd(page) {
  await page.waitForFunction(
    () => ["done", "errors", "failed"].includes(document.getElementById("status").dataset.state),
    { timeout: 60000 },
  );
}

async function solve(page, { example, mode, query = "", goal = "" }) {
  if (example) await page.select("#example", example);
  await page.click(`input[name="mode"][value="${mode}"]`);
  await page.select("#query", query);
  await page.$eval("#goal", (input, value) => (input.value = value), goal);
  await page.waitForFunction(() => !document.getElementById("solve").disabled);
  await page.click("#solve");
  await waitForEnd(page);
  return page.evaluate(() => ({
    state: document.getElementById("status").dataset.state,
    status: document.getElementById("status").textContent,
    answers: [...document.querySelectorAll("#answers > li")].map((li) => ({
      atoms: JSON.parse(li.dataset.atoms),
      arrows: li.querySelectorAll("svg .arrow").length,
      explained: li.querySelector("svg, .none") !== null,
    })),
    verdict: document.getElementById("verdict").dataset.value,
    firstAnswer: window.playgroundTiming.firstAnswer,
    done: window.playgroundTiming.done,
  }));
}

async function waitReady(page) {
  await page.waitForFunction(() => document.getElementById("status").dataset.state === "ready", { timeout: 60000 });
}

function time(command) {
  const started = process.hrtime.bigint();
  command();
  return Number(process.hrtime.bigint() - started) / 1e6;
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log("chromium was not found on PATH (or in EVO_CHROMIUM): the playground is not tested");
    process.exit(77);
  }
  rmSync(scratch, { recursive: true, force: true });
  mkdirSync(join(scratch, "screenshots"), { recursive: true });
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${join(scratch, "profile")}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  // The flags are ours, --headless among them.
  const browser = await puppeteer.launch({ executablePath: chromium, headless: false, args, protocolTimeout: 60000 });
  const timings = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    const pageErrors = [];
    page.on("pageerror", (error) => pageErrors.push(String(error)));
    const loadStarted = Date.now();
    await page.goto(url);
    await waitReady(page);
    const loadMilliseconds = Date.now() - loadStarted;
    const loaded = await page.evaluate(() => window.playgroundTiming.loaded);

    const examples = readdirSync(examplesDir).filter((name) => name.endsWith(".lp")).sort();
    check(examples.length >= 5, "the examples are there");
    for (const file of examples) {
      const example = file.slice(0, -3);
      const path = join(examplesDir, file);
      for (const mode of ["plain", "minimal", "strict"]) {
        const expected = cliAnswerSets(path, mode);
        const got = await solve(page, { example, mode });
        const what = `${example} (${mode})`;
        check(got.state === "done", `${what}: the search ends (${got.status})`);
        check(key(got.answers.map((a) => key(a.atoms)).sort()) === key(expected.map((a) => key(a.atoms)).sort()),
          `${what}: the answer sets are the command line's: ${key(got.answers.map((a) => a.atoms))} against ${key(expected.map((a) => a.atoms))}`);
        for (const answer of got.answers) {
          const same = expected.find((e) => key(e.atoms) === key(answer.atoms));
          check(answer.explained, `${what}: ${key(answer.atoms)} is explained`);
          if (same) check(answer.arrows === same.arrows, `${what}: ${key(answer.atoms)} has one arrow per rejection (${answer.arrows} against ${same.arrows})`);
        }
        if (mode === "plain") {
          const cliMilliseconds = time(() => cliAnswerSets(path, mode));
          timings.push({ example, firstAnswer: got.firstAnswer, done: got.done, cli: cliMilliseconds });
          await page.screenshot({ path: join(scratch, "screenshots", `${example}.png`), fullPage: true });
        }
        // A goal that some answer set holds and one that none does.
        const goals = [...new Set([expected[0]?.atoms[0], "evo_unheard_of"].filter(Boolean))];
        for (const goal of goals) {
          for (const kind of ["brave", "cautious"]) {
            const verdict = await solve(page, { example, mode, query: kind, goal });
            const wanted = cliVerdict(path, mode, kind, goal);
            check(verdict.verdict === String(wanted), `${what}: ${kind} ${goal} is ${wanted} (page: ${verdict.verdict}, ${verdict.status})`);
          }
        }
      }
    }

    // An input error, shown at its line in the editor and in the list.
    await page.select("#example", "overview");
    await page.$eval("#editor textarea", (area) => {
      area.value = "{ a. }\n{ -a :- b  b. }\n";
      area.dispatchEvent(new Event("input"));
    });
    const bad = await solve(page, { mode: "plain" });
    const marked = await page.evaluate(() => ({
      gutter: [...document.querySelectorAll(".gutter .error")].map((e) => Number(e.dataset.line)),
      list: [...document.querySelectorAll("#errors li")].map((e) => Number(e.dataset.line)),
    }));
    check(bad.state === "errors", `an input error ends the run as an error (${bad.status})`);
    check(key(marked.gutter) === key([2]) && key(marked.list) === key([2]), `the error is shown at line 2: ${key(marked)}`);
    await page.screenshot({ path: join(scratch, "screenshots", "input-error.png"), fullPage: true });

    // A click on a rule's box picks its line in the editor.
    await page.select("#example", "overview");
    await solve(page, { example: "overview", mode: "plain" });
    const line = await page.$eval("svg .rule", (box) => Number(box.dataset.line));
    await page.click("svg .rule");
    const picked = await page.evaluate(() => [...document.querySelectorAll(".highlighted .line.picked")].map((e) => Number(e.dataset.line)));
    check(key(picked) === key([line]), `a click on a rule marks its line ${line} (${key(picked)})`);

    // A long search: stopped, and the page answers while it runs.
    await page.$eval("#editor textarea", (area) => {
      const pigeons = 13;
      const rules = [`pigeon(1..${pigeons}). hole(1..${pigeons - 1}).`,
        "in(P, H) :- pigeon(P), hole(H), not out(P, H).", "out(P, H) :- pigeon(P), hole(H), not in(P, H).",
        "placed(P) :- in(P, H).", ":- pigeon(P), not placed(P).", ":- in(P, H), in(Q, H), P < Q."];
      area.value = `{\n${rules.join("\n")}\n}\n`;
      area.dispatchEvent(new Event("input"));
    });
    await page.click('input[name="mode"][value="plain"]');
    await page.select("#query", "");
    await page.click("#solve");
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const during = await page.evaluate(() => document.getElementById("status").dataset.state);
    check(during === "running", `the long search is still running after 1.5 s (${during})`);
    const answered = await Promise.race([page.evaluate(() => 1 + 1), new Promise((r) => setTimeout(() => r(0), 2000))]);
    check(answered === 2, "the page answers while the search runs");
    await page.click("#stop");
    const stopped = await page.evaluate(() => document.getElementById("status").dataset.state);
    check(stopped === "stopped", `the search is stopped (${stopped})`);
    await waitReady(page);
    const after = await solve(page, { example: "overview", mode: "plain" });
    check(after.state === "done" && after.answers.length === 1, "after the stop the next search runs");

    // The link holds the programs: a new page opened on it shows them.
    await page.click("#share");
    const link = await page.$eval("#link", (input) => input.value);
    const shared = await browser.newPage();
    await shared.goto(link);
    const text = await shared.$eval("#editor textarea", (area) => area.value);
    check(text === readFileSync(join(examplesDir, "overview.lp"), "utf8"), "the link brings the programs back");
    await shared.close();

    // Offline once loaded: the files come from what the page kept.
    await page.reload();
    await waitReady(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload();
    await waitReady(page);
    const offline = await solve(page, { example: "overview", mode: "plain" });
    check(offline.state === "done" && offline.answers.length === 1, `offline, the page still solves (${offline.status})`);
    await page.setOfflineMode(false);
    check(pageErrors.length === 0, `no error on the page: ${pageErrors.join("; ")}`);

    let table = `load: ${loadMilliseconds} ms to ready (evo and clingo in the worker: ${Math.round(loaded)} ms)\n`;
    table += "| example | page: first answer ms | page: done ms | command line ms |\n|---|---|---|---|\n";
    for (const t of timings) {
      table += `| ${t.example} | ${Math.round(t.firstAnswer ?? -1)} | ${Math.round(t.done)} | ${Math.round(t.cli)} |\n`;
    }
    writeFileSync(join(scratch, "timing.md"), table);
    console.log(table);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${checks - failures.length} passed, ${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAILED: ${error.stack || error}`);
  process.exit(1);
});
