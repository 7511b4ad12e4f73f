// The page's own controls: touch buttons, a gamepad, the pause and the key settings.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { launchChromium, pageAddress } from './chromium.mjs';

const base = process.env.ZIRK_WEB_URL;
const simPath = process.env.ZIRK_SIM;
const Patience = { timeout: 180_000 };

function sim(args, script = '') {
  return execFileSync(simPath, [...args, '-'], { input: script, maxBuffer: 1 << 26 }).toString();
}

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

// A stand-in for the Gamepad API: window.pad is the one pad, plugged in or not.
const gamepadStub = () => {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
  window.pad = { id: 'stub', index: 0, connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0] };
  window.padPlugged = false;
  navigator.getGamepads = () => [window.padPlugged ? window.pad : null];
};

async function openPage(hooks, options = {}) {
  const context = await browser.newContext({ viewport: { width: 960, height: 600 }, ...options });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.addInitScript(gamepadStub);
  await page.goto(pageAddress(base, hooks));
  await ready(page);
  return { context, page, problems };
}

const ready = (page) => page.waitForFunction(() => window.zirk !== undefined && window.zirk.frames() > 0, null, Patience);
const player = async (page) => (await page.evaluate(() => window.zirk.state())).player;
// The first piece's turn to move: it is out and has not locked.
const firstPieceOut = (page) => page.waitForFunction(() => {
  const p = window.zirk.state().player;
  return p.Phase === 2 && p.BlockCount === 0;
}, null, Patience);
const locked = (page) => page.waitForFunction(() => window.zirk.state().player.BlockCount > 0, null, Patience);
const leftmostColumn = (field) => Math.min(...field.flatMap((row) => row.map((cell, column) => (cell[1] > 1 ? column : 99))));
// Counted in display refreshes, not time.
const refreshes = (page, count) => page.evaluate((n) => new Promise((done) => {
  const next = () => (--n === 0 ? done() : window.requestAnimationFrame(next));
  window.requestAnimationFrame(next);
}), count);
const playTokens = (record) => record.split('\n').slice(1).join(' ').trim().split(' ');

test('touch: the buttons come with the first touch, a tap of Left is one step, a held Left reaches the wall', async () => {
  const { context, page, problems } = await openPage({ seed: 7 }, { hasTouch: true, isMobile: true, viewport: { width: 400, height: 800 } });
  const touch = await context.newCDPSession(page);
  const left = page.locator('#zirk-touch [data-place=left]');
  assert.equal(await left.isVisible(), false, 'no buttons before a touch');
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 200, y: 100, id: 1 }] });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await left.waitFor({ state: 'visible', ...Patience });
  const box = await left.boundingBox();
  assert.ok(box.width >= 44 && box.height >= 44, `thumb-sized: ${box.width} by ${box.height}`);
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 2 };
  // Standing, the buttons are below the grid.
  const grid = await page.locator('#grid').boundingBox();
  assert.ok(box.y >= grid.y + grid.height, 'below the grid when the screen stands');

  await firstPieceOut(page);
  const startX = (await player(page)).PieceX;
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await refreshes(page, 6);
  assert.equal((await player(page)).PieceX, startX - 1, 'a tap is one step');
  await locked(page);

  // On the next piece a finger on a turn button, then one on Left: both are held at once,
  // and the turn's finger lifting leaves Left held until the piece locks. Touch events of
  // the page's own making, as the browser's emulation cannot lift one finger of two.
  const finger = (type, place, id) => page.evaluate(([t, p, i]) => {
    const target = document.querySelector(`#zirk-touch [data-place=${p}]`);
    const touch = new Touch({ identifier: i, target, clientX: 1, clientY: 1 });
    target.dispatchEvent(new TouchEvent(t, { changedTouches: [touch], bubbles: true, cancelable: true }));
  }, [type, place, id]);
  await finger('touchstart', 'turn-right', 4);
  await refreshes(page, 4);
  await finger('touchstart', 'left', 5);
  await refreshes(page, 4);
  await finger('touchend', 'turn-right', 4);
  await page.waitForFunction(() => window.zirk.state().player.BlockCount > 4, null, Patience);
  await finger('touchend', 'left', 5);
  const field = (await player(page)).Field;
  const tokens = playTokens(await page.evaluate(() => window.zirk.record()));
  const held = tokens.slice(tokens.findIndex((t) => t.startsWith('14')) - 1);
  assert.match(held[0], /^04/, 'the turn first');
  assert.match(held[1], /^14/, 'then Left with the turn');
  assert.match(held[2], /^10\*\d+$/, 'then Left alone');
  assert.equal(leftmostColumn(field), 1, 'a held touch takes the piece to the wall');
  // No scrolling or zooming by touch.
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).touchAction), 'none');

  // Hidden, the buttons stay hidden after a reload.
  await page.locator('#zirk-touch [data-place=hide]').tap();
  await left.waitFor({ state: 'hidden', ...Patience });
  await page.reload();
  await ready(page);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 200, y: 100, id: 3 }] });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await refreshes(page, 5);
  assert.equal(await left.isVisible(), false);
  assert.deepEqual(problems, []);
  await context.close();
});

test('touch buttons lie beside the grid when the screen lies', async () => {
  const { context, page } = await openPage({ seed: 7 }, { hasTouch: true, isMobile: true, viewport: { width: 844, height: 390 } });
  await page.locator('#view').tap();
  const left = page.locator('#zirk-touch [data-place=left]');
  await left.waitFor({ state: 'visible', ...Patience });
  const box = await left.boundingBox(), turn = await page.locator('#zirk-touch [data-place=turn-right]').boundingBox();
  assert.ok(box.x + box.width < 422 && turn.x > 422, 'directions on the left, turns on the right');
  assert.ok(box.y + box.height <= 390 && turn.y >= 0, 'all within the screen');
  await context.close();
});

test('gamepad: plugged in during play, the d-pad held left reaches the wall and Start pauses and goes on', async () => {
  const { context, page, problems } = await openPage({ seed: 7 });
  await firstPieceOut(page);
  await page.evaluate(() => { window.padPlugged = true; window.pad.buttons[14] = { pressed: true, value: 1 }; });
  await locked(page);
  await page.evaluate(() => { window.pad.buttons[14] = { pressed: false, value: 0 }; });
  assert.equal(leftmostColumn((await player(page)).Field), 1, 'held d-pad left takes the piece to the wall');

  await page.evaluate(() => { window.pad.buttons[9] = { pressed: true, value: 1 }; });
  await page.waitForFunction(() => window.zirk.paused(), null, Patience);
  const frames = await page.evaluate(() => window.zirk.frames());
  await page.evaluate(() => { window.pad.buttons[9] = { pressed: false, value: 0 }; });
  await refreshes(page, 30);
  assert.equal(await page.evaluate(() => window.zirk.frames()), frames, 'no frame runs while paused');
  assert.equal(await page.locator('#zirk-paused').isVisible(), true);
  await page.evaluate(() => { window.pad.buttons[9] = { pressed: true, value: 1 }; });
  await page.waitForFunction((f) => window.zirk.frames() > f, frames, Patience);
  assert.equal(await page.evaluate(() => window.zirk.paused()), false);
  // A face button turns: A counter-clockwise.
  await page.evaluate(() => { window.pad.buttons[9] = { pressed: false, value: 0 }; window.pad.buttons[0] = { pressed: true, value: 1 }; });
  await page.waitForFunction(() => / 08/.test(window.zirk.record()), null, Patience);
  // The setting turns it the other way.
  await page.evaluate(() => { window.pad.buttons[0] = { pressed: false, value: 0 }; });
  await page.locator('#zirk-settings-open').click();
  await page.locator('#zirk-settings select[name=padTurns]').selectOption('a-clockwise');
  await page.locator('#zirk-settings button[name=close]').click();
  await page.evaluate(() => { window.pad.buttons[0] = { pressed: true, value: 1 }; });
  await page.waitForFunction(() => / 04/.test(window.zirk.record()), null, Patience);
  // Start from the end dialog starts the next game.
  await page.keyboard.press('Escape');
  const dialog = page.locator('#dialog');
  await dialog.waitFor({ state: 'visible', ...Patience });
  await page.evaluate(() => { window.pad.buttons[9] = { pressed: true, value: 1 }; });
  await dialog.waitFor({ state: 'hidden', ...Patience });
  assert.equal(await page.evaluate(() => window.zirk.ended()), 'running');
  assert.equal(await page.evaluate(() => window.zirk.paused()), false, 'the Start that began the game did not pause it');
  assert.deepEqual(problems, []);
  await context.close();
});

test('P pauses and the Paused button goes on: frames stand still and the record replays the same game', async () => {
  const { context, page, problems } = await openPage({ seed: 7 });
  await firstPieceOut(page);
  await page.keyboard.press('KeyP');
  await page.waitForFunction(() => window.zirk.paused(), null, Patience);
  const frames = await page.evaluate(() => window.zirk.frames());
  const record = await page.evaluate(() => window.zirk.record());
  await page.keyboard.down('ArrowLeft');  // heard, but no frame runs
  await refreshes(page, 40);
  await page.keyboard.up('ArrowLeft');
  assert.equal(await page.evaluate(() => window.zirk.frames()), frames);
  assert.equal(await page.evaluate(() => window.zirk.record()), record);
  await page.locator('#zirk-paused').click();
  await page.waitForFunction((f) => window.zirk.frames() > f + 20, frames, Patience);
  await page.keyboard.press('Escape');
  await page.locator('#dialog').waitFor({ state: 'visible', ...Patience });
  const played = await page.evaluate(() => window.zirk.record());
  assert.equal(await page.evaluate(() => window.zirk.screen()), sim(['--seed', '7', '--dump', 'screen'], played));
  assert.deepEqual(JSON.parse(sim(['--seed', '7', '--dump', 'state'], played)).player,
    (await page.evaluate(() => window.zirk.state())).player);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the settings dialog: a new key for left works after a reload, and back to defaults undoes it', async () => {
  const { context, page, problems } = await openPage({ seed: 7 });
  await page.locator('#zirk-settings-open').click();
  const dialog = page.locator('#zirk-settings');
  await dialog.waitFor({ state: 'visible', ...Patience });
  assert.equal(await page.evaluate(() => window.zirk.paused()), true, 'the game waits while the dialog is open');
  await dialog.locator('tr[data-action=left] button[name=set]').click();
  await page.keyboard.press('KeyH');
  assert.equal(await dialog.locator('tr[data-action=left] .keys').textContent(), 'h');
  // F3 cannot be taken.
  await dialog.locator('tr[data-action=right] button[name=set]').click();
  await page.keyboard.press('F3');
  assert.match(await dialog.locator('.message').textContent(), /cannot be taken/);
  await page.keyboard.press('Escape');
  assert.equal(await dialog.locator('tr[data-action=right] .keys').textContent(), 'Right');
  await dialog.locator('button[name=close]').click();
  assert.equal(await page.evaluate(() => window.zirk.ended()), 'running', 'Escape in the dialog did not end the game');

  await page.reload();
  await ready(page);
  const tap = (code) => page.evaluate((c) => {
    window.dispatchEvent(new KeyboardEvent('keydown', { code: c }));
    window.dispatchEvent(new KeyboardEvent('keyup', { code: c }));
  }, code);
  await tap('ArrowLeft');
  await refreshes(page, 4);
  await tap('KeyH');
  await page.waitForFunction(() => / 10( |$)/.test(window.zirk.record()), null, Patience);
  assert.deepEqual(playTokens(await page.evaluate(() => window.zirk.record())).filter((t) => !t.startsWith('00')), ['10'],
    'h moves left; the Left arrow does nothing');

  await page.locator('#zirk-settings-open').click();
  await dialog.locator('button[name=defaults]').click();
  assert.equal(await dialog.locator('tr[data-action=left] .keys').textContent(), 'Left');
  await dialog.locator('button[name=close]').click();
  await page.reload();
  await ready(page);
  await tap('ArrowLeft');
  await page.waitForFunction(() => / 10( |$)/.test(window.zirk.record()), null, Patience);
  assert.deepEqual(problems, []);
  await context.close();
});
