// The web game in a real browser: Debian's chromium, headless, as a phone (390 x 844 CSS px at a
// device pixel ratio of 3, touch on), loading the build from the score server on a loopback port.
// Every step is a real touch on the canvas where kemet.where() says the widget is drawn; what
// happened is read from kemet.state(), the headless driver's state.
//
//   node --test tests/web/play.test.mjs      (tests/web/run installs puppeteer-core first)
//
// KEMET_WEB_SHOTS=DIR keeps the README's phone pictures (menu, level, build list) in DIR as
// web-*.png (scripts/web shots writes them to docs/); the others go to a temporary folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch, phone } from './browser.js';
import { startScoreServer } from './servers.js';

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'kemet-web-shots-'));
const kept = process.env.KEMET_WEB_SHOTS || scratch;
// A picture once the screen stands still (panels slide in), or after five seconds.
async function picture(name) {
  const file = path.join(['web-menu', 'web-level', 'web-build-list'].includes(name) ? kept : scratch, `${name}.png`);
  let last = null;
  const end = Date.now() + 5000;
  for (;;) {
    const now = await page.screenshot();
    if ((last && now.equals(last)) || Date.now() > end) {
      fs.writeFileSync(file, now);
      return;
    }
    last = now;
    await new Promise((r) => setTimeout(r, 150));
  }
}
let server, browser, page;
const pageErrors = [];

// Polls the page (real I/O: the game runs in the browser's own time) until `check` holds.
async function until(what, check, ms = 30000) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > end) {
      const seen = await page.evaluate(() => { const s = kemet.state(); return { scene: s.scene, buttons: s.buttons, labels: s.labels, wallet: s.wallet }; }).catch(() => null);
      const log = await page.evaluate(() => kemet.ask({ cmd: 'log' })).catch(() => null);
      throw new Error(`${what}: not within ${ms / 1000} s; the game showed ${JSON.stringify(seen)} ${JSON.stringify(log)}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}
const state = () => page.evaluate(() => kemet.state());
const where = (what) => page.evaluate((w) => kemet.where(w), what);
const setting = (key) => page.evaluate((k) => kemet.setting(k), key);

// Where a widget rests: panels slide in, and a finger goes where the button stays.
async function resting(what) {
  let last = null;
  return until(`${JSON.stringify(what)} on screen and still`, async () => {
    await page.evaluate(() => new Promise((r) => setTimeout(r, 60)));
    const now = await where(what);
    const still = now && last && Math.abs(now.cx - last.cx) < 0.5 && Math.abs(now.cy - last.cy) < 0.5;
    last = now;
    return still && now;
  });
}

async function tap(what) {
  const box = await resting(what);
  await page.touchscreen.tap(box.cx, box.cy);
  return box;
}
// Taps a button and waits until the game has taken the tap (the state says so).
async function tapUntil(what, done, label) {
  await tap(what);
  return until(label || `after tapping ${JSON.stringify(what)}`, async () => done(await state()) && (await state()));
}
const shown = (s, button) => s.buttons.includes(button);

// Read without a user gesture (page.evaluate counts as one, and would let the sound start early).
async function quietly(expression) {
  const cdp = await page.createCDPSession();
  const { result } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
  await cdp.detach();
  return result.value;
}

async function open(url) {
  page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()).replace('HeadlessChrome', 'Chrome') + ' Mobile' });
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  await page.goto(url, { waitUntil: 'load' });
  await until('the first menu frame', () => quietly('!!(window.kemet && (kemet.failed || (kemet.firstFrame && kemet.state)))'));
  assert.equal(await quietly('window.kemet.failed || null'), null, 'the page said the game failed');
}

async function reload() {
  await page.reload({ waitUntil: 'load' });
  await until('the first menu frame after the reload', () => page.evaluate(() => window.kemet && kemet.firstFrame && kemet.state));
}

before(async () => {
  server = await startScoreServer();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

test('the page: 9:16 canvas in whole pixels, no zoom, a manifest and a service worker', async () => {
  await open(`${server.url}?ads=complete`);
  // Silent until the first touch: a phone's browser holds the sound until a gesture (this headless
  // one would not, so it is held here as a phone would), and the game plays on meanwhile.
  await quietly('Module.SDL2.audioContext.suspend()');
  await until('the sound held', async () => (await quietly('Module.SDL2.audioContext.state')) === 'suspended');
  const page_ = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {
      css: [r.width, r.height], pixels: [c.width, c.height], dpr: devicePixelRatio,
      touchAction: getComputedStyle(c).touchAction, bodyTouch: getComputedStyle(document.body).touchAction,
      overscroll: getComputedStyle(document.body).overscrollBehaviorY,
      viewport: document.querySelector('meta[name=viewport]').content,
      manifest: document.querySelector('link[rel=manifest]').href,
      loadingHidden: document.getElementById('loading').hidden,
    };
  });
  assert.equal(page_.dpr, 3);
  assert.ok(page_.css[0] <= phone.width && page_.css[1] <= phone.height);
  assert.equal(page_.css[0] * 16, page_.css[1] * 9, `9:16: ${page_.css}`);
  // Crisp: the canvas has a pixel for every device pixel it covers.
  assert.deepEqual(page_.pixels, [page_.css[0] * 3, page_.css[1] * 3]);
  assert.equal(page_.touchAction, 'none');
  assert.equal(page_.bodyTouch, 'none');
  assert.equal(page_.overscroll, 'none');
  assert.match(page_.viewport, /user-scalable=no/);
  assert.ok(page_.loadingHidden);
  const manifest = await (await fetch(page_.manifest)).json();
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
  await until('the service worker', () => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())));
});

test('name by the phone keyboard, settings by one tap, the campaign by touch, a tile explored', async () => {
  let s = await state();
  assert.equal(s.scene, 'menu');
  assert.equal(s.labels.NameTitle, 'Your name', 'a new player is asked for a name');
  assert.ok(!shown(s, 'QuitGame'), 'a page has no Quit');
  await picture('web-name');

  // The field raises the keyboard: the page's hidden input takes the focus and the typing.
  await tap('NameInput');
  await until('the keyboard', () => page.evaluate(() => document.activeElement && document.activeElement.id === 'kemet-typing'));
  await until('the sound started by the first tap', async () => (await quietly('Module.SDL2.audioContext.state')) === 'running');
  await page.keyboard.type('Nefer');
  await until('the name in the field', async () => (await state()).labels.NameInput === 'Nefer');
  await page.keyboard.press('Backspace');
  await until('Backspace', async () => (await state()).labels.NameInput === 'Nefe');
  await page.keyboard.type('r');
  s = await tapUntil('AcceptName', (x) => x.labels.NameTitle === undefined, 'the name accepted');
  assert.equal(await setting('playerName'), 'Nefer');
  await until('the keyboard lowered', () => page.evaluate(() => document.activeElement.id !== 'kemet-typing'));
  await picture('web-menu');

  // One tap is one press: the tutorial switch flips once (twice would put it back).
  await tapUntil('OpenSettingsPanel', (x) => shown(x, 'ToggleTutorial'));
  assert.equal(await setting('tutorial'), null);
  await tap('ToggleTutorial');
  await until('the switch', async () => (await setting('tutorial')) === 0);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  assert.equal(await setting('tutorial'), 0, 'one tap, one press');
  await tapUntil('CloseSettingsPanel', (x) => !shown(x, 'ToggleTutorial'));

  // A second finger is ignored: the first lands on nothing, the second on Settings.
  const settings = await where('OpenSettingsPanel');
  const cdp = await page.createCDPSession();
  const sky = await where('Tagline');  // a label: nothing to press there
  const first = { x: sky.x + 4, y: sky.cy, id: 1 };
  const second = { x: settings.cx, y: settings.cy, id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first, second] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [first] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.evaluate(() => new Promise((r) => setTimeout(r, 200)));
  assert.ok(!shown(await state(), 'ToggleTutorial'), 'the second finger opened Settings');

  // Scarabs: an advert watched to its end.
  await tapUntil('OpenAdPanel', (x) => shown(x, 'ShowAd'), 'the advert panel');
  await tap('ShowAd');
  s = await until('the scarabs of an advert', async () => ((await state()).wallet.scarabs > 0) && (await state()), 20000);
  const scarabs = s.wallet.scarabs;
  if (shown(s, 'CloseAdPanel')) await tapUntil('CloseAdPanel', (x) => !shown(x, 'ShowAd'));

  await tapUntil('OpenCampaignStartOptions', (x) => shown(x, 'StartCampaign'));
  await tap('saqqara');
  s = await tapUntil('StartCampaign', (x) => x.scene === 'game', 'the level');
  s = await tapUntil('SkipDialogue', (x) => x.dialogue === null && x.gameSpeed > 0, 'the story skipped');

  // A fog tile next to known land: tapped, then its Explore.
  const cell = s.map.cells.find((c) => !c.explored && s.map.cells.some((n) => n.explored && Math.abs(n.x - c.x) + Math.abs(n.y - c.y) === 1));
  await tapUntil({ x: cell.x, y: cell.y }, (x) => x.selected && x.selected[0] === cell.x && x.selected[1] === cell.y, 'the fog tile selected');
  s = await tapUntil('discoverButton', (x) => x.map.cells.find((c) => c.x === cell.x && c.y === cell.y).explored, 'the tile explored');
  await picture('web-level');

  // The build list scrolls under a drag.
  const plain = s.map.cells.find((c) => c.explored && c.tileID === 1);
  await tapUntil({ x: plain.x, y: plain.y }, (x) => x.selected && x.selected[0] === plain.x, 'a plain selected');
  s = await tapUntil('buildButton', (x) => shown(x, 'Farm') || shown(x, 'House'), 'the build list');
  await picture('web-build-list');
  const firstEntry = shown(s, 'House') ? 'House' : 'Farm';
  const before_ = await where(firstEntry);
  const list = await where('BuildingsViewport');
  // A finger drawn from right to left across the list.
  await page.touchscreen.touchStart(list.x + list.width * 0.8, list.cy);
  for (let i = 1; i <= 12; ++i) await page.touchscreen.touchMove(list.x + list.width * (0.8 - i * 0.05), list.cy);
  await page.touchscreen.touchEnd();
  await until('the list moved under the finger', async () => {
    const now = await where(firstEntry);
    return !now || now.cx < before_.cx - 20;
  });
  assert.equal((await state()).scene, 'game', 'the drag pressed nothing that left the level');
  const level = (await state()).map;

  // Reloaded mid-level (as a tab closed): name, scarabs and the level are all still there.
  await reload();
  await page.evaluate(() => kemet.ask({ cmd: 'log' }));
  s = await state();
  assert.equal(s.labels.NameTitle, undefined, 'the name is kept');
  assert.equal(await setting('playerName'), 'Nefer');
  assert.equal(s.wallet.scarabs, scarabs, 'the scarabs are kept');
  s = await tapUntil('OpenCampaignStartOptions', (x) => x.buttons.some((b) => /^LoadCampaign$/.test(b)), 'the offer to continue');
  const cont = s.buttons.find((b) => /^LoadCampaign$/.test(b));
  s = await tapUntil(cont, (x) => x.scene === 'game' && x.map.cells, 'the saved level');
  assert.equal(s.level, 0);
  const explored = (m) => m.cells.filter((c) => c.explored).map((c) => `${c.x},${c.y}`).sort();
  assert.deepEqual(explored(s.map), explored(level), 'the explored tiles came back');
});

test('a level won in the page is on the score server board', async () => {
  // The save-editing route of the headless tests: the saved game one step from its food goal.
  let s = await state();
  await page.evaluate(() => kemet.ask({ cmd: 'state' }));
  await reload();
  await page.evaluate(async () => {
    const file = '/data/campaign_save.json';
    const save = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
    save.foodCount = 100000;
    FS.writeFile(file, JSON.stringify(save));
    await new Promise((r, j) => FS.syncfs(false, (e) => (e ? j(e) : r())));
  });
  await reload();
  s = await tapUntil('OpenCampaignStartOptions', (x) => x.buttons.some((b) => /^LoadCampaign$/.test(b)), 'the offer to continue');
  const cont = s.buttons.find((b) => /^LoadCampaign$/.test(b));
  await tap(cont);
  s = await until('the victory', async () => (await state()).isCompleted && (await state()), 20000);
  const board = await until('the result on the board', async () => {
    const text = await server.board(0);
    return text.includes('Nefer') && text;
  }, 20000);
  assert.match(board, /Nefer/);
});

test('offline after the first visit: the game starts from the service worker, the boards say no answer', async () => {
  await page.setOfflineMode(true);
  try {
    await reload();
    await tap('OpenCampaignStartOptions');
    // The card a first won region brings ("Enjoying Kemet?") waits while the panel has a control
    // where it would sit, so nothing needs answering here.
    await until('the campaign panel', async () => shown(await state(), 'OpenLeaderboardPanel'));
    await tapUntil('OpenLeaderboardPanel', (x) => x.labels.leaderboardStatus === 'The score server did not answer',
                   'the board offline');
    await picture('web-offline-board');
  } finally {
    await page.setOfflineMode(false);
  }
});

test('a browser that keeps no data for the page: the game plays and says progress will not be kept', async () => {
  const phonePage = page;
  page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined }));
    await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()) + ' Mobile' });
    await page.goto(`${server.url}?nosw`, { waitUntil: 'load' });
    await until('the first menu frame', () => page.evaluate(() => window.kemet && kemet.firstFrame && kemet.state));
    const notice = await page.evaluate(() => !document.getElementById('notice').hidden && document.getElementById('notice').textContent);
    assert.match(notice || '', /progress will not be kept/);
    assert.equal((await state()).labels.NameTitle, 'Your name', 'nothing of the other page is here');
    await picture('web-no-storage');
  } finally {
    await page.close();
    page = phonePage;
  }
});

test('a browser whose WebAssembly has no tail calls is told which browsers run the game', async () => {
  const phonePage = page;
  page = await browser.newPage();
  try {
    // An older engine: its validator refuses the return_call instruction (0x12) the game is built with.
    await page.evaluateOnNewDocument(() => {
      const validate = WebAssembly.validate;
      WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(0x12) && validate(bytes);
    });
    await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()) + ' Mobile' });
    await page.goto(`${server.url}?nosw`, { waitUntil: 'load' });
    const shown = await page.evaluate(() => ({
      failed: window.kemet && kemet.failed,
      text: document.getElementById('message').textContent,
      loading: !document.getElementById('loading').hidden,
      game: typeof window.Module === 'object' && !!Module.calledRun,
    }));
    assert.equal(shown.failed, 'Kemet cannot run in this browser');
    assert.match(shown.text, /Safari 18\.2/);
    assert.equal(shown.loading, false, 'no loading bar under the message');
    assert.equal(shown.game, false, 'the game was not started');
  } finally {
    await page.close();
    page = phonePage;
  }
});

test('the mouse still plays on a desktop browser', async () => {
  const phonePage = page;
  page = await browser.newPage();
  try {
    await page.setViewport({ width: 800, height: 900, deviceScaleFactor: 1 });
    await page.goto(server.url, { waitUntil: 'load' });
    await until('the first menu frame', () => page.evaluate(() => window.kemet && kemet.firstFrame && kemet.state));
    const box = await resting('OpenSettingsPanel');
    await page.mouse.click(box.cx, box.cy);
    await until('the settings by mouse', async () => shown(await state(), 'CloseSettingsPanel'));
  } finally {
    await page.close();
    page = phonePage;
  }
  assert.deepEqual(pageErrors, []);
});
