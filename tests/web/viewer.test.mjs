// Watching a saved game on the page: the viewer's seeks, steps, speeds and reveal give the
// grid zirk-sim prints at the frame the page names.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { launchChromium, pageAddress } from './chromium.mjs';

const base = process.env.ZIRK_WEB_URL;
const simPath = process.env.ZIRK_SIM;
const root = fileURLToPath(new URL('../..', import.meta.url));
const Patience = { timeout: 180_000 };

function sim(args, script) {
  return execFileSync(simPath, [...args, '-'], { input: script, maxBuffer: 1 << 26 }).toString();
}
const screenAt = (script, frame) => sim(['--frames', String(frame), '--dump', 'screen'], script);

// A six-minute game (21,941 frames), and a short one without a seed line, from seed 0 as
// zirk-sim plays it, that tops out at frame 1,157.
const saved = readFileSync(`${root}/tests/pinned/careful-seed1150.keys`, 'utf8');
const short = readFileSync(`${root}/tests/platform/windows/autoplay-seed7.keys`, 'utf8');
const LastFrame = 21941;

let browser, page, problems;
before(async () => {
  browser = await launchChromium();
  page = await browser.newPage({ viewport: { width: 960, height: 600 } });
  problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(pageAddress(base, {}));
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.mode() === 'start', null, Patience);
});
after(async () => { await browser?.close(); });

// Counted in display refreshes, not time.
const refreshes = (count) => page.evaluate((n) => new Promise((done) => {
  const next = () => (--n === 0 ? done() : window.requestAnimationFrame(next));
  window.requestAnimationFrame(next);
}), count);
// Each key as a person types it: a frame or two apart, so each is its own command.
async function type(keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await refreshes(2);
  }
}
const shown = () => page.evaluate(() => ({ frame: window.zirk.frames(), screen: window.zirk.screen() }));
const statusLine = () => page.locator('#status-text').textContent();
const toHome = ['End', 'Home'];
const right3 = ['ArrowRight', 'ArrowRight', 'ArrowRight'];

test('seeks, steps and jumps while paused show zirk-sim\'s grid at the frame named', async (t) => {
  const cases = [
    { name: 'End: the last frame, paused', keys: ['End'], frame: LastFrame },
    { name: 'End, Home: the first frame', keys: toHome, frame: 1 },
    { name: 'Right x3 from the start: 30 s on', keys: [...toHome, ...right3], frame: 1801 },
    { name: 'then two steps on', keys: [...toHome, ...right3, 'Period', 'Period'], frame: 1803 },
    { name: 'then a step back', keys: [...toHome, ...right3, 'Period', 'Period', 'Comma'], frame: 1802 },
    { name: 'Left from the end: 10 s back', keys: ['End', 'ArrowLeft'], frame: LastFrame - 600 },
    { name: 'two minutes on, then Left across a snapshot', keys: [...toHome, 'ArrowUp', 'ArrowUp', 'ArrowLeft'], frame: 6601 },
    { name: 'a minute back from 30 s stops at the first frame', keys: [...toHome, ...right3, 'ArrowDown'], frame: 1 },
    { name: 'Right past the end waits there', keys: ['End', 'ArrowLeft', 'ArrowUp'], frame: LastFrame },
    // The snapshots are taken a slice at a time after Watch: three minutes on is past them.
    { name: 'three minutes on at once, past the snapshots taken so far', keys: ['Space', 'Home', 'ArrowUp', 'ArrowUp', 'ArrowUp'], frame: 10801 },
  ];
  for (const seek of cases) {
    await t.test(seek.name, async () => {
      await page.evaluate((script) => window.zirk.watch(script), saved);
      assert.equal(await page.evaluate(() => window.zirk.mode()), 'watching');
      await type(seek.keys);
      const { frame, screen } = await shown();
      assert.equal(frame, seek.frame);
      assert.equal(screen, screenAt(saved, frame));
      // Once the snapshots are all taken, the line knows the game's last frame.
      await page.waitForFunction((last) => / of (\d+)$/.exec(document.getElementById('status-text').textContent)?.[1] === String(last),
        LastFrame, Patience);
      assert.match(await statusLine(), new RegExp(`^REPLAY paused .* frame ${frame} of ${LastFrame}$`));
    });
  }
  assert.deepEqual(problems, []);
});

test('Left from a frame reached by playing, and v shows the hidden blocks and hides them again', async () => {
  await page.evaluate((script) => window.zirk.watch(script), saved);
  await page.waitForFunction(() => window.zirk.frames() > 700, null, Patience);
  await type(['Space']);
  const paused = (await shown()).frame;
  await type(['ArrowLeft']);
  const back = await shown();
  assert.equal(back.frame, paused - 600);
  assert.equal(back.screen, screenAt(saved, back.frame));

  // Two minutes in, the stack has blocks that have faded out.
  await type(['Home', 'ArrowUp', 'ArrowUp']);
  const later = await shown();
  assert.equal(later.frame, 7201);
  await type(['KeyV']);
  assert.notEqual(await page.evaluate(() => window.zirk.screen()), later.screen, 'the stack\'s hidden blocks drawn');
  assert.match(await statusLine(), /hidden shown/);
  await type(['KeyV']);
  assert.equal(await page.evaluate(() => window.zirk.screen()), later.screen);
  // Space goes on at 1x: the frames run again.
  await type(['Space']);
  await page.waitForFunction((f) => window.zirk.frames() > f + 30, later.frame, Patience);
  assert.deepEqual(problems, []);
});

test('at 4x a game plays into its top-out, then the report; Escape ends a watching where it stands', async () => {
  await page.evaluate((script) => window.zirk.watch(script), short);
  await type(['Digit5']);
  assert.match(await statusLine(), /^REPLAY 4x /);
  await page.waitForFunction(() => window.zirk.mode() === 'ended', null, Patience);
  const dialog = page.locator('#dialog');
  assert.equal(await dialog.locator('h1').textContent(), 'ZIRK Game Over');
  assert.equal(await dialog.locator('pre').textContent() + '\n', sim(['--dump', 'report'], short));
  assert.equal(await page.evaluate(() => window.zirk.screen()), sim(['--dump', 'screen'], short));
  assert.equal(await page.evaluate(() => window.zirk.frames()), 1157);

  // Watch in the dialog watches it again, from its first frame.
  await page.locator('#watch').click();
  await dialog.waitFor({ state: 'hidden', ...Patience });
  await type(['Space', 'ArrowRight']);
  const at = await shown();
  assert.equal(at.screen, screenAt(short, at.frame));
  await type(['Escape']);
  await dialog.waitFor({ state: 'visible', ...Patience });
  assert.equal(await dialog.locator('h1').textContent(), 'ZIRK Game Ended');
  assert.equal(await page.evaluate(() => window.zirk.frames()), at.frame, 'ended at the frame shown');
  assert.equal(await page.evaluate(() => window.zirk.record()), short, 'the record is the one watched');
  assert.deepEqual(problems, []);
});

test('a script the parser refuses is said, and no viewer starts', async () => {
  await page.evaluate(() => { document.getElementById('dialog').hidden = true; });
  const refusal = await page.evaluate(() => { try { window.zirk.watch('00*1 zz'); return null; } catch (e) { return e.message; } });
  assert.match(refusal, /^script: /);
});
