// The browser half of engine/web, run by the game's JavaScript before the game starts. The page
// (web/kemet.html) defines Module first; this adds what the C++ side calls and what the page calls.
'use strict';

// ---- the data folder in IndexedDB (BrowserStorage) ----
Module.kemetStorage = {
  dir: '/data',
  persistent: false,
  dirty: false,
  busy: false,
  // Notes a change under the data folder; the game's next wake writes it out.
  touched(path) {
    if (typeof path === 'string' && (path === this.dir || path.startsWith(this.dir + '/'))) this.dirty = true;
  },
  flush() {
    if (!this.persistent || !this.dirty || this.busy) return;
    this.dirty = false;
    this.busy = true;
    FS.syncfs(false, (err) => {
      this.busy = false;
      if (err) {
        console.warn('kemet: saving to IndexedDB failed:', err);
        this.dirty = true;
      } else if (this.dirty) {
        this.flush();  // changed while it was written
      }
    });
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const storage = Module.kemetStorage;
  FS.mkdir(storage.dir);
  // Every way a file under the data folder changes: SQLite's and the saves' writes, renames, removals.
  for (const name of ['write', 'rename', 'unlink', 'truncate', 'ftruncate', 'mkdir', 'rmdir']) {
    const original = FS[name];
    FS[name] = function (...args) {
      const target = args[0];
      storage.touched(typeof target === 'string' ? target : target && target.path);
      if (name === 'rename') storage.touched(args[1]);
      return original.apply(this, args);
    };
  }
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
    storage.dirty = false;  // what was just read back is what IndexedDB holds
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
  raise(on) {
    const f = this.element();
    if (on) f.focus({ preventScroll: true });
    else f.blur();
  },
};

// ---- the page's lifecycle (PageLifecycle) ----
Module.kemetPageHidden = () => {
  if (Module.calledRun && Module._kemet_page_hidden) Module._kemet_page_hidden();
};
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') Module.kemetPageHidden();
});
window.addEventListener('pagehide', () => Module.kemetPageHidden());

// kemet.state(): what the headless driver's "state" command says, as an object.
window.kemet = window.kemet || {};
window.kemet.state = () => JSON.parse(UTF8ToString(Module._kemet_state()));
