// Reads an 8-bit indexed PNG: { width, height, indices, palette (6-bit values) }.
import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";

export function readIndexedPng(path) {
  const file = readFileSync(path);
  let at = 8, width = 0, height = 0, palette = null;
  const idat = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString("latin1", at + 4, at + 8);
    const data = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[9] !== 3) throw new Error(`${path} is not 8-bit indexed`);
    } else if (type === "PLTE") {
      palette = Uint8Array.from(data, v => v >> 2);
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const indices = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; x++) {
      const v = raw[y * (width + 1) + 1 + x];
      const a = x ? indices[y * width + x - 1] : 0;
      const b = y ? indices[(y - 1) * width + x] : 0;
      const c = x && y ? indices[(y - 1) * width + x - 1] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      indices[y * width + x] = (v + predicted) & 255;
    }
  }
  return { width, height, indices, palette };
}
