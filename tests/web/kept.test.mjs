// The page keeps every game in the browser: a game played to its end is in the list after
// a reload, with Watch and Save, and Save's file plays to the same report in zirk-sim; the
// start screen's practice choice plays a practice game that zirk-sim plays the same.
// Needs ZIRK_WEB_URL (the served zirk.html) and ZIRK_SIM (a native zirk-sim).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { launchChromium, pageAddress } from './chromium.mjs';

const base = process.env.ZIRK_WEB_URL;
const simPath = process.env.ZIRK_SIM;
assert.ok(base && simPath, 'set ZIRK_WEB_URL and ZIRK_SIM');
const Patience = { timeout: 180_000 };

const sim = (args, input = '') => execFileSync(simPath, args, { input, maxBuffer: 1 << 26 }).toString();

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

async function open(page, hooks) {
  await page.goto(pageAddress(base, hooks));
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.kept !== undefined, null, Patience);
  await page.evaluate(() => window.zirk.kept.loaded());
}

const keptAll = (page, count) => page.waitForFunction(
  (n) => window.zirk.kept.writing() === 0 && window.zirk.kept.count() === n, count, Patience);

test('a game played to its top-out is listed after a reload, with its report, Watch and Save', async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  // The keyboard plays, and nobody presses a key: the game tops out.
  await open(page, { seed: 0, unpaced: 1 });
  await page.waitForFunction(() => window.zirk.ended() === 'gameover', null, Patience);
  await keptAll(page, 1);
  // Nobody pressed a key: a game that is no feat announces no best, though it is kept.
  assert.equal(await page.locator('#note').textContent(), '');
  const played = await page.evaluate(() => ({ record: window.zirk.record(), report: window.zirk.report() }));

  await open(page, {});
  await page.click('#zirk-games-open');
  const list = page.locator('#zirk-games');
  await list.waitFor({ state: 'visible', ...Patience });
  assert.equal(await list.locator('h2').first().textContent(), 'Best games');
  const entries = list.locator('li[data-file]');
  // Once among the best, once among the recent games.
  assert.equal(await entries.count(), 2);
  const entry = entries.first();
  assert.match(await entry.locator('.row').textContent(), /topout/);
  // The report is read from the store when opened.
  await entry.locator('summary').click();
  await page.waitForFunction(() => document.querySelector('#zirk-games li[data-file] pre').textContent !== '', null, Patience);
  assert.equal(await entry.locator('pre').textContent(), played.report);

  const [download] = await Promise.all([page.waitForEvent('download'), entry.locator('button[name=save]').click()]);
  assert.match(download.suggestedFilename(), /^zirk-\d{8}-\d{6}-\d{3}\.keys$/);
  const saved = readFileSync(await download.path(), 'utf8');
  assert.equal(saved, played.record);
  assert.equal(sim([await download.path(), '--dump', 'report']), played.report + '\n');

  // Watched, the game's panel has the bests of its setting beside its own values.
  await entry.locator('button[name=watch]').click();
  await list.waitFor({ state: 'hidden', ...Patience });
  assert.equal(await page.evaluate(() => window.zirk.mode()), 'watching');
  await page.waitForFunction(() => /best/.test(window.zirk.panel()), null, Patience);
  assert.deepEqual(problems, []);
  await page.close();
});

test('visible, chosen on the start screen, plays a practice game that zirk-sim plays the same', async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  // Paced: a game left alone tops out in about 700 frames, and this one is ended first.
  await open(page, {});
  await page.locator('#zirk-practice input[name=visible]').check();
  // The click chose; it did not start the game.
  assert.equal(await page.evaluate(() => window.zirk.mode()), 'start');
  await page.click('#start-button');
  await page.waitForFunction(() => window.zirk.frames() > 300, null, Patience);
  assert.match(await page.evaluate(() => window.zirk.panel()), /PRACTICE[\s\S]*visible/);
  assert.equal(await page.title(), 'ZIRK PRACTICE visible');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.zirk.ended() === 'escape', null, Patience);
  const record = await page.evaluate(() => window.zirk.record());
  assert.match(record.split('\n')[0], /^# seed \d+, practice visible$/);
  assert.equal(await page.evaluate(() => window.zirk.screen()), sim(['-', '--dump', 'screen'], record));

  // Kept, ranked apart from the real game.
  await keptAll(page, 1);
  await page.click('#zirk-games-open');
  assert.deepEqual(await page.locator('#zirk-games h2').allTextContents(), ['Best games, practice visible', 'Recent games']);
  assert.deepEqual(problems, []);
  await page.close();
});

// The page's panel races a game against the best kept game: the game the keyboard played
// first becomes the best, its pace found from its record and kept with it; a second game,
// watched, shows its split against it at every level it stands at, as the terminal does.
test('a second game shows a pace difference at every level against the first', async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await open(page, { seed: 3, unpaced: 1 });
  await page.waitForFunction(() => window.zirk.ended() === 'gameover', null, Patience);
  await keptAll(page, 1);
  const firstLevel = await page.evaluate(() => window.zirk.state().player.Level);
  assert.ok(firstLevel > 5, `the first game reached level ${firstLevel}`);

  // After a reload the pace comes back from the store with the game.
  await open(page, {});
  const second = readFileSync(new URL('../recorded/topout-random-seed11.keys', import.meta.url), 'utf8');
  const seen = await page.evaluate(async (script) => {
    window.zirk.watch(script);
    const splits = {};
    const started = performance.now();
    for (;;) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const level = window.zirk.state().player.Level;
      const rows = window.zirk.panel().split('\n');
      const label = rows.findIndex((row) => row.trim() === 'VS BEST');
      splits[level] = label < 0 ? null : rows[label + 1].trim();
      if (level >= 17 || window.zirk.mode() !== 'watching' || performance.now() - started > 60000) return splits;
    }
  }, second);
  const levels = Object.keys(seen).map(Number).filter((level) => level > 0 && level <= firstLevel);
  assert.ok(levels.length >= Math.min(firstLevel, 17) - 2, `levels seen: ${levels}`);
  for (const level of levels) assert.match(seen[level] ?? '', /^1 +[+-]\d+\.\d\d$/, `level ${level}: ${seen[level]}`);
  assert.deepEqual(problems, []);
  await page.close();
});
