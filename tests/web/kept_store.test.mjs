// The browser's store of kept games under strain: full (a quota of one byte), two tabs
// keeping a game in the same millisecond, and a store kept by the page before it had an
// index. Needs ZIRK_WEB_URL (the served zirk.html).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { launchChromium, pageAddress } from './chromium.mjs';

const base = process.env.ZIRK_WEB_URL;
assert.ok(base, 'set ZIRK_WEB_URL');
const origin = new URL(base).origin;
const Patience = { timeout: 180_000 };

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

async function open(page, hooks) {
  await page.goto(pageAddress(base, hooks));
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.kept !== undefined, null, Patience);
  await page.evaluate(() => window.zirk.kept.loaded());
}
const writesDone = (page) => page.waitForFunction(() => window.zirk.kept.writing() === 0, null, Patience);
const toppedOut = (page) => page.waitForFunction(() => window.zirk.ended() === 'gameover', null, Patience);

test('a full store: the browser\'s reason under the report, Save replay offered, the game not listed', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await open(page, {});
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  // Nobody presses a key: the game tops out, and its keeping fails.
  await open(page, { seed: 0, unpaced: 1 });
  await toppedOut(page);
  await writesDone(page);
  const note = await page.locator('#note').textContent();
  const said = /^This game could not be kept in this browser: (.+)\. Save replay keeps it as a file\.$/.exec(note);
  assert.ok(said, note);
  assert.doesNotMatch(said[1], /^\s*$|gave no reason/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'save');
  assert.equal(await page.evaluate(() => window.zirk.kept.count()), 0, 'not listed as kept');
  const record = await page.evaluate(() => window.zirk.record());
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
  assert.equal(readFileSync(await download.path(), 'utf8'), record);

  // The list says it too, and lists nothing.
  await page.keyboard.press('Escape');
  await page.click('#zirk-games-open');
  assert.equal(await page.locator('#zirk-games li[data-file]').count(), 0);
  assert.match(await page.locator('#zirk-games').textContent(), /could not be kept/);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });
  await open(page, {});
  assert.equal(await page.evaluate(() => window.zirk.kept.count()), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test('two tabs ending a game in the same millisecond keep both, a millisecond apart', async () => {
  const context = await browser.newContext();
  // Both tabs' clocks stand still: every game ends at the same millisecond.
  await context.addInitScript(() => { Date.now = () => 1798000000123; });
  const tabs = [await context.newPage(), await context.newPage()];
  // Both have read the store before either keeps a game.
  await Promise.all(tabs.map((tab) => open(tab, { unpaced: 1 })));
  for (const tab of tabs) await tab.click('#start-button');
  await Promise.all(tabs.map(toppedOut));
  await Promise.all(tabs.map(writesDone));
  const records = await Promise.all(tabs.map((tab) => tab.evaluate(() => window.zirk.record())));

  await open(tabs[0], {});
  const index = await tabs[0].evaluate(() => window.zirk.kept.index());
  assert.deepEqual(index.map((game) => game.file), ['20261223-042640-123.keys', '20261223-042640-124.keys']);
  for (const game of index) assert.match(game.line, new RegExp(` ${game.file} `));
  const bodies = await tabs[0].evaluate((files) => Promise.all(files.map((file) => window.zirk.kept.body(file))),
    index.map((game) => game.file));
  assert.deepEqual(bodies.map((body) => body.script), records);
  await context.close();
});

test('games kept before the index are indexed once, counted on a line as they are, and list as before', async () => {
  // A game kept now gives the records the older page kept: its line, script and report.
  const context = await browser.newContext();
  const page = await context.newPage();
  await open(page, { seed: 0, unpaced: 1 });
  await toppedOut(page);
  await writesDone(page);
  const [indexed] = await page.evaluate(() => window.zirk.kept.index());
  const body = await page.evaluate((file) => window.zirk.kept.body(file), indexed.file);
  await context.close();

  const older = await browser.newContext();
  // Every text of the line that counts the games as they are indexed, as it is shown.
  await older.addInitScript(() => {
    window.indexingSaid = [];
    new MutationObserver(() => {
      const line = document.getElementById('zirk-games-indexing');
      const said = line === null || line.hidden ? '' : line.textContent;
      if (said !== (window.indexingSaid.at(-1) ?? '')) window.indexingSaid.push(said);
    }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const tab = await older.newPage();
  await tab.goto(`${origin}/icon.svg`);
  // The game, and two copies of it kept under names of their own (a millisecond or two apart).
  // Its name and time a step of milliseconds later (the last digit, in both).
  const later = (text, step, last) => text.replace(last, (digit) => String((Number(digit) + step) % 10));
  const files = [0, 1, 2].map((step) => later(indexed.file, step, /\d(?=\.keys$)/));
  const games = files.map((file, step) => ({ file, script: body.script,
    line: later(indexed.line, step, /\d(?=Z )/).replace(` ${indexed.file} `, ` ${file} `), report: body.report, newBests: body.newBests }));
  await tab.evaluate((games) => new Promise((resolve, reject) => {
    const request = indexedDB.open('zirk', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('games', { keyPath: 'file' });
    request.onsuccess = () => {
      const transaction = request.result.transaction('games', 'readwrite');
      for (const game of games) transaction.objectStore('games').put(game);
      transaction.oncomplete = () => { request.result.close(); resolve(); };
      transaction.onabort = () => reject(transaction.error);
    };
    request.onerror = () => reject(request.error);
  }), games);
  await open(tab, {});
  assert.equal(await tab.evaluate(() => window.zirk.kept.count()), 3);
  let index = await tab.evaluate(() => window.zirk.kept.index());
  assert.deepEqual(index.map((game) => game.file), [...files].sort());
  // The best game's pace is found once the index is whole, a moment after the count, for
  // whichever of the three equal games ranks first (the earliest: their times' last digits
  // may wrap round), so each record is compared without it.
  for (let tries = 0; tries < 200 && indexed.pace !== undefined && index.every((game) => game.pace === undefined); ++tries) {
    await tab.waitForTimeout(50);
    index = await tab.evaluate(() => window.zirk.kept.index());
  }
  const withoutPace = ({ pace, ...rest }) => rest;
  assert.deepEqual(withoutPace(index.find((game) => game.file === indexed.file)), withoutPace(indexed));
  assert.equal(index.filter((game) => game.pace !== undefined).length, indexed.pace === undefined ? 0 : 1, 'one best game, one pace');
  assert.equal((await tab.evaluate((file) => window.zirk.kept.body(file), files[2])).script, body.script);
  assert.deepEqual(await tab.evaluate(() => window.indexingSaid), [1, 2, 3].map(
    (read) => `Making the index of your games: ${read} of 3 games read`).concat(['']));
  assert.equal(await tab.locator('#zirk-games-indexing').isHidden(), true);
  await older.close();
});
