// A static file server on 127.0.0.1 for a folder: serve(folder) resolves to { origin, close }.
// Only GET and HEAD of files inside the folder: a URL that does not decode is 400, a path that
// leaves the folder 403, anything missing 404. Text and the module go gzipped to a browser
// that takes it (each compressed once, then kept while the file is unchanged).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".png": "image/png", ".svg": "image/svg+xml", ".ico": "image/x-icon",
};
const compressible = new Set([".html", ".js", ".wasm", ".svg"]);

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const gzipped = new Map();  // path -> { mtime, body }
  const server = createServer(async (request, response) => {
    const reply = (code, headers = {}, body) => response.writeHead(code, headers).end(body);
    if (request.method !== "GET" && request.method !== "HEAD") return reply(405, { Allow: "GET, HEAD" });
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    } catch {
      return reply(400);
    }
    if (path.includes("\0")) return reply(400);
    const file = resolve(root, `.${path.endsWith("/") ? `${path}index.html` : path}`);
    if (file !== root && !file.startsWith(root + sep)) return reply(403);
    try {
      const info = await stat(file);
      if (!info.isFile()) return reply(404);
      const type = extname(file);
      const headers = { "Content-Type": types[type] ?? "application/octet-stream",
                        "Cache-Control": "no-cache", Vary: "Accept-Encoding" };
      let body;
      if (compressible.has(type) && /\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
        let kept = gzipped.get(file);
        if (!kept || kept.mtime !== info.mtimeMs) {
          kept = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
          gzipped.set(file, kept);
        }
        body = kept.body;
        headers["Content-Encoding"] = "gzip";
      } else {
        body = await readFile(file);
      }
      headers["Content-Length"] = body.length;
      reply(200, headers, request.method === "HEAD" ? undefined : body);
    } catch {
      if (!response.headersSent) reply(404);
    }
  });
  return new Promise(done => server.listen(port, "127.0.0.1", () => done({
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise(closed => {
      server.closeAllConnections?.();
      server.close(closed);
    }),
  })));
}

// node web/serve.mjs FOLDER [PORT]: serves FOLDER until stopped, and says where.
if (process.argv[1] && import.meta.url === new URL(`file://${resolve(process.argv[1])}`).href) {
  const server = await serve(process.argv[2] ?? ".", Number(process.argv[3] ?? 0));
  console.log(`the page is at ${server.origin}/ (Ctrl+C stops)`);
}
