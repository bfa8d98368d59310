// DEMO.COM's 64 KiB segment as the link map lays it out (build/dos/demo.map): the PSP DOS puts
// first, the code, the constants, the static data in its declared order, the back buffer, what
// is left, and the stack at the top. Left, the segment to scale; right, a row a part.
//   node memory.mjs demo.map OUT.svg
import { readFileSync } from "node:fs";
import { runScript, svgDocument, tag, text, writeWhole } from "./svg.mjs";

const colors = { psp: "#bbbbbb", code: "#7aa6d6", constant: "#b59ad6", data: "#8cc98c",
                 bss: "#f0b070", free: "#ffffff", stack: "#e07a6a" };
const segment = 0x10000;

// The map's input sections in the image and .bss, in address order, and its symbols.
function readMap(map) {
  const body = map.slice(map.indexOf("Linker script and memory map"), map.indexOf("/DISCARD/"));
  const parts = [], symbols = {};
  const lines = body.split("\n");
  for (let i = 0; i < lines.length; i++) {
    const symbol = lines[i].match(/^ {16}0x([0-9a-f]+) {24}(\w+) = /);
    if (symbol) symbols[symbol[2]] = parseInt(symbol[1], 16);
    let m = lines[i].match(/^ (\.[\w.]+|\*fill\*)\s*(?:0x([0-9a-f]+)\s+0x([0-9a-f]+))?/);
    if (!m) continue;
    if (!m[2]) m = [m[0], m[1], ...(lines[++i].match(/^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)/) ?? []).slice(1)];
    const [, name, at, size] = m;
    if (!at || parseInt(size, 16) === 0) continue;
    const kind = name === "*fill*" ? "free" : name.startsWith(".text") ? "code"
      : name.startsWith(".rodata") && name !== ".rodata.sprite_image" ? "constant"
      : name.startsWith(".bss") ? "bss" : "data";
    parts.push({ name: name === "*fill*" ? "(fill)" : name.replace(/^\.(text|rodata|data|bss)\./, ""),
                 section: name, at: parseInt(at, 16), size: parseInt(size, 16), kind });
  }
  if (!("STACK_BYTES" in symbols) || !("__bss_end" in symbols)) {
    throw new Error("the map names no STACK_BYTES or __bss_end");
  }
  const stack = segment - symbols.STACK_BYTES;
  return [{ name: "PSP (DOS's program segment prefix)", at: 0, size: 0x100, kind: "psp" },
          ...parts,
          { name: "free", at: symbols.__bss_end, size: stack - symbols.__bss_end, kind: "free" },
          { name: "stack", at: stack, size: symbols.STACK_BYTES, kind: "stack" }];
}

function draw(parts) {
  const top = 30, height = 560, strip = [20, 50], rowHeight = height / parts.length;
  const y = address => top + address / segment * height;
  const out = [text(strip[0], top - 12, "64 KiB segment, to scale")];
  const hex = v => v.toString(16).toUpperCase().padStart(4, "0");
  parts.forEach((p, i) => {
    const ry = top + i * rowHeight;
    out.push(tag("rect", { x: strip[0], y: y(p.at), width: strip[1] - strip[0],
                           height: Math.max(0.5, p.size / segment * height),
                           fill: colors[p.kind], stroke: "#555", "stroke-width": 0.3 }),
             tag("polyline", { points: `${strip[1]},${y(p.at + p.size / 2)} 120,${ry + rowHeight / 2}`,
                               fill: "none", stroke: "#999", "stroke-width": 0.6 }),
             tag("rect", { x: 120, y: ry + 2, width: 14, height: rowHeight - 4, fill: colors[p.kind],
                           stroke: "#555", "stroke-width": 0.5 }),
             text(142, ry + rowHeight / 2 + 4, `${hex(p.at)}-${hex(p.at + p.size - 1)}`,
                  { "font-family": "monospace" }),
             text(320, ry + rowHeight / 2 + 4, `${p.size.toLocaleString("en")} byte${p.size === 1 ? "" : "s"}`,
                  { "text-anchor": "end" }),
             text(334, ry + rowHeight / 2 + 4, p.name, { "font-weight": p.kind === "free" ? "normal" : "bold" }),
             p.section && p.kind !== "free" ? text(600, ry + rowHeight / 2 + 4, p.section, { fill: "#666", "font-size": 11 }) : "");
  });
  const legend = Object.entries({ psp: "DOS", code: "code", constant: "constants", data: "data, loaded",
                                  bss: ".bss, zeroed at start", stack: "stack" });
  legend.forEach(([kind, label], i) => out.push(
    tag("rect", { x: 120 + i * 130, y: top + height + 14, width: 12, height: 12, fill: colors[kind],
                  stroke: "#555", "stroke-width": 0.5 }),
    text(136 + i * 130, top + height + 24, label)));
  return svgDocument(920, top + height + 40, ...out);
}

runScript("memory", ([map, out]) => {
  if (!out) throw new Error("usage: node memory.mjs demo.map OUT.svg");
  writeWhole(out, draw(readMap(readFileSync(map, "utf8"))));
});
