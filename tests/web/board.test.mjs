// The page on a rankings board, in Chromium: served by a real zirk-board (ZIRK_BOARD) on
// loopback with a SQLite file in a temporary folder, the page lists a ranked player and
// its Watch plays that player's game in the viewer to its recorded end; served by a plain
// static host (ZIRK_WEB_URL), the page shows no board at all.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from './chromium.mjs';

const Patience = { timeout: 120_000 };
const boardProgram = process.env.ZIRK_BOARD;
const pageFolder = process.env.ZIRK_WEB_DIR;
const staticBase = process.env.ZIRK_WEB_URL;

let board, base, folder, browser;

function startBoard() {
  folder = mkdtempSync(join(tmpdir(), 'zirk-board-web-'));
  board = spawn(boardProgram, ['--listen', '127.0.0.1:0', '--database', `sqlite:${folder}/board.db`, '--page', pageFolder,
    '--verifiers', '2'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let line = '';
    board.stdout.on('data', (chunk) => {
      line += chunk;
      const found = /listening on (http:\/\/\S+)/.exec(line);
      if (found) resolve(found[1]);
    });
    board.on('exit', (status) => reject(new Error(`zirk-board exited with ${status} before it served`)));
  });
}

async function api(method, path, body, key) {
  const headers = {};
  if (key) headers.Authorization = `Bearer ${key}`;
  const response = await fetch(`${base}${path}`, { method, headers, body });
  return { status: response.status, json: await response.json() };
}

before(async () => {
  base = await startBoard();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  if (board) {
    board.kill('SIGTERM');
    await new Promise((done) => board.on('exit', done));
  }
  if (folder) rmSync(folder, { recursive: true, force: true });
});

test('a page served by the board lists a ranked player and watches that game to its end', async () => {
  const joined = await api('POST', '/api/players', JSON.stringify({ name: 'Watched One' }));
  assert.equal(joined.status, 201);
  const ticket = await api('POST', '/api/tickets', undefined, joined.json.key);
  assert.equal(ticket.status, 201);
  // Two seconds of play: short enough to send at once after its ticket.
  const Frames = 120;
  const record = `# seed ${ticket.json.seed}\n00*100 10*5 40 00*${Frames - 106}\n`;
  const sent = await api('POST', `/api/games?ticket=${ticket.json.ticket}`, record, joined.json.key);
  assert.equal(sent.status, 201, JSON.stringify(sent.json));
  assert.equal(sent.json.rank, 1);

  const page = await browser.newPage({ viewport: { width: 1100, height: 700 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${base}/`);
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.board !== undefined, null, Patience);
  assert.equal(await page.evaluate(() => window.zirk.board.ready()), true);
  await page.click('#zirk-rankings');
  const row = page.locator('#zirk-board-list tr', { hasText: 'Watched One' });
  await row.waitFor(Patience);
  assert.match(await row.textContent(), /^1Watched One9000:0/);
  await row.locator('button', { hasText: 'Watch' }).click();
  await page.waitForFunction(() => window.zirk.mode() === 'watching', null, Patience);
  // The viewer plays the record at 1x to its last frame, where the game stands ended.
  await page.waitForFunction((last) => window.zirk.mode() === 'ended' && window.zirk.frames() === last, Frames, Patience);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the page takes a name and keeps its key in the browser', async () => {
  const page = await browser.newPage();
  await page.goto(`${base}/`);
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.board !== undefined, null, Patience);
  await page.evaluate(() => window.zirk.board.ready());
  await page.click('#zirk-rankings');
  await page.fill('#zirk-board-name', 'Paged');
  await page.click('#zirk-board-join');
  await page.waitForFunction(() => localStorage.getItem('zirk.board.key') !== null, null, Patience);
  const key = await page.evaluate(() => localStorage.getItem('zirk.board.key'));
  assert.match(key, /^[0-9a-f]{64}$/);
  assert.match(await page.locator('#zirk-board-who').textContent(), /You are Paged/);
  // A ranked game from the board's ticket, ended at once by Escape: the report's note
  // names its rank.
  await page.click('#zirk-board-ranked');
  await page.waitForFunction(() => window.zirk.mode() === 'playing', null, Patience);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => /Ranked 1st on main/.test(document.getElementById('note').textContent), null, Patience);
  const played = await page.evaluate(() => window.zirk.record());
  const board = await api('GET', '/api/boards/main');
  const entry = board.json.entries.find((e) => e.player === 'Paged');
  assert.ok(entry, JSON.stringify(board.json));
  const kept = await fetch(`${base}/api/games/${entry.id}/record`);
  assert.equal(await kept.text(), played);
  await page.close();
});

test('the rankings pause a game while open, and on closing go on only with a game they paused', async () => {
  const page = await browser.newPage({ viewport: { width: 1100, height: 700 } });
  await page.goto(`${base}/`);
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.board !== undefined, null, Patience);
  await page.evaluate(() => window.zirk.board.ready());
  await page.evaluate(() => window.zirkPage.play(7));
  await page.waitForFunction(() => window.zirk.mode() === 'playing', null, Patience);
  const paused = () => page.evaluate(() => window.zirk.paused());
  for (const pausedBefore of [false, true]) {
    if (pausedBefore) {
      await page.keyboard.press('KeyP');
      await page.waitForFunction(() => window.zirk.paused(), null, Patience);
    }
    await page.click('#zirk-rankings');
    await page.locator('#zirk-board').waitFor({ state: 'visible', ...Patience });
    assert.equal(await paused(), true, 'the game waits while the rankings are open');
    await page.click('#zirk-board-close');
    assert.equal(await paused(), pausedBefore, pausedBefore ? 'the player\'s own pause stays' : 'the game goes on');
  }
  await page.close();
});

test('served by a plain static host, the page has no board', { skip: !staticBase && 'no static host (ZIRK_WEB_URL)' }, async () => {
  const page = await browser.newPage();
  await page.goto(staticBase);
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.board !== undefined, null, Patience);
  assert.equal(await page.evaluate(() => window.zirk.board.ready()), false);
  assert.equal(await page.locator('#zirk-rankings').count(), 0);
  await page.close();
});
