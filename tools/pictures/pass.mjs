// One pass of the demo's frame loop on a time line, drawn from a headless run's --trace: the
// five VGA frames and their retraces, the copy to display memory at a retrace, the BIOS wait,
// the key read after it, the wait for the next retrace and the next copy.
//   node pass.mjs TRACE OUT.svg   (the pass drawn is the first in which a key is read)
import { readFileSync } from "node:fs";
import { runScript, svgDocument, tag, text, writeWhole } from "./svg.mjs";

// The VGA's timing (machine/virtual/ticks.h): 449 lines a frame, 800 dots a line at 25.175 MHz,
// vertical retrace on lines 412 and 413.
const line_us = 800 / 25.175, frame_us = 449 * line_us, retrace_us = 2 * line_us;

function onePass(trace) {
  const events = trace.trim().split("\n").map(l => {
    const [at, what, value] = l.split(" ");
    return { at: Number(at), what, value };
  });
  const key = events.findIndex(e => e.what === "key");
  if (key < 0) throw new Error("the trace reads no key");
  const before = events.slice(0, key).reverse();
  const show = before.find(e => e.what === "show"), wait = before.find(e => e.what === "wait");
  const next = events.slice(key).find(e => e.what === "show");
  if (!show || !wait || !next) throw new Error("the trace has no whole pass round its key");
  return { show: show.at, wait: Number(wait.value), key: events[key], next: next.at };
}

function draw({ show, wait, key, next }) {
  const left = 70, scale = 11;  // pixels a millisecond
  const x = us => left + (us - show) / 1000 * scale;
  const width = Math.ceil(x(next) + 40);
  const parts = [];
  // The frames, from the retrace the pass starts at.
  const rows = { vga: 30, program: 110, axis: 185 };
  parts.push(text(10, rows.vga + 20, "VGA"), text(10, rows.program + 20, "program"));
  for (let k = 0; k < 5; k++) {
    const start = show + k * frame_us;
    parts.push(tag("rect", { x: x(start), y: rows.vga, width: frame_us / 1000 * scale,
                             height: 30, fill: k % 2 ? "#dde6f0" : "#c8d6e6" }),
               text(x(start + frame_us / 2), rows.vga + 19, `frame ${k + 1}`,
                    { "text-anchor": "middle" }));
  }
  for (let k = 0; k <= 5; k++) {
    parts.push(tag("rect", { x: x(show + k * frame_us) - 1.5, y: rows.vga - 6,
                             width: Math.max(3, retrace_us / 1000 * scale), height: 42,
                             fill: "#c0392b" }));
  }
  parts.push(text(x(show) + 4, rows.vga - 10, "vertical retrace (lines 412-413), 70.086 a second",
                  { fill: "#c0392b", "font-size": 11 }));
  // The program: the copy, the wait, the key, the wait for the retrace, the next copy.
  const end = show + wait;
  const bar = (from, to, fill, label) => [
    tag("rect", { x: x(from), y: rows.program, width: x(to) - x(from), height: 30, fill }),
    text((x(from) + x(to)) / 2, rows.program + 19, label, { "text-anchor": "middle" })];
  parts.push(...bar(show, end, "#f3d9a4", `BIOS wait, int 15h AH=86h: ${wait.toLocaleString("en")} µs`),
             ...bar(key.at, next, "#e0e0e0", "waits"));
  const mark = (at, label, y, anchor = "middle") => [
    tag("line", { x1: x(at), y1: rows.program - 4, x2: x(at), y2: rows.program + 34,
                  stroke: "#222", "stroke-width": 2 }),
    text(x(at), y, label, { "text-anchor": anchor, "font-size": 11 })];
  const code = parseInt(key.value, 16) & 0xff;
  parts.push(...mark(show, "copy to A000h", rows.program + 48, "start"),
             ...mark(key.at, `key read: ${key.value}h (${String.fromCharCode(code)}), then clear and draw`,
                     rows.program + 48, "end"),
             ...mark(next, "copy", rows.program + 48));
  // The time axis, in milliseconds from the pass's start.
  parts.push(tag("line", { x1: x(show), y1: rows.axis, x2: x(next), y2: rows.axis, stroke: "#222" }));
  for (let ms = 0; ms <= (next - show) / 1000; ms += 10) {
    parts.push(tag("line", { x1: x(show + ms * 1000), y1: rows.axis, x2: x(show + ms * 1000),
                             y2: rows.axis + 5, stroke: "#222" }),
               text(x(show + ms * 1000), rows.axis + 18, `${ms} ms`, { "text-anchor": "middle",
                                                                     "font-size": 11 }));
  }
  parts.push(text(x(next), rows.axis + 34, `a pass: ${((next - show) / 1000).toFixed(2)} ms, 5 frames`,
                  { "text-anchor": "end" }));
  return svgDocument(width, rows.axis + 46, ...parts);
}

runScript("pass", ([trace, out]) => {
  if (!out) throw new Error("usage: node pass.mjs TRACE OUT.svg");
  writeWhole(out, draw(onePass(readFileSync(trace, "utf8"))));
});
