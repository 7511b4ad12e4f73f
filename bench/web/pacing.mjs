// Usage: node bench/web/pacing.mjs ADDRESS_OF_ZIRK_HTML
// The page's pacing and drawing in headless Chromium:
// - under Emulation.setCPUThrottlingRate 10 (a slow phone), the game frames 10 s of play
//   advance (60 a second is 600);
// - the median cost of an animation callback that draws nothing (frames stepped by F3, so
//   that callbacks come with no frame to run), unthrottled;
// - the time from the module being ready to the first frame drawn, unthrottled.
// Run from the project's root after `npm ci --prefix tests/web`.
import { launchChromium, pageAddress } from '../../tests/web/chromium.mjs';

const browser = await launchChromium();

async function open(hooks) {
  const page = await browser.newPage();
  await page.goto(pageAddress(process.argv[2], hooks));
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.frames() > 0, null, { timeout: 120_000 });
  return page;
}

// Throttled: frames over 10 s of the page's time, five times.
for (let round = 0; round < 5; ++round) {
  const page = await open({ seed: 7 });
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: 10 });
  // Both ends read in the page, on its own clock: a round trip to a throttled page is slow.
  const { frames, ms } = await page.evaluate(() => new Promise((done) => {
    const first = window.zirk.frames(), started = performance.now();
    setTimeout(() => done({ frames: window.zirk.frames() - first, ms: performance.now() - started }), 10_000);
  }));
  console.log(`CPU throttled 10x: ${frames} frames in ${(ms / 1000).toFixed(2)} s, ${(frames * 10_000 / ms).toFixed(0)} per 10 s`);
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await page.close();
}

// Callbacks with nothing to draw: F3 holds the game, the callbacks go on.
{
  const page = await open({ seed: 7 });
  await page.keyboard.press('F3');
  await page.evaluate(() => new Promise((done) => setTimeout(done, 200)));
  const skip = (await page.evaluate(() => window.zirk.callbacks())).times.length;
  await page.evaluate(() => new Promise((done) => setTimeout(done, 5000)));
  const { times, changed } = await page.evaluate(() => window.zirk.callbacks());
  const idle = times.slice(skip).filter((_, i) => changed[skip + i] === 0).sort((a, b) => a - b);
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  console.log(`callbacks with nothing drawn: ${idle.length}, median ${(idle[idle.length >> 1] * 1000).toFixed(1)} us` +
    (isolated ? '' : ' (not cross-origin isolated: 0.1 ms steps)'));
  await page.close();
}

// First frame drawn after the module is ready, five loads.
for (let round = 0; round < 5; ++round) {
  const page = await open({ seed: 7 });
  const { ready, firstDrawn } = await page.evaluate(() => window.zirk.startup());
  console.log(`first frame drawn ${(firstDrawn - ready).toFixed(1)} ms after the module was ready`);
  await page.close();
}
await browser.close();
