// The page around the game: the canvas fitted to the screen at 9:16, the download with its progress,
// what the browser lacks said plainly, sound after the first touch, and the service worker.
'use strict';
(() => {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const detail = document.getElementById('loading-detail');
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');
  window.kemet = window.kemet || {};
  const kemet = window.kemet;
  kemet.navigationStart = performance.timeOrigin;

  function fail(title, text) {
    loading.hidden = true;
    message.innerHTML = '';
    const strong = document.createElement('strong');
    strong.textContent = title;
    const p = document.createElement('div');
    p.textContent = text;
    message.append(strong, p);
    message.hidden = false;
    kemet.failed = title;
  }

  function tell(text, seconds) {
    notice.textContent = text;
    notice.hidden = false;
    const hide = () => { notice.hidden = true; };
    notice.onclick = hide;
    if (seconds) setTimeout(hide, seconds * 1000);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Kemet cannot run in this browser', 'It has no WebAssembly. Open the game in a current Chrome, ' +
         'Firefox, Safari or Edge.');
    return;
  }
  // The game's coroutines hand over with tail calls: a module of one function that tail-calls itself.
  const tailCall = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
                                   0x0a, 6, 1, 4, 0, 0x12, 0, 0x0b]);
  if (!WebAssembly.validate(tailCall)) {
    fail('Kemet cannot run in this browser', 'Its WebAssembly is too old for the game. Open it in ' +
         'Chrome or Edge 112, Firefox 121, Safari 18.2 (iOS 18.2) or newer.');
    return;
  }

  // ---- the canvas: the largest 9:16 box that fits, in whole CSS pixels (a multiple of 9 wide, so
  // the height is whole too); SDL gives it devicePixelRatio times as many pixels to draw in ----
  function fit() {
    const w = Math.max(9, Math.floor(Math.min(window.innerWidth, window.innerHeight * 9 / 16) / 9) * 9);
    canvas.style.width = w + 'px';
    canvas.style.height = (w * 16 / 9) + 'px';
  }
  fit();
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

  // ---- no zoom, pull-to-refresh, bounce or long-press menu, whatever the browser makes of CSS ----
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('contextmenu', stop);

  // ---- sound: browsers start audio only after a gesture; until then the game plays silent ----
  const gestures = ['pointerdown', 'touchend', 'mousedown', 'keydown'];
  function resumeAudio() {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (context.state === 'suspended') context.resume();
    if (context.state === 'running') gestures.forEach((g) => document.removeEventListener(g, resumeAudio, true));
  }
  gestures.forEach((g) => document.addEventListener(g, resumeAudio, true));

  // ---- the download, with its progress ----
  const parts = { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } };
  const mb = (bytes) => (bytes / 1e6).toFixed(1);
  function progress() {
    const loaded = parts.wasm.loaded + parts.data.loaded;
    const total = parts.wasm.total + parts.data.total;
    const share = total ? Math.min(1, loaded / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    detail.textContent = total ? `Loading ${mb(loaded)} of ${mb(total)} MB` : `Loading ${mb(loaded)} MB`;
  }

  async function download(url, part) {
    const reply = await fetch(url);
    if (!reply.ok) throw new Error(`${url}: HTTP ${reply.status}`);
    if (!reply.body) {
      const bytes = await reply.arrayBuffer();
      part.loaded = bytes.byteLength;
      progress();
      return bytes;
    }
    const reader = reply.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      part.loaded += value.byteLength;
      progress();
    }
    const bytes = new Uint8Array(part.loaded);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.byteLength; }
    return bytes.buffer;
  }

  // The arguments the game gets: its content and data folders, the week files beside the page, and,
  // served by the score server (at /play/), that server unless the player chose another.
  function gameArguments() {
    const base = new URL('.', location.href);
    const args = ['--content', '/content', '--data-dir', '/data',
                  '--streaming-url', new URL('streaming', base).href];
    if (location.pathname.startsWith('/play/')) args.push('--default-score-server', location.origin);
    // The score server is never taken from the address: a link must not send a player's name, id
    // and times to a server of its choosing, nor keep it for later starts.
    const query = new URLSearchParams(location.search);
    // The desktop's stand-in advert network, held to one path (fail, skip, complete) as --ads does.
    if (query.has('ads')) args.push('--ads', query.get('ads'));
    // Every log line to the console, not only warnings and errors.
    if (query.has('verbose')) args.push('--verbose');
    return args;
  }

  async function start() {
    let build = {};
    try {
      build = await (await fetch('kemet-build.json', { cache: 'no-cache' })).json();
    } catch (e) { /* offline without a cached copy: no totals, the download says so */ }
    parts.wasm.total = build.wasm || 0;
    parts.data.total = build.data || 0;
    progress();
    let wasm, data;
    try {
      [wasm, data] = await Promise.all([download('kemet.wasm', parts.wasm), download('kemet.data', parts.data)]);
    } catch (e) {
      fail('Kemet could not be loaded', navigator.onLine === false
        ? 'This device is offline and the game is not stored yet. Open it once while online.'
        : String(e.message || e));
      return;
    }
    kemet.downloaded = performance.now();
    window.Module = {
      canvas,
      arguments: gameArguments(),
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      kemetStorageRefused: (why) => {
        kemet.storageRefused = why;
        tell('This browser keeps no data for this page (a private window?), so your progress will not ' +
             'be kept when it is closed.', 12);
      },
      onAbort: (what) => fail('Kemet stopped', String(what)),
      postRun: [() => {
        requestAnimationFrame(() => {
          loading.hidden = true;
          kemet.firstFrame = performance.now();
        });
      }],
    };
    const script = document.createElement('script');
    script.src = 'kemet.js';
    script.onerror = () => fail('Kemet could not be loaded', 'kemet.js did not arrive.');
    document.body.appendChild(script);
  }
  start();

  // ---- installable, and playable offline after the first visit ----
  if ('serviceWorker' in navigator && window.isSecureContext && !new URLSearchParams(location.search).has('nosw')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('kemet: no service worker:', e));
  }
})();
