// An answer set's explanation as a picture: a column for each program,
// a box for each rule that is rejected or rejects (an instance of a rule
// with variables has a box of its own), and an arrow from each rejecting
// rule to the rule it rejects. A click on a box picks its line.

const svgNamespace = "http://www.w3.org/2000/svg";
const boxWidth = 230;
const boxHeight = 34;
const columnGap = 70;
const rowGap = 14;
const top = 48;  // room above the boxes for the arrows that pass a column

function element(name, attributes = {}, text) {
  const node = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

function shortened(text, length) {
  return text.length <= length ? text : text.slice(0, length - 1) + "…";
}

// explanation: [{rule, rejection, rejectedBy: [rule...]}], rule: {program,
// rule, line, text}.
export function drawExplanation(explanation, onPick) {
  const boxes = new Map();
  const key = (rule) => `${rule.program}:${rule.rule}:${rule.text}`;
  const add = (rule) => {
    if (!boxes.has(key(rule))) boxes.set(key(rule), { rule });
  };
  for (const entry of explanation) {
    add(entry.rule);
    entry.rejectedBy.forEach(add);
  }
  const programs = [...new Set([...boxes.values()].map((box) => box.rule.program))].sort((a, b) => a - b);
  const rows = new Map(programs.map((program) => [program, 0]));
  const ordered = [...boxes.values()].sort((a, b) => a.rule.program - b.rule.program || a.rule.rule - b.rule.rule);
  for (const box of ordered) {
    const column = programs.indexOf(box.rule.program);
    box.x = 10 + column * (boxWidth + columnGap);
    box.y = top + rows.get(box.rule.program) * (boxHeight + rowGap);
    rows.set(box.rule.program, rows.get(box.rule.program) + 1);
  }
  const height = top + Math.max(1, ...rows.values()) * (boxHeight + rowGap) + 10;
  const width = 20 + programs.length * boxWidth + Math.max(0, programs.length - 1) * columnGap;
  const svg = element("svg", { class: "explanation", width, height, viewBox: `0 0 ${width} ${height}` });
  const defs = element("defs");
  const marker = element("marker", {
    id: "arrowhead",
    viewBox: "0 0 10 10",
    refX: 10,
    refY: 5,
    markerWidth: 7,
    markerHeight: 7,
    orient: "auto-start-reverse",
  });
  marker.append(element("path", { d: "M 0 0 L 10 5 L 0 10 z" }));
  defs.append(marker);
  svg.append(defs);
  programs.forEach((program, column) => {
    svg.append(
      element("text", { class: "heading", x: 10 + column * (boxWidth + columnGap) + boxWidth / 2, y: 18 }, `program ${program}`),
    );
  });
  for (const box of boxes.values()) {
    const group = element("g", { class: "rule", "data-line": box.rule.line, "data-program": box.rule.program });
    const rejected = explanation.some((entry) => key(entry.rule) === key(box.rule));
    group.append(
      element("rect", { x: box.x, y: box.y, width: boxWidth, height: boxHeight, rx: 5, class: rejected ? "rejected" : "rejecting" }),
      element("text", { x: box.x + 8, y: box.y + boxHeight / 2 + 4 }, `${box.rule.line}: ${shortened(box.rule.text, 30)}`),
      element("title", {}, `line ${box.rule.line}: ${box.rule.text}`),
    );
    group.addEventListener("click", () => onPick(box.rule.line));
    svg.append(group);
  }
  for (const entry of explanation) {
    const to = boxes.get(key(entry.rule));
    entry.rejectedBy.forEach((rule, index) => {
      const from = boxes.get(key(rule));
      // Newer programs stand to the right: the arrow runs leftwards, from
      // the rejecting box's left side to the rejected box's right side.
      const spread = (index - (entry.rejectedBy.length - 1) / 2) * 6;
      const x1 = from.x;
      const y1 = from.y + boxHeight / 2;
      const x2 = to.x + boxWidth;
      const y2 = to.y + boxHeight / 2 + spread;
      const bend = Math.max(30, (x1 - x2) / 2);
      // An arrow past a column arcs above the boxes in between.
      const passes = programs.indexOf(rule.program) - programs.indexOf(entry.rule.program) > 1;
      const d = passes
        ? `M ${x1 + boxWidth / 2} ${from.y} C ${x1 + boxWidth / 2} ${top - 40}, ${x2 - boxWidth / 2} ${top - 40}, ${x2 - boxWidth / 2} ${to.y}`
        : `M ${x1} ${y1} C ${x1 - bend} ${y1}, ${x2 + bend} ${y2}, ${x2} ${y2}`;
      svg.append(
        element("path", {
          class: "arrow",
          d,
          "marker-end": "url(#arrowhead)",
          "data-rejection": entry.rejection,
        }),
      );
    });
  }
  return svg;
}
