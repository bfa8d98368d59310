// Screenshot: the current frame as an 8-bit indexed PNG, its pixels the palette indices,
// deflated by the browser. The CRC table is made at the first screenshot, not while the page loads.
let crcTable = null;
const makeCrcTable = () => Array.from({ length: 256 }, (_, n) => {
  for (let k = 0; k < 8; k++) n = n & 1 ? 0xEDB88320 ^ (n >>> 1) : n >>> 1;
  return n >>> 0;
});
async function indexedPng() {
  crcTable ??= makeCrcTable();
  const { width, height, indices } = demo;
  const raw = new Uint8Array(height * (width + 1));
  for (let y = 0; y < height; y++) raw.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  const zlib = await new Response(new Blob([raw]).stream().pipeThrough(new CompressionStream("deflate"))).arrayBuffer();
  const chunks = [["IHDR", [0, 0, 0, 0, 0, 0, 0, 0, 8, 3, 0, 0, 0]], ["PLTE", demo.palette.map(v => (v << 2) | (v >> 4))],
                  ["IDAT", new Uint8Array(zlib)], ["IEND", []]];
  const parts = [new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10])];
  for (const [type, data] of chunks) {
    const bytes = new Uint8Array(12 + data.length), at = new DataView(bytes.buffer);
    at.setUint32(0, data.length);
    for (let i = 0; i < 4; i++) bytes[4 + i] = type.charCodeAt(i);
    bytes.set(data, 8);
    if (type === "IHDR") at.setUint32(8, width), at.setUint32(12, height);
    let c = 0xFFFFFFFF;
    for (let i = 4; i < 8 + data.length; i++) c = crcTable[(c ^ bytes[i]) & 255] ^ (c >>> 8);
    at.setUint32(8 + data.length, (c ^ 0xFFFFFFFF) >>> 0);
    parts.push(bytes);
  }
  return new Uint8Array(await new Blob(parts).arrayBuffer());
}
demo.png = indexedPng;

let shots = 0;
$("screenshot").onclick = async () => {
  if (!demo.indices) return;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([await indexedPng()], { type: "image/png" }));
  link.download = `@NAME@_${String(shots++).padStart(3, "0")}.png`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
};
