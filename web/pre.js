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

// Saved scenes: Export downloads the file, Import reads one the player picks (refused unread
// when it is larger than any scene), and a hidden or closed page keeps its scene.
Module.ragyardDownloadScene = function (path) {
  var bytes = FS.readFile(path);
  var url = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
  var a = document.createElement('a');
  a.href = url;
  a.download = path.split('/').pop();
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
};
Module.ragyardPickScene = function (slot) {
  var input = document.createElement('input');
  input.type = 'file';
  input.accept = '.json,application/json';
  input.style.display = 'none';
  input.addEventListener('change', function () {
    var file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    // Larger than any scene: only its size is passed on (as a file of one byte more than the
    // game reads), so the game refuses it without the page reading it.
    var limit = 8 * 1024 * 1024;
    var read = file.size > limit ? Promise.resolve(new ArrayBuffer(limit + 1)) : file.arrayBuffer();
    read.then(function (buf) {
      FS.writeFile('/tmp/ragyard-import.json', new Uint8Array(buf));
      Module._ragyard_web_import_slot(slot);
      FS.unlink('/tmp/ragyard-import.json');
    });
  });
  document.body.appendChild(input);
  input.click();
};
(function () {
  function keep() {
    if (Module._ragyard_web_autosave && Module.calledRun) Module._ragyard_web_autosave();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') keep();
  });
  window.addEventListener('pagehide', keep);
})();
