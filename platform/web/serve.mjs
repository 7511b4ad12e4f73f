// Usage: node platform/web/serve.mjs DIRECTORY [PORT] [--log-requests]
// Serves the built page on 127.0.0.1 (port 0: any free one) and prints its address on
// one line once it listens; with --log-requests, a line "GET /path STATUS" for each request
// after it. Only the page's own files are served, as a static host does: each with an ETag,
// kept by the browser but asked after again at every use (no-cache), 304 when unchanged.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';

const logRequests = process.argv.includes('--log-requests');
const [directory, port = '0'] = process.argv.slice(2).filter((argument) => argument !== '--log-requests');
const types = {
  'zirk.html': 'text/html; charset=utf-8', 'zirk.js': 'text/javascript', 'zirk.wasm': 'application/wasm',
  'sw.js': 'text/javascript', 'icon.svg': 'image/svg+xml', 'zirk.webmanifest': 'application/manifest+json',
};

const server = createServer(async (request, response) => {
  const path = new URL(request.url, 'http://127.0.0.1').pathname;
  if (logRequests) response.on('finish', () => console.log(`${request.method} ${path} ${response.statusCode}`));
  const name = path === '/' ? 'zirk.html' : path.slice(1);
  if (!(name in types)) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = await readFile(join(directory, name));
    const tag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`;
    // Cross-origin isolated: performance.now then counts in microseconds, not tenths of a
    // millisecond, for the frame cost figures.
    const headers = {
      'Content-Type': types[name], 'Cache-Control': 'no-cache', ETag: tag,
      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp',
    };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
    } else {
      response.writeHead(200, headers).end(body);
    }
  } catch {
    response.writeHead(404).end();
  }
});
server.listen(Number(port), '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/zirk.html`);
});
