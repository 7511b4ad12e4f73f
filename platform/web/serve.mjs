// Usage: node platform/web/serve.mjs DIRECTORY [PORT]
// Serves the built page on 127.0.0.1 (port 0: any free one) and prints its address on
// one line once it listens. Only the page's own files are served.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';

const [directory, port = '0'] = process.argv.slice(2);
const types = {
  'zirk.html': 'text/html; charset=utf-8', 'zirk.js': 'text/javascript', 'zirk.wasm': 'application/wasm',
  'sw.js': 'text/javascript', 'icon.svg': 'image/svg+xml', 'zirk.webmanifest': 'application/manifest+json',
};

const server = createServer(async (request, response) => {
  const path = new URL(request.url, 'http://127.0.0.1').pathname;
  const name = path === '/' ? 'zirk.html' : path.slice(1);
  if (!(name in types)) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = await readFile(join(directory, name));
    // Cross-origin isolated: performance.now then counts in microseconds, not tenths of a
    // millisecond, for the frame cost figures.
    response.writeHead(200, {
      'Content-Type': types[name], 'Cache-Control': 'no-store',
      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp',
    }).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
server.listen(Number(port), '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/zirk.html`);
});
