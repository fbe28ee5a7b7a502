#!/usr/bin/env node
// The browser build (build-web/dist) in Debian's headless Chromium with touch emulation, on a
// phone held landscape and on a tablet. Every test fails on a console error or a failed
// request; screenshots of each test's key moments go to build-web/screenshots/.
//
//   node tests/web/run.js [--only NAME] [--device phone|tablet]
//   OLIVE_BINARY=build/olive   the desktop build, for the trace comparison
'use strict';

const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { start } = require('../../tools/web/serve.js');

const repo = path.resolve(__dirname, '../..');
const dist = path.join(repo, 'build-web/dist');
const shots = path.join(repo, 'build-web/screenshots');
const desktop = path.resolve(repo, process.env.OLIVE_BINARY || 'build/olive');

const devices = {
  phone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  tablet: { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
};

function arg(name) {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : null;
}

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (tools/install-deps.sh installs it)');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// One page of the game in a browser context of its own (its own storage), with what it
/// logged. Everything the tests ask the page goes through CDP with userGesture false, since
/// Playwright's own evaluate counts as a user gesture and would unlock the sound.
class GamePage {
  static async open(browser, base, device, query, overrides = {}) {
    const ctx = await browser.newContext({ ...devices[device], serviceWorkers: 'allow', ...overrides });
    return GamePage.inContext(ctx, base, device, query);
  }

  /// Another page (tab) in `ctx`, whose storage it shares with the context's other pages.
  static async inContext(ctx, base, device, query) {
    const g = new GamePage(ctx, await ctx.newPage(), base, device, query);
    await g.load();
    return g;
  }

  constructor(ctx, page, base, device, query) {
    Object.assign(this, { ctx, page, base, device, query });
    this.errors = [];
    this.trace = [];
    page.on('console', (m) => {
      const text = m.text();
      if (m.type() === 'error') this.errors.push('console: ' + text);
      else if (/^\d+\.\d{3} \S+/.test(text)) this.trace.push(text);
    });
    page.on('pageerror', (e) => this.errors.push('page: ' + e.message));
    page.on('requestfailed', (r) => {
      if (!this.offlineExpected) this.errors.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText);
    });
    page.on('response', (r) => {
      if (r.status() >= 400) this.errors.push('request ' + r.status() + ': ' + r.url());
    });
  }

  async load() {
    this.cdp = await this.ctx.newCDPSession(this.page);
    this.trace = [];
    await this.page.goto(this.base + (this.query || ''));
    await this.until('the game runs', 'typeof Module === "object" && Module.calledRun === true && !!Module._olive_web_scene', 60000);
  }

  async reload() {
    this.trace = [];
    await this.page.reload();
    await this.until('the game runs again', 'typeof Module === "object" && Module.calledRun === true', 60000);
  }

  async evaluate(expression) {
    const r = await this.cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (r.exceptionDetails) throw new Error('in the page: ' + (r.exceptionDetails.exception || {}).description);
    return r.result.value;
  }

  async until(what, expression, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      let v;
      try { v = await this.evaluate(expression); } catch (e) { v = undefined; }
      if (v) return v;
      if (Date.now() > end) throw new Error(`${this.device}: timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  scene() { return this.evaluate('Module.ccall("olive_web_scene", "string", [], [])'); }
  time() { return this.evaluate('Module._olive_web_time()'); }
  audioState() { return this.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"'); }

  /// Where a tap on NAME lands in CSS pixels, and whether it takes presses now; null when absent.
  async locate(name) {
    const r = await this.evaluate(`(() => {
      const a = Module.ccall("olive_web_locate", "string", ["string"], [${JSON.stringify(name)}]);
      if (!a) return null;
      const [x, y, usable] = a.split(" ").map(Number);
      const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
      return { x: box.left + x * box.width / c.width, y: box.top + y * box.height / c.height, usable: usable === 1 };
    })()`);
    return r;
  }

  /// Types the answer to the question of the gate NAME, key by key, as a grown-up would.
  async answer(name, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      const keys = await this.evaluate(`Module.ccall("olive_web_answer", "string", ["string"], [${JSON.stringify(name)}])`);
      if (keys) {
        for (const key of keys.split(' ')) await this.tap(key);
        return;
      }
      if (Date.now() > end) throw new Error(`${this.device}: ${name} never asked its question`);
      await sleep(250);
    }
  }

  /// Waits until NAME takes presses and has stopped moving (buttons spring in), then taps it
  /// with a finger.
  async tap(name, timeout = 30000, how = 'finger') {
    const end = Date.now() + timeout;
    let last = null;
    for (;;) {
      const at = await this.locate(name);
      if (at && at.usable && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) {
        if (how === 'mouse') await this.page.mouse.click(at.x, at.y);
        else await this.page.touchscreen.tap(at.x, at.y);
        return;
      }
      last = at && at.usable ? at : null;
      if (Date.now() > end) throw new Error(`${this.device}: ${name} never became tappable`);
      await sleep(250);
    }
  }

  async untilScene(name, timeout = 60000) {
    const end = Date.now() + timeout;
    while (!this.trace.some((l) => l.split(' ')[1] === 'scene' && l.split(' ')[2] === name)) {
      if (Date.now() > end) throw new Error(`${this.device}: scene ${name} never came (last: ${this.trace.slice(-3).join(' | ')})`);
      await sleep(200);
    }
  }

  async shot(test, moment) {
    fs.mkdirSync(shots, { recursive: true });
    await this.page.screenshot({ path: path.join(shots, `${this.device}-${test}-${moment}.png`) });
  }

  noErrors() {
    if (this.errors.length) throw new Error(`${this.device}: ${this.errors.length} errors:\n  ` + this.errors.slice(0, 10).join('\n  '));
  }

  /// Makes the page hidden as a phone does when the app goes to the background; false for
  /// shown again. Headless Chromium has no real window to cover, so the page's own visibility
  /// is set and its visibilitychange sent, which is all the page listens to.
  async setHidden(hidden) {
    await this.evaluate(`(() => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => ${hidden ? '"hidden"' : '"visible"'} });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
      document.dispatchEvent(new Event("visibilitychange"));
    })()`);
  }

  async close() { await this.ctx.close(); }
}

/// The preferences file as the page's store holds it, read by `g`'s page.
function storedPrefs(g) {
  return g.evaluate(`new Promise((resolve, reject) => {
    const r = indexedDB.open("/olive-data");
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const get = r.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/olive-data/preferences.txt");
      get.onsuccess = () => { resolve(get.result ? new TextDecoder().decode(get.result.contents) : null); r.result.close(); };
      get.onerror = () => reject(get.error);
    };
  })`);
}

const tests = {
  /// A first run by finger only: the notice, the "For grown-ups" gate, the consent panel and
  /// Play reach the orchard; after a reload the notice stays away.
  async firstRunByTouch(browser, base, device) {
    const g = await GamePage.open(browser, base, device, '?trace');
    await g.until('the notice', 'Module.ccall("olive_web_locate", "string", ["string"], ["NoticeOk"]) !== ""');
    await sleep(1200);
    await g.shot('first-run', '1-notice');
    await g.tap('NoticeOk');
    await sleep(800);
    await g.shot('first-run', '2-for-grown-ups');
    await g.answer('ConsentGate');
    await g.tap('ConsentAccept');
    await sleep(800);
    await g.shot('first-run', '3-title');
    await g.tap('Play');
    await g.untilScene('farming');
    await g.tap('TestAdClose');  // the labelled test advertisement, as on the desktop
    await sleep(2500);
    await g.shot('first-run', '4-orchard');
    if (!g.trace.some((l) => / pref PRIVACY /.test(l))) throw new Error(`${device}: the notice's answer was not stored`);
    g.noErrors();

    await g.reload();
    await g.untilScene('mainmenu');
    await sleep(3000);
    const notice = await g.locate('NoticeOk');
    await g.shot('first-run', '5-after-reload');
    if (notice && notice.usable) throw new Error(`${device}: the notice showed again after a reload`);
    await g.tap('Play');
    await g.untilScene('farming');
    g.noErrors();
    await g.close();
  },

  /// A broken preferences file in the store is kept aside, reported, and the game starts
  /// from defaults (the notice shows again) instead of failing or losing it.
  async brokenStore(browser, base, device) {
    const g = await GamePage.open(browser, base, device, '?trace');
    await g.tap('NoticeOk');
    await g.until('the answer stored', 'Module.FS.readFile("/olive-data/preferences.txt", { encoding: "utf8" }).includes("PRIVACY")');
    // The game sees its file change at the end of the next frame and stores it, as it would
    // after a write of its own.
    await g.evaluate('Module.FS.writeFile("/olive-data/preferences.txt", "PRIVACY one\\n"), Module.oliveStore.saved()');
    await sleep(500);
    await g.until('the broken file stored', '!Module.oliveStore.busy && !Module.oliveStore.again');
    await g.reload();
    await g.untilScene('mainmenu');
    await g.until('the notice again', '(() => { const a = Module.ccall("olive_web_locate", "string", ["string"], ["NoticeOk"]); return a && a.endsWith(" 1"); })()');
    const reported = g.trace.find((l) => / error preferences file .* is broken/.test(l));
    if (!reported) throw new Error(`${device}: the broken file was not reported`);
    const kept = await g.evaluate('Module.FS.readdir("/olive-data").filter((n) => n.includes("broken"))');
    if (kept.length !== 1) throw new Error(`${device}: the broken file was not kept aside (${kept})`);
    const aside = await g.evaluate(`Module.FS.readFile("/olive-data/${kept[0]}", { encoding: "utf8" })`);
    if (aside !== 'PRIVACY one\n') throw new Error(`${device}: the kept file changed: ${JSON.stringify(aside)}`);
    await g.shot('broken-store', '1-notice-again');
    g.noErrors();
    await g.close();
  },

  /// What shows instead of the game: a phone held upright asks to be turned, and a failed
  /// download says so instead of leaving a blank page.
  async covers(browser, base, device) {
    const { width, height } = devices[device].viewport;
    const upright = await browser.newContext({ ...devices[device], viewport: { width: height, height: width } });
    const page = await upright.newPage();
    await page.goto(base);
    await page.waitForTimeout(1500);
    const turn = await page.evaluate('getComputedStyle(document.getElementById("turn")).display');
    await page.screenshot({ path: path.join(shots, `${device}-covers-1-upright.png`) });
    if (turn === 'none') throw new Error(`${device}: no "turn me" picture upright`);
    await upright.close();

    const broken = await browser.newContext({ ...devices[device], serviceWorkers: 'block' });
    const p2 = await broken.newPage();
    await p2.route('**/olive.data', async (route) => { await sleep(2000); await route.abort('internetdisconnected'); });
    await p2.goto(base);
    await sleep(1000);
    await p2.screenshot({ path: path.join(shots, `${device}-covers-2-loading.png`) });
    await p2.waitForFunction('!document.getElementById("problem").hidden', null, { timeout: 30000 });
    const text = await p2.textContent('#problem-text');
    await p2.screenshot({ path: path.join(shots, `${device}-covers-3-download-failed.png`) });
    if (!/could not be downloaded/.test(text)) throw new Error(`${device}: the failed download said '${text}'`);
    await broken.close();
  },

  /// Sound is held until the first tap, then runs; the page hidden pauses sound and game
  /// time, and both come back with the page.
  async audio(browser, base, device) {
    const g = await GamePage.open(browser, base, device, '?trace');
    await g.until('the audio context', 'Module.SDL2 && Module.SDL2.audioContext');
    await sleep(1500);
    const before = await g.audioState();
    if (before !== 'suspended') throw new Error(`${device}: audio ${before} before the first tap`);
    await g.tap('NoticeOk');
    await g.until('audio running', 'Module.SDL2.audioContext.state === "running"', 5000);
    await g.setHidden(true);
    await g.until('audio suspended while hidden', 'Module.SDL2.audioContext.state === "suspended"', 5000);
    const t0 = await g.time();
    await sleep(1500);
    const t1 = await g.time();
    if (t1 !== t0) throw new Error(`${device}: game time went on while hidden (${t0} -> ${t1})`);
    await g.setHidden(false);
    await g.until('audio running again', 'Module.SDL2.audioContext.state === "running"', 5000);
    await sleep(500);
    const t2 = await g.time();
    if (!(t2 > t1)) throw new Error(`${device}: game time did not go on after the page showed again`);
    if (t2 - t1 > 1.0) throw new Error(`${device}: the time away counted as game time (${t2 - t1} s)`);
    g.noErrors();
    await g.close();
  },

  /// Two tabs of the game at once: a save in one that holds a stale copy merges with what the
  /// other stored (its message left out), and a tab open beside one takes its settings in.
  async twoTabs(browser, base, device) {
    const ctx = await browser.newContext({ ...devices[device] });
    const a = await GamePage.inContext(ctx, base, device, '?trace');
    const b = await GamePage.inContext(ctx, base, device, '?trace');
    await b.evaluate('Module.oliveStore.channel.close()');  // b keeps its stale copy
    await a.tap('NoticeOk');
    await a.answer('ConsentGate');
    await a.tap('ConsentAccept');
    await sleep(1000);
    await a.tap('SoundSwitch');
    await a.until('sound off stored', 'Module.oliveStore.baseline.sound === "0"');
    await b.tap('NoticeOk');
    await b.until('b stored', '!Module.oliveStore.busy && Module.oliveStore.baseline.PRIVACY !== undefined');
    let stored = await storedPrefs(b);
    if (!/^sound 0$/m.test(stored) || !/^PRIVACY /m.test(stored) || !/^ConsentSet /m.test(stored)) throw new Error(`${device}: a stale tab's save lost a setting: ${JSON.stringify(stored)}`);
    if (!/^sound 0$/m.test(await b.evaluate('Module.FS.readFile("/olive-data/preferences.txt", { encoding: "utf8" })'))) throw new Error(`${device}: the merged settings did not reach the stale tab's game`);

    const c = await GamePage.inContext(ctx, base, device, '?trace');
    await a.tap('SoundSwitch');
    await c.until('the sound switched on in the other tab', '/^sound 1$/m.test(Module.FS.readFile("/olive-data/preferences.txt", { encoding: "utf8" }))', 10000);
    await c.until('its game to hear it', '(() => { const a = Module.ccall("olive_web_locate", "string", ["string"], ["NoticeOk"]); return !a || a.endsWith(" 0"); })()', 10000);
    stored = await storedPrefs(c);
    if (!/^sound 1$/m.test(stored)) throw new Error(`${device}: stored ${JSON.stringify(stored)}`);
    for (const g of [a, b, c]) g.noErrors();
    await ctx.close();
  },

  /// A store that is full, that cannot be opened, or that never answers: one error line, a
  /// note on the title for grown-ups, this visit's settings in memory, and the game plays on.
  async unusableStore(browser, base, device) {
    const cases = [
      { name: 'full', quota: true },
      { name: 'blocked', init: 'Object.defineProperty(window, "indexedDB", { get: () => ({ open() { throw new DOMException("The operation is insecure.", "SecurityError"); } }) })' },
      { name: 'silent', init: 'Object.defineProperty(window, "indexedDB", { get: () => ({ open: () => ({}) }) })' },
    ];
    for (const c of cases) {
      const ctx = await browser.newContext({ ...devices[device] });
      if (c.init) await ctx.addInitScript(c.init);
      let g;
      if (c.quota) {
        const page = await ctx.newPage();
        const cdp = await ctx.newCDPSession(page);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: base.replace(/\/$/, ''), quotaSize: 1 });
        g = new GamePage(ctx, page, base, device, '?trace');
        await g.load();
      } else {
        g = await GamePage.inContext(ctx, base, device, '?trace');
      }
      await g.tap('NoticeOk');
      await g.answer('ConsentGate');
      await g.tap('ConsentAccept');
      await g.until('the note on the title', '!document.getElementById("store-note").hidden', 15000);
      await sleep(800);
      await g.shot('store-' + c.name, '1-title-note');
      await g.tap('SoundSwitch');
      await sleep(1000);
      const notice = await g.locate('NoticeOk');
      if (notice && notice.usable) throw new Error(`${device} ${c.name}: the notice's answer was not kept in memory`);
      const errors = g.trace.filter((l) => l.split(' ')[1] === 'error');
      if (errors.length !== 1 || !/preferences/.test(errors[0])) throw new Error(`${device} ${c.name}: error lines: ${JSON.stringify(errors)}`);
      await g.tap('Play');
      await g.untilScene('farming');
      await g.until('the note gone from the orchard', 'document.getElementById("store-note").hidden', 3000);
      g.errors = g.errors.filter((e) => !/preferences/.test(e));
      g.noErrors();
      await ctx.close();
    }
  },

  /// Where no WebGL context can be made, SDL's software renderer draws into a 2D canvas: the
  /// title to the orchard, by finger.
  async noWebGL(browser, base, device) {
    const ctx = await browser.newContext({ ...devices[device] });
    await ctx.addInitScript(`(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return /webgl/i.test(type) ? null : getContext.call(this, type, ...rest); };
    })()`);
    const g = await GamePage.inContext(ctx, base, device, '?trace');
    await g.tap('NoticeOk');
    await g.answer('ConsentGate');
    await g.tap('ConsentAccept');
    await sleep(1000);
    await g.shot('no-webgl', '1-title');
    const colours = await g.evaluate(`(() => {
      const c = document.getElementById("canvas"), t = document.createElement("canvas");
      t.width = 96; t.height = 54;
      const x = t.getContext("2d");
      x.drawImage(c, 0, 0, t.width, t.height);
      const d = x.getImageData(0, 0, t.width, t.height).data, seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      return seen.size;
    })()`);
    if (colours < 50) throw new Error(`${device}: the software-drawn title has ${colours} colours`);
    await g.tap('Play');
    await g.untilScene('farming');
    await g.tap('TestAdClose');
    await sleep(2000);
    await g.shot('no-webgl', '2-orchard');
    const errors = g.trace.filter((l) => l.split(' ')[1] === 'error');
    if (errors.length) throw new Error(`${device}: error lines: ${errors.join(' | ')}`);
    g.noErrors();
    await ctx.close();
  },

  /// A URL option the game cannot use: the page's plain message names it and its range.
  async badAddress(browser, base, device) {
    for (const [query, want] of [['?dt=5', /\bdt: expected .*0\.001.*0\.333/], ['?network=maybe', /\bnetwork: expected on or off/], ['?seed=x', /\bseed\b/]]) {
      const ctx = await browser.newContext({ ...devices[device] });
      const page = await ctx.newPage();
      await page.goto(base + query);
      await page.waitForFunction('!document.getElementById("problem").hidden', null, { timeout: 30000 });
      const text = await page.textContent('#problem-text');
      if (!want.test(text) || /--/.test(text)) throw new Error(`${device}: ${query} said '${text}'`);
      if (query === '?dt=5') await page.screenshot({ path: path.join(shots, `${device}-bad-address-1-dt.png`) });
      await ctx.close();
    }
  },

  /// After the exit dialog's Yes ("See you soon!") back leaves the page.
  async backLeaves(browser, base, device) {
    const ctx = await browser.newContext({ ...devices[device] });
    const page = await ctx.newPage();
    await page.goto(base + 'icons/olive_tree.svg');
    const g = new GamePage(ctx, page, base, device, '?trace');
    await g.load();
    await g.tap('NoticeOk');
    await g.answer('ConsentGate');
    await g.tap('ConsentAccept');
    await sleep(1500);
    await page.goBack();
    await g.tap('ExitYes', 10000);
    await page.waitForFunction('!document.getElementById("ended").hidden', null, { timeout: 10000 });
    await g.shot('back', '2-ended');
    await page.goBack();
    await page.waitForURL(/olive_tree\.svg$/, { timeout: 10000 });
    await ctx.close();
  },

  /// The system back gesture (a step back in the page's history) and Escape open the exit
  /// dialog; No (by finger, then by mouse) closes it and the game stays.
  async back(browser, base, device) {
    const g = await GamePage.open(browser, base, device, '?trace');
    await g.tap('NoticeOk');
    await g.answer('ConsentGate');
    await g.tap('ConsentAccept');
    await sleep(2500);
    await g.page.goBack();
    await g.tap('ExitNo', 10000).catch(async (e) => { await g.shot('back', 'failed'); throw e; });
    await sleep(600);
    await g.page.keyboard.press('Escape');
    await g.until('the exit dialog', '(() => { const a = Module.ccall("olive_web_locate", "string", ["string"], ["ExitNo"]); return a && a.endsWith(" 1"); })()', 10000);
    await sleep(800);
    await g.shot('back', '1-exit-dialog');
    await g.tap('ExitNo', 10000, 'mouse');  // the mouse works beside touch
    // The dialog slides away and gives Play back.
    await g.until('Play back after No', '(() => { const a = Module.ccall("olive_web_locate", "string", ["string"], ["Play"]); return a && a.endsWith(" 1"); })()', 10000);
    await sleep(800);
    if (await g.scene() !== 'mainmenu') throw new Error(`${device}: left the title screen`);
    g.noErrors();
    await g.close();
  },

  /// The whole chain played through quickly by the autoplay: final, and the title screen again
  /// with the bottle of the olive's journey on its shelf.
  /// About 1500 frames: once, on the phone's viewport at scale 1, since software GL on two
  /// cores draws the phone's full 2532x1170 at a few frames a second.
  async autoplayChain(browser, base, device) {
    const g = await GamePage.open(browser, base, device, '?autoplay&dt=0.3&trace&seed=3', { deviceScaleFactor: 1 });
    await g.untilScene('farming', 60000);
    await g.untilScene('packing', 400000);
    await g.shot('autoplay', '1-packing');
    await g.untilScene('final', 200000);
    await sleep(1000);
    await g.shot('autoplay', '2-final');
    const finalAt = g.trace.findIndex((l) => / scene final$/.test(l));
    const end = Date.now() + 200000;
    while (!g.trace.slice(finalAt).some((l) => / scene mainmenu$/.test(l))) {
      if (Date.now() > end) throw new Error(`${device}: the title screen did not come back after final`);
      await sleep(200);
    }
    // The olive's journey: the ten stations in order, and the title shows the bottle made.
    await g.shot('autoplay', '3-title');
    const shelfLines = () => g.trace.filter((l) => l.split(' ')[1] === 'shelf');
    for (const until = Date.now() + 20000; shelfLines().length < 3 && Date.now() < until;) await sleep(100);
    const journey = g.trace.filter((l) => l.split(' ')[1] === 'journey').map((l) => l.split(' ')[2]);
    const stations = ['dig', 'water', 'pick', 'drive', 'sort', 'wash', 'press', 'fill', 'cap', 'pack'];
    if (journey.join(' ') !== stations.join(' ')) throw new Error(`${device}: journey lines: ${journey.join(' ')}`);
    const shelf = shelfLines().map((l) => l.split(' ')[2]);
    if (shelf.join(' ') !== '0 1 1') throw new Error(`${device}: shelf lines: ${shelf.join(' ')}`);
    const errors = g.trace.filter((l) => l.split(' ')[1] === 'error');
    if (errors.length) throw new Error(`${device}: error lines: ${errors.slice(0, 5).join(' | ')}`);
    g.noErrors();
    await g.close();
  },

  /// A scene started by the address plays on to the next with no error line, although the
  /// advertising manager, which comes with the title screen, is not there.
  async sceneByAddress(browser, base, device) {
    for (const scene of ['drivig', 'final']) {
      const g = await GamePage.open(browser, base, device, `?scene=${scene}&autoplay&dt=0.2&trace&seed=3`, { deviceScaleFactor: 1 });
      await g.untilScene(scene);
      const end = Date.now() + 200000;
      while (!g.trace.some((l) => l.split(' ')[1] === 'scene' && l.split(' ')[2] !== scene)) {
        if (Date.now() > end) throw new Error(`${device}: ${scene} did not move on (last: ${g.trace.slice(-3).join(' | ')})`);
        await sleep(200);
      }
      const errors = g.trace.filter((l) => l.split(' ')[1] === 'error');
      if (errors.length) throw new Error(`${device}: ${scene}: error lines: ${errors.join(' | ')}`);
      g.noErrors();
      await g.close();
    }
  },

  /// After one visit the game starts with the network gone.
  async offline(browser, base, device) {
    const g = await GamePage.open(browser, base, device, '?trace');
    await g.until('the offline copy', `(async () => {
      const reg = await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller && !reg.active) return false;
      const names = await caches.keys();
      if (names.length !== 1) return false;
      const cache = await caches.open(names[0]);
      return (await cache.keys()).length >= 8 && reg.active.state === "activated";
    })()`, 30000);
    g.offlineExpected = true;
    await g.ctx.setOffline(true);
    await g.until('the page to see the network gone', 'navigator.onLine === false', 5000);
    await g.reload();
    await g.untilScene('mainmenu');
    await g.tap('NoticeOk');
    await sleep(1000);
    await g.shot('offline', '1-started-offline');
    g.noErrors();
    await g.close();
  },

  /// One walkthrough with one seed gives the same trace on the desktop and in the browser.
  async sameTrace(browser, base, device) {
    if (!fs.existsSync(desktop)) throw new Error('no desktop build at ' + desktop + ' (OLIVE_BINARY)');
    const walk = 'walkthroughs/mainmenu.play';
    const prefs = fs.mkdtempSync(path.join(os.tmpdir(), 'olive-prefs-'));
    const args = ['--headless', '--play', path.join(repo, 'scenes', walk), '--seed', '42', '--dt', '0.05', '--network', 'on', '--trace', '--prefs', prefs];
    const want = execFileSync(desktop, args, { encoding: 'utf8' }).trim().split('\n');
    fs.rmSync(prefs, { recursive: true, force: true });
    const g = await GamePage.open(browser, base, device, `?play=${walk}&seed=42&dt=0.05&network=on&trace`);
    await g.until('the walkthrough to end', 'document.getElementById("ended").hidden === false', 120000);
    const got = g.trace;
    await g.shot('same-trace', '1-end');
    // The desktop run's own last line (`quit`) has no counterpart when a page ends.
    const n = Math.max(want.length, got.length);
    for (let i = 0; i < n; ++i) {
      if (want[i] !== got[i]) throw new Error(`${device}: traces differ at line ${i + 1}: desktop '${want[i]}', browser '${got[i]}'`);
    }
    g.noErrors();
    await g.close();
  },
};

/// Tests that run on one of the devices only: what does not depend on the screen (the store,
/// the offline copy, the trace, the whole chain) once, on the phone; touch, covers, sound and
/// back on both.
const onlyOn = {
  autoplayChain: 'phone', brokenStore: 'phone', offline: 'phone', sameTrace: 'phone', twoTabs: 'phone', unusableStore: 'phone',
  badAddress: 'phone', backLeaves: 'phone', noWebGL: 'tablet', sceneByAddress: 'phone',
};

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) throw new Error('no browser build in ' + dist + ' (tools/build-web.sh)');
  const server = await start(dist);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no user namespace sandbox
  const browser = await chromium.launch({ executablePath: chromiumPath(), args });
  const only = arg('--only'), device = arg('--device');
  let failed = 0;
  for (const d of device ? [device] : Object.keys(devices)) {
    for (const [name, test] of Object.entries(tests)) {
      if ((only && only !== name) || (onlyOn[name] && onlyOn[name] !== d)) continue;
      const t0 = Date.now();
      try {
        await test(browser, base, d);
        console.log(`ok   ${d} ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${d} ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${e.message}`);
      }
    }
  }
  await browser.close();
  server.close();
  console.log(failed ? `${failed} browser tests failed` : 'all browser tests passed');
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
