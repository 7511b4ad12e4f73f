// Usage: node --experimental-websocket bench/web/firefox_canvas.mjs ADDRESS_OF_ZIRK_HTML
// The page in Debian's Firefox ESR (apt-get install firefox-esr), headless, driven through
// WebDriver BiDi: with the grid's canvas as it is and with ?desynchronized=1, whether the
// browser grants the low-latency canvas, whether the game runs (frames after 3 s), and the
// page's refusals and console errors in either. Node 20 needs --experimental-websocket.
import { spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';

const address = process.argv[2];
const profile = mkdtempSync(`${tmpdir()}/zirk-firefox-`);
const port = 9000 + Math.floor(Math.random() * 1000);
const firefox = spawn('firefox-esr', ['--headless', '--no-remote', '--profile', profile, `--remote-debugging-port=${port}`],
  { stdio: ['ignore', 'ignore', 'pipe'] });
await new Promise((listening) => firefox.stderr.on('data', (data) => { if (String(data).includes('WebDriver BiDi listening')) listening(); }));
const socket = new WebSocket(`ws://127.0.0.1:${port}/session`);
await new Promise((open) => socket.addEventListener('open', open));
let lastId = 0;
const answers = new Map(), errors = [];
socket.addEventListener('message', (message) => {
  const data = JSON.parse(message.data);
  if (data.id && answers.has(data.id)) {
    answers.get(data.id)(data);
    answers.delete(data.id);
  } else if (data.method === 'log.entryAdded' && data.params.level === 'error') {
    errors.push(data.params.text);
  }
});
const send = (method, params) => new Promise((answer) => {
  answers.set(++lastId, answer);
  socket.send(JSON.stringify({ id: lastId, method, params }));
});
const session = await send('session.new', { capabilities: {} });
console.log(`Firefox ${session.result.capabilities.browserVersion}, headless`);
await send('session.subscribe', { events: ['log.entryAdded'] });
const context = (await send('browsingContext.getTree', {})).result.contexts[0].context;
const evaluate = async (expression) =>
  (await send('script.evaluate', { expression, target: { context }, awaitPromise: true, resultOwnership: 'none' })).result.result.value;
for (const desynchronized of [false, true]) {
  errors.length = 0;
  await send('browsingContext.navigate', { context, url: `${address}?seed=11${desynchronized ? '&desynchronized=1' : ''}`, wait: 'complete' });
  await evaluate('new Promise((done) => setTimeout(done, 3000))');
  const seen = JSON.parse(await evaluate(`JSON.stringify({ frames: window.zirk.frames(), refusal: window.zirk.error(),
    granted: document.getElementById('grid').getContext('2d').getContextAttributes().desynchronized })`));
  console.log(`${desynchronized ? 'desynchronized asked' : 'plain'}: granted ${seen.granted}, ${seen.frames} frames in 3 s, ` +
    `refusal ${seen.refusal}, console errors ${errors.length}`);
}
socket.close();
firefox.kill();
