// What the picture scripts share: SVG text made of elements, colours of a shot's palette, and
// a file written under a temporary name and renamed when whole (tools/write_whole.mjs).

export const escapeXml = text => String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;")
  .replace(/>/g, "&gt;").replace(/"/g, "&quot;");

// An element: tag(name, { attributes }, ...children); a child is a string of markup or text.
export function tag(name, attributes = {}, ...children) {
  const list = Object.entries(attributes).filter(([, v]) => v !== undefined && v !== null)
    .map(([k, v]) => ` ${k}="${escapeXml(v)}"`).join("");
  return children.length ? `<${name}${list}>${children.join("")}</${name}>` : `<${name}${list}/>`;
}
export const text = (x, y, words, attributes = {}) => tag("text", { x, y, ...attributes }, escapeXml(words));

// A whole SVG document, width x height, in the one font every picture uses.
export function svgDocument(width, height, ...children) {
  return `${tag("svg", { xmlns: "http://www.w3.org/2000/svg", width, height,
                         viewBox: `0 0 ${width} ${height}`, "font-family": "sans-serif",
                         "font-size": 12 },
                 ...children.map(c => `\n${c}`), "\n")}\n`;
}

// A 6-bit DAC value as the 8-bit value the shots and the screen show.
const eightBit = v => (v << 2) | (v >> 4);
export const colorOf = (palette, index) => "#" + [0, 1, 2]
  .map(k => eightBit(palette[index * 3 + k]).toString(16).padStart(2, "0")).join("");

// Pixels of a shot, left to right, as rectangles of one colour a run of equal pixels; the
// background index is left out. at: the top-left of the picture; size: a pixel's side.
export function pixelRuns(shot, { x0, y0, width, height, at = [0, 0], size = 1, background }) {
  const out = [];
  for (let y = y0; y < y0 + height; y++) {
    for (let x = x0; x < x0 + width;) {
      const v = shot.indices[y * shot.width + x];
      let end = x + 1;
      while (end < x0 + width && shot.indices[y * shot.width + end] === v) end++;
      if (v !== background) {
        out.push(tag("rect", { x: at[0] + (x - x0) * size, y: at[1] + (y - y0) * size,
                               width: (end - x) * size, height: size, fill: colorOf(shot.palette, v) }));
      }
      x = end;
    }
  }
  return out.join("");
}

export { writeWhole } from "../write_whole.mjs";

// Runs main(args), and says a failure in one line with status 1.
export async function runScript(name, main) {
  try {
    await main(process.argv.slice(2));
  } catch (e) {
    console.error(`${name}: ${e.message}`);
    process.exit(1);
  }
}
