// The benchmarks' figures as charts, read from the tables of bench/README.md (so a chart is
// always its table's):
//   dos_pace.svg      frames a pass against DOSBox's cycles a millisecond;
//   beside_dosbox.svg the window's and the page's figures beside DOSBox's: the time to the
//                     first picture, idle CPU and memory, each a range over the runs.
//   node charts.mjs bench/README.md OUT_DIR
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { runScript, svgDocument, tag, text, writeWhole } from "./svg.mjs";

// The cells of the table row whose first cell starts with label.
function row(readme, label) {
  const line = readme.split("\n").find(l => l.startsWith(`| ${label}`));
  if (!line) throw new Error(`bench/README.md has no row "${label}"`);
  return line.split("|").slice(1, -1).map(c => c.trim());
}
// "42–44 / 42–51 ms" -> [42, 44], labelled "42–44": the first figure or range of a cell.
function range(cell) {
  const m = cell.match(/([\d.,]+)(?:\s*[–-]\s*([\d.,]+))?/);
  if (!m) throw new Error(`no figure in "${cell}"`);
  const value = s => Number(s.replace(/,/g, ""));
  const figures = [value(m[1]), value(m[2] ?? m[1])];
  figures.label = m[2] ? `${m[1]}–${m[2]}` : m[1];  // as the table writes it
  return figures;
}

function dosPace(readme) {
  const cycles = row(readme, "DOSBox `cycles=fixed`").slice(1).map(Number);
  const frames = row(readme, "frames a pass").slice(1).map(Number);
  const left = 70, width = 520, top = 30, height = 200, most = 7;
  const x = i => left + (i + 0.5) * width / cycles.length, y = f => top + height - f / most * height;
  const out = [text(left, top - 12, "DOSBox 0.74: frames a pass against cycles a millisecond (goal: 5)")];
  for (let f = 0; f <= most; f++) {
    out.push(tag("line", { x1: left, y1: y(f), x2: left + width, y2: y(f), stroke: f ? "#ddd" : "#222" }),
             text(left - 8, y(f) + 4, f, { "text-anchor": "end", "font-size": 11 }));
  }
  cycles.forEach((c, i) => {
    const good = frames[i] <= 5;
    out.push(tag("rect", { x: x(i) - 26, y: y(frames[i]), width: 52, height: y(0) - y(frames[i]),
                           fill: good ? "#6aa86a" : "#d9825b" }),
             text(x(i), y(frames[i]) - 5, frames[i].toFixed(2), { "text-anchor": "middle", "font-size": 11 }),
             text(x(i), y(0) + 16, c.toLocaleString("en"), { "text-anchor": "middle", "font-size": 11 }));
  });
  out.push(tag("line", { x1: left, y1: y(5), x2: left + width, y2: y(5), stroke: "#2a6", "stroke-dasharray": "5 3" }),
           text(left + width / 2, y(0) + 34, "cycles=fixed", { "text-anchor": "middle" }));
  return svgDocument(left + width + 20, top + height + 46, ...out);
}

// A panel of bars on a scale of its own: each a range, the low end solid, up to the high end pale.
function panel(title, unit, bars, at) {
  const [left, top] = at, width = 480, bar = 22, most = Math.max(...bars.map(b => b.range[1]));
  const out = [text(left, top, title, { "font-weight": "bold" })];
  bars.forEach((b, i) => {
    const y = top + 12 + i * (bar + 8), w = v => v / most * width;
    out.push(text(left + 70, y + 15, b.name, { "text-anchor": "end" }),
             tag("rect", { x: left + 78, y, width: Math.max(1, w(b.range[0])), height: bar, fill: b.color }),
             tag("rect", { x: left + 78 + w(b.range[0]), y, width: w(b.range[1]) - w(b.range[0]), height: bar,
                           fill: b.color, "fill-opacity": 0.45 }),
             text(left + 84 + Math.max(1, w(b.range[1])), y + 15,
                  `${b.range.label} ${unit}`, { "font-size": 11 }));
  });
  return out.join("\n");
}

function besideDosbox(readme) {
  const window = "#4a7fc1", page = "#8a5cc2", dosbox = "#c96b3c";
  const start = row(readme, "exec to sprite on screen"), idle = row(readme, "idle CPU, the program");
  const rss = row(readme, "RSS");
  const load = row(readme, "load to first picture"), pageIdle = row(readme, "renderer main thread while idle");
  return svgDocument(720, 350,
    panel("to the first picture, median (ms)", "ms", [
      { name: "window", range: range(start[1]), color: window },
      { name: "page", range: range(load[1]), color: page },
      { name: "DOSBox", range: range(start[2]), color: dosbox }], [10, 20]),
    panel("idle CPU (% of a core)", "%", [
      { name: "window", range: range(idle[1]), color: window },
      { name: "page", range: range(pageIdle[1]), color: page },
      { name: "DOSBox", range: range(idle[2]), color: dosbox }], [10, 140]),
    panel("memory, RSS (MB)", "MB", [
      { name: "window", range: range(rss[1]), color: window },
      { name: "DOSBox", range: range(rss[2]), color: dosbox }], [10, 260]));
}

runScript("charts", ([readmePath, out]) => {
  if (!out) throw new Error("usage: node charts.mjs bench/README.md OUT_DIR");
  const readme = readFileSync(readmePath, "utf8");
  writeWhole(join(out, "dos_pace.svg"), dosPace(readme));
  writeWhole(join(out, "beside_dosbox.svg"), besideDosbox(readme));
});
