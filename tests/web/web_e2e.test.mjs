// The web page in a real browser (Debian's chromium through playwright-core), served from
// 127.0.0.1: the same keys give the same frames as the desktop build's headless shots, palette
// index by palette index; "b" ends the program with return code 0; the screenshot is the frame
// as an indexed PNG; and no request leaves 127.0.0.1.
//   WEB_DIR=build/web DEMO=build/demo node --test web_e2e.test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";
import { readIndexedPng } from "./png.mjs";

const webDir = process.env.WEB_DIR, demo = process.env.DEMO;
const browserPath = process.env.CHROMIUM ?? "/usr/lib/chromium/chromium";
// The keys every emulator test types, one a line.
const keys = readFileSync(new URL("../replay_keys.txt", import.meta.url), "utf8")
  .split("\n")
  .filter((line) => line && !line.startsWith("#"));

// A work folder in the temporary folder, removed when the test ends however it ends, unless
// KEEP_WORK is set.
const work = mkdtempSync(join(tmpdir(), "web-e2e-"));
process.on("exit", () => {
  if (process.env.KEEP_WORK) console.error(`web e2e: kept ${work}`);
  else rmSync(work, { recursive: true, force: true });
});

// Expected frames from the desktop build: each key 200 ms apart, each frame shot 150 ms after.
function expectedFrames() {
  const lines = ["50 shot 0.png"];
  keys.forEach((k, i) => lines.push(`${200 * i + 100} key ${k}`, `${200 * i + 250} shot ${i + 1}.png`));
  writeFileSync(join(work, "script.txt"), lines.join("\n") + "\n");
  try {
    execFileSync(demo, ["--headless", "--script", "script.txt"], { cwd: work, stdio: "ignore" });
  } catch (e) {
    if (e.status !== 124) throw e;
  }
  const frames = keys.map((_, i) => readIndexedPng(join(work, `${i + 1}.png`)));
  frames.unshift(readIndexedPng(join(work, "0.png")));
  return frames;
}

test("the page runs the demo as the desktop build does", { timeout: 120000 }, async () => {
  const want = expectedFrames();
  const server = await serve(webDir);
  const browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  try {
    const page = await browser.newPage();
    const requests = [];
    page.on("request", r => requests.push(r.url()));
    const errors = [];
    page.on("pageerror", e => errors.push(String(e)));
    await page.goto(`${server.origin}/index.html`);

    // Waits until the page shows frame n; says how it differs if it never does.
    const shows = async n => {
      const expected = Array.from(want[n].indices);
      try {
        await page.waitForFunction(
          w => demo.indices && demo.indices.length === w.length && demo.indices.every((v, i) => v === w[i]),
          expected, { timeout: 10000, polling: 20 });
      } catch {
        const got = await page.evaluate(() => demo.indices && Array.from(demo.indices));
        const at = got ? got.findIndex((v, i) => v !== expected[i]) : -1;
        assert.fail(`frame ${n} never shown; first difference at pixel ${at} (${got && got[at]} for ${expected[at]})`);
      }
    };
    await shows(0);
    await page.focus("#screen");
    for (const [i, key] of keys.entries()) {
      await page.keyboard.press(key === "D" ? "Shift+KeyD" : key);
      await shows(i + 1);
    }
    const palette = await page.evaluate(() => Array.from(demo.palette));
    assert.deepEqual(palette, Array.from(want.at(-1).palette), "the default palette");

    // The screenshot: the frame as an 8-bit indexed PNG, decoded here.
    const png = Buffer.from(await page.evaluate(() => Array.from(demo.png())));
    const shotPath = join(work, "shot.png");
    writeFileSync(shotPath, png);
    const shot = readIndexedPng(shotPath);
    assert.deepEqual(Array.from(shot.indices), Array.from(want.at(-1).indices));

    await page.keyboard.press("b");
    await page.waitForFunction(() => demo.exitCode !== null, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => demo.exitCode), 0);
    assert.match(await page.textContent("#status"), /ended with return code 0/);
    assert.deepEqual(errors, []);
    const outside = requests.filter(url => !url.startsWith(server.origin + "/"));
    assert.deepEqual(outside, [], "every request stays on 127.0.0.1");
  } finally {
    await browser.close();
    await server.close();
  }
});
