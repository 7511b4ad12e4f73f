// Usage: node bench/web/frame_cost.mjs ADDRESS_OF_ZIRK_HTML
// The page's figures: its download size (every file of the page, each gzipped at level 9) and
// the cost of one frame in headless Chromium, performance.now around the frame function,
// over the recorded autoplayed game from seed 7 (line clears, debris, a top-out), several
// times over. Run from the project's root after `npm ci --prefix tests/web`.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launchChromium, pageAddress } from '../../tests/web/chromium.mjs';

const Rounds = 5;
const address = process.argv[2];
const files = ['zirk.html', 'zirk.js', 'zirk.wasm', 'sw.js', 'icon.svg', 'zirk.webmanifest'];
let raw = 0, gzipped = 0;
for (const name of files) {
  const bytes = readFileSync(`build/web/${name}`);
  raw += bytes.length;
  gzipped += gzipSync(bytes, { level: 9 }).length;
  console.log(`${name}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
}
console.log(`download: ${raw} bytes, ${gzipped} gzipped (${(gzipped / 1024).toFixed(1)} KiB)`);

const script = readFileSync('tests/platform/windows/autoplay-seed7.keys', 'utf8');
const browser = await launchChromium();
const times = [];
for (let round = 0; round < Rounds; ++round) {
  const page = await browser.newPage();
  await page.goto(pageAddress(address, { seed: 7, script, unpaced: 1 }));
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.ended() !== 'running', null, { timeout: 300_000 });
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  if (!isolated) console.log('warning: not cross-origin isolated, times are rounded to 0.1 ms');
  times.push(...(await page.evaluate(() => window.zirk.frameTimes())));
  await page.close();
}
await browser.close();
times.sort((a, b) => a - b);
const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
console.log(`frames: ${times.length} (${Rounds} games of ${times.length / Rounds})`);
console.log(`frame function: median ${(at(0.5) * 1000).toFixed(0)} us, p99 ${(at(0.99) * 1000).toFixed(0)} us, max ${(times.at(-1) * 1000).toFixed(0)} us`);
