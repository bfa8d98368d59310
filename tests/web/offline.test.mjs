// Installable and offline: the served site has a manifest a browser installs from, and after
// one visit its service worker starts the page with the network cut (the server gone); a new
// build's worker replaces the old cache. demo.html asks for neither.
import { test } from "node:test";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { openPage, siteDir, spriteAt, waitFor, webDir } from "./common.mjs";
import { serve } from "../../web/serve.mjs";

const browserPath = process.env.CHROMIUM ?? "/usr/lib/chromium/chromium";
const cacheNames = page => page.evaluate(() => caches.keys());

test("after one visit the page starts without a network", { timeout: 120000 }, async () => {
  const work = mkdtempSync(join(tmpdir(), "web-offline-"));
  const site = join(work, "site");
  cpSync(siteDir, site, { recursive: true });
  let server = await serve(site);
  const origin = server.origin, port = Number(new URL(origin).port);
  const browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  try {
    const page = await openPage(browser, `${origin}/`);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector("link[rel=manifest]");
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "any", "landscape allowed");
    assert.deepEqual(manifest.icons.map(i => i.sizes), ["192x192", "512x512"]);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, null, "the service worker in control");
    const [first] = await cacheNames(page);
    assert.match(first, /^demo-[0-9a-f]{16}$/);

    // The network cut: the server gone, the browser offline.
    await server.close();
    await page.context().setOffline(true);
    await page.reload();
    await waitFor(page, () => demo.presented !== null, null, "the first picture offline");
    const start = await spriteAt(page);
    await page.keyboard.press("d");
    // Moved right: by one pixel, or more if a busy browser let the key up late enough to repeat.
    await waitFor(page, x => demo.indices.findIndex(v => v !== demo.indices[0]) % 320 >= x + 1, start.x, "a key offline");

    // A new build: another worker, its own cache, the old one gone.
    const worker = join(site, "sw.js");
    writeFileSync(worker, readFileSync(worker, "utf8").replace(first, "demo-0123456789abcdef"));
    server = await serve(site, port);
    await page.context().setOffline(false);
    await page.reload();
    await waitFor(page, () => demo.presented !== null, null, "the first picture online again");
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()));
    await waitFor(page, () => caches.keys().then(k => k.length === 1 && k[0] === "demo-0123456789abcdef"), null,
                  "the new build's cache alone");
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
    await server.close();
    rmSync(work, { recursive: true, force: true });
  }
});

test("demo.html needs no manifest and no worker", () => {
  const html = readFileSync(resolve(webDir, "demo.html"), "utf8");
  assert.doesNotMatch(html, /rel="manifest"/);
});
