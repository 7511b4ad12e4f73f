// The page for every player: its layout on phones and tablets, the palettes, what a screen
// reader hears, the start screen's keys and settings, damaged links, new bests and the
// progress view. Needs ZIRK_WEB_URL (the served zirk.html) and ZIRK_SIM (a native zirk-sim).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { launchChromium, pageAddress } from './chromium.mjs';

const base = process.env.ZIRK_WEB_URL;
const simPath = process.env.ZIRK_SIM;
assert.ok(base && simPath, 'set ZIRK_WEB_URL and ZIRK_SIM');
const root = fileURLToPath(new URL('../..', import.meta.url));
const Patience = { timeout: 180_000 };
const autoplay = readFileSync(`${root}/tests/platform/windows/autoplay-seed7.keys`, 'utf8');

const sim = (args, input = '') => execFileSync(simPath, [...args, '-'], { input, maxBuffer: 1 << 26 }).toString();

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

async function openPage(context, address) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(address);
  await page.waitForFunction(() => window.zirk !== undefined && window.zirk.kept !== undefined, null, Patience);
  return { page, problems };
}
// Counted in display refreshes, not time.
const refreshes = (page, count) => page.evaluate((n) => new Promise((done) => {
  const next = () => (--n === 0 ? done() : window.requestAnimationFrame(next));
  window.requestAnimationFrame(next);
}), count);
const ended = (page) => page.waitForFunction(() => window.zirk.ended() !== 'running', null, Patience);

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

test('on phones and tablets no button covers the well or the panel, the panel reads at 12 px or more, and a small screen shows its own well', async (t) => {
  const frames = 600;
  const screen = sim(['--seed', '7', '--frames', String(frames), '--dump', 'screen'], autoplay);
  const cases = [
    { width: 360, height: 640, own: true },
    { width: 412, height: 915, own: true },
    { width: 915, height: 412, own: true },
    { width: 1280, height: 800, own: false },
    // The smallest and the largest the other way round.
    { width: 640, height: 360, own: true },
    { width: 800, height: 1280, own: false },
  ];
  for (const c of cases) {
    await t.test(`${c.width}x${c.height}`, async () => {
      const context = await browser.newContext({ viewport: { width: c.width, height: c.height }, hasTouch: true, isMobile: true });
      const { page, problems } = await openPage(context, pageAddress(base, { seed: 7, script: autoplay, frames, unpaced: 1 }));
      await page.locator('#view').tap();
      await page.locator('#zirk-touch [data-place=left]').waitFor({ state: 'visible', ...Patience });
      await ended(page);
      const boxes = await page.evaluate(() => {
        const box = (element) => { const r = element.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
        return {
          well: box(document.getElementById('view')),
          grid: box(document.getElementById('grid')),
          panel: box(document.getElementById('panel')),
          font: Number(document.getElementById('panel').dataset.fontPx),
          buttons: [...document.querySelectorAll('#zirk-touch button, #bar button, #bar label')]
            .filter((element) => element.offsetParent !== null || getComputedStyle(element).position === 'fixed')
            .map((element) => ({ name: element.getAttribute('aria-label') || element.textContent, ...box(element) })),
          bar: box(document.getElementById('bar')),
          cell: window.zirk.layout().cellCss,
        };
      });
      assert.ok(boxes.buttons.filter((b) => b.name === 'Shift left').length === 1, 'the touch buttons are there');
      for (const button of boxes.buttons) {
        // A bar button scrolled out of the bar's sight is not on the screen.
        const shown = button.x < boxes.bar.x + boxes.bar.width || !/^(Controls|Your games|Open|Sound|Progress)/.test(button.name);
        if (!shown) continue;
        assert.ok(!overlaps(button, boxes.well), `${button.name} is over the well: ${JSON.stringify([button, boxes.well])}`);
        assert.ok(!overlaps(button, boxes.panel), `${button.name} is over the panel: ${JSON.stringify([button, boxes.panel])}`);
        assert.ok(button.x >= 0 && button.y >= 0 && button.x + button.width <= c.width + 0.5 && button.y + button.height <= c.height + 0.5,
          `${button.name} is on the screen`);
      }
      assert.ok(!overlaps(boxes.well, boxes.panel), 'the well and the panel side by side');
      assert.ok(boxes.panel.x + boxes.panel.width <= boxes.well.x + 0.5, `the panel left of the well, as in every home: ${JSON.stringify([boxes.panel, boxes.well])}`);
      assert.ok(boxes.font >= 12, `the panel's font is ${boxes.font} px`);
      // At the font's own spacing: a character is narrower than the font is tall, as a
      // bold monospace one is, not a square cell wide.
      const parts = await page.evaluate(() => window.zirk.layout().panel.parts);
      const advance = (boxes.panel.width / parts - 4) / 14;
      assert.ok(advance < 0.7 * boxes.font && advance > 0.5 * boxes.font, `a character ${advance} px wide at ${boxes.font} px`);
      // The view: the whole grid, or the player's own well (its frame, columns 2 to 23) alone.
      const gridWidth = 80 * boxes.cell;
      assert.equal(boxes.well.width < gridWidth - 1, c.own, `own well only: ${boxes.well.width} of ${gridWidth}`);
      assert.ok(boxes.grid.x + 2 * boxes.cell >= boxes.well.x - 0.5 && boxes.grid.x + 24 * boxes.cell <= boxes.well.x + boxes.well.width + 0.5,
        'the well is in sight');
      if (c.own) assert.ok(boxes.cell >= 6, `the own well at ${boxes.cell} px a cell`);
      // Display only: the page's screen is the whole grid zirk-sim prints.
      assert.equal(await page.evaluate(() => window.zirk.screen()), screen);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

test('the colour-blind and high-contrast palettes change what is drawn, never the screen, the state or the record', async () => {
  const frames = 900;
  const expected = sim(['--seed', '7', '--frames', String(frames), '--dump', 'state,screen'], autoplay);
  const context = await browser.newContext({ viewport: { width: 960, height: 600 } });
  const looks = {};
  for (const palette of ['standard', 'colour-blind', 'high-contrast']) {
    const { page, problems } = await openPage(context, pageAddress(base, { seed: 7, script: autoplay, frames, unpaced: 1 }));
    // Chosen in the controls dialog, as a player does; it stays chosen for the next load.
    await page.locator('#zirk-settings-open').click();
    await page.locator('#zirk-settings select[name=palette]').selectOption(palette);
    await page.locator('#zirk-settings button[name=close]').click();
    await ended(page);
    const got = await page.evaluate(() => ({
      state: JSON.stringify(window.zirk.state()), screen: window.zirk.screen(), record: window.zirk.record(),
      chosen: window.zirk.palette.chosen(),
      grid: document.getElementById('grid').toDataURL(), panel: document.getElementById('panel').toDataURL(),
    }));
    assert.equal(got.chosen, palette);
    const [stateLine, ...screenLines] = expected.split('\n');
    assert.deepEqual(JSON.parse(got.state), JSON.parse(stateLine), palette);
    assert.equal(got.screen, screenLines.join('\n'), palette);
    assert.equal(sim(['--seed', '7', '--frames', String(frames), '--dump', 'state,screen'], got.record), expected, palette);
    looks[palette] = got;
    assert.deepEqual(problems, []);
    await page.close();
  }
  const { page } = await openPage(context, base);
  assert.equal(await page.evaluate(() => window.zirk.palette.chosen()), 'high-contrast', 'kept for the next load');
  assert.equal(looks['colour-blind'].record, looks.standard.record);
  for (const palette of ['colour-blind', 'high-contrast']) {
    assert.notEqual(looks[palette].grid, looks.standard.grid, `${palette}: the grid is drawn in other colours`);
    assert.notEqual(looks[palette].panel, looks.standard.panel, `${palette}: the panel is drawn in other colours`);
  }
  await context.close();
});

test('a screen reader hears the level, the section and the grade as they change, and each touch button by name', async () => {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, hasTouch: true, isMobile: true });
  const { page, problems } = await openPage(context, pageAddress(base, { seed: 7, script: autoplay, unpaced: 1 }));
  await ended(page);
  const said = await page.evaluate(() => window.zirk.announced());
  const region = page.locator('[aria-live=polite][role=status]#zirk-announce');
  assert.equal(await region.count(), 1);
  assert.equal(said[0], 'Level 0, section 1 of 10, levels 0 to 99, grade 9.');
  assert.ok(said.some((words) => /^Level 1\d\d, section 2 of 10, levels 100 to 199/.test(words)), said.join(' | '));
  // Unpaced, several frames run in one callback: a grade is said, not each one on the way.
  assert.ok(said.some((words, i) => i > 0 && /grade [1-8]\.$/.test(words)), 'a grade as it changes');
  assert.match(said.at(-1), /^The game ended at level 167, grade 6\.$/);
  assert.equal(await region.textContent(), said.at(-1));

  // Paced, the level alone as it rises, a level a piece, and never more often than every
  // two seconds of the game: an untouched game tops out near level 11 in about 12 s.
  const paced = await openPage(context, pageAddress(base, { seed: 0 }));
  await paced.page.waitForFunction(() => window.zirk.ended() !== 'running', null, Patience);
  const levels = (await paced.page.evaluate(() => window.zirk.announced())).filter((words) => /^Level \d+\.$/.test(words));
  assert.ok(levels.length >= 2 && levels.length <= 6, levels.join(' | '));
  await paced.page.close();

  // The report's dialog closed, a touch shows the buttons.
  await page.keyboard.press('Escape');
  await page.locator('#dialog').waitFor({ state: 'hidden', ...Patience });
  await page.locator('#view').tap();
  for (const name of ['Shift left', 'Shift right', 'Drop and lock', 'Drop', 'Turn counter-clockwise', 'Turn clockwise', 'Pause']) {
    await page.getByRole('button', { name, exact: true }).waitFor({ state: 'visible', ...Patience });
  }
  assert.deepEqual(problems, []);
  await context.close();
});

// A kept game as the browser holds it: its results line as the native homes write them.
function keptGame(minute, values) {
  const file = `20270104-10${String(minute).padStart(2, '0')}00-000.keys`;
  const when = `2027-01-04T10:${String(minute).padStart(2, '0')}:00.000Z`;
  const sections = Array.from({ length: 10 }, (_, s) => values.sections[s] || '-').join(',');
  const line = `zirk1 ${when} ${file} seed=${minute} frames=${values.frames || 1000} end=topout grade=${values.grade} ` +
    `level=${values.level} score=0 time=${values.time || '00:10:00'} medals=000000 sections=${sections} setting=-`;
  return { file, script: `# seed ${minute}\n00*10\n`, line, report: '', newBests: '' };
}

// Puts games in the browser's store as a page from before the kept games' index left them
// (its first version: each game's record with its results line), from a page of the same
// site that is not the game, before the game's page first opens the store.
async function keptBefore(context, games) {
  const page = await context.newPage();
  await page.goto(new URL('icon.svg', base).href);
  await page.evaluate((records) => new Promise((done, fail) => {
    const request = indexedDB.open('zirk', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('games', { keyPath: 'file' });
    request.onsuccess = () => {
      const transaction = request.result.transaction('games', 'readwrite');
      records.forEach((record) => transaction.objectStore('games').put(record));
      transaction.oncomplete = () => { request.result.close(); done(); };
      transaction.onerror = () => fail(transaction.error);
    };
  }), games);
  await page.close();
}

test('faults of the page: the keys in force, a link\'s own settings, a damaged link, the practice words, a first place', async (t) => {
  await t.test('the start screen lists the keys in force after a remap', async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => localStorage.setItem('zirk.controls', JSON.stringify({ keys: { left: ['KeyH'], 'turn-right': ['KeyK', 'KeyS'] } })));
    const { page } = await openPage(context, base);
    await page.waitForFunction(() => window.zirk.mode() === 'start', null, Patience);
    const shown = await page.locator('#keys').innerText();
    assert.match(shown, /^h\s+shift left$/m);
    assert.match(shown, /^k s\s+turn clockwise$/m);
    assert.doesNotMatch(shown, /^(Left|\u2190)\s/m, 'the default left key is not in force');
    assert.match(shown, /^Right\s+shift right$/m, 'an action not remapped keeps its key');
    await context.close();
  });

  await t.test('a seed link plays its own settings, not the remembered practice, and the start screen says which apply', async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => localStorage.setItem('zirk.practice', 'visible'));
    let page;
    const cases = [
      { hooks: { seed: 5 }, seedLine: '# seed 5', panel: /^(?![\s\S]*PRACTICE)/ },
      { hooks: { seed: 5, practice: 'from=500' }, seedLine: '# seed 5, practice from 500', panel: /PRACTICE[\s\S]*from 500/ },
    ];
    for (const c of cases) {
      ({ page } = await openPage(context, pageAddress(base, c.hooks)));
      await page.waitForFunction(() => window.zirk.frames() > 30, null, Patience);
      assert.equal((await page.evaluate(() => window.zirk.record())).split('\n')[0], c.seedLine);
      assert.match(await page.evaluate(() => window.zirk.panel()), c.panel);
      await page.close();
    }
    // The remembered choice stays for the start screen, which says it applies there.
    ({ page } = await openPage(context, base));
    assert.equal(await page.locator('#zirk-practice input[name=visible]').isChecked(), true);
    assert.equal(await page.locator('#zirk-practice .applies').textContent(),
      'Start plays practice: the stack kept visible, as chosen here and remembered in this browser.');
    await context.close();
  });

  await t.test('a damaged link says so in words, whatever is wrong in it', async () => {
    for (const fragment of ['replay=00*3%20zz', 'replay-z=AAAA', 'replay=%23%20seed%20x']) {
      const page = await browser.newPage();
      await page.goto(`${base}#${fragment}`);
      await page.waitForFunction(() => window.zirk !== undefined && window.zirk.error() !== null, null, Patience);
      const said = await page.locator('#dialog pre').textContent();
      assert.match(said, /^This link is damaged: the game in it cannot be read/, fragment);
      assert.doesNotMatch(said, /token|expected|line \d/, fragment);
      await page.close();
    }
  });

  await t.test('the practice choices read as two settings, each with its own words', async () => {
    const page = await browser.newPage();
    await page.goto(base);
    await page.waitForFunction(() => window.zirk !== undefined && window.zirk.mode() === 'start', null, Patience);
    const visible = page.getByRole('checkbox', { name: 'Keep the stack visible (it never fades)', exact: true });
    const from = page.getByRole('combobox', { name: 'Start at', exact: true });
    const [a, b] = [await visible.boundingBox(), await from.boundingBox()];
    assert.ok(b.y >= a.y + a.height, 'one setting a line');
    assert.equal(await from.locator('option').first().textContent(), 'level 0');
    await page.close();
  });

  await t.test('a game that takes first place at an equal grade is a new best, unless no key was pressed in it', async () => {
    for (const c of [{ key: 'ArrowUp', note: (level) => `New best: first place, level ${level}` }, { key: null, note: () => '' }]) {
      const context = await browser.newContext();
      // The best so far: grade 9 at level 1.
      await keptBefore(context, [keptGame(0, { grade: '9', level: 1, sections: [] })]);
      // From the start screen, once the kept games are loaded: the best is known when it ends.
      const { page } = await openPage(context, c.key ? base : pageAddress(base, { unpaced: 1 }));
      await page.evaluate(() => window.zirk.kept.loaded());
      await page.keyboard.press('Enter');
      if (c.key) await page.keyboard.press(c.key);
      await page.waitForFunction(() => window.zirk.mode() === 'ended', null, Patience);
      await page.waitForFunction(() => window.zirk.kept.writing() === 0 && window.zirk.kept.count() === 2, null, Patience);
      const player = await page.evaluate(() => window.zirk.state().player);
      assert.equal(player.Grade, 0, 'the same grade as the best game');
      assert.ok(player.Level > 1);
      await refreshes(page, 2);
      assert.equal(await page.locator('#note').textContent(), c.note(player.Level), c.key || 'no key');
      await context.close();
    }
  });
});

test('the progress view draws ten kept games: level and grade, the best of each section over time, the best sections', async () => {
  const games = [
    { grade: '9', level: 12, sections: [] },
    { grade: '8', level: 104, sections: ['01:10:00'] },
    { grade: '7', level: 150, sections: ['01:05:00'] },
    { grade: '8', level: 99, sections: [] },
    { grade: '6', level: 210, sections: ['01:08:00', '01:20:00'] },
    { grade: '5', level: 230, sections: ['00:59:50', '01:25:00'] },
    { grade: '5', level: 190, sections: ['01:01:00'] },
    { grade: '4', level: 305, sections: ['01:00:00', '01:15:00', '01:40:00'] },
    { grade: '3', level: 320, sections: ['01:02:00', '01:18:00', '01:30:00'] },
    { grade: 'S1', level: 402, sections: ['00:58:00', '01:16:00', '01:35:00', '01:50:00'] },
  ];
  const frames = (clock) => { const [m, s, h] = clock.split(':').map(Number); return (m * 60 + s) * 60 + Math.round((h * 60) / 100); };
  const context = await browser.newContext();
  await keptBefore(context, games.map((values, i) => keptGame(i, values)));
  const { page } = await openPage(context, base);
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.click('#zirk-progress-open');
  const view = page.locator('#zirk-progress');
  await view.waitFor({ state: 'visible', ...Patience });
  await page.evaluate(() => window.zirk.progress.drawn());

  assert.match(await view.locator('.summary').textContent(), /^10 games, /);
  const levels = await view.locator('circle[data-level]').evaluateAll((dots) => dots.map((dot) => Number(dot.dataset.level)));
  assert.deepEqual(levels, games.map((g) => g.level));
  const grades = await view.locator('rect[data-grade]').evaluateAll((marks) => marks.map((mark) => mark.dataset.grade));
  assert.deepEqual(grades, games.map((g) => g.grade));
  // Higher levels are drawn higher up, oldest game first from the left.
  const dots = await view.locator('circle[data-level]').evaluateAll((all) => all.map((dot) => [Number(dot.getAttribute('cx')), Number(dot.getAttribute('cy'))]));
  for (let i = 1; i < dots.length; ++i) {
    assert.ok(dots[i][0] > dots[i - 1][0]);
    assert.equal(Math.sign(dots[i - 1][1] - dots[i][1]), Math.sign(games[i].level - games[i - 1].level), `game ${i + 1}`);
  }
  // Each section's best after each game: the least of the times so far.
  for (let section = 0; section < 4; ++section) {
    const drawn = await view.locator(`circle[data-section="${section}"]`).evaluateAll((all) => all.map((dot) => [Number(dot.dataset.game), Number(dot.dataset.frames)]));
    const expected = [];
    let best = null;
    games.forEach((g, i) => {
      if (g.sections[section]) best = best === null ? frames(g.sections[section]) : Math.min(best, frames(g.sections[section]));
      if (best !== null) expected.push([i, best]);
    });
    assert.deepEqual(drawn, expected, `section ${section + 1}`);
  }
  const rows = await view.locator('table.bests tbody tr').evaluateAll((all) => all.map((row) => [...row.cells].map((cell) => cell.textContent)));
  assert.deepEqual(rows.slice(0, 5), [
    ['1', '0-99', '00:58:00', 'game 10, 2027-01-04 10:09'],
    ['2', '100-199', '01:15:00', 'game 8, 2027-01-04 10:07'],
    ['3', '200-299', '01:30:00', 'game 9, 2027-01-04 10:08'],
    ['4', '300-399', '01:50:00', 'game 10, 2027-01-04 10:09'],
    ['5', '400-499', '-', '-'],
  ]);
  assert.equal(rows.length, 10);
  await page.keyboard.press('Escape');
  await view.waitFor({ state: 'hidden', ...Patience });
  assert.deepEqual(problems, []);
  await context.close();
});
