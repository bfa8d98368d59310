// The on-screen keys on a touch screen: shown there, a tap moves the sprite one pixel, a hold
// repeats through the keyboard's typematic until the finger lifts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, spriteAt, waitFor, withBrowser } from "./common.mjs";

test("on-screen keys: tap and hold", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`,
                              { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  assert.ok(await page.isVisible("#keys"), "the on-screen keys are shown");
  const touch = await page.context().newCDPSession(page);
  const box = await page.locator("#keys button", { hasText: "d" }).boundingBox();
  const point = [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }];
  const finger = type => touch.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : point });

  const start = await spriteAt(page);
  await finger("touchStart");
  await finger("touchEnd");
  await waitFor(page, x => demo.indices.findIndex(v => v !== demo.indices[0]) % 320 === x + 1, start.x, "one pixel right");
  await page.waitForTimeout(700);  // past the typematic delay: a tap does not repeat
  assert.equal((await spriteAt(page)).x, start.x + 1, "a tap is one key");

  await finger("touchStart");
  await waitFor(page, x => demo.indices.findIndex(v => v !== demo.indices[0]) % 320 >= x + 4, start.x + 1,
                "the held key's repeats");
  await finger("touchEnd");
  const lifted = await spriteAt(page);
  await page.waitForTimeout(1000);
  assert.ok((await spriteAt(page)).x - lifted.x <= 1, "the repeats stop when the finger lifts");
  assert.deepEqual(page.errors, []);
}));
