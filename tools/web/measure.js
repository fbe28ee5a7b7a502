#!/usr/bin/env node
// The browser build's figures for the README, in headless Chromium (software GL):
// compressed transfer size, navigation to first frame, frame times in every scene at 1280x720
// and in the busiest at phone size too, wasm and JS memory; and on a 20:9 phone with the CPU
// slowed 4x (Chromium's CPU throttling, for a low-end phone), the game's own work in each
// animation frame through the whole chain of scenes, scene starts included.
//   node tools/web/measure.js          OLIVE_WEB_ONLY=phone: that last figure alone;
//   OLIVE_WEB_DIST=DIR: another build than build-web/dist
'use strict';
const path = require('path');
const fs = require('fs');
const { chromium } = require(path.join(__dirname, '../../tests/web/node_modules/playwright-core'));
const { start } = require('./serve.js');

const busiest = process.env.OLIVE_BUSIEST_SCENE || 'fillingbottel';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':'))
    if (fs.existsSync(path.join(dir, 'chromium'))) return path.join(dir, 'chromium');
  throw new Error('no chromium on PATH');
}

function quantile(sorted, q) { return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]; }

async function visit(browser, base, query, device, cpuSlowdown = 1, profile = false) {
  const ctx = await browser.newContext({ ...device, serviceWorkers: 'block' });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  if (cpuSlowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  if (profile) {  // from the start, the game's first frames under the loading cover included
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await page.addInitScript(() => { window.oliveFrameWork = []; });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(base + query);
  await page.waitForFunction('window.oliveFirstFrame !== undefined', null, { timeout: 60000 });
  const firstFrame = await page.evaluate('window.oliveFirstFrame');
  return { ctx, page, cdp, bytes, firstFrame };
}

async function frameTimes(page, seconds) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const end = last + ms;
    function tick(now) {
      times.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(tick);
      else resolve(times);
    }
    requestAnimationFrame((now) => { last = now; requestAnimationFrame(tick); });
  }), seconds * 1000);
}

async function main() {
  const server = await start(process.env.OLIVE_WEB_DIST || path.join(__dirname, '../../build-web/dist'));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--enable-precise-memory-info'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath(), args });

  if (process.env.OLIVE_WEB_ONLY !== 'phone') await everyFigure(browser, base);
  await slowPhone(browser, base);
  await browser.close();
  server.close();
}

// The whole chain played by the autoplay on a 20:9 phone (2400x1080 drawing pixels) with the
// CPU slowed 4x: the game's work in each animation frame, by scene.
async function slowPhone(browser, base) {
  const seconds = Number(process.env.OLIVE_PHONE_SECONDS || 240);
  const phone = { viewport: { width: 800, height: 360 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const profile = process.env.OLIVE_WEB_PROFILE;  // FILE.cpuprofile: Chromium's profile of the run
  const v = await visit(browser, base, '?autoplay=1&network=off&seed=1', phone, 4, Boolean(profile));
  await sleep(seconds * 1000);
  const work = await v.page.evaluate('window.oliveFrameWork');
  if (profile) {
    const { profile: p } = await v.cdp.send('Profiler.stop');
    fs.writeFileSync(profile, JSON.stringify(p));
    summarise(p);
  }
  await v.ctx.close();
  const byScene = new Map();
  for (const [scene, ms] of work) {
    if (!byScene.has(scene)) byScene.set(scene, []);
    byScene.get(scene).push(ms);
  }
  const all = work.map((w) => w[1]).sort((a, b) => a - b);
  const rows = [...byScene].map(([scene, t]) => {
    const worst = Math.max(...t);
    t.sort((a, b) => a - b);
    return `${scene} ${quantile(t, 0.5).toFixed(1)}/${quantile(t, 0.99).toFixed(1)}/${worst.toFixed(0)}`;
  });
  console.log(`web phone 2400x1080, CPU slowed 4x, ${seconds} s of autoplay: game work a frame median/p99/worst ms by scene: ${rows.join(', ')}`);
  const worst = work.map(([scene, ms], i) => [i, scene, ms]).sort((a, b) => b[2] - a[2]).slice(0, 8);
  console.log(`web phone, worst frames (number, scene, ms): ${worst.map(([i, scene, ms]) => `#${i} ${scene} ${ms.toFixed(0)}`).join(', ')}`);
  console.log(`web phone, all ${all.length} frames: p99 ${quantile(all, 0.99).toFixed(1)} ms, ${all.filter((x) => x >= 16).length} at 16 ms or more,` +
    ` ${all.filter((x) => x >= 100).length} at 100 ms or more, worst ${all[all.length - 1].toFixed(0)} ms`);
}

// The functions the profile's samples fell in most, by their own time and with what they call
// (a build made with OLIVE_WEB_PROFILING=1 keeps the wasm functions' names).
function summarise(p) {
  const byId = new Map(p.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of p.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map(), total = new Map();
  const name = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber})`;
  p.samples.forEach((id, i) => {
    const dt = (p.timeDeltas[i + 1] || 0) / 1000;
    const n = byId.get(id);
    self.set(name(n), (self.get(name(n)) || 0) + dt);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const f = name(byId.get(at));
      if (!seen.has(f)) total.set(f, (total.get(f) || 0) + dt), seen.add(f);
    }
  });
  const top = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, 40).map(([f, ms]) => `  ${ms.toFixed(0).padStart(8)} ms  ${f}`).join('\n');
  console.log(`profile, own time:\n${top(self)}\nprofile, with callees:\n${top(total)}`);
}

async function everyFigure(browser, base) {
  const starts = [];
  let transfer = 0;
  for (let i = 0; i < 3; ++i) {
    const v = await visit(browser, base, '', { viewport: { width: 1280, height: 720 } });
    starts.push(v.firstFrame);
    transfer = v.bytes;
    await v.ctx.close();
  }
  starts.sort((a, b) => a - b);
  console.log(`web: transfer (gzip) ${(transfer / 1048576).toFixed(2)} MB; navigation to first frame ${starts.map((s) => s.toFixed(0)).join(' / ')} ms (3 visits)`);

  // Every scene at 1280x720, left to itself (tweens, animations, hints), after its art is made.
  const scenes = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'scenes', 'chain.json'), 'utf8')).chain;
  const perScene = [];
  for (const scene of scenes) {
    const v = await visit(browser, base, `?scene=${scene}&network=off`, { viewport: { width: 1280, height: 720 } });
    await sleep(2500);
    const t = (await frameTimes(v.page, 4)).sort((a, b) => a - b);
    perScene.push(`${scene} ${quantile(t, 0.5).toFixed(1)}/${quantile(t, 0.99).toFixed(1)}`);
    await v.ctx.close();
  }
  console.log(`web 1280x720, frame median/p99 ms in every scene: ${perScene.join(', ')}`);

  for (const [name, device] of [
    ['1280x720', { viewport: { width: 1280, height: 720 } }],
    ['phone 844x390@3', { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }],
  ]) {
    const v = await visit(browser, base, `?scene=${busiest}&network=off`, device);
    await sleep(3000);  // art rasterised, first tweens under way
    const t = (await frameTimes(v.page, 6)).sort((a, b) => a - b);
    const mem = await v.page.evaluate('({ wasm: Module.HEAPU8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 })');
    console.log(`web ${name}, ${busiest}: frame median ${quantile(t, 0.5).toFixed(1)} ms, p99 ${quantile(t, 0.99).toFixed(1)} ms ` +
      `(${t.length} frames); wasm memory ${(mem.wasm / 1048576).toFixed(0)} MB, JS heap ${(mem.js / 1048576).toFixed(1)} MB`);
    await v.ctx.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
