#!/usr/bin/env node
// The browser build (build-web/dist) in the two other engines families use: Gecko (Debian's
// Firefox ESR, driven by puppeteer-core over WebDriver BiDi) and WebKit (WebKitGTK's
// MiniBrowser, driven by WebKitWebDriver), both in a window on an Xvfb server of their own,
// since a headless Firefox has no WebGL. In each: a first run by mouse, a reload that keeps
// the answers, and the whole chain played by the autoplay with no error line. The page's
// console is read through a script the test server puts ahead of the page's own, the same way
// for both drivers. Screenshots go to build-web/screenshots/ENGINE-*.png.
//
//   node tests/web/engines.js [--engine firefox|webkit] [--only NAME]
//   OLIVE_DISPLAYS="55 56"   the X displays it may use (default 50 to 99)
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const { start } = require('../../tools/web/serve.js');

const repo = path.resolve(__dirname, '../..');
const dist = path.join(repo, 'build-web/dist');
const shots = path.join(repo, 'build-web/screenshots');
const size = { width: 1024, height: 640 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function arg(name) {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : null;
}

/// Everything the page writes to its console, and what it throws, kept for the tests to read.
const capture = `<script>
window.oliveLog = [];
for (const kind of ["log", "info", "warn", "error"]) {
  const original = console[kind].bind(console);
  console[kind] = (...a) => { window.oliveLog.push([kind, a.map(String).join(" ")]); original(...a); };
}
addEventListener("error", (e) => { if (!(e.target && e.target.tagName)) window.oliveLog.push(["error", "page: " + e.message]); });
addEventListener("unhandledrejection", (e) => window.oliveLog.push(["error", "page: " + (e.reason && e.reason.message || e.reason)]));
</script>`;

/// An X server of our own on the first free display of OLIVE_DISPLAYS.
async function startXvfb() {
  const displays = (process.env.OLIVE_DISPLAYS || Array.from({ length: 50 }, (_, i) => String(50 + i)).join(' ')).split(/\s+/).filter(Boolean);
  for (const n of displays) {
    if (fs.existsSync(`/tmp/.X${n}-lock`) || fs.existsSync(`/tmp/.X11-unix/X${n}`)) continue;
    const xvfb = spawn('Xvfb', [`:${n}`, '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
    let exited = false;
    xvfb.on('exit', () => { exited = true; });
    for (let i = 0; i < 50 && !exited; ++i) {
      if (fs.existsSync(`/tmp/.X11-unix/X${n}`)) return { display: `:${n}`, stop: () => xvfb.kill() };
      await sleep(100);
    }
    xvfb.kill();
  }
  throw new Error('no Xvfb display could be started on ' + displays.join(' '));
}

/// Firefox ESR through puppeteer-core over WebDriver BiDi; each page in a context of its own.
class Firefox {
  static async launch(display) {
    const puppeteer = require('puppeteer-core');
    const browser = await puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: '/usr/bin/firefox-esr',
      headless: false,
      env: { ...process.env, DISPLAY: display },
      args: [`--width=${size.width + 40}`, `--height=${size.height + 160}`],
      // Mesa's software GL is what this machine has; Firefox would refuse it for WebGL.
      extraPrefsFirefox: { 'webgl.force-enabled': true, 'browser.shell.checkDefaultBrowser': false },
    });
    return new Firefox(browser);
  }

  constructor(browser) { this.browser = browser; }
  async newPage() {
    const ctx = await this.browser.createBrowserContext();
    const page = await ctx.newPage();
    await page.setViewport(size);
    return {
      goto: (url) => page.goto(url),
      reload: () => page.reload(),
      evaluate: (expression) => page.evaluate(expression),
      click: (x, y) => page.mouse.click(x, y),
      screenshot: (file) => page.screenshot({ path: file }),
      close: () => ctx.close(),
    };
  }
  async close() { await this.browser.close(); }
}

/// WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver over HTTP); each page a
/// session of its own, whose storage goes with it.
class WebKit {
  static async launch(display) {
    const port = await new Promise((resolve) => {
      const s = net.createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
    });
    const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
    const w = new WebKit(driver, port);
    for (let i = 0; ; ++i) {
      try {
        await w.send('GET', '/status');
        return w;
      } catch (e) {
        if (i > 50) { driver.kill(); throw new Error('WebKitWebDriver did not start: ' + e.message); }
        await sleep(100);
      }
    }
  }

  constructor(driver, port) { Object.assign(this, { driver, port }); }

  send(method, url, body) {
    const data = body === undefined ? undefined : JSON.stringify(body);
    return new Promise((resolve, reject) => {
      const req = http.request({ host: '127.0.0.1', port: this.port, path: url, method, headers: data ? { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) } : {} }, (res) => {
        let text = '';
        res.setEncoding('utf8');
        res.on('data', (c) => { text += c; });
        res.on('end', () => {
          let v;
          try { v = JSON.parse(text).value; } catch (e) { reject(new Error(`${method} ${url}: ${res.statusCode} ${text.slice(0, 200)}`)); return; }
          if (res.statusCode >= 400) reject(new Error(`${method} ${url}: ${v && v.error}: ${v && v.message}`));
          else resolve(v);
        });
      });
      req.on('error', reject);
      req.end(data);
    });
  }

  async newPage() {
    const caps = {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: ['--automation'] },
        },
      },
    };
    const session = await this.send('POST', '/session', caps);
    const s = `/session/${session.sessionId}`;
    const rect = await this.send('POST', `${s}/window/rect`, { width: size.width, height: size.height + 80 }).catch(() => null);
    void rect;
    return {
      goto: (url) => this.send('POST', `${s}/url`, { url }),
      reload: () => this.send('POST', `${s}/refresh`, {}),
      evaluate: (expression) => this.send('POST', `${s}/execute/sync`, { script: `return (${expression});`, args: [] }),
      click: (x, y) => this.send('POST', `${s}/actions`, {
        actions: [{
          type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' },
            { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 }, { type: 'pointerUp', button: 0 },
          ],
        }],
      }),
      screenshot: async (file) => fs.writeFileSync(file, Buffer.from(await this.send('GET', `${s}/screenshot`), 'base64')),
      close: () => this.send('DELETE', s),
    };
  }

  async close() { this.driver.kill(); }
}

/// One page of the game, with what its console said.
class GamePage {
  constructor(engine, page, base) {
    Object.assign(this, { engine, page, base });
    this.trace = [];
    this.errors = [];
  }

  static async open(engine, browser, base, query) {
    const g = new GamePage(engine, await browser.newPage(), base);
    await g.page.goto(base + query);
    await g.untilRunning();
    return g;
  }

  /// Takes in what the page logged since the last look.
  async drain() {
    let lines;
    try { lines = await this.page.evaluate('window.oliveLog ? window.oliveLog.splice(0) : []'); } catch (e) { return; }
    for (const [kind, text] of lines || []) {
      if (kind === 'error') this.errors.push('console: ' + text);
      else if (/^\d+\.\d{3} \S+/.test(text)) this.trace.push(text);
    }
  }

  async evaluate(expression) {
    await this.drain();
    return this.page.evaluate(expression);
  }

  async until(what, expression, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      let v;
      try { v = await this.evaluate(expression); } catch (e) { v = undefined; }
      if (v) return v;
      if (Date.now() > end) throw new Error(`${this.engine}: timed out waiting for ${what}`);
      await sleep(200);
    }
  }

  untilRunning() {
    return this.until('the game runs', 'typeof Module === "object" && Module.calledRun === true && !!Module._olive_web_scene', 90000);
  }

  async reload() {
    await this.drain();
    this.trace = [];
    await this.page.reload();
    await this.untilRunning();
  }

  async locate(name) {
    return this.evaluate(`(() => {
      const a = Module.ccall("olive_web_locate", "string", ["string"], [${JSON.stringify(name)}]);
      if (!a) return null;
      const [x, y, usable] = a.split(" ").map(Number);
      const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
      return { x: box.left + x * box.width / c.width, y: box.top + y * box.height / c.height, usable: usable === 1 };
    })()`);
  }

  /// Waits until NAME takes presses and has stopped moving, then clicks it.
  async click(name, timeout = 30000) {
    const end = Date.now() + timeout;
    let last = null;
    for (;;) {
      const at = await this.locate(name);
      if (at && at.usable && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) {
        await this.page.click(at.x, at.y);
        return;
      }
      last = at && at.usable ? at : null;
      if (Date.now() > end) throw new Error(`${this.engine}: ${name} never became clickable`);
      await sleep(250);
    }
  }

  /// Types the answer to the question of the gate NAME, key by key, as a grown-up would.
  async answer(name, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      const keys = await this.evaluate(`Module.ccall("olive_web_answer", "string", ["string"], [${JSON.stringify(name)}])`);
      if (keys) {
        for (const key of keys.split(' ')) await this.click(key);
        return;
      }
      if (Date.now() > end) throw new Error(`${this.engine}: ${name} never asked its question`);
      await sleep(250);
    }
  }

  async untilScene(name, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
      await this.drain();
      if (this.trace.some((l) => l.split(' ')[1] === 'scene' && l.split(' ')[2] === name)) return;
      if (Date.now() > end) throw new Error(`${this.engine}: scene ${name} never came (last: ${this.trace.slice(-3).join(' | ')})`);
      await sleep(300);
    }
  }

  async shot(test, moment) {
    fs.mkdirSync(shots, { recursive: true });
    await this.page.screenshot(path.join(shots, `${this.engine}-${test}-${moment}.png`));
  }

  async noErrors() {
    await this.drain();
    const errorLines = this.trace.filter((l) => l.split(' ')[1] === 'error');
    const all = this.errors.concat(errorLines);
    if (all.length) throw new Error(`${this.engine}: ${all.length} errors:\n  ` + all.slice(0, 10).join('\n  '));
  }
}

const tests = {
  /// A first run by mouse: the notice, the consent panel and Play reach the orchard; after a
  /// reload the answers are still there (no notice), and Play goes on.
  async firstRun(engine, browser, base) {
    const g = await GamePage.open(engine, browser, base, '?trace');
    // The engine's own drawing is what these tests are for; without WebGL the page would
    // quietly fall back to the software renderer.
    if (!(await g.evaluate('!!document.createElement("canvas").getContext("webgl")'))) throw new Error(`${engine}: no WebGL on this X server`);
    await g.until('the notice', '(() => { const a = Module.ccall("olive_web_locate", "string", ["string"], ["NoticeOk"]); return a && a.endsWith(" 1"); })()');
    await sleep(1200);
    await g.shot('first-run', '1-notice');
    await g.click('NoticeOk');
    await g.answer('ConsentGate');
    await g.click('ConsentAccept');
    await sleep(1500);
    await g.shot('first-run', '2-title');
    await g.click('Play');
    await g.untilScene('farming');
    await g.click('TestAdClose');
    await sleep(2500);
    await g.shot('first-run', '3-orchard');
    if (!g.trace.some((l) => / pref PRIVACY /.test(l))) throw new Error(`${engine}: the notice's answer was not stored`);
    await g.noErrors();

    await g.reload();
    await g.untilScene('mainmenu');
    await sleep(3000);
    const notice = await g.locate('NoticeOk');
    await g.shot('first-run', '4-after-reload');
    if (notice && notice.usable) throw new Error(`${engine}: the notice showed again after a reload`);
    await g.click('Play');
    await g.untilScene('farming');
    await g.noErrors();
    await g.page.close();
  },

  /// The whole chain played by the autoplay: final, then the title screen again, and not one
  /// error line on the way.
  async autoplayChain(engine, browser, base) {
    const g = await GamePage.open(engine, browser, base, '?autoplay&dt=0.3&trace&seed=3');
    await g.untilScene('farming', 60000);
    await g.untilScene('oilextraction', 400000);
    await sleep(1500);
    await g.shot('autoplay', '1-oilextraction');
    await g.untilScene('packing', 400000);
    await sleep(1500);
    await g.shot('autoplay', '2-packing');
    await g.untilScene('final', 200000);
    const finalAt = g.trace.findIndex((l) => / scene final$/.test(l));
    const end = Date.now() + 200000;
    for (;;) {
      await g.drain();
      if (g.trace.slice(finalAt).some((l) => / scene mainmenu$/.test(l))) break;
      if (Date.now() > end) throw new Error(`${engine}: the title screen did not come back after final`);
      await sleep(300);
    }
    await g.noErrors();
    await g.page.close();
  },
};

const engines = { firefox: Firefox, webkit: WebKit };

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) throw new Error('no browser build in ' + dist + ' (tools/build-web.sh)');
  const only = arg('--only'), chosen = arg('--engine');
  const x = await startXvfb();
  let failed = 0, passed = 0;
  try {
    for (const [engine, Engine] of Object.entries(engines)) {
      if (chosen && chosen !== engine) continue;
      const t0 = Date.now();
      let browser;
      try {
        browser = await Engine.launch(x.display);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${engine}: the browser did not start: ${e.message}`);
        continue;
      }
      console.log(`${engine} started (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      for (const [name, test] of Object.entries(tests)) {
        if (only && only !== name) continue;
        // A server of each test's own: another origin, so another store.
        const server = await start(dist, 0, { beforeScripts: capture });
        const base = `http://127.0.0.1:${server.address().port}/`;
        const t1 = Date.now();
        try {
          await test(engine, browser, base);
          ++passed;
          console.log(`ok   ${engine} ${name} (${((Date.now() - t1) / 1000).toFixed(1)} s)`);
        } catch (e) {
          ++failed;
          console.log(`FAIL ${engine} ${name} (${((Date.now() - t1) / 1000).toFixed(1)} s): ${e.message}`);
        }
        server.close();
      }
      await browser.close();
    }
  } finally {
    x.stop();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
