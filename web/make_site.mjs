// Makes the page's files from the program's build: SITE/index.html, SITE/NAME.js and
// SITE/NAME.wasm, the page alone in its folder, ready to copy to any static host; and
// ONE_FILE, the same page as one file (script and module inline) that works opened from disk.
// The scripts are minified with terser (Debian's node-terser). Each file is written under a
// temporary name and renamed when whole.
// The page's on-screen keys (@KEY_BUTTONS@) and its legend (@KEY_LEGEND@) are made from KEYS,
// the program's keys as its add_program call lists them (program_keys.json).
// The footer names the version, VERSION_FILE's line (cmake/version.cmake).
//   node web/make_site.mjs NAME page.html NAME.js NAME.wasm SITE ONE_FILE KEYS VERSION_FILE
import { createRequire } from "node:module";
import { mkdirSync, readFileSync, renameSync, writeFileSync, rmSync } from "node:fs";
import { join } from "node:path";

const [name, template, script, module, site, oneFile, keysFile, versionFile] = process.argv.slice(2);
if (!versionFile) {
  console.error("usage: node make_site.mjs NAME page.html NAME.js NAME.wasm SITE ONE_FILE KEYS VERSION_FILE");
  process.exit(2);
}

// A button for each key, and a line of the legend for each group of keys.
const html = text => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
  .replace(/"/g, "&quot;");
function keyMarkup(pairs) {
  const buttons = pairs.flatMap(([keys]) => keys.split(" "))
    .map(key => `<button data-key="${html(key)}">${html(key)}</button>`).join("");
  const legend = pairs.map(([keys, does]) =>
    `<span>${keys.split(" ").map(key => `<kbd>${html(key)}</kbd>`).join(" ")} ${html(does)}</span>`)
    .join(" · ");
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

function writeWhole(path, data) {
  const temporary = `${path}.${process.pid}.tmp`;
  try {
    writeFileSync(temporary, data);
    renameSync(temporary, path);
  } catch (e) {
    rmSync(temporary, { force: true });
    throw e;
  }
}

const squeeze = async code => {
  const made = await minify(code, { toplevel: true, mangle: { reserved: ["Module"] },
                                    compress: { passes: 2 }, format: { comments: false } });
  return made.code;
};

try {
  const wasm = readFileSync(module);
  // Each script in a function of its own, so that their minified names never meet; the glue
  // gets the page's Module as its own.
  const glue = await squeeze(`(function(Module){${readFileSync(script, "utf8")}})(self.Module)`);
  const keys = keyMarkup(JSON.parse(readFileSync(keysFile, "utf8")));
  let page = readFileSync(template, "utf8").replaceAll("@NAME@", name)
    .replaceAll("@WASM_BYTES@", String(wasm.length))
    .replaceAll("@VERSION@", readFileSync(versionFile, "utf8").trim());
  // The page's own script and style, minified; the markup without the space between tags.
  const inline = /<script>([\s\S]*?)<\/script>/;
  const pageScript = await squeeze(`(()=>{${page.match(inline)[1]}})()`);
  page = page.replace(inline, () => `<script>${pageScript}</script>`)
    .replace(/<style>([\s\S]*?)<\/style>/, (_, css) =>
      `<style>${css.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s+/g, " ")
        .replace(/ ?([{};,>]) ?/g, "$1").trim()}</style>`)
    .replace(/>\s+</g, "><").replace(/\n\s*/g, " ")
    // After the markup's spaces went: those between the keys and their words stay.
    .replace("@KEY_BUTTONS@", () => keys.buttons).replace("@KEY_LEGEND@", () => keys.legend);

  mkdirSync(site, { recursive: true });
  writeWhole(join(site, `${name}.wasm`), wasm);
  writeWhole(join(site, `${name}.js`), glue);
  writeWhole(join(site, "index.html"), page);
  // One file: the module as base64 before the page's script, the glue after it. "</" cannot
  // end a script early in either.
  const glueInline = glue.replaceAll("</", "<\\/");
  writeWhole(oneFile, page.replace(/<link rel="preload"[^>]*>/g, "").replace("<script>",
    () => `<script>self.demoWasm="${wasm.toString("base64")}"</script><script>`)
    .replace("</body>", () => `<script>${glueInline}</script></body>`));
} catch (e) {
  console.error(`make_site: ${e.message}`);
  process.exit(1);
}
