// Seals a built page folder as one build: `node tools/web_seal.js FOLDER`.
// - Writes FOLDER/service-worker.js from platform/web/service-worker.js with the build's version (a digest
//   of all its files) and the SHA-256 of every file the worker keeps.
// - Puts precompressed twins beside every text or binary file a browser downloads (FILE.br, FILE.gz), which
//   scripts/web's server, or any static host that knows them, sends with their Content-Encoding.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kept = ['index.html', 'numberfall.js', 'numberfall.wasm', 'numberfall.data', 'manifest.webmanifest',
              'icon-192.png', 'icon-512.png'];
const compressed = ['index.html', 'numberfall.js', 'numberfall.wasm', 'numberfall.data', 'manifest.webmanifest',
                    'service-worker.js'];

function digest(bytes) { return 'sha256-' + crypto.createHash('sha256').update(bytes).digest('base64'); }

// Written only when it changed, so that the server's validators and a rebuild's timestamps stay meaningful.
function write(file, bytes) {
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) return;
  fs.writeFileSync(file, bytes);
}

function seal(folder) {
  const files = {};
  for (const name of kept) files[name] = digest(fs.readFileSync(path.join(folder, name)));
  const version = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
  const template = fs.readFileSync(path.join(__dirname, '..', 'platform', 'web', 'service-worker.js'), 'utf8');
  const worker = template.replace("'@BUILD@'", JSON.stringify(version)).replace('@FILES@', JSON.stringify(files, null, 2));
  write(path.join(folder, 'service-worker.js'), Buffer.from(worker));
  for (const name of compressed) {
    const bytes = fs.readFileSync(path.join(folder, name));
    write(path.join(folder, name + '.br'), zlib.brotliCompressSync(bytes, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
    write(path.join(folder, name + '.gz'), zlib.gzipSync(bytes, {level: 9}));
  }
  return version;
}

module.exports = {seal};

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node tools/web_seal.js FOLDER');
    process.exit(2);
  }
  console.log('web: build ' + seal(folder) + ' sealed in ' + folder);
}
