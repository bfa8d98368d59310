// Loading and its failures: demo.html, the page as one file, plays from file:// and names its
// version; the served page opened from file:// says to use a web server; a missing module and a
// browser without WebAssembly each get their message; and the dev server refuses bad URLs and
// paths outside its folder, and gzips.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { request } from "node:http";
import { resolve } from "node:path";
import { gunzipSync } from "node:zlib";
import { openPage, siteDir, spriteAt, waitFor, webDir, withBrowser } from "./common.mjs";
import { serve } from "../../web/serve.mjs";

const messageOf = page => page.textContent("#message");

test("demo.html plays opened straight from disk", { timeout: 120000 }, () => withBrowser(async browser => {
  const page = await openPage(browser, `file://${resolve(webDir, "demo.html")}`);
  const requests = [];
  page.on("request", r => requests.push(r.url()));
  await page.focus("#screen");
  const start = await spriteAt(page);
  await page.keyboard.press("x");
  // Moved down: by one row, or more if a busy browser let the key up late enough to repeat.
  await waitFor(page, y => Math.floor(demo.indices.findIndex(v => v !== demo.indices[0]) / 320) > y,
                start.y, "the sprite moved down");
  assert.deepEqual(requests, [], "nothing fetched");
  assert.deepEqual(page.errors, []);
  // The footer names the version the desktop build says it is.
  assert.equal(`${await page.textContent("#version")}\n`,
               execFileSync(process.env.DEMO, ["--version"], { encoding: "utf8" }));
}));

test("each failure to load says what went wrong", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const context = await browser.newContext();
  const fromFile = await context.newPage();
  await fromFile.goto(`file://${resolve(siteDir, "index.html")}`);
  await waitFor(fromFile, () => /web server/.test(document.getElementById("message").textContent), null, "the file:// message");
  assert.equal(await messageOf(fromFile), "This page loads its program, demo.wasm beside it, as browsers allow only " +
               "from a web server: serve this folder with one (python3 -m http.server in it, for example) and open its address.");

  const noModule = await context.newPage();
  await noModule.route("**/demo.wasm", route => route.fulfill({ status: 404, body: "" }));
  await noModule.goto(`${server.origin}/`);
  await waitFor(noModule, () => /could not be loaded/.test(document.getElementById("message").textContent), null, "the missing module's message");
  assert.match(await messageOf(noModule), /demo\.wasm, could not be loaded \(HTTP 404\)/);

  const noWasm = await context.newPage();
  await noWasm.addInitScript(() => { delete window.WebAssembly; });
  await noWasm.goto(`${server.origin}/`);
  assert.match(await messageOf(noWasm), /no WebAssembly/);

  const noScript = await (await browser.newContext({ javaScriptEnabled: false })).newPage();
  await noScript.goto(`${server.origin}/`);
  assert.match(await noScript.innerText("body"), /turn JavaScript on for this page/, "a message without JavaScript");
}));

// One raw request: { status, headers, body }.
function get(origin, path, headers = {}) {
  return new Promise((done, failed) => {
    const { hostname, port } = new URL(origin);
    request({ hostname, port, path, headers }, response => {
      const parts = [];
      response.on("data", part => parts.push(part));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on("error", failed).end();
  });
}

test("the dev server: bad URLs, paths outside, gzip", async () => {
  const server = await serve(siteDir);
  try {
    assert.equal((await get(server.origin, "/%")).status, 400);
    assert.equal((await get(server.origin, "/%E0%A4%A")).status, 400);
    for (const outside of ["/../CMakeCache.txt", "/..%2fCMakeCache.txt", "/%2e%2e/CMakeCache.txt", "/nothing.js"]) {
      assert.ok([403, 404].includes((await get(server.origin, outside)).status), outside);
    }
    const plain = await get(server.origin, "/demo.wasm");
    const zipped = await get(server.origin, "/demo.wasm", { "Accept-Encoding": "gzip, br" });
    assert.equal(zipped.headers["content-encoding"], "gzip");
    assert.ok(zipped.body.length < plain.body.length);
    assert.deepEqual(gunzipSync(zipped.body), plain.body);
    const page = await get(server.origin, "/");
    assert.equal(page.status, 200);
    assert.match(page.headers["content-type"], /^text\/html/);
    assert.equal((await get(server.origin, "/")).status, 200, "the server still answers");
  } finally {
    await server.close();
  }
});
