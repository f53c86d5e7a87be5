// Serves a built page folder on 127.0.0.1 only: `node serve.js FOLDER PORT`. Files only from that folder;
// anything else is a 404. Exported for the browser test, which serves the build the same way.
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
};

function serve(folder, port) {
  const root = path.resolve(folder);
  const server = http.createServer(function (request, response) {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch (error) {
      name = '';
    }
    if (name === '/') name = '/index.html';
    const file = path.resolve(root, '.' + name);
    const inside = file.startsWith(root + path.sep);
    if (request.method !== 'GET' || !inside || !(path.extname(file) in types)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, function (error, bytes) {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-cache'});
      response.end(bytes);
    });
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
