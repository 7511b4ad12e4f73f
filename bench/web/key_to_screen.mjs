// Usage: node bench/web/key_to_screen.mjs ADDRESS_OF_ZIRK_HTML
// Key to screen on the page in headless Chromium, with the grid's canvas as it is and as a
// low-latency (desynchronized) one, in turns in one run: a key sent through CDP
// (Input.dispatchKeyEvent) at a wall-clock time, and the first frame of the compositor's
// screencast (Page.startScreencast, each frame with its wall-clock time) that differs from
// the one before the key. The panel is hidden so that only the piece moves the picture; a
// key is sent just after the piece has fallen a row, so that gravity seldom comes between.
// Also counts the page's errors in either mode. Run from the project's root after
// `npm ci --prefix tests/web`.
import { launchChromium, pageAddress } from '../../tests/web/chromium.mjs';

const Trials = 30, Rounds = 3;
const browser = await launchChromium();

async function open(desynchronized) {
  const page = await browser.newPage({ viewport: { width: 960, height: 600 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.goto(pageAddress(process.argv[2], { seed: 11, desynchronized: desynchronized ? 1 : undefined }));
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.frames() > 120, null, { timeout: 120_000 });
  await page.evaluate(() => { document.getElementById('panel').style.visibility = 'hidden'; });
  const cdp = await page.context().newCDPSession(page);
  const frames = [];
  let waiting = null;
  cdp.on('Page.screencastFrame', (frame) => {
    frames.push({ at: frame.metadata.timestamp * 1000, data: frame.data });
    cdp.send('Page.screencastFrameAck', { sessionId: frame.sessionId }).catch(() => {});
    if (waiting) waiting();
  });
  await cdp.send('Page.startScreencast', { format: 'jpeg', quality: 30, everyNthFrame: 1 });
  const nextFrame = () => new Promise((done) => { waiting = () => { waiting = null; done(); }; });
  const granted = await page.evaluate(() => document.getElementById('grid').getContext('2d').getContextAttributes().desynchronized);
  return { page, cdp, frames, nextFrame, errors, granted };
}

async function trial(tab, key) {
  // A change of the picture without a key: the piece fell a row; the next fall is far off.
  const seen = tab.frames.length;
  while (tab.frames.length === seen) await tab.nextFrame();
  await new Promise((done) => setTimeout(done, 30));
  const before = tab.frames.at(-1).data;
  const count = tab.frames.length;
  const sent = Date.now();
  await tab.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code: key, windowsVirtualKeyCode: key === 'ArrowLeft' ? 37 : 39 });
  for (;;) {
    const changed = tab.frames.slice(count).find((frame) => frame.data !== before);
    if (changed) {
      await tab.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: key, windowsVirtualKeyCode: key === 'ArrowLeft' ? 37 : 39 });
      return changed.at - sent;
    }
    await tab.nextFrame();
  }
}

// One tab at a time (a tab behind another is hidden, and the game pauses), in turns.
const modes = { plain: false, desynchronized: true };
const times = { plain: [], desynchronized: [] }, errors = { plain: 0, desynchronized: 0 }, granted = {};
for (let round = 0; round < Rounds; ++round) {
  for (const name of Object.keys(modes)) {
    const tab = await open(modes[name]);
    granted[name] = tab.granted;
    for (let i = 0; i < Trials / Rounds; ++i) times[name].push(await trial(tab, i % 2 === 0 ? 'ArrowLeft' : 'ArrowRight'));
    errors[name] += tab.errors.length;
    await tab.page.close();
  }
}
for (const name of Object.keys(modes)) {
  const sorted = [...times[name]].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  console.log(`${name} (granted: ${granted[name]}): key to screen median ${at(0.5).toFixed(1)} ms, ` +
    `p10 ${at(0.1).toFixed(1)}, p90 ${at(0.9).toFixed(1)} ms (${sorted.length} keys); page errors: ${errors[name]}`);
}
await browser.close();
