// The browser half of engine/web, run by the game's JavaScript before the game starts. The page
// (web/kemet.html) defines Module first; this adds what the C++ side calls and what the page calls.
'use strict';

// ---- the data folder in IndexedDB (BrowserStorage) ----
// (No destructuring here: this emscripten's minifier drops it.)
// IDBFS reads the folder back at start. After that every file written, renamed or removed under it
// is noted, and flush() puts exactly those into IDBFS's own store in one transaction. A page being
// left may not see that transaction through (the browser closes its database with the page), so a
// flush as the page is hidden also writes the same files to localStorage, which keeps a write the
// moment it is made; the copy is dropped once IndexedDB has the files, and a copy still there at the
// next start is what the last moments wrote, put back before the game reads anything.
Module.kemetStorage = {
  dir: '/data',
  persistent: false,
  changed: new Set(),
  journalKey: 'kemet-unsaved:',
  sequence: 0,
  touched(path) {
    if (typeof path === 'number') {
      const stream = FS.getStream(path);
      path = stream && stream.path;
    }
    if (typeof path === 'string' && (path === this.dir || path.startsWith(this.dir + '/'))) this.changed.add(path);
  },
  // A file as IDBFS stores it, or null when it is gone.
  entry(path) {
    let stat = null;
    try { stat = FS.stat(path); } catch (e) { return null; }
    if (FS.isDir(stat.mode)) return { timestamp: stat.mtime, mode: stat.mode };
    if (!FS.isFile(stat.mode)) return null;
    const node = FS.lookupPath(path).node;
    return { timestamp: stat.mtime, mode: stat.mode, contents: MEMFS.getFileDataAsTypedArray(node) };
  },
  flush(leaving) {
    if (!this.persistent || this.changed.size === 0) return;
    const db = IDBFS.dbs[this.dir];
    if (!db) return;
    const paths = [...this.changed];
    this.changed.clear();
    const entries = paths.map((path) => [path, this.entry(path)]);
    const sequence = ++this.sequence;
    if (leaving) this.keep(entries, sequence);
    let transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      for (const pair of entries) {
        if (pair[1]) store.put(pair[1], pair[0]);
        else store.delete(pair[0]);
      }
    } catch (e) {
      paths.forEach((p) => this.changed.add(p));
      console.warn('kemet: saving to IndexedDB failed:', e);
      return;
    }
    transaction.oncomplete = () => this.forget(paths, sequence);
    transaction.onerror = (e) => {
      e.preventDefault();
      paths.forEach((p) => this.changed.add(p));
      console.warn('kemet: saving to IndexedDB failed:', transaction.error);
    };
  },
  keep(entries, sequence) {
    try {
      for (const pair of entries) {
        const path = pair[0], entry = pair[1];
        let data = null;
        if (entry && entry.contents) {
          let text = '';
          for (let i = 0; i < entry.contents.length; i += 0x8000)
            text += String.fromCharCode.apply(null, entry.contents.subarray(i, i + 0x8000));
          data = btoa(text);
        }
        localStorage.setItem(this.journalKey + path, JSON.stringify({
          sequence, mode: entry ? entry.mode : 0, time: entry ? entry.timestamp.getTime() : 0, dir: !!entry && !entry.contents, data,
        }));
      }
    } catch (e) {
      console.warn('kemet: no room to keep the last changes:', e);
    }
  },
  forget(paths, sequence) {
    try {
      for (const path of paths) {
        const kept = localStorage.getItem(this.journalKey + path);
        if (kept && JSON.parse(kept).sequence <= sequence) localStorage.removeItem(this.journalKey + path);
      }
    } catch (e) { /* nothing kept */ }
  },
  // What a page left before IndexedDB had it: back into the folder, and on to IndexedDB.
  restore() {
    let keys = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (key.startsWith(this.journalKey)) keys.push(key);
      }
    } catch (e) { return; }
    keys.sort();  // a folder before what is in it
    for (const key of keys) {
      const path = key.slice(this.journalKey.length);
      try {
        const kept = JSON.parse(localStorage.getItem(key));
        if (kept.dir) {
          FS.mkdirTree(path, kept.mode);
        } else if (kept.data === null) {
          if (FS.analyzePath(path).exists) FS.unlink(path);
        } else {
          const text = atob(kept.data);
          const bytes = new Uint8Array(text.length);
          for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, bytes, { canOwn: true });
          FS.utime(path, kept.time, kept.time);
        }
        this.changed.add(path);
      } catch (e) {
        console.warn('kemet: a kept change could not be put back:', path, e);
      }
    }
    if (keys.length) this.flush(true);
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const storage = Module.kemetStorage;
  FS.mkdir(storage.dir);
  const refused = (why) => {
    storage.persistent = false;
    if (Module.kemetStorageRefused) Module.kemetStorageRefused(String(why));
  };
  if (typeof indexedDB === 'undefined') {
    refused('no IndexedDB');
    return;
  }
  try {
    FS.mount(IDBFS, {}, storage.dir);
  } catch (e) {
    refused(e);
    return;
  }
  addRunDependency('kemet-idbfs');
  FS.syncfs(true, (err) => {
    if (err) refused(err && err.message ? err.message : err);
    else storage.persistent = true;
    // Every way a file under the data folder changes from now on: SQLite's and the saves' writes,
    // renames, removals, new folders.
    for (const name of ['write', 'rename', 'unlink', 'truncate', 'ftruncate', 'mkdir', 'rmdir']) {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        const target = args[0];
        storage.touched(typeof target === 'object' && target ? target.path : target);
        if (name === 'rename') storage.touched(args[1]);
        return result;
      };
    }
    if (storage.persistent) storage.restore();
    removeRunDependency('kemet-idbfs');
  });
});

// ---- fetch for the game's HTTP client (FetchHttpClient) ----
Module.kemetHttp = {
  next: 1,
  transfers: new Map(),
  start(method, url, body, timeoutMs, maxBytes) {
    const id = this.next++;
    const t = { done: false, status: 0, body: '', error: '', reason: '' };
    this.transfers.set(id, t);
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    const init = { method, signal: abort.signal, credentials: 'omit', cache: 'no-store' };
    if (body !== null) {
      init.body = body;
      init.headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
    }
    fetch(url, init)
      .then(async (reply) => {
        const bytes = await reply.arrayBuffer();
        if (bytes.byteLength > maxBytes) {
          t.error = 'the reply is over ' + maxBytes + ' bytes';
          return;
        }
        t.status = reply.status;
        t.reason = reply.statusText || '';
        t.body = new TextDecoder('utf-8').decode(bytes);
      })
      .catch((e) => {
        t.error = abort.signal.aborted ? 'no reply within ' + timeoutMs / 1000 + ' s'
                                       : (navigator.onLine === false ? 'offline' : String(e && e.message || e));
      })
      .finally(() => {
        clearTimeout(timer);
        t.done = true;
      });
    return id;
  },
  done(id) { const t = this.transfers.get(id); return !t || t.done; },
  status(id) { const t = this.transfers.get(id); return t ? t.status : 0; },
  text(id, which) {
    const t = this.transfers.get(id);
    if (!t) return which === 1 ? 'cancelled' : '';
    return which === 0 ? t.body : which === 1 ? (t.error || 'network error') : t.reason;
  },
  release(id) { this.transfers.delete(id); },
};

// ---- the phone's keyboard (ScreenKeyboard) ----
Module.kemetKeyboard = {
  field: null,
  // The hidden input: focused, it raises the keyboard; what is typed goes to the game, not into it.
  element() {
    if (this.field) return this.field;
    const f = document.createElement('input');
    f.type = 'text';
    f.id = 'kemet-typing';
    f.autocomplete = 'off';
    f.autocapitalize = 'words';
    f.spellcheck = false;
    f.setAttribute('aria-label', 'Text for the game');
    f.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                      'font-size:16px;pointer-events:none;';
    const key = (k) => Module._kemet_type_key(k);
    f.addEventListener('input', (e) => {
      if (e.inputType && e.inputType.startsWith('delete')) key(1);
      else if (f.value) this.type(f.value);
      f.value = '';
    });
    // The keys the field would otherwise keep from the game (SDL listens on the window).
    f.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Enter') { key(2); e.preventDefault(); }
      else if (e.key === 'Escape') { key(3); e.preventDefault(); }
      else if (e.key === 'Backspace' && !f.value) { key(1); e.preventDefault(); }
    });
    f.addEventListener('keypress', (e) => e.stopPropagation());
    f.addEventListener('keyup', (e) => e.stopPropagation());
    document.body.appendChild(f);
    this.field = f;
    return f;
  },
  type(text) {
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    Module._kemet_type_text(p);
    _free(p);
  },
  // The focused field's box on the canvas (CSS pixels from its corner), while there is one.
  box: null,
  raise(on, box) {
    const f = this.element();
    this.box = on ? box : null;
    if (on) f.focus({ preventScroll: true });
    else f.blur();
  },
  // Some browsers (Safari) raise a keyboard only for a focus inside a touch's own handler: a touch on
  // the focused field focuses the input there.
  touched(e) {
    const box = this.box, touch = e.changedTouches && e.changedTouches[0];
    if (!box || !touch || document.activeElement === this.field) return;
    const c = Module.canvas.getBoundingClientRect();
    const x = touch.clientX - c.left, y = touch.clientY - c.top;
    if (x >= box[0] && x <= box[0] + box[2] && y >= box[1] && y <= box[1] + box[3]) this.field.focus({ preventScroll: true });
  },
};

// ---- the frame loop (BrowserLoop) ----
// The game's wakes: on the next display frame when one is due within a frame; else on a timer set to
// it, which runs the wake itself (an idle game's wakes are logic, and a display frame asked for each
// would cost the page a frame's work); input brings the next one forward to the next display frame.
Module.kemetLoop = {
  frame: 0,
  timer: 0,
  start() {
    const soon = () => this.soon();
    for (const name of ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'mousedown',
                        'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'resize'])
      window.addEventListener(name, soon, { capture: true, passive: true });
    document.addEventListener('visibilitychange', soon);
    this.soon();
  },
  soon() {
    if (this.timer) { clearTimeout(this.timer); this.timer = 0; }
    if (!this.frame) this.frame = requestAnimationFrame(() => this.call());
  },
  call() {
    this.frame = 0;
    const wait = Module._kemet_loop_call();
    if (wait <= -1e9) return;  // the game has ended
    // Within a display frame (and a little): the next one; else a timer at the wake.
    if (wait <= 0.02) this.soon();
    else this.timer = setTimeout(() => { this.timer = 0; if (!this.frame) this.call(); }, wait * 1000);
  },
};

window.addEventListener('touchend', (e) => Module.kemetKeyboard.touched(e), { capture: true, passive: true });

// ---- the page's lifecycle (PageLifecycle) ----
Module.kemetPageHidden = () => {
  if (Module.calledRun && Module._kemet_page_hidden) Module._kemet_page_hidden();
};
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') Module.kemetPageHidden();
});
window.addEventListener('pagehide', () => Module.kemetPageHidden());

// kemet.state() and kemet.where(): what the headless driver's "state" and "where" commands say.
window.kemet = window.kemet || {};
window.kemet.ask = (request) => {
  const text = JSON.stringify(request);
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  const reply = JSON.parse(UTF8ToString(Module._kemet_ask(p)));
  _free(p);
  return reply;
};
window.kemet.state = () => window.kemet.ask({ cmd: 'state' });
window.kemet.setting = (key) => window.kemet.ask({ cmd: 'setting', key }).value;
// The rectangle of a shown widget (by object name) or a map cell ({x, y}), in CSS pixels of the page.
window.kemet.where = (what) => {
  const reply = window.kemet.ask(Object.assign({ cmd: 'where' }, typeof what === 'string' ? { name: what } : what));
  if (!reply.ok) return null;
  const box = Module.canvas.getBoundingClientRect();
  const [x, y, w, h] = reply.rect;
  return { x: box.left + x, y: box.top + y, width: w, height: h, cx: box.left + x + w / 2, cy: box.top + y + h / 2 };
};
