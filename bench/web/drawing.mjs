// Usage: node bench/web/drawing.mjs ADDRESS_OF_ZIRK_HTML
// The page's drawing at a devicePixelRatio of 2 in headless Chromium (software rendering):
// - a resize (the window's resize event: the canvases fitted again, every cell drawn);
// - animation callbacks that draw 1,000 cells or more (a replay watched, jumped back and
//   forth with Home and End, so that the whole grid changes in one frame);
// each the time of the JavaScript that runs, performance.now around it, several times.
// Run from the project's root after `npm ci --prefix tests/web`.
import { readFileSync } from 'node:fs';
import { launchChromium, pageAddress } from '../../tests/web/chromium.mjs';

const Rounds = 20;
const saved = readFileSync('tests/pinned/careful-seed1150.keys', 'utf8');
const browser = await launchChromium();
const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 });
await page.goto(pageAddress(process.argv[2], {}));
await page.waitForFunction(() => window.zirk !== undefined && window.zirk.mode() === 'start', null, { timeout: 120_000 });
await page.evaluate((script) => window.zirk.watch(script), saved);
const refreshes = (count) => page.evaluate((n) => new Promise((done) => {
  const next = () => (--n === 0 ? done() : window.requestAnimationFrame(next));
  window.requestAnimationFrame(next);
}), count);
await refreshes(10);

// Resizes: two window sizes in turn, so that the cell size changes each time.
const resizes = [];
const start = (await page.evaluate(() => window.zirk.callbacks())).times.length;
for (let round = 0; round < Rounds; ++round) {
  await page.setViewportSize(round % 2 === 0 ? { width: 1100, height: 700 } : { width: 1280, height: 800 });
  await refreshes(3);
  resizes.push(await page.evaluate(() => {
    const started = performance.now();
    window.dispatchEvent(new Event('resize'));
    return performance.now() - started;
  }));
}

// Whole-grid changes: End and Home in turn while paused.
await page.keyboard.press('Space');
const before = (await page.evaluate(() => window.zirk.callbacks())).times.length;
for (let round = 0; round < Rounds; ++round) {
  await page.keyboard.press(round % 2 === 0 ? 'End' : 'Home');
  await refreshes(3);
}
const { times, changed } = await page.evaluate(() => window.zirk.callbacks());
const full = times.slice(before).filter((_, i) => changed[before + i] >= 1000);
const cells = changed.slice(before).filter((n) => n >= 1000);
const every = times.slice(start);
await browser.close();

const describe = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(2)} ms, p99 ${at(0.99).toFixed(2)} ms, slowest ${sorted.at(-1).toFixed(2)} ms (${sorted.length})`;
};
console.log(`devicePixelRatio 2, viewport 1280x800 and 1100x700`);
console.log(`resize (fit and every cell drawn): ${describe(resizes)}`);
console.log(`every animation callback meanwhile (incl. the cells a resize left for the next ones): ${describe(every)}, ` +
  `over 4 ms: ${every.filter((t) => t > 4).length}`);
console.log(`callbacks drawing 1000 cells or more (${Math.min(...cells)} to ${Math.max(...cells)} cells): ${describe(full)}`);
