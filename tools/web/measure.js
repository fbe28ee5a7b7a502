#!/usr/bin/env node
// The browser build's figures for the README, in headless Chromium (software GL):
// compressed transfer size, navigation to first frame, frame times in every scene at 1280x720
// and in the busiest at phone size too, wasm and JS memory.  node tools/web/measure.js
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

async function visit(browser, base, query, device) {
  const ctx = await browser.newContext({ ...device, serviceWorkers: 'block' });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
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
  const server = await start(path.join(__dirname, '../../build-web/dist'));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--enable-precise-memory-info'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath(), args });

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
  await browser.close();
  server.close();
}

main().catch((e) => { console.error(e); process.exit(1); });
