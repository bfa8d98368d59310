// A static file server on 127.0.0.1 for a folder: serve(folder, port) resolves to
// { origin, close }, or rejects with an error whose message is one line (a port in use, a port
// that is no port, a folder that is not there). Only GET and HEAD of files inside the folder: a
// URL that does not decode is 400, a path that leaves the folder 403, anything missing 404, each
// with a short text body. Every file has validators (ETag and Last-Modified), so a browser
// revalidates and gets 304 for what it has. Text and the module go gzipped to a browser whose
// Accept-Encoding takes gzip (q-values honoured), each compressed once, then kept while the
// file is unchanged.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { statSync } from "node:fs";
import { extname, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".png": "image/png", ".svg": "image/svg+xml", ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json",
};
const compressible = new Set([".html", ".js", ".wasm", ".svg", ".webmanifest"]);
const reasons = { 304: "", 400: "bad request", 403: "forbidden", 404: "not found", 405: "method not allowed" };

// Whether an Accept-Encoding header takes gzip: named (or "*") with a q-value above 0.
export function takesGzip(header = "") {
  let gzip = null, any = null;
  for (const part of header.split(",")) {
    const [name, ...parameters] = part.trim().toLowerCase().split(";").map(s => s.trim());
    const q = parameters.find(p => p.startsWith("q="));
    const weight = q ? Number(q.slice(2)) : 1;
    if (name === "gzip" || name === "x-gzip") gzip = weight;
    else if (name === "*") any = weight;
  }
  return (gzip ?? any ?? 0) > 0;
}

// A port as given on the command line or in PORT: a whole number 0-65535 (0: any free port).
export function parsePort(text) {
  return /^\d{1,5}$/.test(text) && Number(text) <= 65535 ? Number(text) : null;
}

// Whether the request's validators match the file's: then 304.
const unchanged = (request, etag, modified) => {
  const match = request.headers["if-none-match"];
  if (match !== undefined) return match.split(",").some(t => t.trim() === etag || t.trim() === "*");
  const since = Date.parse(request.headers["if-modified-since"] ?? "");
  return !Number.isNaN(since) && Math.floor(modified / 1000) * 1000 <= since;
};

async function answer(root, gzipped, request, response) {
  const reply = (code, headers = {}, body) => {
    if (body === undefined && code >= 400) {
      body = `${code} ${reasons[code]}\n`;
      headers = { ...headers, "Content-Type": "text/plain; charset=utf-8", "Content-Length": body.length };
    }
    response.writeHead(code, headers).end(request.method === "HEAD" ? undefined : body);
  };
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
  let info;
  try {
    info = await stat(file);
  } catch {
    return reply(404);
  }
  if (!info.isFile()) return reply(404);
  const type = extname(file);
  const zip = compressible.has(type) && takesGzip(request.headers["accept-encoding"]);
  const etag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}${zip ? "-gz" : ""}"`;
  // no-cache: kept, but asked after each time, which the validators make cheap.
  const headers = { "Content-Type": types[type] ?? "application/octet-stream", "Cache-Control": "no-cache",
                    Vary: "Accept-Encoding", ETag: etag, "Last-Modified": info.mtime.toUTCString() };
  if (unchanged(request, etag, info.mtimeMs)) return reply(304, headers);
  let body;
  try {
    if (zip) {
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
  } catch {
    return reply(404);
  }
  headers["Content-Length"] = body.length;
  reply(200, headers, body);
}

export function serve(folder, port = 0) {
  const root = resolve(folder);
  let isFolder = false;
  try {
    isFolder = statSync(root).isDirectory();
  } catch {}
  if (!isFolder) return Promise.reject(new Error(`no folder ${folder} to serve (is the page built?)`));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    return Promise.reject(new Error(`${port} is not a port (0-65535)`));
  }
  const gzipped = new Map();  // path -> { mtime, body }
  const server = createServer((request, response) => {
    answer(root, gzipped, request, response).catch(() => response.headersSent || response.writeHead(500).end());
  });
  return new Promise((done, failed) => {
    server.once("error", e => failed(new Error(e.code === "EADDRINUSE" ? `port ${port} is in use`
      : e.code === "EACCES" ? `port ${port} is not allowed to this user` : `cannot listen on port ${port}: ${e.message}`)));
    server.listen(port, "127.0.0.1", () => done({
      origin: `http://127.0.0.1:${server.address().port}`,
      close: () => new Promise(closed => {
        server.closeAllConnections?.();
        server.close(closed);
      }),
    }));
  });
}

// node web/serve.mjs FOLDER [PORT]: serves FOLDER until stopped, and says where. A start that
// fails says why in one line and exits with status 2.
if (process.argv[1] && import.meta.url === new URL(`file://${resolve(process.argv[1])}`).href) {
  const [folder = ".", portText = "0"] = process.argv.slice(2);
  const port = parsePort(portText);
  try {
    if (port === null) throw new Error(`${JSON.stringify(portText)} is not a port (0-65535)`);
    const server = await serve(folder, port);
    console.log(`the page is at ${server.origin}/ (Ctrl+C stops)`);
  } catch (e) {
    console.error(`serve: ${e.message}`);
    process.exit(2);
  }
}
