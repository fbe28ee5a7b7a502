// The page around the game: URL options, the preferences store, the loading screen, sound
// on the first touch, the page hidden as the app in the background, back held by a history
// entry, full screen and landscape on the first tap, and a clear message when the game
// cannot run here.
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
  const probe = document.createElement('canvas');
  if (!(probe.getContext('webgl') || probe.getContext('experimental-webgl'))) {
    problem('This browser cannot draw the game: WebGL is switched off or missing. Please turn it on or use another browser.');
    return;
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

  const store = {
    problem: null,
    busy: false,
    again: false,
    // Writes the preferences folder to IndexedDB; a write while one is on its way follows it.
    sync() {
      if (store.problem) return;
      if (store.busy) { store.again = true; return; }
      store.busy = true;
      Module.FS.syncfs(false, (err) => {
        store.busy = false;
        if (err) console.error('the preferences could not be stored: ' + err);
        if (store.again) { store.again = false; store.sync(); }
      });
    },
  };

  function openStore() {
    const FS = Module.FS;
    FS.mkdir('/olive-data');
    if (!window.indexedDB) { store.problem = 'this browser keeps no IndexedDB'; return; }
    try {
      FS.mount(FS.filesystems.IDBFS, {}, '/olive-data');
    } catch (e) {
      store.problem = String(e);
      return;
    }
    Module.addRunDependency('olive-store');
    FS.syncfs(true, (err) => {
      if (err) store.problem = 'reading it failed: ' + (err.message || err);
      Module.removeRunDependency('olive-store');
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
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
    preRun: [openStore, fetchWalkthrough],
    // The data download reports "Downloading data... (DONE/TOTAL)".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) fill.style.width = Math.round(100 * Number(m[1]) / Number(m[2])) + '%';
    },
    postRun: [() => {
      started = true;
      fill.style.width = '100%';
      // The first frame is drawn at the next animation frame; the cover goes after it.
      requestAnimationFrame(() => requestAnimationFrame(() => {
        window.oliveFirstFrame = performance.now();  // for tools/web/measure.js
        if (!problemShown) show(null);
      }));
    }],
    onAbort: (what) => (started ? problem('The game stopped: ' + what) : failedToStart(what)),
    oliveEnded(status) {
      if (status === 0) show('ended');
      else problem('The game could not go on (status ' + status + '). The browser console says why.');
    },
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
  // game's back key, which opens the exit dialog; the entry is put back each time.
  let armed = false;
  function armBack() {
    if (armed) return;
    armed = true;
    history.pushState({ olive: 'game' }, '');
  }
  window.addEventListener('popstate', () => {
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
