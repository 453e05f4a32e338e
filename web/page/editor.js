// The editor of the update sequence: a text area over a highlighted copy
// of its text, with line numbers, the number of the program that opens on
// a line, and marks for lines with errors and for the rule picked in an
// explanation.

const tokenPattern = new RegExp(
  [
    String.raw`(?<block>%\*[\s\S]*?(?:\*%|$))`,
    String.raw`(?<comment>%[^\n]*)`,
    String.raw`(?<string>"(?:[^"\\\n]|\\.)*"?)`,
    String.raw`(?<directive>#[a-z]+)`,
    String.raw`(?<keyword>\bnot\b)`,
    String.raw`(?<brace>[{}])`,
    String.raw`(?<arrow>:-)`,
    String.raw`(?<negation>[-~](?=[a-z]))`,
    String.raw`(?<variable>\b[A-Z_][A-Za-z0-9_']*)`,
    String.raw`(?<number>\b\d+\b)`,
    String.raw`(?<name>\b[a-z][A-Za-z0-9_']*)`,
  ].join("|"),
  "g",
);

function escapeHtml(text) {
  return text.replace(/[&<>]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;" })[c]);
}

// The text as HTML, one element a line, each token in a span of its kind.
export function highlight(text) {
  let html = "";
  let at = 0;
  for (const match of text.matchAll(tokenPattern)) {
    html += escapeHtml(text.slice(at, match.index));
    const kind = Object.keys(match.groups).find((key) => match.groups[key] !== undefined);
    // A token may span lines (a block comment): close and reopen it at each.
    html += match[0]
      .split("\n")
      .map((part) => `<span class="t-${kind}">${escapeHtml(part)}</span>`)
      .join("\n");
    at = match.index + match[0].length;
  }
  html += escapeHtml(text.slice(at));
  return html
    .split("\n")
    .map((line, index) => `<div class="line" data-line="${index + 1}">${line || " "}</div>`)
    .join("");
}

// The line each program's "{" stands on, outside comments and strings.
export function programLines(text) {
  const lines = [];
  let line = 1;
  let depth = 0;
  let at = 0;
  for (const match of text.matchAll(tokenPattern)) {
    for (const c of text.slice(at, match.index + match[0].length)) if (c === "\n") ++line;
    const start = line - (match[0].match(/\n/g) || []).length;
    if (match.groups.brace === "{" && depth++ === 0) lines.push(start);
    if (match.groups.brace === "}" && depth > 0) --depth;
    at = match.index + match[0].length;
  }
  return lines;
}

export class Editor {
  constructor(root, onChange) {
    this.root = root;
    this.gutter = root.querySelector(".gutter");
    this.view = root.querySelector(".highlighted");
    this.area = root.querySelector("textarea");
    this.errors = new Map();
    this.picked = 0;
    this.area.addEventListener("input", () => {
      this.errors.clear();
      this.picked = 0;
      this.render();
      onChange?.();
    });
    this.area.addEventListener("scroll", () => this.follow());
    this.area.addEventListener("keydown", (event) => {
      if (event.key !== "Tab") return;
      event.preventDefault();
      this.area.setRangeText("  ", this.area.selectionStart, this.area.selectionEnd, "end");
      this.area.dispatchEvent(new Event("input"));
    });
  }

  get text() {
    return this.area.value;
  }

  set text(value) {
    this.area.value = value;
    this.errors.clear();
    this.picked = 0;
    this.render();
  }

  // Errors by line: each line's messages are its mark's title.
  showErrors(errors) {
    this.errors = new Map();
    for (const { line, text } of errors) {
      this.errors.set(line, [...(this.errors.get(line) || []), text]);
    }
    this.render();
  }

  // Marks the line and puts the caret on it, scrolled into view.
  pick(line) {
    this.picked = line;
    this.render();
    const lines = this.area.value.split("\n");
    const start = lines.slice(0, line - 1).reduce((sum, text) => sum + text.length + 1, 0);
    this.area.focus({ preventScroll: true });
    this.area.setSelectionRange(start, start + (lines[line - 1] || "").length);
    const element = this.view.querySelector(`[data-line="${line}"]`);
    if (element) this.area.scrollTop = Math.max(0, element.offsetTop - this.area.clientHeight / 3);
    this.follow();
  }

  render() {
    const text = this.area.value;
    this.view.innerHTML = highlight(text) + "<div class=\"line\"> </div>";
    const opening = new Map(programLines(text).map((line, index) => [line, index]));
    const count = text.split("\n").length;
    let gutter = "";
    for (let line = 1; line <= count; ++line) {
      const classes = ["number"];
      let title = "";
      if (this.errors.has(line)) {
        classes.push("error");
        title = ` title="${escapeHtml(this.errors.get(line).join("\n")).replace(/"/g, "&quot;")}"`;
        this.view.querySelector(`[data-line="${line}"]`)?.classList.add("error");
      }
      if (line === this.picked) this.view.querySelector(`[data-line="${line}"]`)?.classList.add("picked");
      const program = opening.has(line) ? `<span class="program">P${opening.get(line)}</span>` : "";
      gutter += `<div class="${classes.join(" ")}" data-line="${line}"${title}>${program}${line}</div>`;
    }
    this.gutter.innerHTML = gutter;
    this.follow();
  }

  follow() {
    this.view.style.transform = `translate(${-this.area.scrollLeft}px, ${-this.area.scrollTop}px)`;
    this.gutter.style.transform = `translateY(${-this.area.scrollTop}px)`;
  }
}
