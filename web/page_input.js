// Input: the keyboard on the picture, the on-screen keys on touch screens, gamepads. Keys go
// to the program only while it runs; what it does not take (Tab, F5, F11, F12, anything with
// Ctrl, Alt or Meta) stays the browser's. They reach the BIOS by their place on the keyboard
// (KeyboardEvent.code), whatever the layout, and repeat through the virtual keyboard's typematic.
function sendKey(down, key, code, modifiers, repeat) {
  if (!running) return false;
  const heap = Module.HEAPU8, at = Module._page_key_text();
  let n = 0;
  for (const text of [key, code]) {
    for (const c of text.length < 30 && !/[^\x20-\x7e]/.test(text) ? text : "") heap[at + n++] = c.charCodeAt(0);
    heap[at + n++] = 0;
  }
  return Module._page_key(down, modifiers, repeat);
}
const onKey = e => {
  const modifiers = e.shiftKey | e.ctrlKey << 1 | e.altKey << 2 | e.metaKey << 3 | e.getModifierState("CapsLock") << 4;
  if (sendKey(e.type === "keydown", e.key, e.code, modifiers, e.repeat)) e.preventDefault();
};
screen.addEventListener("keydown", onKey);
screen.addEventListener("keyup", onKey);
// A key pressed with the focus elsewhere (on the page itself, or a button it does not work)
// gives the picture the focus, and goes to the program; Tab, modifiers alone and a button's
// Enter and Space stay where they are.
const staysPut = e => e.target === screen || /^(Tab|Shift|Control|Alt|Meta)$/.test(e.key) ||
  (e.target !== document.body && (e.key === "Enter" || e.key === " "));
document.addEventListener("keydown", e => {
  if (!running || staysPut(e)) return;
  screen.focus();
  onKey(e);
});
// A key held while the page loses the focus or is hidden would never see its key-up.
const release = () => running && Module._page_release_keys();
screen.addEventListener("blur", release);
addEventListener("blur", release);
document.addEventListener("visibilitychange", release);

// On-screen keys on touch screens: press and hold repeats through the keyboard's typematic;
// "b", which ends the program, is pressed only once held for a second, its button filling.
if (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches) {
  $("keys").hidden = false;
  document.body.classList.add("touch");
}
const holdTime = 1000, holdKeys = new Set(["b"]);  // b ends the demo
for (const button of document.querySelectorAll("#keys [data-key]")) {
  const key = button.dataset.key, code = `Key${key.toUpperCase()}`;
  const held = holdKeys.has(key);
  button.style.gridArea = key;  // the pad's place of its name
  if (held) {
    button.classList.add("hold");
    button.title += " (hold for a second)";
  }
  let filling = null;
  const stopFilling = () => {
    cancelAnimationFrame(filling);
    filling = null;
    button.style.removeProperty("--filled");
  };
  const fill = since => {
    const part = (performance.now() - since) / holdTime;
    if (part < 1) {
      button.style.setProperty("--filled", `${part * 100}%`);
      filling = requestAnimationFrame(() => fill(since));
    } else {
      stopFilling();
      sendKey(1, key, code, 0, 0);
      sendKey(0, key, code, 0, 0);
    }
  };
  button.addEventListener("pointerdown", e => {
    e.preventDefault();
    button.setPointerCapture(e.pointerId);
    if (held) fill(performance.now());
    else sendKey(1, key, code, 0, 0);
  });
  const up = () => held ? stopFilling() : sendKey(0, key, code, 0, 0);
  for (const type of ["pointerup", "pointercancel", "lostpointercapture"]) button.addEventListener(type, up);
  button.addEventListener("contextmenu", e => e.preventDefault());
}

// Gamepads in the standard mapping, read once a frame while one is connected: the module maps
// them to keys (machine/virtual/front/gamepad_map.h), each button as a bit of its index.
let padsRead = false;
function readPads() {
  let buttons = 0, x = 0, y = 0, any = false;
  for (const pad of navigator.getGamepads?.() ?? []) {
    if (!pad || !pad.connected) continue;
    any = true;
    pad.buttons.forEach((b, i) => { if (b.pressed && i < 31) buttons |= 1 << i; });
    if (Math.abs(pad.axes[0] ?? 0) > Math.abs(x)) x = pad.axes[0];
    if (Math.abs(pad.axes[1] ?? 0) > Math.abs(y)) y = pad.axes[1];
  }
  if (running) Module._page_gamepad(buttons, Math.round(x * 1000), Math.round(y * 1000));
  padsRead = any;
  if (any) requestAnimationFrame(readPads);
}
addEventListener("gamepadconnected", () => { if (!padsRead) readPads(); });
