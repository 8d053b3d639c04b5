// Saved progress lives in /data, a folder kept in the browser's IndexedDB: it is read back
// before the game starts and written out after every committed store write.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ragyard-progress');
  FS.syncfs(true, function (err) {
    if (err) console.error('ragyard: saved progress could not be read (' + err + ')');
    removeRunDependency('ragyard-progress');
  });
});

// At most one write-out runs at a time; writes made during it are saved by one more.
Module.ragyardSaves = 0;
Module.ragyardSaving = false;
Module.ragyardSavePending = false;
Module.ragyardFlush = function () {
  if (Module.ragyardSaving) {
    Module.ragyardSavePending = true;
    return;
  }
  Module.ragyardSaving = true;
  FS.syncfs(false, function (err) {
    Module.ragyardSaving = false;
    if (err) {
      // Said once: a browser without storage (some private windows) fails every save.
      if (!Module.ragyardSaveFailed) console.error('ragyard: progress could not be saved (' + err + ')');
      Module.ragyardSaveFailed = true;
    } else {
      Module.ragyardSaves++;
    }
    if (Module.ragyardSavePending) {
      Module.ragyardSavePending = false;
      Module.ragyardFlush();
    }
  });
};

// The first frame is drawn: the loading notice goes and the load time is kept for the test.
Module.ragyardFirstFrame = function () {
  Module.ragyardFirstFrameMs = performance.now();
  var loading = document.getElementById('loading');
  if (loading) loading.style.display = 'none';
};
// The game asked to quit: a browser tab stays open, so it says how to come back.
Module.ragyardQuit = function () {
  if (typeof ragyardFail === 'function') ragyardFail('Ragyard has quit. Reload the page to play again.');
};

// Browsers keep sound off until the player does something. Phone browsers count only the
// end of a tap (not its start, which SDL listens for), so every such event tries again
// until the sound runs.
(function () {
  var events = ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'];
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    if (ctx.state === 'running') {
      events.forEach(function (e) { document.removeEventListener(e, resume, true); });
      return;
    }
    if (ctx.resume) ctx.resume();
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
})();
