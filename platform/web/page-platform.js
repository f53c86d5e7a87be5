// The page's side of the browser build, run before the game starts:
// - the URL parameters become the command line (?seed=N&frames=N&script=NAME&autoplay=1&dev=1&ads=MODE);
//   scripts come from the preloaded folder /scripts, by plain file name only;
// - the save folder /save lives in IndexedDB: loaded before main(), and every change to it is written back
//   at most flushDelayMs later, and at once when the page is hidden or left. When IndexedDB cannot be had
//   (private browsing, no quota) the folder stays in memory for the session, with one warning;
// - the clipboard and the download that a share offers.
(function () {
  const saveDir = '/save';
  const flushDelayMs = 200;
  const retryDelayMs = 1000;
  const page = {persistent: false};
  let failures = 0;  // syncs failed in a row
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

  // The folder's changes reach IndexedDB in one sync at a time; changes made while one runs wait for the next.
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
      if (error) {
        // A file the game removed while the sync ran fails it; the next sync sees the folder as it is now.
        // Only a second failure in a row is worth a warning.
        dirty = true;
        failures++;
        if (failures === 2) err('numberfall: cannot save to IndexedDB, progress is kept in memory for now: ' + error);
        if (timer === null) timer = setTimeout(flush, retryDelayMs);
        return;
      }
      if (failures >= 2) err('numberfall: saving to IndexedDB works again');
      failures = 0;
      if (dirty) flush();
    });
  }
  function changed(path) {
    if (!page.persistent || typeof path !== 'string' || !path.startsWith(saveDir + '/')) return;
    dirty = true;
    if (timer === null && !syncing) timer = setTimeout(flush, flushDelayMs);
  }
  page.pendingChanges = function () { return dirty || syncing; };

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

  function memoryOnly(reason) {
    err('numberfall: progress is kept in memory only for this session: ' + reason);
    page.persistent = false;
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    ENV.NUMBERFALL_ASSETS = '/assets';
    // SDL's software renderer reaches the canvas one pixel per CSS pixel; on a denser screen the picture is
    // drawn through WebGL instead, at the screen's own pixels, so that it stays sharp.
    if (window.devicePixelRatio > 1 && !('SDL_RENDER_DRIVER' in ENV)) ENV.SDL_RENDER_DRIVER = 'opengles2';
    FS.mkdir(saveDir);
    if (typeof indexedDB === 'undefined') { memoryOnly('this browser has no IndexedDB'); return; }
    try {
      FS.mount(IDBFS, {}, saveDir);
    } catch (error) {
      memoryOnly(String(error));
      return;
    }
    addRunDependency('numberfall-save');
    FS.syncfs(true, function (error) {
      if (error) {
        FS.unmount(saveDir);
        memoryOnly('IndexedDB refused the save folder (' + error + ')');
      } else {
        page.persistent = true;
        watch();
      }
      removeRunDependency('numberfall-save');
    });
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
