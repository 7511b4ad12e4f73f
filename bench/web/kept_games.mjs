// Usage: node bench/web/kept_games.mjs ADDRESS_OF_ZIRK_HTML [ADDRESS_OF_ANOTHER_BUILD]
// The page with 10,000 kept games, in headless Chromium: each build given is loaded with the
// same store (10,000 copies of one six-minute game, tests/pinned/careful-seed1150.keys, under
// names a second apart, as the page before its index kept them: its first load makes the index;
// measured are the loads after it). For each: the longest task (PerformanceObserver
// "longtask", over 50 ms) from the load through 60 s of a scripted game and opening "Your
// games"; the JavaScript heap after a collection (CDP Runtime.getHeapUsage after
// HeapProfiler.collectGarbage, and performance.memory.usedJSHeapSize); the module's memory
// beside the same build's with no kept game. Then a Watch of the 21,941-frame game from the
// list: milliseconds from the click to its first frame drawn.
// Run from the project's root after `npm ci --prefix tests/web`.
import { readFileSync } from 'node:fs';
import { launchChromium, pageAddress } from '../../tests/web/chromium.mjs';

const Games = 10_000;
const PlaySeconds = 60;
const saved = readFileSync('tests/pinned/careful-seed1150.keys', 'utf8');
const autoplay = readFileSync('tests/platform/windows/autoplay-seed7.keys', 'utf8');
const addresses = process.argv.slice(2);
const browser = await launchChromium();

const settle = (page) => page.waitForFunction(() => window.zirk !== undefined && window.zirk.kept !== undefined, null, { timeout: 300_000 })
  .then(() => page.evaluate(() => window.zirk.kept.loaded()));

// One game played in the page gives the records the store holds 10,000 of.
async function template(address) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pageAddress(address, { seed: 0, unpaced: 1 }));
  await settle(page);
  await page.waitForFunction(() => window.zirk.ended() === 'gameover' && window.zirk.kept.writing() === 0, null, { timeout: 300_000 });
  const made = await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('zirk');
    request.onsuccess = () => {
      const get = request.result.transaction('games').objectStore('games').getAll();
      get.onsuccess = () => resolve(get.result[0]);
      get.onerror = () => reject(get.error);
    };
  }));
  let line = made.line;
  if (line === undefined) line = (await page.evaluate(() => window.zirk.kept.index()))[0].line;
  await context.close();
  return { line, report: made.report, newBests: made.newBests };
}

async function fill(page, model) {
  await page.evaluate(({ model, games, script }) => new Promise((resolve, reject) => {
    const request = indexedDB.open('zirk', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('games', { keyPath: 'file' });
    request.onsuccess = () => {
      const store = request.result.transaction('games', 'readwrite');
      const first = Date.UTC(2026, 0, 1);
      const pad = (n, w) => String(n).padStart(w, '0');
      for (let i = 0; i < games; ++i) {
        const d = new Date(first + i * 1000);
        const file = `${pad(d.getUTCFullYear(), 4)}${pad(d.getUTCMonth() + 1, 2)}${pad(d.getUTCDate(), 2)}-` +
          `${pad(d.getUTCHours(), 2)}${pad(d.getUTCMinutes(), 2)}${pad(d.getUTCSeconds(), 2)}-000.keys`;
        const fields = model.line.split(' ');
        fields[1] = d.toISOString();
        fields[2] = file;
        store.objectStore('games').put({ file, script, line: fields.join(' '), report: model.report, newBests: model.newBests });
      }
      store.oncomplete = () => { request.result.close(); resolve(); };
      store.onabort = () => reject(store.error);
    };
    request.onerror = () => reject(request.error);
  }), { model, games: Games, script: saved });
}

async function measure(address, label) {
  const model = await template(address);
  const empty = await browser.newContext();
  const blank = await empty.newPage();
  await blank.goto(pageAddress(address, {}));
  await settle(blank);
  const emptyMemory = await blank.evaluate(() => (window.zirk.memoryBytes ? window.zirk.memoryBytes() : Module.HEAPU8.buffer.byteLength));
  await empty.close();

  const context = await browser.newContext();
  const page = await context.newPage();
  // Filled from a file of the page's origin that runs nothing.
  await page.goto(new URL('icon.svg', address).href);
  await fill(page, model);
  // The first load with the store filled (the newer page makes its index then).
  await page.goto(pageAddress(address, {}));
  await settle(page);
  await page.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => { for (const entry of list.getEntries()) window.longTasks.push([entry.startTime, entry.duration]); })
      .observe({ type: 'longtask', buffered: true });
  });
  const started = Date.now();
  await page.goto(pageAddress(address, { seed: 7, script: autoplay }));
  await settle(page);
  const loadMs = Date.now() - started;
  const kept = await page.evaluate(() => (window.zirk.kept.count ? window.zirk.kept.count() : window.zirk.kept.games().length));
  await page.waitForTimeout(PlaySeconds * 1000);
  const listAt = await page.evaluate(() => performance.now());
  await page.click('#zirk-games-open');
  await page.locator('#zirk-games li[data-file]').first().waitFor();
  await page.waitForTimeout(500);
  const longTasks = await page.evaluate(() => window.longTasks);
  const ready = await page.evaluate(() => window.zirk.startup().firstDrawn);
  const when = ([start]) => (start < ready ? 'before the first frame' : start >= listAt ? 'opening the list' : 'during play');
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  const used = await page.evaluate(() => performance.memory.usedJSHeapSize);
  const memory = await page.evaluate(() => window.zirk.memoryBytes ? window.zirk.memoryBytes() : Module.HEAPU8.buffer.byteLength);

  // Watch from the list: the longest game kept.
  const clicked = await page.evaluate(() => {
    window.firstFrameAfterWatch = null;
    const button = document.querySelector('#zirk-games li[data-file] button[name=watch]');
    const at = performance.now();
    const look = () => {
      if (window.zirk.mode() === 'watching' && window.zirk.frames() >= 1) window.firstFrameAfterWatch = performance.now() - at;
      else requestAnimationFrame(look);
    };
    button.click();
    look();
    return at;
  });
  await page.waitForFunction(() => window.firstFrameAfterWatch !== null, null, { timeout: 60_000 });
  const watchMs = await page.evaluate(() => window.firstFrameAfterWatch);
  await context.close();
  const mb = (bytes) => (bytes / 1048576).toFixed(1);
  console.log(`${label}: ${kept} games listed, page ready ${loadMs} ms after going to it`);
  console.log(`  long tasks over 50 ms, load + ${PlaySeconds} s of play + the list: ${longTasks.length}` +
    longTasks.map((task) => ` ${task[1].toFixed(0)} ms ${when(task)}`).join(','));
  console.log(`  JavaScript heap after a collection: ${mb(heap.usedSize)} MB (usedJSHeapSize ${mb(used)} MB)`);
  console.log(`  module memory: ${mb(memory)} MB with the games, ${mb(emptyMemory)} MB with none`);
  console.log(`  Watch from the list to its first frame: ${watchMs.toFixed(1)} ms (clicked at ${clicked.toFixed(0)})`);
}

for (const [i, address] of addresses.entries()) await measure(address, i === 0 ? 'this build' : `build ${i + 1}`);
await browser.close();
