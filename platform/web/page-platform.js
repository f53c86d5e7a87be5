// The page's side of the browser build, run before the game starts:
// - the URL parameters become the command line (?seed=N&frames=N&script=NAME&autoplay=1&dev=1&ads=MODE);
//   scripts come from the preloaded folder /scripts, by plain file name only;
// - the save folder /save lives in IndexedDB: loaded before main(), and every change to it is written back
//   at most flushDelayMs later, and at once when the page is hidden or left. Only the tab that owns the save
//   (save-owner.js) loads or writes it; a second tab waits, says so, and offers to play there instead;
// - whatever way IndexedDB fails (missing, throwing, blocked, out of quota, an open or a write refused), the
//   folder stays in memory for the session, with one warning in the console and one notice on screen;
// - the loading screen's progress bar, the screen's wake lock, sound on the first touch, the clipboard and
//   the download that a share offers, and the service worker that keeps the build for offline visits.
(function () {
  const saveDir = '/save';
  const flushDelayMs = 200;
  const retryDelayMs = 1000;
  const openTimeoutMs = 4000;
  const page = {persistent: false};
  let failures = 0;  // syncs failed in a row
  let saveGiven = false;  // the save went to another tab: this one never writes it again
  Module.numberfallPage = page;

  function commandLine(search) {
    const params = new URLSearchParams(search);
    const args = ['--save-dir', saveDir];
    const flags = {autoplay: '--autoplay', dev: '--dev'};
    const valued = {seed: '--seed', frames: '--frames', ads: '--ads'};
    // (no destructuring here: the toolchain's JavaScript minifier mangles it)
    params.forEach(function (value, key) {
      if (key in flags) {
        if (value !== '0' && value !== 'false') args.push(flags[key]);
      } else if (key in valued) {
        args.push(valued[key], value);
      } else if (key === 'script') {
        // A name, never a path: the page serves only the scripts it was built with.
        if (!/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(value)) {
          console.warn('numberfall: a script is named by its file name in the page\'s scripts, not "' + value + '"');
          args.push('--script', '/scripts/(refused name)');  // the game then stops with its own message
        } else {
          args.push('--script', '/scripts/' + value);
        }
      } else {
        args.push('--' + key, value);  // unknown: the game's own checks name it
      }
    });
    return args;
  }
  Module.arguments = commandLine(location.search);

  // Notices over the game, in the page's own words; at most one of each kind at a time.
  const notices = {};
  function notice(kind, text, button, action, seconds) {
    dismiss(kind);
    const box = document.createElement('div');
    box.className = 'notice';
    box.setAttribute('role', button ? 'alertdialog' : 'status');
    box.dataset.kind = kind;
    const words = document.createElement('p');
    words.textContent = text;
    box.appendChild(words);
    if (button) {
      const press = document.createElement('button');
      press.type = 'button';
      press.textContent = button;
      press.addEventListener('click', action);
      box.appendChild(press);
    }
    document.body.appendChild(box);
    notices[kind] = box;
    if (seconds) setTimeout(function () { dismiss(kind); }, seconds * 1000);
  }
  function dismiss(kind) {
    if (notices[kind]) notices[kind].remove();
    delete notices[kind];
  }
  page.notices = function () {
    return Object.keys(notices).map(function (k) { return notices[k].textContent; });
  };

  let memoryOnlyTold = false;
  function memoryOnly(reason) {
    page.persistent = false;
    if (memoryOnlyTold) return;
    memoryOnlyTold = true;
    err('numberfall: progress is kept in memory only for this session: ' + reason);
    notice('memory', 'Progress cannot be kept in this browser: it lasts until this page is closed.', null, null, 8);
  }

  // The changes of the folder reach IndexedDB in one sync at a time; changes made while one runs wait for the
  // next. A failure may be passing (a file the game removed while the sync ran); two in a row are not.
  let timer = null;
  let syncing = false;
  let dirty = false;
  function flush() {
    if (timer !== null) { clearTimeout(timer); timer = null; }
    if (!page.persistent || !dirty) return;
    if (syncing) return;  // the running sync's end starts the next one
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (!page.persistent) return;
      if (error) {
        dirty = true;
        failures++;
        if (failures >= 2) { memoryOnly('IndexedDB refused to save (' + error + ')'); return; }
        if (timer === null) timer = setTimeout(flush, retryDelayMs);
        return;
      }
      failures = 0;
      if (dirty) flush();
    });
  }
  function changed(path) {
    if (!page.persistent || typeof path !== 'string' || !path.startsWith(saveDir + '/')) return;
    dirty = true;
    if (timer === null && !syncing) timer = setTimeout(flush, flushDelayMs);
  }
  page.pendingChanges = function () { return page.persistent && (dirty || syncing); };

  // Every way the game changes a file goes through these FS calls; each names the file it touches.
  function watch() {
    const write = FS.write;
    FS.write = function (stream) { const n = write.apply(this, arguments); changed(stream.path); return n; };
    for (const name of ['rename', 'unlink', 'truncate', 'mkdir', 'rmdir']) {
      const original = FS[name];
      FS[name] = function (path) { const result = original.apply(this, arguments); changed(path); return result; };
    }
    const ftruncate = FS.ftruncate;
    FS.ftruncate = function (fd) {
      const result = ftruncate.apply(this, arguments);
      const stream = FS.getStream(fd);
      if (stream) changed(stream.path);
      return result;
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
    window.addEventListener('pagehide', flush);
  }

  // IndexedDB itself, or why it cannot be had: the getter may throw, the object may be missing.
  function database() {
    try {
      return window.indexedDB ? {db: window.indexedDB} : {error: 'this browser has no IndexedDB'};
    } catch (error) {
      return {error: 'IndexedDB cannot be reached (' + error + ')'};
    }
  }

  // Opens the save's database once and closes it again, so that a refusal, a block or silence is known before
  // the folder is mounted on it; done(null) when it opened, else done(why).
  function tryDatabase(db, done) {
    let settled = false;
    const finish = function (why) { if (!settled) { settled = true; done(why); } };
    setTimeout(function () { finish('IndexedDB did not open within ' + openTimeoutMs / 1000 + ' s'); }, openTimeoutMs);
    try {
      const request = db.open(saveDir);
      request.onsuccess = function () {
        try { request.result.close(); } catch (e) { /* closed already */ }
        finish(null);
      };
      request.onerror = function () { finish('IndexedDB refused to open (' + request.error + ')'); };
      request.onblocked = function () { finish('IndexedDB is blocked by another connection'); };
    } catch (error) {
      finish('IndexedDB refused to open (' + error + ')');
    }
  }

  function loadSave(ready) {
    const found = database();
    if (found.error) { memoryOnly(found.error); ready(); return; }
    tryDatabase(found.db, function (why) {
      if (why) { memoryOnly(why); ready(); return; }
      try {
        FS.mount(IDBFS, {}, saveDir);
      } catch (error) {
        memoryOnly('IndexedDB cannot hold the save folder (' + error + ')');
        ready();
        return;
      }
      FS.syncfs(true, function (error) {
        if (error) {
          FS.unmount(saveDir);
          memoryOnly('IndexedDB refused the save folder (' + error + ')');
        } else if (!saveGiven) {
          page.persistent = true;
          watch();
        }
        ready();
      });
    });
  }

  // The save goes to another tab: what this one has is written first when it may be, then nothing more.
  function giveUpSave(canSave, done) {
    const stop = function () {
      saveGiven = true;
      page.persistent = false;
      if (Module.calledRun) Module.pauseMainLoop();
      page.keepScreenAwake(false);
      notice('owner', 'Numberfall is now played in another tab.', 'Play here', function () { location.reload(); });
      done();
    };
    if (!canSave || !page.persistent) { stop(); return; }
    if (Module.calledRun) Module._numberfall_save_now();
    flush();
    const until = Date.now() + 3000;
    (function settle() {
      if (!page.pendingChanges() || Date.now() > until) { stop(); return; }
      flush();
      setTimeout(settle, 50);
    })();
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    ENV.NUMBERFALL_ASSETS = '/assets';
    // SDL's software renderer reaches the canvas one pixel per CSS pixel; on a denser screen the picture is
    // drawn through WebGL instead, at the screen's own pixels, so that it stays sharp.
    if (window.devicePixelRatio > 1 && !('SDL_RENDER_DRIVER' in ENV)) ENV.SDL_RENDER_DRIVER = 'opengles2';
    FS.mkdir(saveDir);
    addRunDependency('numberfall-save');
    let owner = null;
    owner = numberfallSaveOwner({
      onWaiting: function () {
        notice('owner', 'Numberfall is open in another tab.', 'Play here', function () {
          notices.owner.querySelector('button').disabled = true;
          owner.takeOver();
        });
      },
      onGranted: function () {
        dismiss('owner');
        loadSave(function () { removeRunDependency('numberfall-save'); });
      },
      onLost: giveUpSave,
    });
  });

  // SDL sizes the canvas from the page's layout when the window is resized; the layout may change without that
  // (safe-area insets, a notice of the browser's own), so every change of the canvas's size is told as one.
  if (typeof ResizeObserver === 'function') {
    let seen = null;
    new ResizeObserver(function (entries) {
      const box = entries[entries.length - 1].contentRect;
      const size = box.width + 'x' + box.height;
      if (seen !== null && size !== seen) window.dispatchEvent(new Event('resize'));
      seen = size;
    }).observe(Module.canvas);
  }

  // The loading screen: its bar follows the download, and it goes with the game's first frame.
  Module.setStatus = function (text) {
    const bar = document.getElementById('loading-bar');
    const numbers = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (bar && numbers && Number(numbers[2]) > 0) bar.style.width = Math.min(100, 100 * numbers[1] / numbers[2]) + '%';
  };
  Module.postRun = [].concat(Module.postRun || []);
  Module.postRun.push(function () {
    if (saveGiven) Module.pauseMainLoop();  // given away while the game was still loading
    (function shown() {
      if (Module._numberfall_frames() < 1) { requestAnimationFrame(shown); return; }
      const loading = document.getElementById('loading');
      if (loading) loading.remove();
      registerWorker();
    })();
  });

  // Kept for offline visits once the game runs, so that it never competes with the first download.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      err('numberfall: this build cannot be kept for offline visits: ' + error);
    });
  }

  // The screen stays on while the game asks; the browser lets go of the lock whenever the page is hidden, so it
  // is asked again when the page comes back.
  let awakeWanted = false;
  let awake = null;
  page.keepScreenAwake = function (wanted) {
    awakeWanted = wanted;
    if (!wanted) {
      if (awake) awake.release().catch(function () {});
      awake = null;
      return;
    }
    if ((awake && !awake.released) || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function (lock) {
      if (!awakeWanted) { lock.release(); return; }
      awake = lock;
    }, function (error) {
      console.log('numberfall: the screen may go dark during play: ' + error.message);
    });
  };
  page.screenKeptAwake = function () { return !!awake && !awake.released; };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible' && awakeWanted) page.keepScreenAwake(true);
  });

  // Browsers start sound only inside a user activation, which a touch gives at its end, not at its start.
  ['touchend', 'pointerup', 'mouseup', 'keyup', 'click'].forEach(function (type) {
    document.addEventListener(type, function () {
      const sound = Module.SDL2 && Module.SDL2.audioContext;
      if (sound && sound.state === 'suspended') sound.resume().catch(function () {});
    }, true);
  });

  page.copyText = function (text) {
    const fallback = function () {
      const area = document.createElement('textarea');
      area.value = text;
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.appendChild(area);
      area.select();
      const copied = document.execCommand && document.execCommand('copy');
      area.remove();
      if (!copied) err('numberfall: the browser did not let the shared text reach the clipboard');
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(fallback);
    } else {
      fallback();
    }
  };

  page.download = function (path, name, type) {
    const bytes = FS.readFile(path);
    const url = URL.createObjectURL(new Blob([bytes], {type: type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  };
})();
