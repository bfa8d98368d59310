"use strict";
// The player: loads the program, runs it, shows its pictures, restarts it in place. Loading
// first, so that the module downloads and compiles while the rest is set up: its progress, and
// a clear message for each failure.
const $ = id => document.getElementById(id);
const message = $("message"), screen = $("screen"), stage = $("stage");
message.textContent = "Loading…";
let running = false, failed = false;
const fail = (text, retry = false) => {
  message.textContent = text;
  $("retry").hidden = !retry;
  $("hint").hidden = true;
  running = false;
  failed = true;
};
const wasmBytes = @WASM_BYTES@;
async function compileProgram() {
  if (self.demoWasm) return WebAssembly.compile(Uint8Array.from(atob(self.demoWasm), c => c.charCodeAt(0)));
  const response = await fetch("@NAME@.wasm").catch(() => null);
  if (!response || !response.ok) {
    throw new Error(`The program, @NAME@.wasm, could not be loaded (${response ? `HTTP ${response.status}` : "no connection"}).`);
  }
  let got = 0;
  const counted = response.body.pipeThrough(new TransformStream({ transform(part, out) {
    got += part.length;
    message.textContent = `Loading… ${Math.min(99, Math.floor(got * 100 / wasmBytes))} %`;
    out.enqueue(part);
  } }));
  return WebAssembly.compileStreaming(new Response(counted, { headers: { "Content-Type": "application/wasm" } }));
}
const program = typeof WebAssembly !== "object" ? null
  : location.protocol === "file:" && !self.demoWasm ? undefined : compileProgram();
if (program === null) {
  fail("This browser has no WebAssembly, which the demo needs: open the page in a current browser.");
} else if (program === undefined) {
  fail("This page loads its program, @NAME@.wasm beside it, as browsers allow only from a web server: " +
       "serve this folder with one (python3 -m http.server in it, for example) and open its address.");
} else {
  program.catch(e => fail(e.message, true));
  if (!self.demoWasm) {  // the page as one file has the script inline, after this one
    const script = document.createElement("script");
    script.src = "@NAME@.js";
    script.onerror = () => fail("The page's script, @NAME@.js, could not be loaded.", true);
    document.body.append(script);
  }
  // A module that never comes (a stalled connection) is said, with a way to try again.
  setTimeout(() => {
    if (demo.presented === null && !failed) fail("The program has not loaded in 15 s: the connection may be slow or gone.", true);
  }, 15000);
}
$("retry").onclick = () => location.reload();

const view = screen.getContext("2d");
const frame = document.createElement("canvas");  // one pixel a pixel
const frameView = frame.getContext("2d");
let image = null, shownIndices = null, shownColors = null;

// What the page shows, for people and for tests: the frame as palette indices and its palette
// (6-bit DAC values); the passes (how many frames were shown, when the first and last were,
// how many took longer than 5.5 frames); when the first picture came; the return code; how
// many times the program started.
const demo = window.demo = { width: 0, height: 0, indices: null, palette: new Uint8Array(768),
  pace: { count: 0, first: 0, last: 0, long: 0 }, presented: null, exitCode: null, starts: 0 };

// The picture at the largest 4:3 size the stage holds, in whole device pixels, drawn with
// nearest pixels: every screen pixel is one of the frame's colours at any size and zoom.
function fit() {
  const ratio = devicePixelRatio || 1, box = stage.getBoundingClientRect();
  const width = Math.max(4, Math.floor(Math.min(box.width, box.height * 4 / 3) * ratio / 4) * 4);
  screen.width = width;
  screen.height = width * 3 / 4;
  screen.style.width = `${width / ratio}px`;
  screen.style.height = `${width * 3 / 4 / ratio}px`;
  draw();
}
// Before the first picture the frame is empty and draws nothing; drawing it anyway while the
// program loads readies the canvas, which the first picture would otherwise wait for.
function draw() {
  view.imageSmoothingEnabled = false;
  view.drawImage(frame, 0, 0, screen.width, screen.height);
}
new ResizeObserver(fit).observe(stage);
matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener("change", fit);

// Where keys go: the picture takes the focus on arrival and after Restart; while it has not
// got it (and the program runs), the picture says how to give it.
const touchOnly = navigator.maxTouchPoints > 0 && matchMedia("(hover: none)").matches;
const hint = () => { $("hint").hidden = !running || document.activeElement === screen || touchOnly; };
screen.addEventListener("focus", hint);
screen.addEventListener("blur", hint);
screen.focus();

// One run of the program: a Module of its own for a fresh instance of the compiled module,
// so that Restart starts the program as DOS would load it, without loading anything again.
const makeModule = () => ({
  // A new picture: its palette indices at heap[at..], the same pixels in RGBA at heap[rgba..]
  // and the palette (6-bit DAC values) at heap[colors..]. The heap never grows, so the views
  // on it are made once a picture size and the canvas takes the RGBA pixels where they are.
  present(heap, at, rgba, width, height, colors) {
    if (!image || image.width !== width || image.height !== height || image.data.buffer !== heap.buffer ||
        image.data.byteOffset !== rgba || shownIndices.byteOffset !== at) {
      frame.width = width;
      frame.height = height;
      image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, width * height * 4), width, height);
      shownIndices = heap.subarray(at, at + width * height);
      shownColors = heap.subarray(colors, colors + 768);
      demo.indices = new Uint8Array(width * height);
      demo.width = width;
      demo.height = height;
    }
    demo.indices.set(shownIndices);
    demo.palette.set(shownColors);
    frameView.putImageData(image, 0, 0);
    draw();
    if (demo.presented === null) {
      demo.presented = performance.now();
      message.textContent = "";
      // Offline next time: the site's service worker, once the first picture is out of the way.
      if (location.protocol !== "file:" && !self.demoWasm && navigator.serviceWorker) {
        navigator.serviceWorker.register("sw.js").catch(() => {});
      }
    }
  },
  shown() {
    const p = demo.pace, t = performance.now();
    if (p.count && t - p.last > 5.5 * 14.268) p.long++;
    if (!p.count++) p.first = t;
    p.last = t;
  },
  ended(code) {
    running = false;
    hint();
    demo.exitCode = code;
    $("ended").textContent = `The program ended with return code ${code}.`;
    $("end").hidden = false;
    $("restart").focus();
  },
  onAbort: what => fail(`The program stopped: ${what}`),
  preRun: [() => {
    running = true;
    demo.starts++;
    hint();
  }],
  instantiateWasm(imports, receive) {
    program.then(module => WebAssembly.instantiate(module, imports))
      .then(instance => receive(instance),
            e => fail(`The program could not be started: ${e.message}`));
    return {};
  },
});
let Module = null;
const start = () => {
  Module = self.Module = makeModule();
  self.demoGlue(Module);
};
// The program's script calls this once it is there; without a program to run it does nothing.
self.demoStart = () => program && start();

$("restart").onclick = () => {
  $("end").hidden = true;
  demo.exitCode = null;
  screen.focus();
  start();
};

// Fullscreen holds the stage: the picture and what is said over it (the end and Restart).
// Without the Fullscreen API (iPhone Safari) the stage fills the window instead.
const fullscreenApi = stage.requestFullscreen ? "requestFullscreen" : stage.webkitRequestFullscreen ? "webkitRequestFullscreen" : null;
const fullWindow = on => {
  stage.classList.toggle("full-window", on);
  $("leave").hidden = !on;
  screen.focus();
};
$("fullscreen").onclick = () => {
  if (!fullscreenApi) fullWindow(true);
  else if (document.fullscreenElement ?? document.webkitFullscreenElement) (document.exitFullscreen ?? document.webkitExitFullscreen).call(document);
  else Promise.resolve(stage[fullscreenApi]()).then(() => screen.focus(), () => fullWindow(true));
};
$("leave").onclick = () => fullWindow(false);
