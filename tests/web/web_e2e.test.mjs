// The page runs the demo as the desktop build does: the same keys give the same frames,
// palette index by palette index; the screenshot is the frame as a small indexed PNG; "b"
// leaves the text screen the program left, then the return code and a Restart button that
// runs it again; no request leaves 127.0.0.1 and nothing is fetched twice or missing.
import { test } from "node:test";
import assert from "node:assert/strict";
import { rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { desktopShots, keys, openPage, waitFor, waitForFrame, withBrowser } from "./common.mjs";
import { readIndexedPng } from "./png.mjs";

// Each key 200 ms apart, each frame shot 150 ms after; the text screen 300 ms after "b".
function expectedFrames() {
  const lines = ["50 shot 0.png"];
  keys.forEach((k, i) => lines.push(`${200 * i + 100} key ${k}`, `${200 * i + 250} shot ${i + 1}.png`));
  const end = 200 * keys.length + 100;
  lines.push(`${end} key b`, `${end + 300} shot text.png`);
  return desktopShots(lines);
}

// Presses a key as the picture's handlers see it, down and up in one task of the page: a busy
// browser cannot hold it past the typematic delay (500 ms), which would rightly repeat it.
// "D" is Shift+d; tests/web/keys.test.mjs types with the browser's own input.
const pressAtOnce = (page, key) => page.evaluate(key => {
  const screen = document.getElementById("screen");
  const code = `Key${key.toUpperCase()}`, shiftKey = key !== key.toLowerCase();
  for (const type of ["keydown", "keyup"]) {
    screen.dispatchEvent(new KeyboardEvent(type, { key, code, shiftKey, bubbles: true, cancelable: true }));
  }
}, key);

// Pixels of two text screens that differ, as the 9 x 16 cells they fall in.
function cellsDiffering(a, b) {
  const cells = new Set();
  a.forEach((v, i) => { if (v !== b[i]) cells.add(`${Math.floor((i % 720) / 9)},${Math.floor(i / 720 / 16)}`); });
  return [...cells];
}

test("the page runs the demo as the desktop build does", { timeout: 180000 }, () => withBrowser(async (browser, server) => {
  const want = expectedFrames();
  const context = await browser.newContext();
  const page = await context.newPage();
  const requests = [], missing = [];
  page.on("request", r => requests.push(r.url()));
  page.on("response", r => { if (r.status() >= 400) missing.push(`${r.status()} ${r.url()}`); });
  const errors = [];
  page.on("pageerror", e => errors.push(String(e)));
  await page.goto(`${server.origin}/`);

  await waitForFrame(page, want[0], "frame 0");
  // The picture has the focus from the start: keys act at once.
  for (const [i, key] of keys.entries()) {
    await pressAtOnce(page, key);
    await waitForFrame(page, want[i + 1], `frame ${i + 1}`);
  }
  const palette = await page.evaluate(() => Array.from(demo.palette));
  assert.deepEqual(palette, Array.from(want[keys.length].palette), "the default palette");

  // The screenshot: the frame as an 8-bit indexed PNG, deflated, decoded here.
  const png = Buffer.from(await page.evaluate(async () => Array.from(await demo.png())));
  assert.ok(png.length < 4096, `the screenshot is compressed (${png.length} bytes)`);
  const shotPath = join(tmpdir(), `web-shot-${process.pid}.png`);
  writeFileSync(shotPath, png);
  try {
    assert.deepEqual(Array.from(readIndexedPng(shotPath).indices), Array.from(want[keys.length].indices));
  } finally {
    rmSync(shotPath, { force: true });
  }

  // "b": the text screen the program left (the cursor may blink apart), the return code and
  // Restart, which runs the program again from its start.
  await pressAtOnce(page, "b");
  await waitFor(page, () => demo.exitCode !== null, null, "the end of the program");
  assert.equal(await page.evaluate(() => demo.exitCode), 0);
  assert.deepEqual(await page.evaluate(() => [demo.width, demo.height]), [720, 400], "the text screen");
  const text = await page.evaluate(() => Array.from(demo.indices));
  const differing = cellsDiffering(text, Array.from(want.text.indices));
  assert.ok(differing.length <= 1, `the text screen differs only at the cursor: ${differing}`);
  assert.equal(await page.textContent("#ended"), "The program ended with return code 0.");
  assert.ok(await page.isVisible("#restart"), "a Restart button");
  assert.equal(await page.evaluate(() => document.activeElement.id), "restart", "Restart has the focus");
  // Restart starts the program again in the page, from the module it has: no request.
  const before = requests.length;
  await page.keyboard.press("Enter");
  await waitForFrame(page, want[0], "frame 0 after Restart");
  assert.deepEqual(requests.slice(before), [], "nothing fetched for Restart");
  assert.equal(await page.evaluate(() => demo.exitCode), null);
  assert.equal(await page.evaluate(() => demo.starts), 2, "started twice");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "the picture has the focus again");
  assert.ok(!(await page.isVisible("#end")), "the end's message is gone");
  // And it plays as the first time: the keys again give the same frames.
  // Down and up in one task, as above: a busy browser cannot hold a key into the repeat.
  for (const [i, key] of keys.slice(0, 3).entries()) {
    await pressAtOnce(page, key);
    await waitForFrame(page, want[i + 1], `frame ${i + 1} after Restart`);
  }

  assert.deepEqual(errors, []);
  assert.deepEqual(missing, [], "nothing the page asks for is missing (a favicon too)");
  const outside = requests.filter(url => !url.startsWith(server.origin + "/"));
  assert.deepEqual(outside, [], "every request stays on 127.0.0.1");
}));
