// The page's side of the game: saved progress, one writing tab, the page hidden and shown,
// and the first tap's fullscreen. Each piece is a small named function on Module.

// ---------------------------------------------------------------------------------------
// Saved progress lives in /data, a folder kept in the browser's IndexedDB: it is read back
// before the game starts and written out after every committed store write. Only the tab
// that holds the writer lock reads it in and writes it out (ragyardClaimWriter below).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ragyard-progress');
  Module.ragyardClaimWriter(function () {
    Module.ragyardWithFiles(function (done) {
      FS.syncfs(true, function (err) {
        if (err) console.error('ragyard: saved progress could not be read (' + err + ')');
        done();
        removeRunDependency('ragyard-progress');
      });
    });
  });
});

// Reads and writes of the IndexedDB copy take turns across tabs, so that a tab taking over
// reads only after the last write of the tab before it has landed.
Module.ragyardWithFiles = function (work) {
  if (!navigator.locks) {
    work(function () {});
    return;
  }
  navigator.locks.request('ragyard-files', function () {
    return new Promise(function (resolve) { work(resolve); });
  });
};

// At most one write-out runs at a time; writes made during it are saved by one more.
Module.ragyardSaves = 0;
Module.ragyardSaving = false;
Module.ragyardSavePending = false;
Module.ragyardFlush = function () {
  if (!Module.ragyardWriter) return;
  if (Module.ragyardSaving) {
    Module.ragyardSavePending = true;
    return;
  }
  Module.ragyardSaving = true;
  Module.ragyardWithFiles(function (done) {
    Module.ragyardStillWriter(function (writer) {
      if (!writer) {
        Module.ragyardSaving = Module.ragyardSavePending = false;
        done();
        Module.ragyardLostWriter();
        return;
      }
      FS.syncfs(false, function (err) {
        Module.ragyardSaving = false;
        if (err) {
          // Said once: a browser without storage (some private windows) fails every save.
          if (!Module.ragyardSaveFailed) console.error('ragyard: progress could not be saved (' + err + ')');
          Module.ragyardSaveFailed = true;
        } else {
          Module.ragyardSaves++;
        }
        done();
        if (Module.ragyardSavePending) {
          Module.ragyardSavePending = false;
          Module.ragyardFlush();
        }
      });
    });
  });
};

// ---------------------------------------------------------------------------------------
// One tab writes. The writer holds the 'ragyard-writer' lock for as long as it lives; a
// second tab asks the player before taking it, and the tab it was taken from stops saving.
Module.ragyardWriter = false;
Module.ragyardClaimWriter = function (start) {
  if (!navigator.locks) {
    // No Web Locks (an old browser): the tab writes, as before there were locks.
    Module.ragyardWriter = true;
    start();
    return;
  }
  var started = false;
  var held = function (lock) {
    if (!lock) {
      Module.ragyardNotice('Ragyard is open in another tab', 'Play here', function () {
        Module.ragyardHideNotice();
        Module.ragyardTakeWriter(held);
      });
      // Closing the other tab also lets this one play.
      navigator.locks.request('ragyard-writer', held).catch(lost);
      return undefined;
    }
    // Granted twice (a take-over, then the wait for the other tab): one is enough.
    if (started) return undefined;
    started = true;
    Module.ragyardHideNotice();
    Module.ragyardWriter = true;
    Module.ragyardRememberWriter();
    start();
    // Held until the page goes, or until another tab takes it over.
    return new Promise(function () {});
  };
  var lost = function (err) {
    if (err && err.name === 'AbortError') Module.ragyardLostWriter();
  };
  // The other tab's "Play here" reloaded this one to take the lock back.
  if (sessionStorage.getItem('ragyard-take-over')) {
    sessionStorage.removeItem('ragyard-take-over');
    Module.ragyardTakeWriter(held);
    return;
  }
  navigator.locks.request('ragyard-writer', { ifAvailable: true }, held).catch(lost);
};
Module.ragyardTakeWriter = function (held) {
  navigator.locks.request('ragyard-writer', { steal: true }, held).catch(function (err) {
    if (err && err.name === 'AbortError') Module.ragyardLostWriter();
  });
};

// The lock's holder as the browser reports it, to tell later whether this tab still holds it
// (a steal reaches the page it was taken from a little later than the new holder).
Module.ragyardRememberWriter = function () {
  navigator.locks.query().then(function (state) {
    var mine = (state.held || []).filter(function (l) { return l.name === 'ragyard-writer'; })[0];
    Module.ragyardWriterClient = mine ? mine.clientId : null;
  });
};
Module.ragyardStillWriter = function (answer) {
  if (!navigator.locks) {
    answer(Module.ragyardWriter);
    return;
  }
  navigator.locks.query().then(function (state) {
    var holder = (state.held || []).filter(function (l) { return l.name === 'ragyard-writer'; })[0];
    answer(Module.ragyardWriter && !!holder &&
           (!Module.ragyardWriterClient || holder.clientId === Module.ragyardWriterClient));
  }, function () { answer(Module.ragyardWriter); });
};

Module.ragyardLostWriter = function () {
  if (Module.ragyardLost) return;
  Module.ragyardLost = true;
  Module.ragyardWriter = false;
  Module.ragyardSetHidden(true);
  Module.ragyardNotice('Ragyard is open in another tab, so this tab stopped saving.', 'Play here',
    function () {
      sessionStorage.setItem('ragyard-take-over', '1');
      location.reload();
    });
};

// ---------------------------------------------------------------------------------------
// A hidden page stops the game and its sound; shown again, both go on (unless another tab
// took over meanwhile).
Module.ragyardPaused = false;
Module.ragyardSetHidden = function (hidden) {
  if (hidden === Module.ragyardPaused) return;
  Module.ragyardPaused = hidden;
  if (Module._ragyard_web_set_hidden) Module._ragyard_web_set_hidden(hidden ? 1 : 0);
  var ctx = Module.SDL2 && Module.SDL2.audioContext;
  if (ctx) {
    if (hidden && ctx.suspend) ctx.suspend();
    else if (!hidden && ctx.resume) ctx.resume();
  }
};
document.addEventListener('visibilitychange', function () {
  if (Module.ragyardLost) return;
  Module.ragyardSetHidden(document.visibilityState === 'hidden');
});

// ---------------------------------------------------------------------------------------
// The notch and rounded corners (env(safe-area-inset-*)) go to the game, which keeps its
// controls clear of them. Read again as the page turns or resizes, and every second (an
// inset can change with no event, as the browser's bars come and go).
Module.ragyardSafeInsets = function () {
  var probe = document.getElementById('safe-area');
  if (!probe) return { left: 0, top: 0, right: 0, bottom: 0 };
  var cs = getComputedStyle(probe);
  return { left: parseFloat(cs.paddingLeft) || 0, top: parseFloat(cs.paddingTop) || 0,
           right: parseFloat(cs.paddingRight) || 0, bottom: parseFloat(cs.paddingBottom) || 0 };
};
Module.ragyardSendSafeInsets = function () {
  if (!Module._ragyard_web_set_safe_insets) return;
  var i = Module.ragyardSafeInsets();
  var key = [i.left, i.top, i.right, i.bottom].join(',');
  if (key === Module.ragyardSentInsets) return;
  Module.ragyardSentInsets = key;
  Module._ragyard_web_set_safe_insets(i.left, i.top, i.right, i.bottom);
};
window.addEventListener('resize', function () { Module.ragyardSendSafeInsets(); });
window.addEventListener('orientationchange', function () { Module.ragyardSendSafeInsets(); });
setInterval(function () { Module.ragyardSendSafeInsets(); }, 1000);

// ---------------------------------------------------------------------------------------
// The first frame is drawn: the loading notice goes and the load time is kept for the test.
Module.ragyardFirstFrame = function () {
  Module.ragyardFirstFrameMs = performance.now();
  var loading = document.getElementById('loading');
  if (loading) loading.style.display = 'none';
  if (document.visibilityState === 'hidden') Module.ragyardSetHidden(true);
  Module.ragyardSendSafeInsets();
};
// The game asked to quit: a browser tab stays open, so it says how to come back.
Module.ragyardQuit = function () {
  if (typeof ragyardFail === 'function') ragyardFail('Ragyard has quit. Reload the page to play again.');
};

// A notice over the game with one button.
Module.ragyardNotice = function (text, button, onPress) {
  var box = document.getElementById('elsewhere');
  if (!box) return;
  box.querySelector('.text').textContent = text;
  var b = box.querySelector('button');
  b.textContent = button;
  b.onclick = onPress;
  box.style.display = 'flex';
  var loading = document.getElementById('loading');
  if (loading) loading.style.display = 'none';
};
Module.ragyardHideNotice = function () {
  var box = document.getElementById('elsewhere');
  if (box) box.style.display = 'none';
  var loading = document.getElementById('loading');
  if (loading && !Module.ragyardFirstFrameMs) loading.style.display = 'flex';
};

// ---------------------------------------------------------------------------------------
// Browsers keep sound off until the player does something. Phone browsers count only the
// end of a tap (not its start, which SDL listens for), so every such event tries again
// until the sound runs.
Module.ragyardResumeSoundOnTap = function () {
  var events = ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'];
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx || Module.ragyardPaused) return;
    if (ctx.state === 'running') {
      events.forEach(function (e) { document.removeEventListener(e, resume, true); });
      return;
    }
    if (ctx.resume) ctx.resume();
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
};
Module.ragyardResumeSoundOnTap();

// On a touch screen the first tap asks for fullscreen and a landscape lock, where the
// browser allows them (a phone browser only does so from a tap; the lock needs fullscreen).
Module.ragyardFullscreenOnTap = function () {
  if (!window.matchMedia || !matchMedia('(pointer: coarse)').matches) return;
  function request() {
    document.removeEventListener('touchend', request, true);
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!ask || document.fullscreenElement) return;
    var asked;
    try { asked = ask.call(root, { navigationUI: 'hide' }); } catch (e) { return; }
    Promise.resolve(asked).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      return undefined;
    }).catch(function () {});
  }
  document.addEventListener('touchend', request, true);
};
Module.ragyardFullscreenOnTap();
