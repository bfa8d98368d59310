// The sprite's pictures, drawn from a headless run's shots (tools/make-pictures makes them):
//   icon.svg  the sprite where the demo starts it, on its black background: the program's icon;
//   wrap.svg  the sprite walked off the left edge and off the top: the frame, and the edges
//             it shows parts at, magnified.
//   node sprite.mjs SHOTS_DIR OUT_DIR   (SHOTS_DIR: start.png, left.png, top.png)
import { join } from "node:path";
import { readIndexedPng } from "../../tests/web/png.mjs";
import { pixelRuns, runScript, svgDocument, tag, text, writeWhole } from "./svg.mjs";

// Where the demo starts the sprite, and its size (demo/scene.cpp, screen/screen.h).
const start = { x: 10, y: 10 }, sprite = { width: 8, height: 7 };

function icon(shot) {
  const body = pixelRuns(shot, { x0: start.x, y0: start.y, ...sprite, at: [1, 1.5] });
  return `${tag("svg", { xmlns: "http://www.w3.org/2000/svg", viewBox: "0 0 10 10" },
                tag("rect", { width: 10, height: 10, rx: 1.5, fill: "#000" }), body)}\n`;
}

// A crop of the shot, magnified, framed, with its label above it.
function crop(shot, { x0, y0, width, height }, at, size, label) {
  return [tag("rect", { x: at[0], y: at[1], width: width * size, height: height * size,
                        fill: "#000" }),
          pixelRuns(shot, { x0, y0, width, height, at, size, background: 0 }),
          tag("rect", { x: at[0], y: at[1], width: width * size, height: height * size,
                        fill: "none", stroke: "#888" }),
          text(at[0], at[1] - 6, label, { "font-size": 11 })].join("");
}

// The whole frame, small, with where the crops come from outlined.
function frame(shot, at, crops) {
  return [tag("rect", { x: at[0], y: at[1], width: 320, height: 200, fill: "#000" }),
          pixelRuns(shot, { x0: 0, y0: 0, width: 320, height: 200, at, background: 0 }),
          ...crops.map(c => tag("rect", { x: at[0] + c.x0 - 0.5, y: at[1] + c.y0 - 0.5,
                                          width: c.width + 1, height: c.height + 1, fill: "none",
                                          stroke: "#fc3" })),
          text(at[0], at[1] - 6, "the frame, 320 x 200", { "font-size": 11 })].join("");
}

const size = 10;
function wrap(leftShot, topShot) {
  // Off the left edge (x = -3, y = 10): the right edge's last columns beside the left edge's
  // first, as display memory runs on from one row's end to the next row's start.
  const right = { x0: 308, y0: 7, width: 12, height: 12 }, left = { x0: 0, y0: 7, width: 12, height: 12 };
  // Off the top (x = 10, y = -6): the bottom rows above the top rows.
  const bottom = { x0: 262, y0: 194, width: 16, height: 6 }, top = { x0: 6, y0: 0, width: 16, height: 6 };
  const a = 20, b = 480, y = 30;
  return svgDocument(1020, 440,
    frame(leftShot, [a, y], [right, left]),
    crop(leftShot, right, [a, y + 230], size, "x 308-319, the right edge"),
    crop(leftShot, left, [a + 12 * size + 16, y + 230], size, "x 0-11, the left edge"),
    text(a, y + 380, "3 pixels off the left edge: those columns come in at the right edge,"),
    text(a, y + 396, "one row up."),
    frame(topShot, [b, y], [bottom, top]),
    crop(topShot, bottom, [b + 340, y + 20], size, "rows 194-199, the bottom"),
    crop(topShot, top, [b + 340, y + 110], size, "rows 0-5, the top"),
    text(b, y + 230, "6 rows off the top: its last row is on the top row; of"),
    text(b, y + 246, "the five above it, the first two come in at the bottom,"),
    text(b, y + 262, "shifted, and three fall outside display memory."));
}

runScript("sprite", ([shots, out]) => {
  if (!out) throw new Error("usage: node sprite.mjs SHOTS_DIR OUT_DIR");
  const shot = name => readIndexedPng(join(shots, name));
  writeWhole(join(out, "icon.svg"), icon(shot("start.png")));
  writeWhole(join(out, "wrap.svg"), wrap(shot("left.png"), shot("top.png")));
});
