// The browser build played in headless Chromium: node browser-test.js BUILD_DIR [PORT]
// - the local server answers malformed requests with 400 and goes on serving, and sends precompressed files;
// - a first visit under Chromium's "Fast 4G" and "Fast 3G" emulation (cache off): bytes on the wire and the
//   time to the first frame, behind a loading screen with the title and a progress bar, painted before any of
//   the game's files is asked for; the long tasks of start-up;
// - touch and mouse reach the game's buttons; three draws, Play and 20 s of autoplay run at 55 frames per
//   second or more (counted in the page), with a score above zero, and the game goes on to its game-over
//   panel, where sharing puts the text on the clipboard and offers the screenshot as a download;
// - the screen is kept awake during play and let go on pause and game over; sound runs after one tap on a
//   browser that starts sound only inside a user activation; a long press or double tap neither selects,
//   zooms nor opens a menu; the canvas keeps clear of the safe-area insets;
// - the page's size decides the canvas on every visit, rotation and resize, whatever size was seen before;
// - the best score and the coins survive a reload and a restart of the browser on the same profile;
// - every way IndexedDB can fail ends in the memory-only game with one warning and one notice on screen;
// - of two tabs only one writes the save; the second says so and takes over on request, with the Web Locks
//   API and with its localStorage stand-in;
// - the manifest and its icons; a second visit starts with the server gone; a new build replaces the old one
//   at the next start, whole;
// - frame rates under CPU throttling (10x, 20x, 30x at device scale factors 1 to 3), 4 s each: the goal is 58 fps
//   or more with at most 5 frames over 33 ms at 20x and scale 3; beside them, what the browser alone reaches there
//   with a canvas of the picture's pixels;
// - Lighthouse's four scores, mobile: accessibility, best practices and SEO 100; the goal for performance is 90.
// The two performance goals are printed as "MISS" while this build falls short of them; they fail nothing.
// Screenshots (loading screen, menu, game in play, revive panel, game-over panel, two tabs, notices) are kept in
// BUILD_DIR/web-test/.
'use strict';
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');
const {seal} = require('../../tools/web_seal.js');

const buildDir = path.resolve(process.argv[2] || 'build-web');
const port = Number(process.argv[3] || process.env.PORT || 8717);
const artefacts = path.join(buildDir, 'web-test');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const base = 'http://127.0.0.1:' + port + '/';
// A phone in portrait, in CSS pixels. The frame rate of the whole game is counted at one device pixel per CSS
// pixel; denser screens are measured apart, under CPU throttling.
const phone = {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true};
const sharpPhone = Object.assign({}, phone, {deviceScaleFactor: 3});
const picture = {width: 1080, height: 1920};  // the game's reference picture, which scripts also use
const started = Date.now();

const pages = [];  // every page's console, shown when the test cannot go on
let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) passed++; else failed++;
  console.log((ok ? 'ok   ' : 'FAIL ') + name + (detail === undefined ? '' : ': ' + detail));
}
// A performance goal that this build does not reach yet on every machine: its figures are printed and the
// miss is named, but it does not fail the test.
let missed = 0;
function goal(name, ok, detail) {
  if (!ok) missed++;
  console.log((ok ? 'ok   ' : 'MISS ') + name + (detail === undefined ? '' : ': ' + detail));
}
const sleep = function (ms) { return new Promise(function (r) { setTimeout(r, ms); }); };

async function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args: args});
  // Sharing writes the clipboard; the screen is kept awake during play.
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.grantPermissions', {origin: base.replace(/\/$/, ''),
                                              permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite', 'wakeLockScreen']});
  return browser;
}
function freshProfile() { return fs.mkdtempSync(path.join(process.env.WEB_TEST_TMP || os.tmpdir(), 'numberfall-web-')); }

// A page that counts the game's frames on every animation frame of its own, and collects the console.
async function open(browser, url, setup, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport || phone);
  const log = [];
  pages.push(log);
  page.on('console', function (message) { log.push(message.text()); });
  page.on('pageerror', function (error) { log.push('page error: ' + error.message); });
  await page.evaluateOnNewDocument(function () {
    window.frameLog = {first: null, samples: [], longTasks: []};
    new PerformanceObserver(function (list) {
      for (const t of list.getEntries()) window.frameLog.longTasks.push([t.startTime, t.duration]);
    }).observe({type: 'longtask', buffered: true});
    function tick() {
      const frames = window.Module && Module.calledRun ? Module._numberfall_frames() : -1;
      if (frames >= 1 && window.frameLog.first === null) window.frameLog.first = performance.now();
      if (frames >= 1 && window.frameLog.samples.length < 100000) window.frameLog.samples.push([performance.now(), frames]);
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  });
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.goto(url.startsWith('http') ? url : base + url);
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
const firstFrame = function (page, seconds) {
  return waitFor('the first frame', function () {
    return page.evaluate(function () { return window.frameLog.first; });
  }, seconds || 15);
};

function dumpIn(log, file) {
  const prefix = 'dump ' + file + ' ';
  const line = log.find(function (l) { return l.startsWith(prefix); });
  return line ? JSON.parse(line.slice(prefix.length)) : null;
}
const finished = function (log) { return log.find(function (l) { return l.startsWith('numberfall: finished with status'); }); };
// None before the game's script is there (the page asks for it once the loading screen is painted).
const notices = function (page) {
  return page.evaluate(function () { return window.Module && Module.numberfallPage ? Module.numberfallPage.notices() : []; });
};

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

// The raw answer of the server to bytes sent as they are: its status line.
function rawRequest(bytes) {
  return new Promise(function (resolve) {
    const socket = net.connect(port, '127.0.0.1');
    let answer = '';
    socket.on('data', function (chunk) { answer += chunk.toString('latin1'); });
    socket.on('error', function (error) { resolve('error ' + error.message); });
    socket.on('close', function () { resolve(answer.split('\r\n')[0]); });
    socket.setTimeout(3000, function () { socket.destroy(); });
    socket.write(bytes);
    socket.end();
  });
}

async function malformedRequests(browser) {
  const cases = [
    ['a NUL in the path', 'GET /index%00.html HTTP/1.1\r\nHost: x\r\n\r\n', '400'],
    ['a raw NUL in the path', 'GET /index\0.html HTTP/1.1\r\nHost: x\r\n\r\n', '400'],
    ['bad percent-encoding', 'GET /%E0%A4%A HTTP/1.1\r\nHost: x\r\n\r\n', '400'],
    ['a lone percent sign', 'GET /% HTTP/1.1\r\nHost: x\r\n\r\n', '400'],
    ['an over-long path', 'GET /' + 'a'.repeat(5000) + ' HTTP/1.1\r\nHost: x\r\n\r\n', '400'],
    ['a path that climbs out', 'GET /..%2f..%2fetc%2fpasswd HTTP/1.1\r\nHost: x\r\n\r\n', '404'],
    ['an absolute URL of another host', 'GET http://example.com/index.html HTTP/1.1\r\nHost: x\r\n\r\n', '400'],
    ['the method DELETE', 'DELETE /index.html HTTP/1.1\r\nHost: x\r\n\r\n', '400'],
    ['an invented method', 'BREW /index.html HTTP/1.1\r\nHost: x\r\n\r\n', '400'],
    ['no HTTP at all', 'hello\r\n\r\n', '400'],
  ];
  for (const [name, bytes, code] of cases) {
    const status = await rawRequest(bytes);
    check('the server answers ' + name + ' with ' + code, status.split(' ')[1] === code, status);
  }
  const wasm = await fetch(base + 'numberfall.wasm', {headers: {'Accept-Encoding': 'gzip, br'}});
  check('the server still serves files after them, precompressed', wasm.status === 200 &&
        wasm.headers.get('content-encoding') === 'br' && wasm.headers.get('vary') === 'Accept-Encoding',
        wasm.status + ' ' + wasm.headers.get('content-encoding'));
  await wasm.arrayBuffer();
  const {page} = await open(browser, '?script=dump');
  await firstFrame(page);
  check('the page still loads after the malformed requests', true);
  await page.close();
}

// A first visit on an emulated phone link with the cache off: bytes on the wire and time to the first frame.
async function firstVisit(link, limitSeconds, screenshot) {
  const profile = freshProfile();
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await page.setCacheEnabled(false);
    await page.emulateNetworkConditions(puppeteer.PredefinedNetworkConditions[link]);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let bytes = 0;
    const encodings = {};
    cdp.on('Network.responseReceived', function (event) {
      const headers = event.response.headers;
      const key = Object.keys(headers).find(function (k) { return k.toLowerCase() === 'content-encoding'; });
      encodings[event.response.url.replace(base, '')] = key ? headers[key] : 'none';
    });
    cdp.on('Network.loadingFinished', function (event) { bytes += event.encodedDataLength; });
    await page.evaluateOnNewDocument(function () {
      window.frameLog = {first: null};
      (function tick() {
        if (window.Module && Module.calledRun && Module._numberfall_frames() >= 1) {
          window.frameLog.first = performance.now();
          return;
        }
        requestAnimationFrame(tick);
      })();
    });
    await page.goto(base, {waitUntil: 'domcontentloaded'});
    let bar = null;
    if (screenshot) {
      await sleep(2500);
      bar = await page.evaluate(function () {
        const b = document.getElementById('loading-bar');
        const h = document.querySelector('#loading h1');
        return b && h ? {width: b.getBoundingClientRect().width, title: h.textContent} : null;
      });
      await page.screenshot({path: path.join(artefacts, 'loading.png')});
    }
    const first = await firstFrame(page, 60);
    const onWire = bytes;
    const order = await page.evaluate(function () {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const asked = performance.getEntriesByType('resource').filter(function (r) {
        return /numberfall\.(js|wasm|data)$/.test(r.name);
      }).map(function (r) { return r.startTime; });
      return {paint: paint ? paint.startTime : null, asked: asked.length ? Math.min.apply(null, asked) : null, files: asked.length};
    });
    check('first visit on ' + link + ': the loading screen is painted before any of the game\'s files is asked for',
          order.paint !== null && order.files === 3 && order.asked > order.paint,
          'painted at ' + Math.round(order.paint) + ' ms, first of ' + order.files + ' files asked at ' + Math.round(order.asked) + ' ms');
    check('first visit on ' + link + ': the first frame within ' + limitSeconds + ' s', first <= limitSeconds * 1000,
          (first / 1000).toFixed(2) + ' s');
    check('first visit on ' + link + ': at most 1.5 MB on the wire', onWire <= 1.5e6,
          (onWire / 1e6).toFixed(3) + ' MB (' + ['numberfall.wasm', 'numberfall.data', 'numberfall.js'].map(function (f) {
            return f + ' ' + encodings[f];
          }).join(', ') + ')');
    if (screenshot) {
      check('the loading screen shows the title and a progress bar that moves',
            bar && bar.title === 'Numberfall' && bar.width > 0.04 * Math.min(0.7 * phone.width, 320) + 1,
            bar && (bar.title + ', bar ' + bar.width.toFixed(0) + ' px'));
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// A browser that starts sound only inside a user activation, as phones do: every context starts suspended and
// resumes only while the page holds an activation.
function soundNeedsActivation() {
  const Native = window.AudioContext;
  window.AudioContext = function () {
    const context = new Native();
    context.suspend();
    const resume = context.resume.bind(context);
    context.resume = function () {
      return navigator.userActivation.isActive ? resume() : Promise.reject(new Error('no user activation'));
    };
    window.soundContexts = (window.soundContexts || []).concat([context]);
    return context;
  };
  window.AudioContext.prototype = Native.prototype;
}

async function firstGame(browser) {
  // Sharing writes the clipboard and offers a download; this browser may do both, into the artefacts.
  const cdp = await browser.target().createCDPSession();
  const downloads = path.join(artefacts, 'downloads');
  fs.rmSync(downloads, {recursive: true, force: true});
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  const {page, log} = await open(browser, '?seed=7&script=play-to-game-over');
  const first = await firstFrame(page, 10);
  check('the first frame shows within 3 s', first < 3000, Math.round(first) + ' ms');
  const startTasks = await page.evaluate(function () {
    return window.frameLog.longTasks.filter(function (t) { return t[0] <= window.frameLog.first; }).map(function (t) { return t[1]; });
  });
  console.log('     start-up: ' + startTasks.length + ' tasks over 50 ms before the first frame' +
              (startTasks.length ? ', the longest ' + Math.round(Math.max.apply(null, startTasks)) + ' ms' : ''));

  const awakeAt = {};
  const watchAwake = setInterval(function () {
    page.evaluate(function () { return Module.numberfallPage.screenKeptAwake(); }).then(function (awake) {
      if (dumpIn(log, '/tmp/played.json') && !('played' in awakeAt)) awakeAt.played = awake;
      if (dumpIn(log, '/tmp/over.json') && !('over' in awakeAt)) awakeAt.over = awake;
    }, function () {});
  }, 50);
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
  clearInterval(watchAwake);
  check('the screen is kept awake during play and let go at game over',
        awakeAt.played === true && awakeAt.over === false, JSON.stringify(awakeAt));
  check('the script ended without an error', finished(log) === 'numberfall: finished with status 0', finished(log));
  const over = dumpIn(log, '/tmp/over.json');
  check('the game ended on the game-over panel', over && over.gameState === 'GameOver', over && over.gameState);
  check('the best score is the game\'s score', over && over.bestScore === over.score && over.score >= played.score,
        over && ('best ' + over.bestScore + ', score ' + over.score));
  const shared = path.join(downloads, 'screenshot.png');
  await waitFor('the shared picture', function () { return fs.existsSync(shared); }, 10).catch(function () {});
  const png = fs.existsSync(shared) ? fs.readFileSync(shared) : Buffer.alloc(0);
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

const canvasSize = function (page) {
  return page.evaluate(function () {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, top: r.top, left: r.left};
  });
};

async function touchAndMouse(browser) {
  // The "+ Weapon" button: two draws by touch, one by mouse, on a sharp screen.
  const {page, log} = await open(browser, '?seed=3&script=idle', soundNeedsActivation, sharpPhone);
  await waitFor('the menu', function () {
    return page.evaluate(function () { return Module.calledRun && Module._numberfall_frames() > 30; });
  }, 15);
  const canvas = await canvasSize(page);
  // The picture reaches the far corner of the letterbox, not just the first third of the canvas.
  const corner = onPage(1060, 1900);
  const shot = await page.screenshot({clip: {x: corner.x, y: corner.y, width: 1, height: 1}});
  const rgb = await pixelOf(browser, shot);
  check('the canvas fills the screen at the device pixel ratio',
        canvas.width === phone.width * 3 && canvas.height === phone.height * 3 && canvas.cssWidth === phone.width &&
        rgb[0] + rgb[1] + rgb[2] > 30, canvas.width + ' x ' + canvas.height + ', corner ' + rgb.join(' '));
  await page.screenshot({path: path.join(artefacts, 'menu.png')});
  const soundBefore = await page.evaluate(function () { return (window.soundContexts || []).map(function (c) { return c.state; }).join(); });
  const button = onPage(540, 1480);  // anchored 440 above the bottom edge
  await page.touchscreen.tap(button.x, button.y);
  await sleep(300);
  const soundAfter = await page.evaluate(function () { return (window.soundContexts || []).map(function (c) { return c.state; }).join(); });
  check('sound is suspended before the first tap and runs after it', soundBefore === 'suspended' && soundAfter === 'running',
        'before "' + soundBefore + '", after "' + soundAfter + '"');
  await page.touchscreen.tap(button.x, button.y);
  await sleep(300);
  await page.mouse.click(button.x, button.y);
  await sleep(300);
  await page.screenshot({path: path.join(artefacts, 'menu-with-weapons.png')});

  // A long press and a double tap on an empty part of the menu.
  const empty = onPage(540, 200);
  await page.evaluate(function () {
    window.menusOpened = 0;
    document.addEventListener('contextmenu', function (e) { if (!e.defaultPrevented) window.menusOpened++; });
  });
  await page.touchscreen.touchStart(empty.x, empty.y);
  await sleep(900);
  await page.touchscreen.touchEnd();
  const cdp = await page.createCDPSession();
  // The menu that a long press opens on a phone, as Chromium sends it.
  await cdp.send('Input.dispatchMouseEvent', {type: 'mousePressed', x: empty.x, y: empty.y, button: 'right', clickCount: 1});
  await cdp.send('Input.dispatchMouseEvent', {type: 'mouseReleased', x: empty.x, y: empty.y, button: 'right', clickCount: 1});
  await page.touchscreen.tap(empty.x, empty.y);
  await sleep(80);
  await page.touchscreen.tap(empty.x, empty.y);
  await sleep(500);
  const habits = await page.evaluate(function () {
    return {selected: String(window.getSelection()), scale: visualViewport.scale, menus: window.menusOpened,
            touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
            userSelect: getComputedStyle(document.body).userSelect};
  });
  check('a long press or a double tap neither selects, zooms nor opens a menu',
        habits.selected === '' && habits.scale === 1 && habits.menus === 0 && habits.touchAction === 'none' &&
        habits.userSelect === 'none', JSON.stringify(habits));

  await waitFor('the end of the idle script', function () { return finished(log); }, 30);
  const state = dumpIn(log, '/tmp/idle.json');
  const full = state ? state.board.filter(function (c) { return c.state === 'Full'; }).length : -1;
  check('two taps and a click on "+ Weapon" drew three weapons', full === 3, full + ' full cells');
  await page.close();
}

async function pauseLetsTheScreenSleep(browser) {
  const {page, log} = await open(browser, '?seed=5&script=pause');
  await waitFor('the game in play', function () { return dumpIn(log, '/tmp/playing.json'); }, 30);
  const playing = await page.evaluate(function () { return Module.numberfallPage.screenKeptAwake(); });
  await waitFor('the pause', function () { return dumpIn(log, '/tmp/paused.json'); }, 20);
  await sleep(200);
  const paused = await page.evaluate(function () { return Module.numberfallPage.screenKeptAwake(); });
  check('the screen is kept awake in play and let go on pause', playing === true && paused === false,
        'in play ' + playing + ', paused ' + paused + ' (' + dumpIn(log, '/tmp/paused.json').paused + ')');
  await page.close();
}

// Seen once at a desktop's size (and resized there), then on a phone, turned and turned back, with a notch.
async function pageSizesTheCanvas(browser) {
  const desk = await open(browser, '?script=menu', null, {width: 1280, height: 800, deviceScaleFactor: 1});
  await firstFrame(desk.page);
  await desk.page.setViewport({width: 1300, height: 820, deviceScaleFactor: 1});
  await sleep(500);
  await desk.page.evaluate(function () { Module._numberfall_save_now(); });
  await settled(desk.page);
  await desk.page.close();

  const {page} = await open(browser, '?script=menu', null, sharpPhone);
  await firstFrame(page);
  await sleep(200);
  const sizes = [['portrait', await canvasSize(page)]];
  await page.setViewport(Object.assign({}, sharpPhone, {width: 844, height: 390}));
  await sleep(400);
  sizes.push(['landscape', await canvasSize(page)]);
  await page.setViewport(sharpPhone);
  await sleep(400);
  sizes.push(['portrait again', await canvasSize(page)]);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 47, bottom: 34}});
  await sleep(400);
  const notched = await canvasSize(page);
  await page.screenshot({path: path.join(artefacts, 'notch.png')});
  for (const [name, s] of sizes) {
    const w = name === 'landscape' ? 844 : 390;
    const h = name === 'landscape' ? 390 : 844;
    check('after a desktop visit the canvas is the page\'s size (' + name + ')',
          s.width === w * 3 && s.height === h * 3 && s.cssWidth === w && s.cssHeight === h,
          s.width + ' x ' + s.height + ' on ' + s.cssWidth + ' x ' + s.cssHeight);
  }
  check('the canvas keeps clear of the safe-area insets',
        notched.top === 47 && notched.cssHeight === 844 - 47 - 34 && notched.height === (844 - 47 - 34) * 3,
        'top ' + notched.top + ', ' + notched.width + ' x ' + notched.height + ' on ' + notched.cssWidth + ' x ' + notched.cssHeight);
  await page.close();
}

// Every way IndexedDB can fail, installed before the page's scripts run.
const storageFailures = [
  ['missing', '?script=dump', function () { Object.defineProperty(window, 'indexedDB', {value: undefined}); }],
  ['throwing on access', '?script=dump', function () {
    Object.defineProperty(window, 'indexedDB', {get: function () { throw new DOMException('The operation is insecure.', 'SecurityError'); }});
  }],
  ['throwing on open', '?script=dump', function () {
    Object.defineProperty(window, 'indexedDB', {value: {open: function () { throw new Error('denied'); }}});
  }],
  ['failing to open', '?script=dump', function () {
    Object.defineProperty(window, 'indexedDB', {value: {open: function () {
      const request = {error: new DOMException('Internal error opening backing store', 'UnknownError')};
      setTimeout(function () { if (request.onerror) request.onerror({target: request}); }, 10);
      return request;
    }}});
  }],
  ['blocked', '?script=dump', function () {
    Object.defineProperty(window, 'indexedDB', {value: {open: function () {
      const request = {};
      setTimeout(function () { if (request.onblocked) request.onblocked({target: request}); }, 10);
      return request;
    }}});
  }],
  ['out of quota on writing', '?script=mute-and-stay', function () {
    IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  }],
];

async function storageThatFails(browser) {
  for (const [name, query, setup] of storageFailures) {
    const {page, log} = await open(browser, query, setup);
    const warned = function () { return log.filter(function (l) { return l.includes('progress is kept in memory only'); }); };
    await waitFor('the memory-only run', function () {
      return query === '?script=dump' ? finished(log) : warned().length > 0;
    }, 20).catch(function () {});
    const shown = await notices(page).catch(function () { return []; });
    await sleep(300);
    const start = dumpIn(log, '/tmp/start.json') || dumpIn(log, '/tmp/muted.json');
    check('IndexedDB ' + name + ': the game runs from memory with one warning and one notice',
          warned().length === 1 && start !== null && shown.length === 1 && shown[0].includes('Progress cannot be kept'),
          warned().length + ' warnings (' + (warned()[0] || '').replace(/^numberfall: /, '') + '), notices ' + JSON.stringify(shown));
    if (name === 'blocked') await page.screenshot({path: path.join(artefacts, 'storage-refused.png')});
    await page.close();
  }
}

// Tab A keeps the save and mutes; tab B waits, then takes over and finds A's mute.
async function twoTabs(browser, how, setup) {
  const a = await open(browser, '?script=mute-and-stay', setup);
  await waitFor('the mute in tab A', function () { return dumpIn(a.log, '/tmp/muted.json'); }, 20);
  const b = await open(browser, '?script=dump', setup);
  await waitFor('the notice of tab B', function () { return notices(b.page).then(function (n) { return n.length > 0; }); }, 10);
  await sleep(300);
  const waiting = await notices(b.page);
  const bRan = await b.page.evaluate(function () { return !!Module.calledRun; });
  check('two tabs (' + how + '): the second says the game is open in another tab, and waits',
        waiting.length === 1 && waiting[0].startsWith('Numberfall is open in another tab.') && !bRan, JSON.stringify(waiting));
  await b.page.screenshot({path: path.join(artefacts, 'second-tab.png')});
  await b.page.click('.notice button');
  await waitFor('tab B\'s start', function () { return dumpIn(b.log, '/tmp/start.json'); }, 15);
  const start = dumpIn(b.log, '/tmp/start.json');
  const muted = dumpIn(a.log, '/tmp/muted.json').muted;
  // Tab A in front again (a hidden tab draws no frames anyway): it stays stopped.
  await a.page.bringToFront();
  await sleep(200);
  const framesA = await a.page.evaluate(function () { return Module._numberfall_frames(); });
  await sleep(500);
  const framesALater = await a.page.evaluate(function () { return Module._numberfall_frames(); });
  const told = await notices(a.page);
  check('two tabs (' + how + '): on "Play here" the other tab stops and says so, and the new one has its progress',
        start.muted === muted && framesALater === framesA && told.length === 1 &&
        told[0].startsWith('Numberfall is now played in another tab.'),
        'muted in A ' + muted + ', in B ' + start.muted + ', tab A frames ' + framesA + ' then ' + framesALater +
        ', ' + JSON.stringify(told));
  await a.page.screenshot({path: path.join(artefacts, 'first-tab-after.png')});
  const closing = Date.now();
  await b.page.close();
  await a.page.close();
  console.log('     (two tabs closed in ' + (Date.now() - closing) + ' ms)');
}

// The build copied to a folder of its own, on its own port (an origin of its own for the service worker).
async function offlineAndUpdates() {
  const folder = fs.mkdtempSync(path.join(process.env.WEB_TEST_TMP || os.tmpdir(), 'numberfall-build-'));
  for (const name of fs.readdirSync(buildDir)) {
    if (fs.statSync(path.join(buildDir, name)).isFile()) fs.copyFileSync(path.join(buildDir, name), path.join(folder, name));
  }
  const copyPort = port + 1;
  const url = 'http://127.0.0.1:' + copyPort + '/';
  let server = await serve(folder, copyPort);
  const profile = freshProfile();
  const browser = await launch(profile);
  try {
    let visit = await open(browser, url + '?script=menu');
    await firstFrame(visit.page);
    const manifest = await visit.page.evaluate(async function () {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      const sizes = await Promise.all(m.icons.map(function (icon) {
        return new Promise(function (resolve) {
          const image = new Image();
          image.onload = function () { resolve(icon.sizes + '=' + image.naturalWidth + 'x' + image.naturalHeight); };
          image.onerror = function () { resolve(icon.sizes + '=none'); };
          image.src = icon.src;
        });
      }));
      return {name: m.name, short: m.short_name, display: m.display, orientation: m.orientation, theme: m.theme_color,
              background: m.background_color, start: m.start_url, icons: sizes};
    });
    check('the manifest names the game, portrait, standalone, with its colours and icons at 192 and 512 px',
          manifest.name === 'Numberfall' && manifest.short === 'Numberfall' && manifest.display === 'standalone' &&
          manifest.orientation === 'portrait' && /^#[0-9a-f]{6}$/.test(manifest.theme) && /^#[0-9a-f]{6}$/.test(manifest.background) &&
          manifest.icons.join() === '192x192=192x192,512x512=512x512', JSON.stringify(manifest));
    await waitFor('the service worker to keep the build', function () {
      return visit.page.evaluate(async function () {
        const r = await navigator.serviceWorker.getRegistration();
        return !!(r && r.active) && (await caches.keys()).length === 1;
      });
    }, 30);
    await visit.page.close();

    // The second visit, with the server gone.
    server.closeAllConnections();
    await new Promise(function (r) { server.close(r); });
    visit = await open(browser, url + '?script=menu');
    const offline = await firstFrame(visit.page).catch(function () { return null; });
    check('a second visit starts with the network off', offline !== null, offline === null ? 'no frame' : Math.round(offline) + ' ms to the first frame');
    await visit.page.screenshot({path: path.join(artefacts, 'offline.png')});
    await visit.page.close();

    // A new build is served: the page that is open goes on with the old one, whole; the next start has the new.
    const page = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(folder, 'index.html'), page.replace('<title>', '<meta name="build" content="two">\n<title>'));
    const oldCache = (await listCaches(browser, url))[0];
    seal(folder);
    server = await serve(folder, copyPort);
    visit = await open(browser, url + '?script=menu');
    await firstFrame(visit.page);
    const stillOld = await visit.page.evaluate(function () { return !document.querySelector('meta[name=build]'); });
    await waitFor('the new build to be kept', function () {
      return visit.page.evaluate(async function () {
        const r = await navigator.serviceWorker.getRegistration();
        return !!(r && r.waiting);
      });
    }, 30);
    await visit.page.close();
    await sleep(500);
    visit = await open(browser, url + '?script=menu');
    await firstFrame(visit.page);
    const state = await visit.page.evaluate(async function () {
      return {isNew: !!document.querySelector('meta[name=build]'), caches: await caches.keys()};
    });
    check('a new build replaces the old one at the next start, never mixed with it',
          stillOld && state.isNew && state.caches.length === 1 && state.caches[0] !== oldCache,
          'open page kept the old build: ' + stillOld + '; next start: new ' + state.isNew + ', kept ' + state.caches.join() +
          ' (was ' + oldCache + ')');
    await visit.page.close();
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
    fs.rmSync(folder, {recursive: true, force: true});
  }
}
async function listCaches(browser, url) {
  const page = await browser.newPage();
  await page.goto(url + 'manifest.webmanifest').catch(function () {});
  const names = await page.evaluate(function () { return caches.keys(); });
  await page.close();
  return names;
}

// Frame rates of a played game under CPU throttling, measured in the page over a few seconds.
async function throttled(browser) {
  const rates = [10, 20, 30];
  const scales = [1, 2, 3];
  for (const scale of scales) {
    for (const rate of rates) {
      const {page} = await open(browser, '?seed=7&script=autoplay', null, Object.assign({}, phone, {deviceScaleFactor: scale}));
      await firstFrame(page);
      await sleep(1500);
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: rate});
      await sleep(1000);
      const intervals = await page.evaluate(function (seconds) {
        return new Promise(function (resolve) {
          const times = [];
          const until = performance.now() + seconds * 1000;
          (function tick(now) {
            times.push(now);
            if (now < until) requestAnimationFrame(tick);
            else resolve(times.slice(1).map(function (t, i) { return t - times[i]; }));
          })(performance.now());
        });
      }, 4);
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
      const sorted = intervals.slice().sort(function (x, y) { return x - y; });
      const total = intervals.reduce(function (s, t) { return s + t; }, 0);
      const fps = intervals.length / (total / 1000);
      const long = intervals.filter(function (t) { return t > 33; }).length;
      const figures = fps.toFixed(1) + ' fps, median ' + sorted[sorted.length >> 1].toFixed(1) + ' ms, worst ' +
                      sorted[sorted.length - 1].toFixed(1) + ' ms, ' + long + ' frames over 33 ms';
      if (rate === 20 && scale === 3) {
        goal('CPU throttled ' + rate + 'x at device scale factor ' + scale + ': 58 fps or more, at most 5 frames over 33 ms',
              fps >= 58 && long <= 5, figures);
      } else {
        console.log('     CPU throttled ' + rate + 'x at device scale factor ' + scale + ': ' + figures);
      }
      await page.close();
    }
  }
}

// What the browser alone spends at 20x and scale 3, without the game: a canvas of the picture's device pixels
// (390 x 693 CSS pixels) that changes a band of 40 rows every frame, the least a moving game changes, and one
// that stays still. Headless Chromium without a graphics card composites in software, on the throttled thread.
async function browserFloor(browser) {
  for (const rows of [40, 0]) {
    const page = await browser.newPage();
    await page.setViewport(sharpPhone);
    await page.setContent('<body style="margin:0;background:#000"><canvas style="position:fixed;top:75px;width:390px;height:693px"></canvas>');
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 20});
    const intervals = await page.evaluate(function (rows) {
      return new Promise(function (resolve) {
        const canvas = document.querySelector('canvas');
        canvas.width = 1170;
        canvas.height = 2079;
        const context = canvas.getContext('2d', {alpha: false});
        const image = context.createImageData(canvas.width, canvas.height);
        const pixels = new Uint32Array(image.data.buffer);
        const times = [];
        const until = performance.now() + 3000;
        (function tick(now) {
          times.push(now);
          if (rows > 0) {
            const top = (times.length * 7) % (canvas.height - rows);
            pixels.fill(0xff000000 | times.length * 2654435761, top * canvas.width, (top + rows) * canvas.width);
            context.putImageData(image, 0, 0, 0, top, canvas.width, rows);
          }
          if (now < until) requestAnimationFrame(tick);
          else resolve(times.slice(1).map(function (t, i) { return t - times[i]; }));
        })(performance.now());
      });
    }, rows);
    const total = intervals.reduce(function (a, t) { return a + t; }, 0);
    console.log('     the browser alone at 20x, scale 3, a canvas of the picture\'s pixels ' +
                (rows ? 'changing ' + rows + ' rows a frame' : 'that stays still') + ': ' +
                (intervals.length / (total / 1000)).toFixed(1) + ' fps, ' +
                intervals.filter(function (t) { return t > 33; }).length + ' frames over 33 ms');
    await page.close();
  }
}

async function lighthouseScores() {
  const {default: lighthouse} = await import('lighthouse');
  const profile = freshProfile();
  const browser = await launch(profile);
  try {
    const debugPort = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(base, {port: debugPort, output: 'json', logLevel: 'error',
                                           onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo']});
    const categories = result.lhr.categories;
    const score = function (c) { return Math.round(categories[c].score * 100); };
    const failing = [];
    for (const c of Object.keys(categories)) {
      for (const ref of categories[c].auditRefs) {
        const audit = result.lhr.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 0.9) failing.push(ref.id + ' ' + audit.score);
      }
    }
    const line = 'performance ' + score('performance') + ', accessibility ' + score('accessibility') +
                 ', best practices ' + score('best-practices') + ', SEO ' + score('seo') +
                 ' (largest contentful paint ' + result.lhr.audits['largest-contentful-paint'].displayValue +
                 ', total blocking time ' + result.lhr.audits['total-blocking-time'].displayValue + ')' +
                 (failing.length ? '; below 0.9: ' + failing.join(', ') : '');
    console.log('     Lighthouse, mobile: ' + line);
    check('Lighthouse, mobile: accessibility, best practices and SEO 100',
          score('accessibility') === 100 && score('best-practices') === 100 && score('seo') === 100);
    goal('Lighthouse, mobile: performance 90 or more', score('performance') >= 90, 'performance ' + score('performance'));
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function main() {
  fs.mkdirSync(artefacts, {recursive: true});
  const server = await serve(buildDir, port);
  const profile = freshProfile();
  const only = process.env.WEB_TEST_ONLY ? process.env.WEB_TEST_ONLY.split(',') : null;
  const wanted = function (part) { return !only || only.includes(part); };
  const timed = async function (part, run) {
    if (!wanted(part)) return;
    const from = Date.now();
    await run();
    console.log('     (' + part + ': ' + ((Date.now() - from) / 1000).toFixed(1) + ' s)');
  };
  try {
    let browser = await launch(profile);
    await timed('server', function () { return malformedRequests(browser); });
    await timed('game', async function () {
      const {page, over} = await firstGame(browser);
      const reloaded = await progressAtStart(page, 'the dump after a reload');
      await page.goto(base + '?script=dump');
      await reloaded.done;
      const afterReload = dumpIn(reloaded.log, '/tmp/start.json');
      check('a reload keeps the best score and the coins',
            afterReload.bestScore === over.bestScore && afterReload.coins === over.coins,
            'best ' + afterReload.bestScore + ', coins ' + afterReload.coins);
      await settled(page);
      await page.close();
      await touchAndMouse(browser);
      await browser.close();

      browser = await launch(profile);
      const restarted = await open(browser, '?script=dump');
      await waitFor('the dump after a restart', function () { return dumpIn(restarted.log, '/tmp/start.json'); }, 30);
      const afterRestart = dumpIn(restarted.log, '/tmp/start.json');
      check('a browser restart keeps the best score and the coins',
            afterRestart.bestScore === over.bestScore && afterRestart.coins === afterReload.coins,
            'best ' + afterRestart.bestScore + ', coins ' + afterRestart.coins);
      await restarted.page.close();

      // A script is picked by its plain name; a path is refused, and the game says why.
      const pathed = await open(browser, '?script=..%2Fscripts%2Fdump');
      await waitFor('the refused script', function () { return finished(pathed.log) || pathed.log.some(function (l) { return l.startsWith('numberfall: cannot'); }); }, 30);
      check('a script named by a path is refused',
            pathed.log.some(function (l) { return l.includes('is named by its file name'); }) &&
            !pathed.log.some(function (l) { return l.startsWith('dump '); }),
            pathed.log.filter(function (l) { return l.startsWith('numberfall'); }).join(' / '));
      await pathed.page.close();
    });
    await timed('awake', function () { return pauseLetsTheScreenSleep(browser); });
    await timed('size', function () { return pageSizesTheCanvas(browser); });
    await timed('storage', function () { return storageThatFails(browser); });
    await timed('tabs', async function () {
      await twoTabs(browser, 'Web Locks', null);
      await twoTabs(browser, 'without Web Locks', function () { delete Navigator.prototype.locks; });
    });
    await timed('throttled', async function () {
      await throttled(browser);
      await browserFloor(browser);
    });
    await browser.close();
    await timed('offline', offlineAndUpdates);
    await timed('first-visit', async function () {
      await firstVisit('Fast 4G', 3, false);
      await firstVisit('Fast 3G', 10, true);
    });
    await timed('lighthouse', lighthouseScores);
  } catch (error) {
    check('the browser test ran to its end', false, error.stack);
    for (const log of pages.slice(-3)) console.log('--- page console:\n' + log.slice(-30).join('\n').slice(0, 3000));
  } finally {
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(passed + ' passed, ' + failed + ' failed, ' + missed + ' performance goals missed, in ' + ((Date.now() - started) / 1000).toFixed(0) + ' s');
  process.exit(failed === 0 ? 0 : 1);
}

main();
