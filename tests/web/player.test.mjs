// The page as a player: keys act on arrival, and a hint says where they go when the picture
// has not got the focus; no ring over the picture; the end and Restart in fullscreen; keys by
// their place on any layout; paused while hidden; a full window without the Fullscreen API; a
// stalled module said with Retry; demo.html without WebAssembly; a gamepad.
import { test } from "node:test";
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { openPage, patience, spriteAt, waitFor, webDir, withBrowser } from "./common.mjs";

const movedRight = (page, x, by, what) =>
  waitFor(page, ([x, by]) => demo.indices.findIndex(v => v !== demo.indices[0]) % 320 >= x + by, [x, by], what);
const background = page => page.evaluate(() => demo.indices[0]);

test("keys act on arrival; a hint where the focus is elsewhere", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`);
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "the picture has the focus");
  assert.ok(!(await page.isVisible("#hint")), "no hint while it has");
  const start = await spriteAt(page);
  await page.keyboard.press("d");
  await movedRight(page, start.x, 1, "the first key's move");

  // Focus elsewhere: the hint; a key there gives the picture the focus and acts.
  await page.evaluate(() => document.activeElement.blur());
  await waitFor(page, () => !document.getElementById("hint").hidden, null, "the hint");
  assert.equal(await page.textContent("#hint"), "click or press a key to play");
  await page.keyboard.press("d");
  await movedRight(page, start.x, 2, "a key pressed with the focus on the page");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
  assert.ok(!(await page.isVisible("#hint")));

  // On a button: Enter stays the button's, a key of the program's goes to the picture.
  await page.focus("#fullscreen");
  await page.keyboard.press("Shift+Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "Shift+Tab goes back");
  await page.focus("#screenshot");
  await page.keyboard.press("d");
  await movedRight(page, start.x, 3, "a key pressed with the focus on a button");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");

  // A click gives it the focus too, and no ring is drawn on or beside the picture.
  await page.evaluate(() => document.activeElement.blur());
  await page.click("#screen");
  await page.keyboard.press("d");
  await movedRight(page, start.x, 4, "a key after a click");
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).outlineStyle), "none");
  assert.deepEqual(page.errors, []);
}));

test("fullscreen holds the end and Restart", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`, { viewport: { width: 1280, height: 720 } });
  await page.click("#fullscreen");
  await waitFor(page, () => document.fullscreenElement !== null, null, "fullscreen");
  await page.keyboard.press("b");
  await waitFor(page, () => demo.exitCode !== null, null, "the end of the program");
  const shown = await page.evaluate(() => {
    const end = document.getElementById("end"), r = end.getBoundingClientRect();
    return { inside: document.fullscreenElement.contains(end), visible: r.width > 0 && r.bottom <= innerHeight && r.top >= 0,
             focus: document.activeElement.id };
  });
  assert.deepEqual(shown, { inside: true, visible: true, focus: "restart" });
  assert.equal(await page.textContent("#ended"), "The program ended with return code 0.");
  await page.keyboard.press("Enter");
  await waitFor(page, () => demo.starts === 2 && demo.width === 320, null, "the program again");
  assert.ok(await page.evaluate(() => document.fullscreenElement !== null), "still fullscreen");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
}));

test("keys by their place on layouts other than US", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`);
  const cdp = await page.context().newCDPSession(page);
  // What the browser gives on such a layout: the key's character there, the US key's code.
  const press = async (key, code, keyCode) => {
    for (const type of ["keyDown", "keyUp"]) {
      await cdp.send("Input.dispatchKeyEvent", { type, key, code, text: type === "keyDown" ? key : undefined,
                                                 windowsVirtualKeyCode: keyCode });
    }
  };
  const start = await spriteAt(page);
  await press("в", "KeyD", 68);  // Russian
  await movedRight(page, start.x, 1, "Russian в on the D key");
  await press("δ", "KeyD", 68);  // Greek
  await movedRight(page, start.x, 2, "Greek δ on the D key");
  await press("ч", "KeyX", 88);
  await waitFor(page, y => Math.floor(demo.indices.findIndex(v => v !== demo.indices[0]) / 320) === y + 1, start.y,
                "Russian ч on the X key: down");
  const colour = await background(page);
  await press("с", "KeyC", 67);
  await waitFor(page, c => demo.indices[0] !== c, colour, "Russian с on the C key: the next colour");
  assert.deepEqual(page.errors, []);
}));

test("hidden, the machine pauses and goes on from there", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const page = await openPage(browser, `${server.origin}/`);
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => h ? "hidden" : "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await waitFor(page, () => demo.pace.count > 5, null, "a few passes");
  await setHidden(true);
  // The pass under way may still end: paused once the count stands still over two passes.
  await waitFor(page, () => {
    const count = demo.pace.count, now = performance.now(), since = window.paceStill;
    if (!since || since.count !== count) {
      window.paceStill = { count, at: now };
      return false;
    }
    return now - since.at >= 2 * 71.34;
  }, null, "the pace standing still while hidden");
  const hiddenAt = await page.evaluate(() => demo.pace.count);
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => demo.pace.count), hiddenAt, "no pass while hidden");
  await setHidden(false);
  await waitFor(page, n => demo.pace.count > n + 3, hiddenAt, "passes once shown again");
  // Not caught up: about 14 passes a second from where it stopped, not the time it was hidden.
  const t = await page.evaluate(() => [demo.pace.count, performance.now()]);
  await page.waitForTimeout(1000);
  const [count, now] = await page.evaluate(() => [demo.pace.count, performance.now()]);
  assert.ok(count - t[0] <= Math.ceil((now - t[1]) / 71.34) + 2, `the pace once shown (${count - t[0]} passes)`);
  const start = await spriteAt(page);
  await page.keyboard.press("d");
  await movedRight(page, start.x, 1, "keys act again");
}));

test("without the Fullscreen API the stage fills the window", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
  await context.addInitScript(() => {
    delete Element.prototype.requestFullscreen;
    delete Element.prototype.webkitRequestFullscreen;
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", e => errors.push(String(e)));
  await page.goto(`${server.origin}/`);
  await waitFor(page, () => demo.presented !== null, null, "the first picture");
  await page.click("#fullscreen");
  await waitFor(page, () => document.getElementById("screen").getBoundingClientRect().height === innerHeight,
                null, "the picture at the window's height");
  assert.ok(await page.isVisible("#leave"), "a way back");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
  await page.click("#leave");
  await waitFor(page, () => document.getElementById("screen").getBoundingClientRect().height < innerHeight - 20,
                null, "the page back as it was");
  assert.deepEqual(errors, []);
}));

test("a module that stalls is said after 15 s, with Retry", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.route("**/demo.wasm", () => {});  // never answered
  await page.goto(`${server.origin}/`);
  await page.waitForFunction(() => /not loaded in 15 s/.test(document.getElementById("message").textContent), null,
                             { timeout: 15000 + patience, polling: 100 });
  assert.ok(await page.isVisible("#retry"), "a Retry button");
  await page.unroute("**/demo.wasm");
  await page.click("#retry");
  await waitFor(page, () => demo.presented !== null, null, "the first picture after Retry");
  assert.ok(!(await page.isVisible("#retry")));
}));

test("demo.html without WebAssembly says so", { timeout: 60000 }, () => withBrowser(async browser => {
  const context = await browser.newContext();
  await context.addInitScript(() => { delete window.WebAssembly; });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", e => errors.push(String(e)));
  page.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(`file://${resolve(webDir, "demo.html")}`);
  await waitFor(page, () => /no WebAssembly/.test(document.getElementById("message").textContent), null, "the message");
  assert.equal(await page.textContent("#message"),
               "This browser has no WebAssembly, which the demo needs: open the page in a current browser.");
  assert.deepEqual(errors, [], "nothing else said");
}));

test("a gamepad: d-pad with the PC's repeat, south is c, Start held is b", { timeout: 120000 }, () => withBrowser(async (browser, server) => {
  const context = await browser.newContext();
  // One standard gamepad, its buttons and axes set by the test.
  await context.addInitScript(() => {
    const pad = { id: "test pad", index: 0, connected: true, mapping: "standard", axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.testPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
  });
  const page = await context.newPage();
  await page.goto(`${server.origin}/`);
  await waitFor(page, () => demo.presented !== null, null, "the first picture");
  const setButton = (i, pressed) => page.evaluate(([i, pressed]) => { testPad.buttons[i] = { pressed, value: +pressed }; }, [i, pressed]);
  await page.evaluate(() => dispatchEvent(new Event("gamepadconnected")));

  const start = await spriteAt(page);
  await setButton(15, true);  // d-pad right, held: d, then the typematic's repeats
  await movedRight(page, start.x, 4, "the d-pad's repeats");
  await setButton(15, false);
  const stopped = await spriteAt(page);
  await page.waitForTimeout(700);
  assert.ok((await spriteAt(page)).x - stopped.x <= 1, "they stop when let go");

  await page.evaluate(() => { testPad.axes[1] = 0.9; });  // the stick down
  await waitFor(page, y => Math.floor(demo.indices.findIndex(v => v !== demo.indices[0]) / 320) > y, stopped.y, "the stick down");
  await page.evaluate(() => { testPad.axes[1] = 0; });

  const colour = await background(page);
  await setButton(0, true);
  await waitFor(page, c => demo.indices[0] !== c, colour, "south: the next colour");
  await setButton(0, false);

  await setButton(9, true);  // Start, let go early: nothing
  await page.waitForTimeout(400);
  await setButton(9, false);
  await page.waitForTimeout(1000);
  assert.equal(await page.evaluate(() => demo.exitCode), null, "a short Start does not end the program");
  await setButton(9, true);
  await waitFor(page, () => demo.exitCode === 0, null, "Start held: the end");
}));
