// The dev server and the site's maker, without a browser: each start failure of
// web/serve.mjs and of `tools/run-demo --web` (a port in use, a port that is no port, a folder
// that is not there) and make_site without terser say one line and exit with their status;
// validators and 304; gzip only where Accept-Encoding takes it; error answers have a body.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createServer, request } from "node:http";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { siteDir } from "./common.mjs";
import { serve, takesGzip } from "../../web/serve.mjs";

const top = new URL("../../", import.meta.url).pathname;

// A port something listens on for the length of body(port).
async function withBusyPort(body) {
  const other = createServer();
  await new Promise(done => other.listen(0, "127.0.0.1", done));
  try {
    return await body(other.address().port);
  } finally {
    await new Promise(done => other.close(done));
  }
}

test("a start that fails says one line and its status", { timeout: 60000 }, () => withBusyPort(busy => {
  const work = mkdtempSync(join(tmpdir(), "web-serve-"));
  try {
    const node = process.execPath;
    const cases = [
      // what, command, arguments, environment, status, the line
      ["a port in use", node, ["web/serve.mjs", siteDir, String(busy)], {}, 2, `serve: port ${busy} is in use`],
      ["a port that is no port", node, ["web/serve.mjs", siteDir, "abc"], {}, 2, 'serve: "abc" is not a port (0-65535)'],
      ["a port too high", node, ["web/serve.mjs", siteDir, "70000"], {}, 2, 'serve: "70000" is not a port (0-65535)'],
      ["no such folder", node, ["web/serve.mjs", join(work, "none")], {}, 2,
       `serve: no folder ${join(work, "none")} to serve (is the page built?)`],
      ["run-demo, PORT in use", "tools/run-demo", ["--web"], { PORT: String(busy) }, 2,
       `run-demo: port ${busy} is in use; set PORT to a free one (PORT=0: any)`],
      ["run-demo, PORT=abc", "tools/run-demo", ["--web"], { PORT: "abc" }, 2, "run-demo: PORT=abc is not a port (0-65535)"],
      ["run-demo, PORT=-5", "tools/run-demo", ["--web"], { PORT: "-5" }, 2, "run-demo: PORT=-5 is not a port (0-65535)"],
      ["make_site without terser", node,
       ["web/make_site.mjs", "demo", "web/page.html", "demo.js", "demo.wasm", join(work, "site"), join(work, "demo.html"),
        "program_keys.json", join(work, "version.txt")],
       { TERSER: join(work, "no-terser") }, 1,
       `make_site: no terser at ${join(work, "no-terser")}: install node-terser (apt-get install node-terser) or set TERSER`],
    ];
    for (const [what, command, args, env, status, line] of cases) {
      const run = spawnSync(command, args, { cwd: top, env: { ...process.env, ...env }, encoding: "utf8", timeout: 30000 });
      assert.equal(run.status, status, `${what}: status (${run.stderr})`);
      assert.equal(run.stderr, `${line}\n`, `${what}: one line`);
      assert.equal(run.stdout, "", `${what}: nothing on standard output`);
    }
    assert.deepEqual(readdirSync(work), [], "make_site wrote nothing");
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}));

test("serve() rejects with the same reasons", () => withBusyPort(async busy => {
  await assert.rejects(serve(siteDir, busy), { message: `port ${busy} is in use` });
  await assert.rejects(serve(join(siteDir, "none")), /^Error: no folder .* to serve/);
}));

test("which Accept-Encoding takes gzip", () => {
  const cases = [
    ["gzip", true], ["gzip, br", true], ["br;q=1, gzip;q=0.5", true], ["GZIP", true], ["x-gzip", true],
    ["gzip;q=0", false], ["gzip; q=0.000", false], ["br", false], ["", false], [undefined, false],
    ["*", true], ["*;q=0", false], ["gzip;q=0, *", false], ["identity, *;q=0.1", true],
  ];
  for (const [header, takes] of cases) assert.equal(takesGzip(header), takes, String(header));
});

// One raw request: { status, headers, body }.
function get(origin, path, headers = {}, method = "GET") {
  return new Promise((done, failed) => {
    const { hostname, port } = new URL(origin);
    request({ hostname, port, path, headers, method }, response => {
      const parts = [];
      response.on("data", part => parts.push(part));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on("error", failed).end();
  });
}

test("validators, 304, q-values and error bodies", async () => {
  const server = await serve(siteDir);
  try {
    const first = await get(server.origin, "/demo.wasm", { "Accept-Encoding": "gzip" });
    assert.equal(first.status, 200);
    const { etag, "last-modified": modified } = first.headers;
    assert.ok(etag && modified, "ETag and Last-Modified");
    const cases = [
      // request headers, status
      [{ "Accept-Encoding": "gzip", "If-None-Match": etag }, 304],
      [{ "Accept-Encoding": "gzip", "If-None-Match": `"other", ${etag}` }, 304],
      [{ "Accept-Encoding": "gzip", "If-None-Match": '"other"' }, 200],
      // The plain file is another representation: another tag.
      [{ "Accept-Encoding": "gzip;q=0", "If-None-Match": etag }, 200],
      [{ "If-Modified-Since": modified }, 304],
      [{ "If-Modified-Since": new Date(Date.parse(modified) - 1000).toUTCString() }, 200],
    ];
    for (const [headers, status] of cases) {
      const got = await get(server.origin, "/demo.wasm", headers);
      assert.equal(got.status, status, JSON.stringify(headers));
      if (status === 304) assert.equal(got.body.length, 0);
    }
    const refused = await get(server.origin, "/demo.wasm", { "Accept-Encoding": "gzip;q=0, br" });
    assert.equal(refused.headers["content-encoding"], undefined, "gzip;q=0 is not gzipped");
    for (const [path, method, status, body] of [["/nothing.js", "GET", 404, "404 not found\n"], ["/%", "GET", 400, "400 bad request\n"],
                                                ["/", "POST", 405, "405 method not allowed\n"], ["/nothing.js", "HEAD", 404, ""]]) {
      const got = await get(server.origin, path, {}, method);
      assert.equal(got.status, status, `${method} ${path}`);
      assert.equal(got.body.toString(), body, `${method} ${path}: its body`);
      assert.match(got.headers["content-type"], /^text\/plain/);
    }
  } finally {
    await server.close();
  }
});
