#!/usr/bin/env node
// Serves a folder (default build-web/dist) on 127.0.0.1 for a browser: gzip where the browser
// takes it, the right types for wasm and the manifest, nothing outside the folder. The port is
// picked by the system unless given; "serving http://127.0.0.1:PORT/" is the first line.
//   node tools/web/serve.js [FOLDER] [PORT]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const defaultRoot = path.join(__dirname, '../../build-web/dist');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.play': 'text/plain; charset=utf-8', '.txt': 'text/plain; charset=utf-8',
};
const gzipped = new Map();  // file -> [mtime, bytes]

function serve(root, req, res, options) {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let body = fs.readFileSync(file);
    // For tests of engines whose drivers cannot listen to the console: a script of theirs
    // ahead of the page's own.
    const rewritten = !!options.beforeScripts && path.basename(file) === 'index.html';
    if (rewritten) {
      body = Buffer.from(body.toString('utf8').replace('<script', options.beforeScripts + '\n<script'));
    }
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && !rewritten) {
      const known = gzipped.get(file);
      if (!known || known[0] !== st.mtimeMs) gzipped.set(file, [st.mtimeMs, zlib.gzipSync(body, { level: 9 })]);
      body = gzipped.get(file)[1];
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
}

/// Starts serving `root`; resolves to the server once it listens. `options.beforeScripts`:
/// HTML put into index.html before its first script.
function start(root = defaultRoot, port = 0, options = {}) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => serve(root, req, res, options));
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (require.main === module) {
  const root = path.resolve(process.argv[2] || defaultRoot);
  start(root, Number(process.argv[3] || 0)).then((server) => {
    console.log(`serving http://127.0.0.1:${server.address().port}/ from ${root}`);
  });
}
module.exports = { start };
