// Runs before the game starts: its arguments from the page's address, its saved files on
// IndexedDB, and a file to play back when the address names one.
//
//   index.html?players=4&autopilot&seed=3   runs as `rummy --players 4 --autopilot --seed 3`
//   index.html?replay-url=games/x.log        fetches the log (same origin) and plays it back
//   index.html?script-url=t/menu.txt         fetches a script and runs it (--script)
//   index.html?env.RUMMY_RECORDS_URL=...     sets the game's environment (its web settings)
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  var env = {};
  var fetched = {};  // file in the page's file system -> address
  params.forEach(function (value, key) {
    if (key === 'replay-url' || key === 'script-url') {
      var file = key === 'replay-url' ? '/tmp/replay.log' : '/tmp/script.txt';
      fetched[file] = value;
      args.push(key === 'replay-url' ? '--replay' : '--script', file);
      return;
    }
    if (key.indexOf('env.') === 0) {
      env[key.slice(4)] = value;
      return;
    }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module.arguments = Module.arguments || args;

  // SDL's saved-files folder is /libsdl/<org>/<app>/: it lives on IndexedDB, read in before
  // the game starts and written back whole after each store transaction.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    addRunDependency('saved-files');
    FS.syncfs(true, function (err) {
      if (err) console.error('rummy: the saved files could not be read: ' + err);
      Module.rummyFilesLoaded = true;
      removeRunDependency('saved-files');
    });
    Object.keys(env).forEach(function (k) { ENV[k] = env[k]; });
    Object.keys(fetched).forEach(function (file) {
      addRunDependency(file);
      fetch(fetched[file]).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (b) {
        FS.writeFile(file, new Uint8Array(b));
      }).catch(function (e) {
        console.error('rummy: ' + fetched[file] + ' could not be fetched: ' + e);
      }).finally(function () {
        removeRunDependency(file);
      });
    });
  });

  // One IndexedDB write at a time; a change during a write is written again after it. The
  // count of finished writes tells the page's tests when everything is kept.
  var saving = false, again = false;
  Module.rummySavesDone = 0;
  Module.rummySaving = function () { return saving || again; };
  Module.rummySaveFiles = function () {
    if (!Module.rummyFilesLoaded) return;
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('rummy: the saved files could not be written: ' + err);
      Module.rummySavesDone++;
      if (again) { again = false; Module.rummySaveFiles(); }
    });
  };
  // Files written outside the store (game logs, pictures) are caught when the page is hidden
  // or left, and every few seconds.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.rummySaveFiles();
  });
  window.addEventListener('pagehide', function () { Module.rummySaveFiles(); });
  setInterval(function () { Module.rummySaveFiles(); }, 5000);
})();

// The profile's picture: the browser's file picker stands in for the device's gallery. The
// chosen file (at most 32 MiB) is written into the page's file system and its path handed to
// the game, which copies it as it would a desktop pick; a cancel hands it an empty path.
Module.rummyPickFile = function (accept) {
  var input = document.createElement('input');
  input.type = 'file';
  input.accept = accept || 'image/*';
  var answered = false;
  function answer(path) {
    if (answered) return;
    answered = true;
    Module.ccall('rummy_gallery_chosen', null, ['string'], [path]);
  }
  input.addEventListener('cancel', function () { answer(''); });
  input.addEventListener('change', function () {
    var file = input.files && input.files[0];
    if (!file || file.size > 32 * 1024 * 1024) {
      if (file) console.warn('rummy: the picture is larger than 32 MiB');
      answer('');
      return;
    }
    file.arrayBuffer().then(function (bytes) {
      var path = '/tmp/picked-' + Date.now() + (/\.jpe?g$/i.test(file.name) ? '.jpg' : '.png');
      FS.writeFile(path, new Uint8Array(bytes));
      answer(path);
    }, function () { answer(''); });
  });
  input.click();
};
