// What the browser tests share: Debian's chromium through playwright-core, the page's site/
// served from 127.0.0.1, the desktop build's headless shots as the frames to expect, and waits
// on the page's state (window.demo), each with a time limit.
//   WEB_DIR=build/web DEMO=build/demo node --test tests/web/
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";
import { readIndexedPng } from "./png.mjs";

export const webDir = process.env.WEB_DIR;
export const siteDir = join(webDir ?? ".", "site");
const demoBinary = process.env.DEMO;
const browserPath = process.env.CHROMIUM ?? "/usr/lib/chromium/chromium";
// Generous: the tests must pass on a busy 2-core machine.
export const patience = 20000;

// The keys every emulator test types, one a line.
export const keys = readFileSync(new URL("../replay_keys.txt", import.meta.url), "utf8")
  .split("\n")
  .filter(line => line && !line.startsWith("#"));

// The desktop build's headless shots for a script of "TIME key K" and "TIME shot N.png" lines:
// { N: { width, height, indices, palette } }.
export function desktopShots(lines) {
  const work = mkdtempSync(join(tmpdir(), "web-e2e-"));
  try {
    writeFileSync(join(work, "script.txt"), lines.join("\n") + "\n");
    try {
      execFileSync(demoBinary, ["--headless", "--script", "script.txt"], { cwd: work, stdio: "ignore" });
    } catch (e) {
      if (e.status !== 124) throw e;
    }
    const shots = {};
    for (const line of lines) {
      const shot = line.match(/ shot (\S+)\.png$/);
      if (shot) shots[shot[1]] = readIndexedPng(join(work, `${shot[1]}.png`));
    }
    return shots;
  } finally {
    if (!process.env.KEEP_WORK) rmSync(work, { recursive: true, force: true });
  }
}

// Runs body(browser, server) with a fresh chromium and server, and closes both.
export async function withBrowser(body) {
  const server = await serve(siteDir);
  const browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  try {
    return await body(browser, server);
  } finally {
    await browser.close();
    await server.close();
  }
}

// Opens the page in a new context (options as playwright's newContext takes them) and waits
// for its first picture; page errors fail the test.
export async function openPage(browser, url, options = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", e => page.errors.push(String(e)));
  await page.goto(url);
  await waitFor(page, () => demo.presented !== null, null, "the first picture");
  return page;
}

// Waits until condition(arg) holds in the page; says what never came.
export async function waitFor(page, condition, arg, what) {
  try {
    await page.waitForFunction(condition, arg, { timeout: patience, polling: 20 });
  } catch (e) {
    assert.fail(`${what} never came: ${e.message.split("\n")[0]}`);
  }
}

// Waits until the page shows the frame want (palette indices); says how it differs if never.
export async function waitForFrame(page, want, what) {
  const expected = Array.from(want.indices);
  try {
    await page.waitForFunction(
      w => demo.indices && demo.indices.length === w.length && demo.indices.every((v, i) => v === w[i]),
      expected, { timeout: patience, polling: 20 });
  } catch {
    const got = await page.evaluate(() => demo.indices && Array.from(demo.indices));
    const at = got ? got.findIndex((v, i) => v !== expected[i]) : -1;
    assert.fail(`${what} never shown; first difference at pixel ${at} (${got && got[at]} for ${expected[at]})`);
  }
}

// Where the sprite's top-left pixel is in mode 13h: the first pixel unlike the background
// (pixel 0, which the sprite at 10, 10 does not cover).
export const spriteAt = page => page.evaluate(() => {
  const i = demo.indices.findIndex(v => v !== demo.indices[0]);
  return { x: i % 320, y: Math.floor(i / 320) };
});
