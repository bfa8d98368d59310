// The keyboard on the page: a held key is let go when the page loses the focus; the browser's
// own keys (Ctrl+L, F5, Tab) are never cancelled, Tab moves on to the buttons, which Enter and
// Space work; and after the program's end no key is taken.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, spriteAt, waitFor, withBrowser } from "./common.mjs";

// Records in the page, for every keydown reaching the window, whether the page cancelled it,
// in sessionStorage, which outlives a reload (F5 may reload the page, or not, in a headless
// browser). It is read in the page once it holds what was typed: nothing on its way back can be
// lost or late.
const recordCancels = page => page.evaluate(() => addEventListener("keydown", e => {
  sessionStorage.keysSeen = JSON.stringify([...JSON.parse(sessionStorage.keysSeen ?? "[]"), [e.key, e.defaultPrevented]]);
}));
// The record so far, taken from the page once it holds at least count keys; a read that a
// reload cut short is made again.
async function takeRecord(page, count) {
  for (let attempt = 1; ; attempt++) {
    await waitFor(page, n => JSON.parse(sessionStorage.keysSeen ?? "[]").length >= n, count, `${count} keys recorded`);
    try {
      return await page.evaluate(() => {
        const seen = JSON.parse(sessionStorage.keysSeen ?? "[]");
        sessionStorage.keysSeen = "[]";
        return seen;
      });
    } catch (e) {
      if (attempt === 3 || !/context was destroyed|navigat/i.test(e.message)) throw e;
    }
  }
}

test("a held key is let go when the page loses the focus", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`);
  await page.focus("#screen");
  const start = await spriteAt(page);
  await page.keyboard.down("d");
  // Held past the typematic delay it repeats: the sprite walks on.
  await waitFor(page, x => demo.indices.findIndex(v => v !== demo.indices[0]) % 320 >= x + 3, start.x,
                "the held key's repeats");
  await page.evaluate(() => dispatchEvent(new Event("blur")));
  const stopped = await spriteAt(page);
  // Two typematic delays later it has not moved on by more than one repeat under way.
  await page.waitForTimeout(1000);
  const later = await spriteAt(page);
  assert.ok(later.x - stopped.x <= 1, `the sprite stopped (from x ${stopped.x} to ${later.x})`);
  await page.keyboard.up("d");
}));

test("the browser's keys stay the browser's, and buttons work by keyboard", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`);
  await recordCancels(page);
  await page.focus("#screen");
  await page.keyboard.press("d");
  await page.keyboard.press("Control+KeyL");
  assert.deepEqual(await takeRecord(page, 3), [["d", true], ["Control", false], ["l", false]], "d taken, Ctrl+L not");
  await page.keyboard.press("F5");
  assert.deepEqual(await takeRecord(page, 1), [["F5", false]], "F5 not cancelled");
  const reloaded = await openPage(browser, `${server.origin}/`);
  await recordCancels(reloaded);
  await reloaded.focus("#screen");
  await reloaded.keyboard.press("Tab");
  assert.deepEqual(await takeRecord(reloaded, 1), [["Tab", false]], "Tab not cancelled");
  assert.equal(await reloaded.evaluate(() => document.activeElement.id), "fullscreen", "Tab reaches the buttons");
  const ring = await reloaded.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.notEqual(ring, "none", "a visible focus ring");

  // Enter on the focused Screenshot button takes a screenshot: a download.
  await reloaded.keyboard.press("Tab");
  const download = reloaded.waitForEvent("download", { timeout: 20000 });
  await reloaded.keyboard.press("Enter");
  assert.match((await download).suggestedFilename(), /^demo_000\.png$/);

  // After the end nothing is taken.
  await reloaded.focus("#screen");
  await reloaded.keyboard.press("b");
  await waitFor(reloaded, () => demo.exitCode !== null, null, "the end of the program");
  await reloaded.focus("#screen");
  await takeRecord(reloaded, 0);
  await reloaded.keyboard.press("d");
  await reloaded.keyboard.press("Space");
  assert.deepEqual(await takeRecord(reloaded, 2), [["d", false], [" ", false]], "nothing taken after the end");
}));
