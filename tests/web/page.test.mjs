// The web page in a real browser: scripted games against zirk-sim, the report dialog, and
// live keys. Needs ZIRK_WEB_URL (the served zirk.html) and ZIRK_SIM (a native zirk-sim).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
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

function bomb() {
  return deflateRawSync(Buffer.alloc(64 << 20, 0x30)).toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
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
      const state = JSON.parse(stateLine);
      if (state.ended === 'escape') {
        // zirk-sim prints no report for a game the player ended; the page's, as the
        // terminal keeps one, says the same level and score.
        assert.match(got.report, new RegExp(`^Level:\t\t${state.player.Level}$`, 'm'));
        assert.match(got.report, new RegExp(`^Score:\t\t${state.player.Score}$`, 'm'));
      } else {
        assert.equal(got.report === null ? '' : got.report + '\n', expectedReport);
      }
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
  assert.equal(await dialog.locator('h1').textContent(), 'ZIRK Game Ended');
  const played = await record();
  assert.equal(await dialog.locator('pre').textContent(), await page.evaluate(() => window.zirk.report()));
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

// --- the page as a home --------------------------------------------------------------

// Display refreshes, not time: the page's own pace.
const refreshes = (page, count) => page.evaluate((n) => new Promise((done) => {
  const next = () => (--n === 0 ? done() : window.requestAnimationFrame(next));
  window.requestAnimationFrame(next);
}), count);

test('a fresh load shows the start screen with the keys, logs nothing, and runs no frame until Enter', async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error' || message.type() === 'warning') problems.push(message.text()); });
  await page.goto(base);
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.mode() === 'start', null, Patience);
  const start = page.locator('#start');
  assert.equal(await start.isVisible(), true);
  // Each action by its keys' names (the defaults here), and the keys no setting changes.
  const { actions, keyNames, keyHelp } = await page.evaluate(() => window.zirkPage.constants);
  const shown = await start.locator('#keys').innerText();
  for (const action of actions) {
    const keys = action.codes.map((code) => keyNames[code]).join(' ');
    assert.match(shown, new RegExp(`^${keys.replace(/[\\^$.*+?()[\]{}|]/g, '\\$&')}\\s`, 'm'), action.name);
  }
  for (const [label, words] of keyHelp.filter((entry) => entry.length === 2)) assert.ok(shown.includes(`${label}\n${words}`), label);
  await refreshes(page, 30);
  assert.equal(await page.evaluate(() => window.zirk.frames()), 0);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.zirk.frames() > 10, null, Patience);
  assert.equal(await start.isVisible(), false);
  assert.equal(await page.evaluate(() => window.zirk.mode()), 'playing');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the panel beside the grid says the level, time and score of the frame shown', async () => {
  const { page } = await openPage({ seed: 7, script: autoplay, frames: 1200 });
  // Mid-game, paced, and again at its end.
  await page.waitForFunction(() => window.zirk.state().player.Level > 5, null, Patience);
  for (let look = 0; look < 2; ++look) {
    const { panel, state } = await page.evaluate(() => ({ panel: window.zirk.panel(), state: window.zirk.state() }));
    const lines = panel.split('\n').map((line) => line.trim());
    const after = (label) => lines[lines.indexOf(label) + 1];
    assert.match(after('LEVEL'), new RegExp(`^${state.player.Level} / \\d+$`));
    // The clock as the report writes it: hundredths of a second in place of frames.
    const [minutes, seconds, frames] = state.player.Clock.split(':');
    assert.equal(after('TIME'), `${minutes}:${seconds}:${String(Math.floor((Number(frames) * 100) / 60)).padStart(2, '0')}`);
    assert.equal(after('SCORE'), String(state.player.Score));
    if (look === 0) await ended(page);
  }
  await page.close();
});

// The dialog's buttons: the download as text, and the link.
async function saveReplay(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
  assert.match(download.suggestedFilename(), /^zirk-\d{4}-\d\d-\d\d-\d{6}\.keys$/);
  return readFileSync(await download.path(), 'utf8');
}
async function copyLink(page) {
  await page.locator('#copy-link').click();
  await page.waitForFunction(() => window.zirk.link() !== null, null, Patience);
  return page.evaluate(() => window.zirk.link());
}

test('after a top-out and after Escape: the report, a replay zirk-sim reads, and a link that replays the game', async (t) => {
  const cases = [
    { name: 'top-out, the keyboard untouched', hooks: { seed: 0 }, escape: false },
    { name: 'Escape after moves', hooks: { seed: 12 }, escape: true },
  ];
  for (const game of cases) {
    await t.test(game.name, async () => {
      const { page, problems } = await openPage(game.hooks);
      if (game.escape) {
        await page.keyboard.down('ArrowRight');
        await page.waitForFunction(() => window.zirk.state().player.BlockCount > 0, null, Patience);
        await page.keyboard.up('ArrowRight');
        await page.keyboard.press('Escape');
      }
      const dialog = page.locator('#dialog');
      await dialog.waitFor({ state: 'visible', ...Patience });
      const shown = await dialog.locator('pre').textContent();
      const saved = await saveReplay(page);
      assert.equal(saved, await page.evaluate(() => window.zirk.record()));
      const state = JSON.parse(sim(['--dump', 'state'], saved));
      assert.equal(state.ended, game.escape ? 'escape' : 'gameover');
      if (game.escape) {
        // zirk-sim prints no report after Escape: the dialog's figures against its state.
        assert.match(shown, new RegExp(`^Level:\\t\\t${state.player.Level}\\nScore:\\t\\t${state.player.Score}$`, 'm'));
      } else {
        assert.equal(shown + '\n', sim(['--dump', 'report'], saved));
      }
      const finalScreen = await page.evaluate(() => window.zirk.screen());
      const link = await copyLink(page);
      assert.ok(link.includes('#replay'), link);
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'hidden', ...Patience });

      const replay = await browser.newPage();
      await replay.goto(`${link}&unpaced=1`);
      await replay.waitForFunction(() => window.zirk !== undefined && window.zirk.mode() === 'ended', null, Patience);
      assert.equal(await replay.evaluate(() => window.zirk.screen()), finalScreen);
      assert.equal(await replay.locator('#dialog pre').textContent(), shown);
      assert.deepEqual(problems, []);
      await replay.close();
      await page.close();
    });
  }
});

test('a hidden page runs no frames, shows Paused beside the grid, and a key goes on', async () => {
  const { page } = await openPage({ seed: 7 });
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const frames = await page.evaluate(() => window.zirk.frames());
  await refreshes(page, 30);
  assert.equal(await page.evaluate(() => window.zirk.frames()), frames);
  assert.match(await page.locator('#status').innerText(), /Paused/);
  await page.evaluate(() => { delete document.visibilityState; });
  await page.keyboard.press('KeyM');
  await page.waitForFunction((n) => window.zirk.frames() > n + 10, frames, Patience);
  assert.equal(await page.locator('#status').isVisible(), false);
  // The pause is not in the record: it plays the same game without one.
  await page.keyboard.press('Escape');
  await page.locator('#dialog').waitFor({ state: 'visible', ...Patience });
  const played = await page.evaluate(() => window.zirk.record());
  assert.equal(await page.evaluate(() => window.zirk.screen()), sim(['--dump', 'screen'], played));
  await page.close();
});

test('sound is made only after a key, from the game\'s locks', async () => {
  const page = await browser.newPage();
  await page.addInitScript(() => {
    window.soundCalls = 0;
    window.AudioContext = class {
      constructor() { ++window.soundCalls; this.currentTime = 0; this.destination = {}; }
      createOscillator() {
        ++window.soundCalls;
        return { frequency: { setValueAtTime() {}, exponentialRampToValueAtTime() {} }, connect: (n) => n, start() {}, stop() {} };
      }
      createGain() { return { gain: { setValueAtTime() {}, exponentialRampToValueAtTime() {} }, connect: (n) => n }; }
    };
  });
  await page.goto(pageAddress(base, { seed: 0 }));
  const blocksAbove = (n) => page.waitForFunction((least) => window.zirk.state().player.BlockCount > least, n, Patience);
  await page.waitForFunction(() => window.zirk !== undefined, null, Patience);
  await blocksAbove(4);
  assert.equal(await page.evaluate(() => window.soundCalls), 0, 'no sound before a key');
  await page.keyboard.press('ArrowLeft');
  const blocks = await page.evaluate(() => window.zirk.state().player.BlockCount);
  await blocksAbove(blocks);
  await page.waitForFunction(() => window.soundCalls > 1, null, Patience);
  await page.close();
});

test('every refusal is a message on the page: bad parameters, a zero byte in a script, a damaged link', async (t) => {
  const nulScript = '00*3 \0 00';
  const simRefusal = (() => {
    try { sim(['--seed', '1'], nulScript); } catch (failure) { return failure.stderr.toString(); }
    return '';
  })();
  const cases = [
    { name: 'a bad token', address: pageAddress(base, { script: '00*3 zz' }), says: /"zz"/ },
    { name: 'a zero byte, as zirk-sim refuses it', address: pageAddress(base, { script: nulScript }),
      says: new RegExp(simRefusal.slice(simRefusal.indexOf('line 1')).trim().replace(/[\\^$.*+?()[\]{}|]/g, '\\$&')) },
    { name: 'a bad seed', address: pageAddress(base, { seed: '-5' }), says: /seed must be a number/ },
    { name: 'a damaged link', address: `${base}#replay-z=AAAA`, says: /damaged/, playAfter: true },
    // 64 MiB once inflated, from a link of 87 KB: refused at 8 MiB, never inflated whole.
    { name: 'a link that inflates past any record', address: `${base}#replay-z=${bomb()}`, says: /longer than any record/,
      playAfter: true, memoryUnder: 32 << 20 },
  ];
  assert.match(simRefusal, /line 1: bad token "\\x00"/);
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await browser.newPage();
      await page.goto(c.address);
      await page.waitForFunction(() => window.zirk !== undefined && window.zirk.error() !== null, null, Patience);
      assert.match(await page.evaluate(() => window.zirk.error()), c.says);
      assert.equal(await page.locator('#dialog').isVisible(), true);
      assert.match(await page.locator('#dialog pre').textContent(), c.says);
      assert.equal(await page.evaluate(() => window.zirk.frames()), 0);
      if (c.memoryUnder) assert.ok(await page.evaluate(() => window.zirk.memoryBytes()) < c.memoryUnder, 'the module\'s memory grew');
      if (c.playAfter) {
        // Play again: the refusal was the last game's, not this one's.
        await page.click('#play-again');
        await page.waitForFunction(() => window.zirk.mode() === 'playing', null, Patience);
        assert.equal(await page.evaluate(() => window.zirk.error()), null);
      }
      await page.close();
    });
  }
});

test('a 40,000-frame record opens from a link and from a file', async (t) => {
  let runs = 600, script;
  // Random keys until the record is 40,000 frames long: far past the server's 16 KiB.
  do {
    script = `# seed 31\n${randomKeys(runs)}\n`;
    runs += 200;
  } while (script.split(/\s+/).reduce((n, token) => n + (token.includes('*') ? Number(token.split('*')[1]) : token ? 1 : 0), 0) < 40_000);
  assert.ok(script.length > 16 * 1024);
  const expected = sim(['--dump', 'screen'], script);
  const finalScreen = async (page) => {
    await page.waitForFunction(() => window.zirk !== undefined && window.zirk.mode() === 'ended', null, Patience);
    assert.equal(await page.evaluate(() => window.zirk.screen()), expected);
  };
  await t.test('a link', async () => {
    const page = await browser.newPage();
    await page.goto(base);
    await page.waitForFunction(() => window.zirk !== undefined, null, Patience);
    const link = await page.evaluate((s) => ZirkReplayLink.make(window.location.href, s), script);
    assert.match(link, /#replay-z=/);
    // The link typed into the same tab: the page takes the new game.
    await page.evaluate((address) => { window.location.href = address; }, `${link}&unpaced=1`);
    await page.waitForFunction(() => window.zirk !== undefined && window.zirk.mode() !== 'start', null, Patience);
    await finalScreen(page);
    await page.close();
  });
  await t.test('a file', async () => {
    const { page } = await openPage({ seed: 3, unpaced: 1 });
    await page.locator('#open-file').setInputFiles({ name: 'long.keys', mimeType: 'text/plain', buffer: Buffer.from(script) });
    await page.waitForFunction(() => window.zirk.mode() === 'watching' || window.zirk.mode() === 'ended', null, Patience);
    await finalScreen(page);
    await page.close();
  });
});

test('a second load plays with the server stopped', async () => {
  const { spawn } = await import('node:child_process');
  const built = process.env.ZIRK_WEB_DIR || `${root}/build/web`;
  const server = spawn(process.execPath, [`${root}/platform/web/serve.mjs`, built], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const address = await new Promise((done) => server.stdout.once('data', (data) => done(data.toString().trim())));
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${address}?seed=5`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    server.kill();
    await new Promise((done) => server.once('exit', done));
    await page.reload();
    await page.waitForFunction(() => window.zirk !== undefined && window.zirk.frames() > 30, null, Patience);
    await context.close();
  } finally {
    server.kill();
  }
});

test('a first visit downloads each of the page\'s files once, the service worker\'s copies among them', async () => {
  const { spawn } = await import('node:child_process');
  const built = process.env.ZIRK_WEB_DIR || `${root}/build/web`;
  const server = spawn(process.execPath, [`${root}/platform/web/serve.mjs`, built, '0', '--log-requests'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  server.stdout.on('data', (data) => { output += data; });
  try {
    while (!output.includes('\n')) await new Promise((done) => server.stdout.once('data', done));
    const address = output.split('\n')[0];
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${address}?seed=5`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Every file kept for offline play, then the requests the server saw.
    await page.waitForFunction(() => caches.open('zirk-page').then((cache) => cache.keys()).then((keys) => keys.length === 5),
      null, Patience);
    // Downloads, that is: a file asked after again and unchanged (304) comes from the browser's cache.
    const downloads = output.split('\n').slice(1).filter((line) => line.endsWith(' 200'));
    const counts = {};
    for (const line of downloads) counts[line] = (counts[line] || 0) + 1;
    assert.deepEqual(counts, { 'GET /zirk.html 200': 1, 'GET /zirk.js 200': 1, 'GET /zirk.wasm 200': 1, 'GET /sw.js 200': 1,
      'GET /icon.svg 200': 1, 'GET /zirk.webmanifest 200': 1 });
    await context.close();
  } finally {
    server.kill();
  }
});
