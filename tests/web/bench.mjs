// The web build's figures, beside the desktop build (scripts/web bench; not a test, nothing fails):
// - the transfer of a first visit as served (bytes on the wire, compressed where the server
//   compresses), and each part's size;
// - navigation to the first menu frame, on a first visit and from the cache (medians);
// - the renderer process's CPU while the menu stands still;
// - a level's logic: the replays' wall time in the web build's code (Node) against the desktop's.
// KEMET_BENCH_RUNS sets the runs per median (default 5).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launch, phone } from './browser.js';
import { play, replayFiles } from './replays.js';
import { root, startScoreServer, webDir, webObjDir } from './servers.js';

const runs = Number(process.env.KEMET_BENCH_RUNS || 5);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const mb = (b) => (b / 1e6).toFixed(2) + ' MB';

async function firstFrame(page) {
  const end = Date.now() + 30000;
  for (;;) {
    const t = await page.evaluate(() => (window.kemet && kemet.firstFrame) || 0);
    if (t) return t;
    if (Date.now() > end) throw new Error('no first menu frame within 30 s');
    await new Promise((r) => setTimeout(r, 20));
  }
}

async function visits(server) {
  const first = [], cached = [], transfers = [], workers = [];
  let parts = {};
  for (let i = 0; i < runs; ++i) {
    const browser = await launch();
    // The service worker's own transfers (it fetches the page's later files and fills its cache,
    // revalidating what the page has just downloaded) count too.
    let workerBytes = 0;
    const top = await browser.target().createCDPSession();
    top.on('Target.attachedToTarget', async (e) => {
      const worker = top.connection().session(e.sessionId);
      worker.on('Network.loadingFinished', (f) => { workerBytes += f.encodedDataLength; });
      await worker.send('Network.enable');
      await worker.send('Runtime.runIfWaitingForDebugger');
    });
    await top.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
                                             filter: [{ type: 'service_worker' }] });
    const page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()) + ' Mobile' });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    const urls = new Map();
    let bytes = 0;
    const seen = {};
    cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
    cdp.on('Network.loadingFinished', (e) => {
      bytes += e.encodedDataLength;
      const url = urls.get(e.requestId) || '';
      const name = url.replace(/^.*\/play\//, '').replace(/\?.*$/, '');
      seen[name] = (seen[name] || 0) + e.encodedDataLength;
    });
    await page.goto(server.url, { waitUntil: 'load' });
    first.push(await firstFrame(page));
    // What the first menu frame needed (the service worker fills its cache after it).
    transfers.push(bytes);
    parts = seen;
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await new Promise((r) => setTimeout(r, 1000));
    workers.push(workerBytes);
    await page.reload({ waitUntil: 'load' });
    cached.push(await firstFrame(page));
    await browser.close();
  }
  return { first: median(first), cached: median(cached), transfer: median(transfers), worker: median(workers), parts };
}

// Taps a widget where the game draws it, once it has stopped moving.
async function tap(page, name) {
  let last = null;
  for (let i = 0; i < 200; ++i) {
    await new Promise((r) => setTimeout(r, 60));
    const now = await page.evaluate((n) => kemet.where(n), name);
    if (now && last && now.cx === last.cx && now.cy === last.cy) {
      await page.touchscreen.tap(now.cx, now.cy);
      return;
    }
    last = now;
  }
  throw new Error(`${name} never stood still on screen`);
}

async function idleCpu(server) {
  const browser = await launch();
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()) + ' Mobile' });
  await page.goto(server.url, { waitUntil: 'load' });
  await firstFrame(page);
  // The menu with nothing moving, as scripts/measure has it: a name given, the day's quests seen.
  await tap(page, 'NameInput');
  await page.keyboard.type('Ramses');
  await tap(page, 'AcceptName');
  await tap(page, 'OpenQuestPanel');
  await tap(page, 'CloseQuestPanel');
  await new Promise((r) => setTimeout(r, 3000));
  await page.evaluate(() => {
    const gl = Module.canvas.getContext('webgl2') || Module.canvas.getContext('webgl');
    window.kemetFramesDrawn = 0;
    const clear = gl.clear.bind(gl);
    gl.clear = (...a) => { window.kemetFramesDrawn++; return clear(...a); };
  });
  const cdp = await browser.target().createCDPSession();
  const cpu = async () => {
    const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
    const out = {};
    for (const p of processInfo) out[p.type] = (out[p.type] || 0) + p.cpuTime;
    return out;
  };
  const seconds = 10;
  const a = await cpu();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = await cpu();
  const drawn = await page.evaluate(() => window.kemetFramesDrawn);
  await browser.close();
  const share = {};
  for (const k of Object.keys(b)) share[k] = ((b[k] - (a[k] || 0)) / seconds) * 100;
  return { share, drawn, seconds };
}

// The level logic alone: the level-3 replay (fire, flood, plague on a built-up map) run on for six
// more hours of game time, less the replay by itself, so start-up and the compile are left out.
function logicRatio() {
  const desktop = path.join(process.env.KEMET_BUILD_DIR || path.join(root, 'build'), 'kemet');
  const web = [path.join(webObjDir, 'kemet-node.js')];
  const file = replayFiles().find((f) => f.includes('level3')) || replayFiles()[0];
  const more = Array(3).fill('{"cmd":"advance","seconds":7200}');
  const marginal = (command, args) => play(command, args, file, more).seconds - play(command, args, file).seconds;
  const w = [], n = [];
  for (let i = 0; i < runs; ++i) {
    w.push(marginal(process.execPath, web));
    n.push(marginal(desktop, []));
  }
  return { web: median(w), desktop: median(n), gameSeconds: 3 * 7200 };
}

function fileSizes() {
  const out = {};
  for (const f of ['kemet.wasm', 'kemet.data', 'kemet.js', 'kemet.html', 'kemet-page.js', 'kemet.css']) {
    const bytes = fs.readFileSync(path.join(webDir, f));
    out[f] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length,
               brotli: zlib.brotliCompressSync(bytes).length };
  }
  return out;
}

const server = await startScoreServer();
if (process.env.KEMET_BENCH_ONLY === 'idle') {
  console.log(JSON.stringify(await idleCpu(server)));
  await server.stop();
  process.exit(0);
}
try {
  const v = await visits(server);
  const cpu = await idleCpu(server);
  const logic = logicRatio();
  const sizes = fileSizes();
  console.log(`web benchmark (${runs} runs a median, headless Chromium at 390 x 844, DPR 3, loopback, kemet-scores --web)`);
  console.log(`  first visit transfer (as served): ${mb(v.transfer + v.worker)}: the page ${mb(v.transfer)}, ` +
              `its service worker ${mb(v.worker)} (kemet.js, the icons and week files, the cache revalidated)`);
  for (const [name, bytes] of Object.entries(v.parts).sort((a, b) => b[1] - a[1]).filter(([, b]) => b >= 10000))
    console.log(`    ${name.padEnd(24)} ${mb(bytes)}`);
  console.log('  files (raw / gzip -9 / brotli):');
  for (const [name, s] of Object.entries(sizes))
    console.log(`    ${name.padEnd(24)} ${mb(s.raw)} / ${mb(s.gzip)} / ${mb(s.brotli)}`);
  console.log(`  navigation to the first menu frame: first visit ${(v.first / 1000).toFixed(2)} s, cached ${(v.cached / 1000).toFixed(2)} s`);
  console.log(`  idle menu (a name given, the quests seen), ${cpu.seconds} s: ${cpu.drawn} frames drawn; CPU of a core: ` +
              Object.entries(cpu.share).filter(([, p]) => p >= 0.05).map(([k, p]) => `${k} ${p.toFixed(1)} %`).join(', '));
  console.log(`  level logic, ${logic.gameSeconds} game s after the level-3 replay: web build ${logic.web.toFixed(2)} s, ` +
              `desktop ${logic.desktop.toFixed(2)} s, ratio ${(logic.web / logic.desktop).toFixed(2)}`);
} finally {
  await server.stop();
}
