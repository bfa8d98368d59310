// The picture on screen: fullscreen is 4:3, centred on black; every screen pixel is one of the
// frame's colours (nearest pixels) at any size and device pixel ratio; and the picture, the
// buttons and the legend fit every viewport from 320 x 480 to 3840 x 2160 without scrolling.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, patience, waitFor, withBrowser } from "./common.mjs";

test("fullscreen shows the picture 4:3, centred on black", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`, { viewport: { width: 1920, height: 1080 } });
  await page.click("#fullscreen");
  await waitFor(page, () => document.fullscreenElement !== null, null, "fullscreen");
  await waitFor(page, () => document.getElementById("screen").getBoundingClientRect().height === innerHeight,
                null, "the picture at the screen's height");
  const box = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height,
             bars: getComputedStyle(document.fullscreenElement).backgroundColor };
  });
  assert.deepEqual(box, { x: 240, y: 0, width: 1440, height: 1080, bars: "rgb(0, 0, 0)" });
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "keys still reach the program");
}));

// The colours on the canvas, as "r,g,b" strings, against the frame's own.
const coloursShown = page => page.evaluate(() => {
  const canvas = document.getElementById("screen");
  const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  const shown = new Set();
  for (let i = 0; i < data.length; i += 4) shown.add(`${data[i]},${data[i + 1]},${data[i + 2]}`);
  const dac = v => (v << 2) | (v >> 4);
  const frame = new Set(Array.from(demo.indices, c =>
    [0, 1, 2].map(k => dac(demo.palette[c * 3 + k])).join(",")));
  return { shown: [...shown].sort(), frame: [...frame].sort(), device: canvas.width,
           css: canvas.getBoundingClientRect().width * devicePixelRatio };
});

// Waits until the layout has settled: the canvas and its box the same size for five polls in a
// row (100 ms), the box one canvas pixel a device pixel or not, so that the canvas is read as
// the page leaves it, not while its first sizes come and go.
const layoutSettled = page => waitFor(page, () => {
  const canvas = document.getElementById("screen"), box = canvas.getBoundingClientRect();
  const size = `${canvas.width} ${canvas.height} ${box.width} ${box.height} ${innerWidth} ${innerHeight}`;
  window.sameLayout = size === window.lastLayout ? window.sameLayout + 1 : 0;
  window.lastLayout = size;
  return window.sameLayout >= 5;
}, null, "a settled layout");

test("crisp pixels at every size and device pixel ratio", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  for (const [width, height, deviceScaleFactor] of [[1000, 700, 1], [1000, 700, 1.5], [801, 613, 2],
                                                     [390, 844, 3], [1366, 657, 1.25]]) {
    const page = await openPage(browser, `${server.origin}/`, { viewport: { width, height }, deviceScaleFactor });
    await layoutSettled(page);
    const { shown, frame, device, css } = await coloursShown(page);
    const where = `${width} x ${height} at ${deviceScaleFactor}`;
    assert.deepEqual(shown, frame, `${where}: only the frame's colours`);
    // Layout places boxes on a 1/64 px grid; the rest is within one device pixel in 20.
    assert.ok(Math.abs(device - css) < 0.05, `${where}: one canvas pixel a device pixel (${device}, ${css})`);
    await page.context().close();
  }
}));

// What of the page is out of view at the viewport's size, or "scrolling"; empty when all fits.
function outOfView() {
  const parts = ["#screen", "#fullscreen", "#screenshot", "#status", ...(navigator.maxTouchPoints ? ["#keys"] : [])];
  const out = parts.filter(p => {
    const r = document.querySelector(p).getBoundingClientRect();
    return r.width === 0 || r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5;
  });
  const root = document.documentElement;
  if (root.scrollHeight > innerHeight || root.scrollWidth > innerWidth) out.push("scrolling");
  // The picture is the largest 4:3 that fits beside the rest: at least half the viewport's.
  const picture = document.getElementById("screen").getBoundingClientRect();
  if (picture.height < Math.min(innerHeight, innerWidth * 3 / 4) * 0.5) out.push(`a small picture (${picture.height} tall)`);
  return out;
}

test("picture, buttons and legend fit every viewport", { timeout: 240000 }, () => withBrowser(async (browser, server) => {
  const sizes = [[320, 480], [480, 320], [390, 844], [844, 390], [800, 600], [1280, 720], [1366, 657],
                 [1920, 1080], [3840, 2160]];
  for (const touch of [false, true]) {
    const page = await openPage(browser, `${server.origin}/`, { viewport: { width: 320, height: 480 }, hasTouch: touch });
    for (const [width, height] of sizes) {
      await page.setViewportSize({ width, height });
      const where = `${width} x ${height}${touch ? " (touch)" : ""}`;
      try {
        await page.waitForFunction(`(${outOfView})().length === 0`, null, { timeout: patience, polling: 50 });
      } catch {
        assert.deepEqual(await page.evaluate(outOfView), [], `${where}: all in view`);
      }
    }
    await page.context().close();
  }
}));
