// The page around the game: URL options, the preferences store, the loading screen, sound
// on the first touch, the page hidden as the app in the background, back held by a history
// entry, full screen and landscape on the first tap, SDL's software renderer where WebGL is
// missing, and a clear message when the game cannot run here.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');

  function show(id) {
    for (const other of ['loading', 'problem', 'ended']) document.getElementById(other).hidden = other !== id;
  }
  let problemShown = false;
  function problem(text) {
    if (problemShown) return;
    problemShown = true;
    document.getElementById('problem-text').textContent = text;
    show('problem');
  }

  // What this browser must have, asked before anything is downloaded.
  if (typeof WebAssembly !== 'object') {
    problem('This browser cannot run the game: it has no WebAssembly. Please open it in an up-to-date browser.');
    return;
  }
  // Without WebGL (switched off, blocked, or missing) SDL's software renderer draws into a 2D
  // canvas: slower, but the game plays. Asked on a canvas of its own, so the game's is untouched.
  const probe = document.createElement('canvas');
  const webgl = !!(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
  if (!webgl) console.info('no WebGL here: drawing with the software renderer');
  keepFramebufferAnswers();

  // SDL asks WebGL whether a texture can be drawn into at every switch to it as the target, and
  // that question makes the page wait until the GPU has done all it was sent before: 50-100 ms
  // when the game rebuilds its layer on a slow phone. A framebuffer with the same texture as
  // its only colour attachment gives the same answer every time (SDL never gives a target
  // texture new storage), so a "complete" is kept per (framebuffer, texture) and given again.
  function keepFramebufferAnswers() {
    for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
      if (!C) continue;
      const P = C.prototype;
      const bind = P.bindFramebuffer, attach = P.framebufferTexture2D, check = P.checkFramebufferStatus;
      const bound = new WeakMap(), attached = new WeakMap(), complete = new WeakMap();
      P.bindFramebuffer = function (target, fb) {
        bound.set(this, fb);
        return bind.call(this, target, fb);
      };
      P.framebufferTexture2D = function (target, point, texTarget, texture, level) {
        const fb = bound.get(this);
        if (fb) attached.set(fb, point === this.COLOR_ATTACHMENT0 && level === 0 ? texture : null);
        return attach.call(this, target, point, texTarget, texture, level);
      };
      P.checkFramebufferStatus = function (target) {
        const fb = bound.get(this), texture = fb && attached.get(fb);
        if (texture && complete.get(fb) === texture) return this.FRAMEBUFFER_COMPLETE;
        const status = check.call(this, target);
        if (texture && status === this.FRAMEBUFFER_COMPLETE) complete.set(fb, texture);
        return status;
      };
    }
  }

  // URL options are the command line's: ?scene=farming&autoplay&dt=0.05&trace ...
  const params = new URLSearchParams(location.search);
  const args = [];
  const on = (v) => v === '' || v === '1' || v === 'true' || v === 'on';
  for (const flag of ['autoplay', 'trace']) if (params.has(flag) && on(params.get(flag))) args.push('--' + flag);
  for (const key of ['scene', 'abuse', 'seed', 'dt', 'ads', 'network']) if (params.has(key)) args.push('--' + key, params.get(key));
  let walkthrough = null;
  if (params.has('play')) {
    // A walkthrough file from this site only, relative to the page.
    const url = new URL(params.get('play'), location.href);
    if (url.origin !== location.origin) {
      problem('The walkthrough must come from this site: ' + params.get('play'));
      return;
    }
    walkthrough = url;
    args.push('--play', '/walkthrough.play');
  }

  // An option the game cannot use names itself and what it takes, as the URL spells it.
  function badAddress(why) {
    problem('This address cannot start the game: ' + String(why).replace(/--(\w)/g, '$1') + '.');
  }

  // Preferences: the game's file in /olive-data, kept in IndexedDB in the records IDBFS
  // writes (so what earlier visits stored is read as before). Each save of the game is merged
  // into what is stored, in one transaction: only the keys this tab changed go over the stored
  // ones, so a setting made in another tab stays; a BroadcastChannel then tells the other tabs,
  // which take it into their game. A store that cannot be opened, does not answer or is full
  // leaves one error line and a note on the title; this visit's settings stay in memory.
  const FOLDER = '/olive-data', PREFS = FOLDER + '/preferences.txt', WAIT_MS = 5000;
  const store = {
    db: null,
    problem: null,        // why nothing is stored, or null
    baseline: {},         // KEY -> VALUE as this tab last read or wrote the store
    stored: new Set(),    // the other files of the folder already in the store
    busy: false,
    again: false,
    channel: typeof BroadcastChannel === 'function' ? new BroadcastChannel('olive-preferences') : null,
    saved,
  };
  function reasonOf(e) {
    if (e && e.name === 'QuotaExceededError') return "the browser's storage for this site is full";
    return (e && (e.name && e.message ? e.name + ': ' + e.message : e.message || e.name)) || String(e);
  }
  function parsePrefs(text) {
    const values = {};
    for (const line of text.split('\n')) {
      if (!line) continue;
      const m = /^(\S+) (-?\d+)$/.exec(line);
      if (!m) return null;
      values[m[1]] = m[2];
    }
    return values;
  }
  const formatPrefs = (values) => Object.keys(values).sort().map((k) => k + ' ' + values[k] + '\n').join('');
  function readLocal(file) {
    try { return Module.FS.readFile(file, { encoding: 'utf8' }); } catch (e) { return null; }
  }
  const record = (contents) => ({ timestamp: new Date(), mode: 33188, contents: typeof contents === 'string' ? new TextEncoder().encode(contents) : contents });

  function failed(reason, whileRunning) {
    if (store.problem) return;
    store.problem = reason;
    if (store.db) { try { store.db.close(); } catch (e) { /* already closing */ } }
    store.db = null;
    store.busy = store.again = false;
    if (whileRunning && Module._olive_web_store_failed) Module.ccall('olive_web_store_failed', null, ['string'], [reason]);
    showStoreNote();
  }

  function openStore() {
    const FS = Module.FS;
    FS.mkdir(FOLDER);
    Module.addRunDependency('olive-store');
    let done = false, timer = 0;
    const finish = (problem) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      if (problem) failed(problem, false);
      Module.removeRunDependency('olive-store');
    };
    timer = setTimeout(() => finish('it did not answer'), WAIT_MS);
    let request;
    try {
      if (!window.indexedDB) throw new Error('this browser keeps no IndexedDB');
      request = indexedDB.open(FOLDER, 21);
    } catch (e) {
      finish(reasonOf(e));
      return;
    }
    request.onupgradeneeded = () => {
      const files = request.result.createObjectStore('FILE_DATA');
      files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onerror = () => finish('opening it failed: ' + reasonOf(request.error));
    request.onsuccess = () => {
      const db = request.result;
      if (done) { db.close(); return; }
      db.onversionchange = () => db.close();
      try {
        const tx = db.transaction('FILE_DATA', 'readonly');
        const files = tx.objectStore('FILE_DATA');
        const keys = files.getAllKeys(), values = files.getAll();
        tx.oncomplete = () => {
          keys.result.forEach((key, i) => {
            const v = values.result[i];
            if (typeof key !== 'string' || !key.startsWith(FOLDER + '/') || key.indexOf('/', FOLDER.length + 1) >= 0) return;
            if (!v || !v.contents) return;
            FS.writeFile(key, v.contents);
            if (key !== PREFS) store.stored.add(key);
          });
          store.baseline = parsePrefs(readLocal(PREFS) || '') || {};
          store.db = db;
          finish(null);
        };
        tx.onabort = () => finish('reading it failed: ' + reasonOf(tx.error));
      } catch (e) {
        db.close();
        finish('reading it failed: ' + reasonOf(e));
      }
    };
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  // The game saved its file (Preferences' save hook): what this tab changed goes to the store.
  function saved() {
    if (!store.db) return;
    if (store.busy) { store.again = true; return; }
    const text = readLocal(PREFS);
    const mine = text === null ? null : parsePrefs(text);
    const changed = {};
    if (mine) for (const k of Object.keys(mine)) if (mine[k] !== store.baseline[k]) changed[k] = mine[k];
    const others = Module.FS.readdir(FOLDER)
      .map((n) => FOLDER + '/' + n)
      .filter((f) => f !== PREFS && !/\/\.\.?$|\.tmp-/.test(f) && !store.stored.has(f));
    if (text !== null && mine && !Object.keys(changed).length && !others.length) return;
    store.busy = true;
    let merged = null, tx;
    const timer = setTimeout(() => failed('it did not answer', true), WAIT_MS);
    try {
      tx = store.db.transaction('FILE_DATA', 'readwrite');
    } catch (e) {
      clearTimeout(timer);
      failed(reasonOf(e), true);
      return;
    }
    const files = tx.objectStore('FILE_DATA');
    const get = files.get(PREFS);
    get.onsuccess = () => {
      const v = get.result;
      const storedText = v && v.contents ? new TextDecoder().decode(v.contents) : '';
      const theirs = parsePrefs(storedText);
      if (mine) {
        merged = Object.assign({}, theirs || {}, changed);
        files.put(record(formatPrefs(merged)), PREFS);
      } else if (text !== null) {
        files.put(record(text), PREFS);  // not KEY VALUE lines: kept as the game wrote it
      } else if (!theirs) {
        files.delete(PREFS);  // the game moved a broken file aside: it is not read again
      }
      for (const f of others) files.put(record(Module.FS.readFile(f)), f);
    };
    tx.oncomplete = () => {
      clearTimeout(timer);
      if (store.problem) return;
      store.busy = false;
      for (const f of others) store.stored.add(f);
      if (merged) {
        store.baseline = merged;
        const out = formatPrefs(merged);
        if (out !== text) adopt(out);
        try { if (store.channel) store.channel.postMessage(out); } catch (e) { store.channel = null; }
      }
      if (store.again) { store.again = false; saved(); }
    };
    tx.onabort = () => { clearTimeout(timer); failed(reasonOf(tx.error), true); };
  }

  // Writes preferences stored by another tab (or merged with them) into this game's file.
  function adopt(text) {
    Module.FS.writeFile(PREFS, text);
    if (started) Module._olive_web_preferences_changed();
  }
  if (store.channel) {
    store.channel.onmessage = (e) => {
      const theirs = typeof e.data === 'string' ? parsePrefs(e.data) : null;
      if (!theirs || !started) return;
      const text = readLocal(PREFS);
      const mine = (text && parsePrefs(text)) || {};
      const merged = Object.assign({}, theirs);
      for (const k of Object.keys(mine)) if (mine[k] !== store.baseline[k]) merged[k] = mine[k];  // on their way
      if (store.db) store.baseline = theirs;
      const out = formatPrefs(merged);
      if (out !== text) adopt(out);
    };
  }

  // The note for grown-ups on the title screen while nothing is stored.
  let noteWatch = 0;
  function showStoreNote() {
    if (noteWatch) return;
    const note = document.getElementById('store-note');
    noteWatch = setInterval(() => {
      const scene = started && Module._olive_web_scene ? Module.ccall('olive_web_scene', 'string', [], []) : '';
      note.hidden = scene !== 'mainmenu' || !document.getElementById('loading').hidden;
    }, 500);
  }

  function fetchWalkthrough() {
    if (!walkthrough) return;
    Module.addRunDependency('olive-walkthrough');
    fetch(walkthrough).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then((text) => {
      Module.FS.writeFile('/walkthrough.play', text);
      Module.removeRunDependency('olive-walkthrough');
    }).catch((e) => problem('The walkthrough ' + walkthrough.pathname + ' could not be loaded (' + e.message + ').'));
  }

  let started = false;
  window.Module = {
    canvas,
    arguments: args,
    oliveStore: store,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    locateFile: (path) => path,
    preRun: [openStore, fetchWalkthrough, () => { if (!webgl) Module.ENV.SDL_RENDER_DRIVER = 'software'; }],
    // The data download reports "Downloading data... (DONE/TOTAL)".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) fill.style.width = Math.round(100 * Number(m[1]) / Number(m[2])) + '%';
    },
    postRun: [() => {
      started = true;
      fill.style.width = '100%';
    }],
    // The game's first picture is drawn (its art made a little each frame, under the cover):
    // the cover goes in the same animation frame, so the page shows the picture at once.
    oliveShown() {
      window.oliveFirstFrame = performance.now();  // for tools/web/measure.js
      if (!problemShown) show(null);
    },
    onAbort: (what) => (started ? problem('The game stopped: ' + what) : failedToStart(what)),
    oliveEnded(status) {
      if (status === 0) {
        if (unloading) return;
        show('ended');
        leaveBack();
      } else if (!problemShown) {
        problem('The game could not go on (status ' + status + '). The browser console says why.');
      }
    },
    oliveBadAddress: badAddress,
  };

  // Before the game runs, any failure is a download that went wrong or a browser that cannot
  // run it; both get a message instead of a blank page.
  const downloadFailed = 'The game could not be downloaded. Please check the connection and try again.';
  function failedToStart(what) {
    const text = String(what || 'an error');
    if (/NetworkError|Failed to fetch|fetch|download|HTTP status|both async and sync fetching/i.test(text)) problem(downloadFailed);
    else problem('The game could not start: ' + text);
  }
  window.addEventListener('error', (e) => {
    if (e.target && e.target.tagName === 'SCRIPT') problem(downloadFailed);
    else if (!started) failedToStart(e.message);
  }, true);
  window.addEventListener('unhandledrejection', (e) => {
    if (!started) failedToStart(e.reason && e.reason.message || e.reason);
  });

  // Sound: browsers start a page's audio only from a touch, click or key. SDL's audio context
  // is resumed on the first of them (music included); the game's sound switch still decides
  // what plays.
  let unlocked = false, hidden = document.visibilityState === 'hidden';
  const audioContext = () => Module.SDL2 && Module.SDL2.audioContext;
  function unlock() {
    unlocked = true;
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !hidden) ctx.resume();
  }
  for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown', 'click']) document.addEventListener(type, unlock, true);

  // The page hidden is the app in the background: the game hears SDL's app events from it
  // (its sound and time pause), and the audio context sleeps until the page shows again.
  function setHidden(now) {
    if (now === hidden) return;
    hidden = now;
    if (started && Module._olive_web_background) Module._olive_web_background(now ? 1 : 0);
    const ctx = audioContext();
    if (ctx) {
      if (now) ctx.suspend();
      else if (unlocked) ctx.resume();
    }
  }
  document.addEventListener('visibilitychange', () => setHidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => setHidden(true));
  window.addEventListener('pageshow', () => setHidden(document.visibilityState === 'hidden'));

  // Back: an installed app's back gesture would leave the page. A history entry of our own,
  // armed at the first touch (browsers skip entries made without one), turns it into the
  // game's back key, which opens the exit dialog; the entry is put back each time. Once the
  // game has ended (the exit dialog's Yes) the entry goes, and back leaves the page.
  let armed = false, leaving = false;
  function armBack() {
    if (armed || leaving) return;
    armed = true;
    history.pushState({ olive: 'game' }, '');
  }
  function leaveBack() {
    leaving = true;
    if (armed && !unloading && history.state && history.state.olive === 'game') history.back();
  }
  // SDL ends the game as the page goes (a reload, a link): that is no exit of the player's.
  let unloading = false;
  window.addEventListener('beforeunload', () => { unloading = true; });
  window.addEventListener('popstate', () => {
    if (leaving) return;
    history.pushState({ olive: 'game' }, '');
    if (started) Module._olive_web_back();
  });

  // Full screen and landscape on the first tap of a finger, where the browser allows them.
  let triedFullscreen = false;
  function fullscreen(e) {
    if (triedFullscreen || e.pointerType !== 'touch') return;
    triedFullscreen = true;
    const el = document.documentElement;
    if (document.fullscreenElement || !el.requestFullscreen || matchMedia('(display-mode: fullscreen)').matches) return;
    el.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  }
  document.addEventListener('pointerup', (e) => { armBack(); fullscreen(e); }, true);
  document.addEventListener('keydown', armBack, true);
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  // Reachability: the game asks navigator.onLine whenever it needs to; this keeps a line.
  window.addEventListener('online', () => console.info('network reachable'));
  window.addEventListener('offline', () => console.info('network unreachable'));

  // An offline copy of every file of this build, served when the network is not there.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy: ' + e.message));
  }

  const script = document.createElement('script');
  script.src = 'olive.js';
  script.async = true;
  document.body.appendChild(script);
})();
