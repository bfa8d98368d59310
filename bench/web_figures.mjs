// The web page's figures in headless chromium, the page's site/ served from 127.0.0.1 by the
// dev server (gzip): every byte the browser fetched, as sent and as unpacked; load to the
// program's first frame over a few fresh loads; the pace (mean pass period and passes of 6
// frames or more) over a window with no key pressed; the renderer's main-thread time while
// idle; and the page's JavaScript heap before and after the window. By hand it also measures,
// the same way, what waking once a pass costs by itself: a page whose only work is a 71 ms
// timer, and bench/sleep_floor, a program that only sleeps 71 ms at a time through Asyncify.
//   node bench/web_figures.mjs [--short] [build/web]    (playwright-core from tests/web)
// The idle figure is also given against the timer page's, measured in the same run. --short:
// a 10 s pace window, 3 s of idle and only the timer's floor, for the test run; by hand the
// window is 60 s.
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { serve } from "../web/serve.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");
const args = process.argv.slice(2);
const short = args.includes("--short");
const webDir = resolve(args.find(a => !a.startsWith("--")) ?? new URL("../build/web", import.meta.url).pathname);
const paceSeconds = short ? 10 : 60, idleSeconds = short ? 3 : 10, loads = 5;
const pass_us = 5 * 449 * 800 / 25.175;  // five frames of 449 lines of 800 dots at 25.175 MHz

// Loads the page once in a fresh context; the bytes of every response, counted by the
// browser's network events, whatever the page does with them.
async function load(browser, origin) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const bytes = { sent: 0, unpacked: 0, files: 0 };
  cdp.on("Network.dataReceived", e => { bytes.unpacked += e.dataLength; });
  cdp.on("Network.loadingFinished", e => { bytes.sent += e.encodedDataLength; bytes.files++; });
  await cdp.send("Network.enable");
  await cdp.send("Performance.enable");
  await page.goto(`${origin}/`);
  // The first picture is the program's first frame on the page, not the blank screen of its
  // mode change just before.
  await page.waitForFunction(() => demo.pace.count > 0, null, { timeout: 30000 });
  await page.waitForLoadState("networkidle");
  return { context, page, cdp, bytes, firstPicture: await page.evaluate(() => demo.pace.first) };
}

const metric = async (cdp, name) =>
  (await cdp.send("Performance.getMetrics")).metrics.find(m => m.name === name).value;
// The renderer's main-thread busy time over seconds, as a percentage of a core.
async function busy(cdp, page, seconds) {
  const before = await metric(cdp, "TaskDuration");
  await page.waitForTimeout(seconds * 1000);
  return (await metric(cdp, "TaskDuration") - before) / seconds * 100;
}
// The same for a page of nothing but html, served at url, once it has run for a second.
async function floor(browser, url, html) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.route(url, route => route.fulfill({ contentType: "text/html", body: html }));
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(url);
  await page.waitForTimeout(1000);
  const percent = await busy(cdp, page, idleSeconds);
  await context.close();
  return percent;
}
// The heap in use once garbage is collected: what the page keeps.
const heapKept = async cdp => {
  await cdp.send("HeapProfiler.collectGarbage");
  return metric(cdp, "JSHeapUsedSize");
};

const server = await serve(join(webDir, "site"));
const benchServer = await serve(join(webDir, "bench"));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/lib/chromium/chromium", args: ["--no-sandbox"] });
try {
  const firsts = [];
  for (let i = 0; i < loads - 1; i++) {
    const { context, firstPicture } = await load(browser, server.origin);
    firsts.push(firstPicture);
    await context.close();
  }
  const { page, cdp, bytes, firstPicture } = await load(browser, server.origin);
  firsts.push(firstPicture);
  firsts.sort((a, b) => a - b);

  // Pace: the passes shown over the window, from the page's own count.
  await page.waitForTimeout(1000);
  const heapBefore = await heapKept(cdp);
  const before = await page.evaluate(() => ({ ...demo.pace }));
  await page.waitForTimeout(paceSeconds * 1000);
  const after = await page.evaluate(() => ({ ...demo.pace }));
  const passes = after.count - before.count;
  const mean_us = (after.last - before.last) / passes * 1000;

  // Idle: the renderer's main-thread busy time with no key pressed.
  const idle = await busy(cdp, page, idleSeconds);
  const heapAfter = await heapKept(cdp);
  // The floor beside it, in the same run: what waking once a pass costs by itself.
  const floors = {
    timer: await floor(browser, `${server.origin}/timer.html`,
                       "<script>(function wake() { setTimeout(wake, 71); })()</script>"),
    sleep: short ? null : await floor(browser, `${benchServer.origin}/sleep_floor.html`,
                                      '<script src="sleep_floor.js"></script>'),
  };

  const kb = n => `${n} bytes (${(n / 1024).toFixed(1)} KB)`;
  console.log(`page weight, unpacked:   ${kb(bytes.unpacked)} in ${bytes.files} files (goal: at most 64 KB)`);
  console.log(`page weight, as sent:    ${kb(bytes.sent)} gzipped, headers included (goal: at most 32 KB)`);
  console.log(`load to first picture:   ${firsts[Math.floor(loads / 2)].toFixed(0)} ms median, ` +
              `${firsts.at(-1).toFixed(0)} ms worst of ${loads} (goal: at most 100 ms)`);
  console.log(`mean pass period:        ${mean_us.toFixed(0)} us over ${passes} passes (${paceSeconds} s); ` +
              `${((mean_us / pass_us - 1) * 100).toFixed(3)} % off ${pass_us.toFixed(0)} us ` +
              `(goal: within 0.1 %)`);
  console.log(`passes of 6 frames:      ${after.long - before.long} (goal: none)`);
  console.log(`renderer busy when idle: ${idle.toFixed(2)} % of a core over ${idleSeconds} s (goal: at most 0.3 %)`);
  console.log(`  a page with only a timer every 71 ms: ${floors.timer.toFixed(2)} %; ` +
              `a program that only sleeps 71 ms at a time: ${floors.sleep ? `${floors.sleep.toFixed(2)} %` : "not measured (--short)"}`);
  console.log(`idle against the timer:  ${(idle / floors.timer).toFixed(2)} x the timer page's, ` +
              `measured in this run (goal: at most 1.25 x)`);
  console.log(`JavaScript heap kept:    ${(heapBefore / 1e6).toFixed(2)} MB before the window, ` +
              `${(heapAfter / 1e6).toFixed(2)} MB after (goal: no growth)`);
} finally {
  await browser.close();
  await server.close();
  await benchServer.close();
}
