// The web page in a real browser: scripted games against zirk-sim, the report dialog, and
// live keys. Needs ZIRK_WEB_URL (the served zirk.html) and ZIRK_SIM (a native zirk-sim).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, pageAddress } from './chromium.mjs';

const base = process.env.ZIRK_WEB_URL;
const simPath = process.env.ZIRK_SIM;
const screenshotPath = process.env.ZIRK_WEB_SCREENSHOT;
assert.ok(base && simPath, 'set ZIRK_WEB_URL and ZIRK_SIM');
const root = fileURLToPath(new URL('../..', import.meta.url));
// Long enough for a busy machine; nothing here waits for a fixed time.
const Patience = { timeout: 180_000 };

function sim(args, script = '') {
  return execFileSync(simPath, [...args, '-'], { input: script, maxBuffer: 1 << 26 }).toString();
}

// Key bits of runs 1 to 12 frames long, from a fixed generator: the same keys every run.
function randomKeys(runs) {
  const keys = ['00', '02', '04', '08', '10', '20', '40', '80', '50', '60', '14', '28'];
  let state = 42;
  const next = () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) >>> 16;
  return Array.from({ length: runs }, () => `${keys[next() % 12]}*${(next() % 12) + 1}`).join(' ');
}

const autoplay = readFileSync(`${root}/tests/platform/windows/autoplay-seed7.keys`, 'utf8');

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

async function openPage(hooks, viewport = { width: 960, height: 600 }) {
  const page = await browser.newPage({ viewport });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(pageAddress(base, hooks));
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.frames() > 0, null, Patience);
  return { page, problems };
}

const ended = (page) => page.waitForFunction(() => window.zirk.ended() !== 'running', null, Patience);

test('scripted games show what zirk-sim prints for the same seed, script and frames', async (t) => {
  const cases = [
    { name: 'a shift after the intro, paced by the display', seed: 7, frames: 400, script: '00*100 10*20 00*30' },
    { name: 'line clears, combos and debris, cut mid-game', seed: 7, frames: 2500, script: autoplay, unpaced: 1, screenshot: true },
    { name: 'the same game to its top-out', seed: 7, script: autoplay, unpaced: 1 },
    { name: 'moves, then Escape', seed: 99, script: '10*30 20*30 08 00 04*5 80*20 40*100 esc', unpaced: 1 },
    { name: 'random keys from the largest seed', seed: 4294967295, frames: 3000, script: randomKeys(600), unpaced: 1 },
  ];
  for (const game of cases) {
    await t.test(game.name, async () => {
      const { page, problems } = await openPage({ seed: game.seed, frames: game.frames, script: game.script, unpaced: game.unpaced });
      await ended(page);
      const args = ['--seed', String(game.seed), '--dump', 'state,screen,report'];
      if (game.frames) args.push('--frames', String(game.frames));
      const expected = sim(args, game.script);
      const [stateLine, ...rest] = expected.split('\n');
      const screenLines = 101;
      const expectedScreen = rest.slice(0, screenLines).join('\n') + '\n';
      const expectedReport = rest.slice(screenLines).join('\n');
      const got = await page.evaluate(() => ({
        frames: window.zirk.frames(), state: window.zirk.state(), screen: window.zirk.screen(), report: window.zirk.report(),
      }));
      assert.equal(got.screen, expectedScreen);
      assert.deepEqual(got.state, JSON.parse(stateLine));
      assert.equal(got.frames, JSON.parse(stateLine).frames);
      assert.equal(got.report === null ? '' : got.report + '\n', expectedReport);
      if (game.screenshot && screenshotPath) {
        mkdirSync(dirname(screenshotPath), { recursive: true });
        await page.locator('#grid').screenshot({ path: screenshotPath });
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

test('a bad script is named on the page instead of starting a game', async () => {
  const page = await browser.newPage();
  await page.goto(pageAddress(base, { script: '00*3 zz' }));
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.error() !== null, null, Patience);
  assert.match(await page.evaluate(() => window.zirk.error()), /"zz"/);
  assert.equal(await page.locator('#dialog').isVisible(), true);
  await page.close();
});

test('seed 0 left alone tops out with zirk-sim\'s report in the dialog, and Enter plays again', async () => {
  // Paced, so that the next game is still running when it is looked at.
  const { page } = await openPage({ seed: 0 });
  await ended(page);
  const report = sim(['--seed', '0', '--frames', '200000', '--dump', 'report']);
  const dialog = page.locator('#dialog');
  await dialog.waitFor({ state: 'visible', ...Patience });
  assert.equal(await dialog.locator('h1').textContent(), 'ZIRK Game Over');
  assert.equal(await dialog.locator('pre').textContent() + '\n', report);
  assert.equal(await page.evaluate(() => window.zirk.report()) + '\n', report);

  await page.keyboard.press('Enter');
  await dialog.waitFor({ state: 'hidden', ...Patience });
  assert.equal(await page.evaluate(() => window.zirk.ended()), 'running');
  assert.equal(await page.evaluate(() => window.zirk.report()), null);
  await page.close();
});

test('live keys: a tap is one frame, a held Left takes the first piece to the wall, Escape shows the record', async () => {
  const { page, problems } = await openPage({ seed: 7 });
  const tap = () => page.evaluate(() => {
    // Both in one task: the press and the release come between two frames.
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'ArrowLeft' }));
    window.dispatchEvent(new KeyboardEvent('keyup', { code: 'ArrowLeft' }));
  });
  const record = () => page.evaluate(() => window.zirk.record());
  // The intro lasts about 100 frames: the tap and the hold come long before the first piece.
  await tap();
  // A frame without keys after the tap, so that the hold starts a run of its own.
  await page.waitForFunction(() => /(^|\s)10 00/.test(window.zirk.record().split('\n').slice(1).join(' ')), null, Patience);
  await page.keyboard.down('ArrowLeft');
  // Held until the first piece has locked and the next one is out.
  await page.waitForFunction(() => window.zirk.state().player.BlockCount > 0, null, Patience);
  await page.keyboard.up('ArrowLeft');
  const field = (await page.evaluate(() => window.zirk.state())).player.Field;
  const columnsOfFirstPiece = field.flatMap((row) => row.map((cell, column) => (cell[1] > 1 ? column : null))).filter((c) => c !== null);
  assert.ok(columnsOfFirstPiece.length > 0);
  assert.equal(Math.min(...columnsOfFirstPiece), 1, 'the first piece lies against the left wall');

  await page.keyboard.press('Escape');
  const dialog = page.locator('#dialog');
  await dialog.waitFor({ state: 'visible', ...Patience });
  assert.equal(await page.evaluate(() => window.zirk.ended()), 'escape');
  assert.equal(await dialog.locator('h1').textContent(), 'ZIRK Game Record');
  const played = await record();
  assert.equal(await dialog.locator('pre').textContent(), played);
  const tokens = played.split('\n').slice(1).join(' ').trim().split(' ');
  assert.ok(tokens.indexOf('10') >= 0 && tokens.indexOf('10') < tokens.findIndex((t) => t.startsWith('10*')), 'a tap, then a hold');
  assert.equal(tokens.at(-1), 'esc');
  // The record plays the same game in zirk-sim.
  const replay = sim(['--seed', '7', '--dump', 'screen'], played);
  assert.equal(await page.evaluate(() => window.zirk.screen()), replay);
  assert.deepEqual(problems, []);
  await page.close();
});

test('every game key reaches the game by its place on the keyboard, and F3 steps frames until F4', async () => {
  const { page, problems } = await openPage({ seed: 7 });
  const frames = () => page.evaluate(() => window.zirk.frames());
  const framesAtLeast = (n) => page.waitForFunction((least) => window.zirk.frames() >= least, n, Patience);
  // Counted in display refreshes, not time: unblocked, the page runs a frame in about each.
  const refreshes = (count) => page.evaluate((n) => new Promise((done) => {
    const next = () => (--n === 0 ? done() : window.requestAnimationFrame(next));
    window.requestAnimationFrame(next);
  }), count);
  const tap = (code) => page.evaluate((c) => {
    // key as a layout other than the usual would give it: only the code may count.
    window.dispatchEvent(new KeyboardEvent('keydown', { code: c, key: 'Unidentified' }));
    window.dispatchEvent(new KeyboardEvent('keyup', { code: c, key: 'Unidentified' }));
  }, code);
  const keys = [['KeyD', '02'], ['KeyS', '04'], ['KeyA', '08'], ['ArrowLeft', '10'], ['ArrowRight', '20'], ['ArrowDown', '40'], ['ArrowUp', '80']];
  for (const [code] of keys) {
    const before = await frames();
    await tap(code);
    // The tap's frame, then one without keys.
    await framesAtLeast(before + 2);
  }

  await page.keyboard.press('F3');
  await refreshes(10);
  const stepped = await frames();
  await refreshes(30);
  assert.equal(await frames(), stepped, 'F3: no frame without an input event');
  await tap('KeyD');
  await framesAtLeast(stepped + 1);
  await refreshes(30);
  assert.equal(await frames(), stepped + 1, 'F3: one frame per input event');
  await page.keyboard.press('F4');
  await framesAtLeast(stepped + 30);

  await page.keyboard.press('Escape');
  await page.locator('#dialog').waitFor({ state: 'visible', ...Patience });
  const played = await page.evaluate(() => window.zirk.record());
  const tokens = played.split('\n').slice(1).join(' ').trim().split(' ').filter((t) => !t.startsWith('00'));
  assert.deepEqual(tokens, [...keys.map(([, bits]) => bits), '02', 'esc']);
  assert.equal(await page.evaluate(() => window.zirk.screen()), sim(['--seed', '7', '--dump', 'screen'], played));
  assert.deepEqual(problems, []);
  await page.close();
});
