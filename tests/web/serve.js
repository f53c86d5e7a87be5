// Serves a built page folder on 127.0.0.1 only: `node serve.js FOLDER PORT`. Files only from that folder;
// anything else is a 404. Exported for the browser test, which serves the build the same way.
// - A file's precompressed twin (FILE.br, FILE.gz, made by the build) is sent when the browser takes it, with
//   its Content-Encoding; every answer says that it varies with Accept-Encoding.
// - Every file is revalidated on each use (no-cache) and answered 304 when the browser's copy is current.
// - A request the server cannot make sense of (a NUL, bad percent-encoding, an over-long path, a method
//   other than GET and HEAD) is answered 400, and the server goes on.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];
const longestPath = 1024;

// The file a request names inside the root, '' for a request that is not well formed, null for one that
// names nothing that is served.
function fileOf(root, request) {
  if (request.method !== 'GET' && request.method !== 'HEAD') return '';
  const url = request.url || '';
  if (url.length > longestPath || !url.startsWith('/')) return '';
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch (error) {
    return '';
  }
  if (name.includes('\0')) return '';
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  return file.startsWith(root + path.sep) && path.extname(file) in types ? file : null;
}

// The best twin of the file that the browser accepts, or the file itself.
function variantOf(file, accepted) {
  const wanted = String(accepted || '').split(',').map(function (e) { return e.split(';')[0].trim(); });
  for (const [encoding, suffix] of encodings) {
    if (!wanted.includes(encoding)) continue;
    try {
      const stat = fs.statSync(file + suffix);
      if (stat.isFile()) return {file: file + suffix, stat: stat, encoding: encoding};
    } catch (error) { /* no such twin */ }
  }
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? {file: file, stat: stat, encoding: null} : null;
  } catch (error) {
    return null;
  }
}

function answer(root, request, response) {
  const file = fileOf(root, request);
  if (file === '') return response.writeHead(400, {'Content-Type': 'text/plain'}).end('bad request\n');
  const variant = file && variantOf(file, request.headers['accept-encoding']);
  if (!variant) return response.writeHead(404).end();
  const tag = '"' + variant.stat.size.toString(36) + '-' + Math.floor(variant.stat.mtimeMs).toString(36) +
              (variant.encoding ? '-' + variant.encoding : '') + '"';
  const headers = {'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-cache', 'ETag': tag,
                   'Vary': 'Accept-Encoding'};
  if (request.headers['if-none-match'] === tag) return response.writeHead(304, headers).end();
  if (variant.encoding) headers['Content-Encoding'] = variant.encoding;
  headers['Content-Length'] = variant.stat.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') return response.end();
  const stream = fs.createReadStream(variant.file);
  stream.on('error', function () { response.destroy(); });
  stream.pipe(response);
}

function serve(folder, port) {
  const root = path.resolve(folder);
  const server = http.createServer(function (request, response) {
    try {
      answer(root, request, response);
    } catch (error) {
      // Whatever one request does wrong, the next one is served.
      console.error('serve: ' + request.method + ' ' + String(request.url).slice(0, 80) + ': ' + error.message);
      if (!response.headersSent) response.writeHead(500);
      response.end();
    }
  });
  // Bytes that are not HTTP at all get a 400 from node itself, and the connection closes.
  server.on('clientError', function (error, socket) {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise(function (resolve, reject) {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', function () { resolve(server); });
  });
}

module.exports = {serve};

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  serve(folder, Number(port)).then(function (server) {
    console.log('Numberfall is served at http://127.0.0.1:' + server.address().port + '/');
  }, function (error) {
    console.error('serve: ' + error.message);
    process.exit(1);
  });
}
