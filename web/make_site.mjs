// Makes the page's files from the program's build: SITE/index.html, SITE/NAME.js and
// SITE/NAME.wasm, the page alone in its folder, ready to copy to any static host, with what
// makes it an installable app that starts offline (manifest.webmanifest, sw.js, two icons);
// and ONE_FILE, the same page as one file (script and module inline) that works opened from
// disk and needs neither. The page's scripts (page.html's <script src=... data-inline>, beside
// it) go inline; all are minified with terser (Debian's node-terser). Each file is written
// under a temporary name and renamed when whole.
// The page's on-screen keys (@KEY_BUTTONS@) and its legend (@KEY_LEGEND@) are made from KEYS,
// the program's keys as its add_program call lists them (program_keys.json).
// The footer names the version, VERSION_FILE's line (cmake/version.cmake).
//   node web/make_site.mjs NAME page.html NAME.js NAME.wasm SITE ONE_FILE KEYS VERSION_FILE
import { createRequire } from "node:module";
import { mkdirSync, readFileSync } from "node:fs";
import { createHash } from "node:crypto";
import { dirname, join } from "node:path";
import { deflateSync } from "node:zlib";
import { writeWhole } from "../tools/write_whole.mjs";

const [name, template, script, module, site, oneFile, keysFile, versionFile] = process.argv.slice(2);
if (!versionFile) {
  console.error("usage: node make_site.mjs NAME page.html NAME.js NAME.wasm SITE ONE_FILE KEYS VERSION_FILE");
  process.exit(2);
}

// A button for each key, and in the legend each group of keys with its word (what they do in
// full as its title).
const html = text => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
  .replace(/"/g, "&quot;");
function keyMarkup(groups) {
  const buttons = groups.flatMap(([keys, , does]) => keys.split(" ").map(key =>
    `<button data-key="${html(key)}" title="${html(does)}">${html(key)}</button>`)).join("");
  const legend = groups.map(([keys, word, does]) =>
    `<span title="${html(does)}">${keys.split(" ").map(key => `<kbd>${html(key)}</kbd>`).join(" ")} ${html(word)}</span>`)
    .join(", ");
  return { buttons, legend };
}

// Terser, where Debian's node-terser puts it or at TERSER: without it, one line and status 1,
// before anything is written.
const terser = process.env.TERSER ?? "/usr/share/nodejs/terser";
let minify;
try {
  ({ minify } = createRequire(import.meta.url)(terser));
} catch {
  console.error(`make_site: no terser at ${terser}: install node-terser (apt-get install node-terser) or set TERSER`);
  process.exit(1);
}

// Function expressions that use neither this nor arguments become arrows (none is called with
// new): most of what the glue saves.
const squeeze = async code => {
  const made = await minify(code, { toplevel: true, ecma: 2020, mangle: { reserved: ["Module"] },
                                    compress: { passes: 3, ecma: 2020, unsafe_arrows: true },
                                    format: { comments: false } });
  return made.code;
};

// An 8-bit indexed PNG: pixels are palette indices, palette [r, g, b] triples.
function indexedPng(width, height, pixels, palette) {
  const crc = bytes => {
    let c = 0xFFFFFFFF;
    for (const b of bytes) {
      c ^= b;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    }
    return (c ^ 0xFFFFFFFF) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 3, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; y++) rows.set(pixels.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                        chunk("PLTE", Buffer.from(palette.flat())), chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

// The app's icon at size: the demo's sprite, in its colours, on the blue of the VGA palette.
const sprite = [0, 0, 0, 15, 15, 0, 0, 0, 0, 0, 15, 3, 3, 15, 0, 0, 0, 7, 7, 6, 6, 7, 7, 0, 7, 7, 7, 7, 7, 7, 7, 7,
                8, 8, 8, 8, 8, 8, 8, 8, 4, 4, 4, 0, 0, 4, 4, 4, 0, 4, 0, 0, 0, 0, 4, 0];
const colours = { 0: [0, 0, 0], 1: [0, 0, 170], 3: [0, 170, 170], 4: [170, 0, 0], 6: [170, 85, 0], 7: [170, 170, 170],
                  8: [85, 85, 85], 15: [255, 255, 255] };
function icon(size) {
  const indices = Object.keys(colours).map(Number), cell = Math.floor(size / 12);
  const left = (size - 8 * cell) >> 1, top = (size - 7 * cell) >> 1;
  const pixels = new Uint8Array(size * size).fill(indices.indexOf(1));
  for (let y = 0; y < 7 * cell; y++) {
    for (let x = 0; x < 8 * cell; x++) {
      pixels[(top + y) * size + left + x] = indices.indexOf(sprite[Math.floor(y / cell) * 8 + Math.floor(x / cell)]);
    }
  }
  return indexedPng(size, size, pixels, indices.map(i => colours[i]));
}

try {
  const wasm = readFileSync(module);
  // Each script in a function of its own, so that their minified names never meet; the glue
  // gets a Module of the page's each time the page starts the program (Restart starts it
  // again from the module already loaded), and tells the page that it is there.
  const glue = await squeeze(`self.demoGlue=function(Module){${readFileSync(script, "utf8")}};self.demoStart()`);
  const keys = keyMarkup(JSON.parse(readFileSync(keysFile, "utf8")));
  let page = readFileSync(template, "utf8");
  // The page's scripts, beside the template, in one script.
  const scripts = [];
  page = page.replace(/(?:<script src="([^"]+)" data-inline><\/script>\s*)+/, all => {
    for (const [, file] of all.matchAll(/<script src="([^"]+)"/g)) scripts.push(readFileSync(join(dirname(template), file), "utf8"));
    return "<script></script>\n";
  }).replaceAll("@NAME@", name).replaceAll("@VERSION@", readFileSync(versionFile, "utf8").trim());
  const pageScript = await squeeze(`(()=>{${scripts.join("\n").replaceAll("@NAME@", name)
    .replaceAll("@WASM_BYTES@", String(wasm.length))}})()`);
  // The page's own script and style, minified; the markup without the space between tags.
  page = page.replace("<script></script>", () => `<script>${pageScript}</script>`)
    .replace(/<style>([\s\S]*?)<\/style>/, (_, css) =>
      `<style>${css.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s+/g, " ")
        .replace(/ ?([{};,>]) ?/g, "$1").replace(/: /g, ":").replace(/;}/g, "}").trim()}</style>`)
    .replace(/>\s+</g, "><").replace(/\n\s*/g, " ")
    // After the markup's spaces went: those between the keys and their words stay.
    .replace("@KEY_BUTTONS@", () => keys.buttons).replace("@KEY_LEGEND@", () => keys.legend);

  // Installable and offline: the manifest, the icons, and the service worker whose cache is
  // named for everything it holds, so that a new build replaces it.
  const manifest = JSON.stringify({
    name: `${name} - mode 13h sprite demo`, short_name: name, start_url: "./", scope: "./", display: "standalone",
    orientation: "any", background_color: "#181818", theme_color: "#181818",
    icons: [192, 512].map(n => ({ src: `icon-${n}.png`, sizes: `${n}x${n}`, type: "image/png", purpose: "any" })),
  });
  const files = { [`${name}.wasm`]: wasm, [`${name}.js`]: glue, "index.html": page, "manifest.webmanifest": manifest,
                  "icon-192.png": icon(192), "icon-512.png": icon(512) };
  const hash = createHash("sha256");
  for (const [file, data] of Object.entries(files)) hash.update(file).update(data);
  const worker = await squeeze(readFileSync(join(dirname(template), "sw.js"), "utf8")
    .replace("@CACHE@", `${name}-${hash.digest("hex").slice(0, 16)}`)
    .replace("@FILES@", JSON.stringify(["./", ...Object.keys(files)])));

  mkdirSync(site, { recursive: true });
  for (const [file, data] of Object.entries(files)) writeWhole(join(site, file), data);
  writeWhole(join(site, "sw.js"), worker);
  // One file: the module as base64 before the page's script, the glue after it. "</" cannot
  // end a script early in either. No manifest and no icons to fetch.
  const glueInline = glue.replaceAll("</", "<\\/");
  writeWhole(oneFile, page.replace(/<link rel="(?:preload|manifest)"[^>]*>/g, "").replace("<script>",
    () => `<script>self.demoWasm="${wasm.toString("base64")}"</script><script>`)
    .replace("</body>", () => `<script>${glueInline}</script></body>`));
} catch (e) {
  console.error(`make_site: ${e.message}`);
  process.exit(1);
}
