// The web page's figures in headless chromium, served from 127.0.0.1: bytes transferred, page
// load to first picture, the pace (mean pass period over 30 s), and the renderer's main-thread
// time while nothing changes.
//   node bench/web_figures.mjs [build/web]      (playwright-core from tests/web)
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { serve } from "../web/serve.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");
const webDir = resolve(process.argv[2] ?? new URL("../build/web", import.meta.url).pathname);
const pass_us = 5 * 449 * 800 / 25.175;  // five frames of 449 lines of 800 dots at 25.175 MHz

const server = await serve(webDir);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/lib/chromium/chromium", args: ["--no-sandbox"] });
try {
  const page = await browser.newPage();
  let bytes = 0;
  page.on("response", async r => { try { bytes += (await r.body()).length; } catch {} });
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => demo.presented !== null);
  const firstPicture = await page.evaluate(() => demo.presented);

  // Pace: the frames shown over 30 s, one a pass.
  await page.waitForTimeout(30000);
  const shows = await page.evaluate(() => demo.shows);
  const steady = shows.slice(1);
  const mean_us = (steady.at(-1) - steady[0]) / (steady.length - 1) * 1000;

  // Idle: the renderer's main-thread busy time over 10 s with no key pressed.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const busy = async () => (await cdp.send("Performance.getMetrics")).metrics
    .find(m => m.name === "TaskDuration").value;
  const before = await busy();
  await page.waitForTimeout(10000);
  const idle = (await busy() - before) / 10 * 100;

  console.log(`page bytes transferred:  ${bytes} (goal: under 100 KB, all files)`);
  console.log(`load to first picture:   ${firstPicture.toFixed(0)} ms (goal: under 150 ms)`);
  console.log(`mean pass period:        ${mean_us.toFixed(0)} us over ${steady.length - 1} passes; ` +
              `${((mean_us / pass_us - 1) * 100).toFixed(3)} % off ${pass_us.toFixed(0)} us ` +
              `(goal: within 0.1 %)`);
  console.log(`renderer busy when idle: ${idle.toFixed(2)} % of a core (goal: near zero)`);
} finally {
  await browser.close();
  await server.close();
}
