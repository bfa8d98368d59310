// The on-screen keys on a touch screen: shown there, a direction pad (w up, a left, d right, x
// down); a tap moves the sprite one pixel, a hold repeats through the keyboard's typematic
// until the finger lifts; "b" only on a second's hold, shown filling; held sideways, the pad
// beside a picture of the full height.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, spriteAt, waitFor, withBrowser } from "./common.mjs";

test("on-screen keys: tap and hold", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`,
                              { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  assert.ok(await page.isVisible("#keys"), "the on-screen keys are shown");
  const centre = async key => {
    const box = await page.locator(`#keys [data-key=${key}]`).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  // A direction pad: w above x, a left of d, on one cross.
  const [w, a, d, x] = await Promise.all(["w", "a", "d", "x"].map(centre));
  assert.ok(w.y < a.y && a.y === d.y && d.y < x.y && a.x < w.x && w.x === x.x && x.x < d.x, "a direction pad");
  const c = await centre("c"), b = await centre("b");
  assert.ok(c.x > d.x + 60 && b.x > c.x + 60, "c apart from the pad, b apart from c");
  const touch = await page.context().newCDPSession(page);
  let point = [d];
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

  // b: a tap or a short hold does nothing; a second's hold fills the key, then ends the program.
  point = [b];
  await finger("touchStart");
  await finger("touchEnd");
  await finger("touchStart");
  await waitFor(page, () => parseFloat(document.querySelector("#keys [data-key=b]").style.getPropertyValue("--filled")) > 20,
                null, "b filling");
  await finger("touchEnd");
  await page.waitForTimeout(1200);
  assert.equal(await page.evaluate(() => demo.exitCode), null, "b let go early does nothing");
  await finger("touchStart");
  await waitFor(page, () => demo.exitCode === 0, null, "b held for a second: the end");
  await finger("touchEnd");
  assert.deepEqual(page.errors, []);
}));

test("a phone held sideways: the pad beside a picture of the full height", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`,
                              { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  const got = await page.evaluate(() => {
    const box = id => document.getElementById(id).getBoundingClientRect();
    return { picture: box("screen"), pad: box("keys"), height: innerHeight };
  });
  assert.ok(got.picture.height >= got.height - 16 - 4, `the picture ${got.picture.height} of ${got.height} tall`);
  assert.ok(got.pad.right <= got.picture.left, "the pad beside it");
}));
