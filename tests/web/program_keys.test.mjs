// The page's keys come from the program's one list (its add_program call, program_keys.json in
// the web build): an on-screen key for each key, the legend naming each group with its word and
// what it does as its title, in the served page and in demo.html; and each on-screen key types
// its key.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { openPage, waitFor, webDir, withBrowser } from "./common.mjs";

const groups = JSON.parse(readFileSync(join(webDir, "programs", "demo", "program_keys.json"), "utf8"));
const allKeys = groups.flatMap(([keys]) => keys.split(" "));

test("the on-screen keys and the legend are the program's", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  assert.ok(allKeys.length > 0, "the demo has keys");
  for (const url of [`${server.origin}/`, `file://${resolve(webDir, "demo.html")}`]) {
    const page = await openPage(browser, url);
    assert.deepEqual(await page.$$eval("#keys button", buttons => buttons.map(b => b.dataset.key)), allKeys, url);
    const legend = await page.textContent("#status");
    for (const [keys, word, does] of groups) {
      assert.ok(legend.includes(`${keys} ${word}`), `${url}: the legend has "${keys} ${word}": ${legend}`);
      assert.ok(await page.$(`#status span[title="${does}"]`), `${url}: "${does}" is the title of ${keys}`);
    }
    assert.deepEqual(await page.$$eval("#status kbd", kbds => kbds.map(k => k.textContent)), allKeys, url);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
}));

test("each on-screen key types its key", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`,
                              { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  // What reaches the program is watched at the keyboard's entry: page_key with its key text.
  await page.evaluate(() => {
    window.typed = [];
    // The module's export may put itself in place at its first call: it stays wrapped.
    let pageKey = Module._page_key;
    Object.defineProperty(Module, "_page_key", {
      set: f => { pageKey = f; },
      get: () => (down, modifiers, repeat) => {
        const heap = Module.HEAPU8, at = Module._page_key_text();
        let key = "";
        for (let i = at; heap[i]; i++) key += String.fromCharCode(heap[i]);
        if (down) window.typed.push(key);
        return pageKey(down, modifiers, repeat);
      },
    });
  });
  // A tap on each, in the list's order: a key that ends the program is typed before it ends.
  // A key pressed only by a hold (b) is held until it is typed.
  const touch = await page.context().newCDPSession(page);
  for (const key of allKeys) {
    const button = page.locator(`#keys button[data-key="${key}"]`);
    const box = await button.boundingBox();
    const point = [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }];
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    if (await button.evaluate(b => b.classList.contains("hold"))) {
      await waitFor(page, k => window.typed.at(-1) === k, key, `${key} held until typed`);
    }
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
  assert.deepEqual(await page.evaluate(() => window.typed), allKeys);
  assert.deepEqual(page.errors, []);
}));
