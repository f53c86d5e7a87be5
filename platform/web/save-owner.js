// Which tab of the game writes the save: one at a time, so that two tabs never overwrite each other's progress.
// - The owner holds the browser's lock "numberfall-save" (the Web Locks API); where that API is missing, a
//   heartbeat in localStorage stands in for it (an owner that has not beaten for 3 s has gone).
// - A tab that finds an owner waits, and gets the save when the owner's tab closes or when it asks to take
//   over: the owner then saves what it has, stops writing and lets go (handlers.onLost(canSave, done)); an owner
//   that does not answer within 5 s (a frozen tab) loses the save unasked, and learns so when it wakes.
// - A browser with neither API, or with storage it refuses, has no other tab to fear: the save is granted.
function numberfallSaveOwner(handlers) {
  const name = 'numberfall-save';
  const me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const beatMs = 1000;
  const goneMs = 3000;
  const stealAfterMs = 5000;
  let owned = false;
  let release = null;      // lets go of the lock or stops the heartbeat
  let giveUp = null;       // the owner's way of letting go, saving first when it may; set while it owns the save

  // Messages between the tabs of the game.
  const listeners = [];
  let channel = null;
  try { channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(name) : null; } catch (e) { channel = null; }
  if (channel) channel.onmessage = function (event) { listeners.forEach(function (l) { l(event.data); }); };
  window.addEventListener('storage', function (event) {
    if (event.key !== name + '-message' || !event.newValue) return;
    try {
      const message = JSON.parse(event.newValue);
      listeners.forEach(function (l) { l(message); });
    } catch (e) { /* a stranger's value */ }
  });
  function post(message) {
    if (channel) { channel.postMessage(message); return; }
    try { localStorage.setItem(name + '-message', JSON.stringify(Object.assign({nonce: Math.random()}, message))); } catch (e) { /* no storage */ }
  }
  listeners.push(function (message) {
    if (message && message.type === 'take-over' && message.from !== me && owned && giveUp) giveUp(true);
  });

  function granted() {
    owned = true;
    giveUp = function (canSave) {
      giveUp = null;
      handlers.onLost(canSave, function () {
        owned = false;
        if (release) release();
        release = null;
      });
    };
    handlers.onGranted();
  }

  function withLocks() {
    navigator.locks.request(name, {ifAvailable: true}, function (lock) {
      if (!lock) {
        handlers.onWaiting();
        return navigator.locks.request(name, hold);
      }
      return hold(lock);
    }).catch(lostAbruptly);
  }
  function hold() {
    if (owned) return Promise.resolve();  // a queued request after a steal: the lock is ours already
    return new Promise(function (resolve) {
      release = resolve;
      granted();
    });
  }
  // Another tab stole the lock: this one writes no more.
  function lostAbruptly() {
    if (!owned) return;
    owned = false;
    release = null;
    if (giveUp) giveUp(false);
  }

  function readBeat() {
    try { return JSON.parse(localStorage.getItem(name) || 'null'); } catch (e) { return null; }
  }
  function withHeartbeat() {
    let timer = null;
    function beat() {
      const current = readBeat();
      if (owned && current && current.id !== me && current.until > Date.now()) {
        clearInterval(timer);
        lostAbruptly();  // asleep past our own beat, the save went to another tab
        return;
      }
      localStorage.setItem(name, JSON.stringify({id: me, until: Date.now() + goneMs}));
    }
    function tryToOwn() {
      const current = readBeat();
      if (current && current.id !== me && current.until > Date.now()) return false;
      beat();
      return true;
    }
    function start() {
      timer = setInterval(beat, beatMs);
      release = function () {
        clearInterval(timer);
        const current = readBeat();
        if (current && current.id === me) localStorage.removeItem(name);
      };
      window.addEventListener('pagehide', function () { if (release) release(); });
      granted();
    }
    try {
      if (tryToOwn()) { start(); return; }
    } catch (e) {
      handlers.onGranted();  // storage refused: nothing to share with other tabs
      return;
    }
    handlers.onWaiting();
    const wait = setInterval(function () {
      if (!tryToOwn()) return;
      clearInterval(wait);
      start();
    }, 250);
    waitingTakeOver = function () {
      const current = readBeat();
      if (!current) return;
      // Past the owner's chance to answer, its beat is taken over.
      setTimeout(function () {
        const still = readBeat();
        if (!owned && still && still.id === current.id) localStorage.removeItem(name);
      }, stealAfterMs);
    };
  }

  let waitingTakeOver = null;
  if (navigator.locks && typeof navigator.locks.request === 'function') {
    waitingTakeOver = function () {
      setTimeout(function () {
        if (!owned) navigator.locks.request(name, {steal: true}, hold).catch(function () {});
      }, stealAfterMs);
    };
    withLocks();
  } else {
    let storage = null;
    try { storage = window.localStorage; } catch (e) { storage = null; }
    if (storage) withHeartbeat(); else handlers.onGranted();
  }

  return {
    // Asks the owner to let go; the waiting lock then falls to this tab.
    takeOver: function () {
      post({type: 'take-over', from: me});
      if (waitingTakeOver) waitingTakeOver();
    },
    owned: function () { return owned; },
  };
}
