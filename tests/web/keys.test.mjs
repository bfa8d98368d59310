// The keyboard on the page: a held key is let go when the page loses the focus; the browser's
// own keys (Ctrl+L, F5, Tab) are never cancelled, Tab moves on to the buttons, which Enter and
// Space work; and after the program's end no key is taken.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, spriteAt, waitFor, withBrowser } from "./common.mjs";

// Records, for every keydown reaching the window, whether the page cancelled it; kept on the
// test's side so that a reload (F5) loses nothing.
async function recordCancels(page) {
  const seen = [];
  await page.exposeBinding("recordKey", (_, key, cancelled) => seen.push([key, cancelled]));
  await page.evaluate(() => addEventListener("keydown", e => recordKey(e.key, e.defaultPrevented)));
  return seen;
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
  const seen = await recordCancels(page);
  await page.focus("#screen");
  await page.keyboard.press("d");
  await page.keyboard.press("Control+KeyL");
  assert.deepEqual(seen.splice(0), [["d", true], ["Control", false], ["l", false]], "d taken, Ctrl+L not");
  await page.keyboard.press("F5");
  assert.deepEqual(seen.splice(0, 1), [["F5", false]], "F5 not cancelled");
  const reloaded = await openPage(browser, `${server.origin}/`);
  const seenThere = await recordCancels(reloaded);
  await reloaded.focus("#screen");
  await reloaded.keyboard.press("Tab");
  assert.deepEqual(seenThere.splice(0), [["Tab", false]], "Tab not cancelled");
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
  seenThere.splice(0);
  await reloaded.keyboard.press("d");
  await reloaded.keyboard.press("Space");
  assert.deepEqual(seenThere, [["d", false], [" ", false]], "nothing taken after the end");
}));
