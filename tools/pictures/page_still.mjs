// A still of the page in headless chromium, with the browser tests' helpers: the keys typed,
// and once the page shows the desktop build's frame for them, the page saved as a PNG.
//   WEB_DIR=build/web DEMO=build/demo node page_still.mjs OUT.png KEY...
import { desktopShots, openPage, waitFor, withBrowser } from "../../tests/web/common.mjs";

const [out, ...keys] = process.argv.slice(2);
const lines = keys.map((k, i) => `${200 * i + 100} key ${k}`).concat(`${200 * keys.length + 100} shot want.png`);
const want = Array.from(desktopShots(lines).want.indices);
try {
  await withBrowser(async (browser, server) => {
    const page = await openPage(browser, `${server.origin}/`, { viewport: { width: 640, height: 560 } });
    await page.focus("#screen");
    for (const k of keys) {
      await page.keyboard.press(k);
      await page.waitForTimeout(150);  // a pass apart: each key counts
    }
    await waitFor(page, w => demo.indices && demo.indices.every((v, i) => v === w[i]), want,
                  "the frame for the keys");
    await page.screenshot({ path: out });  // the whole page: the picture, its buttons and footer
  });
} catch (e) {
  console.error(`page_still: ${e.message}`);
  process.exit(1);
}
