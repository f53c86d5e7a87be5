// The browser build played in headless Chromium: node browser-test.js BUILD_DIR [PORT]
// - the first frame shows within 3 s of opening the page;
// - touch and mouse reach the game's buttons;
// - three draws, Play and 20 s of autoplay run at 55 frames per second or more (counted in the page), with a
//   score above zero, and the game goes on to its game-over panel, where sharing puts the text on the
//   clipboard and offers the screenshot as a download;
// - the best score and the coins survive a reload and a restart of the browser on the same profile;
// - a browser that refuses IndexedDB still plays, from memory, with one warning.
// Screenshots (menu, game in play, revive panel, game-over panel) are kept in BUILD_DIR/web-test/.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');

const buildDir = path.resolve(process.argv[2] || 'build-web');
const port = Number(process.argv[3] || process.env.PORT || 8717);
const artefacts = path.join(buildDir, 'web-test');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const base = 'http://127.0.0.1:' + port + '/';
// A phone in portrait, in CSS pixels. The frame rate is counted at one device pixel per CSS pixel: this
// browser draws WebGL in software, where the fill of a 2x canvas alone costs a third of the frame budget.
// Sharpness at a higher ratio is checked apart.
const phone = {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true};
const sharpPhone = Object.assign({}, phone, {deviceScaleFactor: 3});
const picture = {width: 1080, height: 1920};  // the game's reference picture, which scripts also use

const pages = [];  // every page's console, shown when the test cannot go on
let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) passed++; else failed++;
  console.log((ok ? 'ok   ' : 'FAIL ') + name + (detail === undefined ? '' : ': ' + detail));
}

function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args: args});
}

// A page that counts the game's frames on every animation frame of its own, and collects the console.
async function open(browser, query, setup, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport || phone);
  const log = [];
  pages.push(log);
  page.on('console', function (message) { log.push(message.text()); });
  page.on('pageerror', function (error) { log.push('page error: ' + error.message); });
  await page.evaluateOnNewDocument(function () {
    window.frameLog = {first: null, samples: []};
    function tick() {
      const frames = window.Module && Module.calledRun ? Module._numberfall_frames() : -1;
      if (frames >= 1 && window.frameLog.first === null) window.frameLog.first = performance.now();
      if (frames >= 1) window.frameLog.samples.push([performance.now(), frames]);
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  });
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.goto(base + query);
  return {page: page, log: log};
}

function waitFor(what, predicate, seconds) {
  return new Promise(function (resolve, reject) {
    const until = Date.now() + seconds * 1000;
    (function poll() {
      Promise.resolve(predicate()).then(function (value) {
        if (value) return resolve(value);
        if (Date.now() > until) return reject(new Error('timed out waiting for ' + what));
        setTimeout(poll, 100);
      }, reject);
    })();
  });
}

function dumpIn(log, file) {
  const prefix = 'dump ' + file + ' ';
  const line = log.find(function (l) { return l.startsWith(prefix); });
  return line ? JSON.parse(line.slice(prefix.length)) : null;
}

const finished = function (log) { return log.find(function (l) { return l.startsWith('numberfall: finished with status'); }); };

// Everything the game wrote has reached IndexedDB.
function settled(page) {
  return waitFor('the save folder to reach IndexedDB', function () {
    return page.evaluate(function () { return !Module.numberfallPage.pendingChanges(); });
  }, 10);
}

// CSS pixels of a point of the game's picture: the page letterboxes the picture inside the viewport.
function onPage(x, y) {
  const scale = Math.min(phone.width / picture.width, phone.height / picture.height);
  const left = (phone.width - picture.width * scale) / 2;
  const top = (phone.height - picture.height * scale) / 2;
  return {x: left + x * scale, y: top + y * scale};
}

async function firstGame(browser) {
  // Sharing writes the clipboard and offers a download; this browser may do both, into the artefacts.
  await browser.defaultBrowserContext().overridePermissions(base, ['clipboard-read', 'clipboard-sanitized-write']);
  const downloads = path.join(artefacts, 'downloads');
  fs.rmSync(downloads, {recursive: true, force: true});
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  const {page, log} = await open(browser, '?seed=7&script=play-to-game-over');
  const first = await waitFor('the first frame', function () {
    return page.evaluate(function () { return window.frameLog.first; });
  }, 10);
  check('the first frame shows within 3 s', first < 3000, Math.round(first) + ' ms');

  await waitFor('20 s of autoplay', function () { return dumpIn(log, '/tmp/played.json'); }, 90);
  const played = dumpIn(log, '/tmp/played.json');
  await page.screenshot({path: path.join(artefacts, 'in-play.png')});
  const samples = await page.evaluate(function () { return window.frameLog.samples; });
  // Frames of the autoplay stretch only: from the press of Play to the dump after 1,200 frames.
  const during = samples.filter(function (s) { return s[1] >= 10 && s[1] <= played.frame; });
  const seconds = (during[during.length - 1][0] - during[0][0]) / 1000;
  const fps = (during[during.length - 1][1] - during[0][1]) / seconds;
  check('autoplay runs at 55 frames per second or more', fps >= 55, fps.toFixed(1) + ' fps over ' + seconds.toFixed(1) + ' s');
  check('three draws filled three cells of the board', played.board.filter(function (c) { return c.state === 'Full'; }).length === 3);
  check('the game was played', played.gameState === 'Playing' || played.gameState === 'Revive', played.gameState);
  check('the score is above zero after 20 s of autoplay', played.score > 0, 'score ' + played.score);

  await waitFor('the revive panel', function () { return dumpIn(log, '/tmp/revive.json'); }, 120);
  await page.screenshot({path: path.join(artefacts, 'revive.png')});
  await waitFor('the game-over panel', function () { return dumpIn(log, '/tmp/over.json'); }, 60);
  await page.screenshot({path: path.join(artefacts, 'game-over.png')});
  await waitFor('the end of the script', function () { return finished(log); }, 60);
  check('the script ended without an error', finished(log) === 'numberfall: finished with status 0', finished(log));
  const over = dumpIn(log, '/tmp/over.json');
  check('the game ended on the game-over panel', over && over.gameState === 'GameOver', over && over.gameState);
  check('the best score is the game\'s score', over && over.bestScore === over.score && over.score >= played.score,
        over && ('best ' + over.bestScore + ', score ' + over.score));
  const picture = path.join(downloads, 'screenshot.png');
  await waitFor('the shared picture', function () { return fs.existsSync(picture); }, 10).catch(function () {});
  const png = fs.existsSync(picture) ? fs.readFileSync(picture) : Buffer.alloc(0);
  check('sharing offers the screenshot as a download', png.subarray(1, 4).toString() === 'PNG', png.length + ' bytes');
  await page.bringToFront();
  const copied = await page.evaluate(function () { return navigator.clipboard.readText(); });
  check('sharing puts the text on the clipboard',
        copied === 'Can you beat my score!!!  https://play.google.com/store/apps/details?id=com.numberfall.game', copied);
  check('progress was kept in IndexedDB, without a memory-only warning',
        !log.some(function (l) { return l.includes('memory only'); }));
  await settled(page);
  return {page: page, over: over};
}

async function progressAtStart(page, name) {
  const log = [];
  page.on('console', function (message) { log.push(message.text()); });
  return {log: log, done: waitFor(name, function () { return dumpIn(log, '/tmp/start.json'); }, 30)};
}

// The colour of the top-left pixel of a PNG, decoded by the browser itself.
async function pixelOf(browser, png) {
  const page = await browser.newPage();
  const rgb = await page.evaluate(function (data) {
    return new Promise(function (resolve) {
      const image = new Image();
      image.onload = function () {
        const c = document.createElement('canvas');
        c.width = image.width;
        c.height = image.height;
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        resolve(Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3)));
      };
      image.src = 'data:image/png;base64,' + data;
    });
  }, Buffer.from(png).toString('base64'));
  await page.close();
  return rgb;
}

async function touchAndMouse(browser) {
  // The "+ Weapon" button: two draws by touch, one by mouse, on a sharp screen.
  const {page, log} = await open(browser, '?seed=3&script=idle', null, sharpPhone);
  await waitFor('the menu', function () {
    return page.evaluate(function () { return Module.calledRun && Module._numberfall_frames() > 30; });
  }, 15);
  const canvas = await page.evaluate(function () {
    const c = document.getElementById('canvas');
    return [c.width, c.height, innerWidth, innerHeight];
  });
  // The picture reaches the far corner of the letterbox, not just the first third of the canvas.
  const corner = onPage(1060, 1900);
  const shot = await page.screenshot({clip: {x: corner.x, y: corner.y, width: 1, height: 1}});
  const rgb = await pixelOf(browser, shot);
  check('the canvas fills the screen at the device pixel ratio',
        canvas[0] === canvas[2] * 3 && canvas[1] === canvas[3] * 3 && canvas[2] === phone.width &&
        rgb[0] + rgb[1] + rgb[2] > 30, canvas.join(' ') + ', corner ' + rgb.join(' '));
  await page.screenshot({path: path.join(artefacts, 'menu.png')});
  const button = onPage(540, 1480);  // anchored 440 above the bottom edge
  await page.touchscreen.tap(button.x, button.y);
  await new Promise(function (r) { setTimeout(r, 300); });
  await page.touchscreen.tap(button.x, button.y);
  await new Promise(function (r) { setTimeout(r, 300); });
  await page.mouse.click(button.x, button.y);
  await new Promise(function (r) { setTimeout(r, 300); });
  await page.screenshot({path: path.join(artefacts, 'menu-with-weapons.png')});
  await waitFor('the end of the idle script', function () { return finished(log); }, 30);
  const state = dumpIn(log, '/tmp/idle.json');
  const full = state ? state.board.filter(function (c) { return c.state === 'Full'; }).length : -1;
  check('two taps and a click on "+ Weapon" drew three weapons', full === 3, full + ' full cells');
  await page.close();
}

async function main() {
  fs.mkdirSync(artefacts, {recursive: true});
  const server = await serve(buildDir, port);
  const tmp = process.env.WEB_TEST_TMP || os.tmpdir();
  const profile = fs.mkdtempSync(path.join(tmp, 'numberfall-web-'));
  try {
    let browser = await launch(profile);
    const {page, over} = await firstGame(browser);

    const reloaded = await progressAtStart(page, 'the dump after a reload');
    await page.goto(base + '?script=dump');
    await reloaded.done;
    const afterReload = dumpIn(reloaded.log, '/tmp/start.json');
    check('a reload keeps the best score and the coins',
          afterReload.bestScore === over.bestScore && afterReload.coins === over.coins,
          'best ' + afterReload.bestScore + ', coins ' + afterReload.coins);
    await touchAndMouse(browser);
    await browser.close();

    browser = await launch(profile);
    const restarted = await open(browser, '?script=dump');
    await waitFor('the dump after a restart', function () { return dumpIn(restarted.log, '/tmp/start.json'); }, 30);
    const afterRestart = dumpIn(restarted.log, '/tmp/start.json');
    check('a browser restart keeps the best score and the coins',
          afterRestart.bestScore === over.bestScore && afterRestart.coins === afterReload.coins,
          'best ' + afterRestart.bestScore + ', coins ' + afterRestart.coins);

    // Private browsing without storage: IndexedDB refuses to open.
    const refused = await open(browser, '?script=dump', function () {
      Object.defineProperty(window, 'indexedDB', {value: {open: function () { throw new Error('denied'); }}});
    });
    await waitFor('the memory-only run', function () { return finished(refused.log); }, 30);
    const warnings = refused.log.filter(function (l) { return l.includes('progress is kept in memory only'); });
    const fresh = dumpIn(refused.log, '/tmp/start.json');
    check('without IndexedDB the game runs from memory with one warning',
          warnings.length === 1 && fresh && fresh.bestScore === 0 && finished(refused.log).endsWith('status 0'),
          warnings.length + ' warnings, best ' + (fresh && fresh.bestScore));

    // A script is picked by its plain name; a path is refused, and the game says why.
    const pathed = await open(browser, '?script=..%2Fscripts%2Fdump');
    await waitFor('the refused script', function () { return finished(pathed.log) || pathed.log.some(function (l) { return l.startsWith('numberfall: cannot'); }); }, 30);
    check('a script named by a path is refused',
          pathed.log.some(function (l) { return l.includes('is named by its file name'); }) &&
          !pathed.log.some(function (l) { return l.startsWith('dump '); }),
          pathed.log.filter(function (l) { return l.startsWith('numberfall'); }).join(' / '));
    await browser.close();
  } catch (error) {
    check('the browser test ran to its end', false, error.message);
    for (const log of pages) console.log('--- page console:\n' + log.slice(-30).join('\n'));
  } finally {
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 ? 0 : 1);
}

main();
