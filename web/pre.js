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
      putBackClosing(function () {
        Module.rummyFilesLoaded = true;
        removeRunDependency('saved-files');
      });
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
  var savedSince = 0;  // when the last finished write began: later changes may not be in it
  Module.rummySavesDone = 0;
  Module.rummySaving = function () { return saving || again; };
  Module.rummySaveFiles = function () {
    if (!Module.rummyFilesLoaded) return;
    if (saving) { again = true; return; }
    saving = true;
    var began = Date.now();
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('rummy: the saved files could not be written: ' + err);
      else savedSince = began;
      Module.rummySavesDone++;
      if (again) { again = false; Module.rummySaveFiles(); }
    });
  };

  // A page being closed does not wait for IndexedDB: the files changed since the last finished
  // write also go to localStorage, which is written at once, as one item with the list of every
  // saved file. The next start puts them back before the game opens any. It is taken between
  // frames, so each store transaction in it is whole.
  var CLOSING = 'rummy.closing';
  function savedFiles(each) {
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path); else each(path, st);
      });
    })('/libsdl');
  }
  Module.rummyKeepForNextStart = function () {
    if (!Module.rummyFilesLoaded) return;
    var kept = { all: [], files: {} }, size = 0;
    savedFiles(function (path, st) {
      kept.all.push(path);
      if (st.mtime.getTime() < savedSince) return;
      var bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      kept.files[path] = btoa(text);
      size += bytes.length;
    });
    // More than localStorage holds: the IndexedDB write has to do.
    if (size > 3 * 1024 * 1024) return;
    try {
      localStorage.setItem(CLOSING, JSON.stringify(kept));
    } catch (e) {
      console.warn('rummy: the files could not be kept for the next start: ' + e);
    }
  };
  function putBackClosing(done) {
    var kept = null;
    try { kept = JSON.parse(localStorage.getItem(CLOSING) || 'null'); } catch (e) {}
    if (!kept || !kept.all || !kept.files) return done();
    // Files gone by the time the page closed go here too (a finished journal above all).
    savedFiles(function (path) { if (kept.all.indexOf(path) < 0) FS.unlink(path); });
    Object.keys(kept.files).forEach(function (path) {
      var text = atob(kept.files[path]), bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    });
    // Dropped only once IndexedDB has them: a page closed before that puts them back again.
    FS.syncfs(false, function (err) {
      if (err) console.error('rummy: the saved files could not be written: ' + err);
      else localStorage.removeItem(CLOSING);
      done();
    });
  }
  // Files written outside the store (game logs, pictures) are caught when the page is hidden
  // or left, and every few seconds.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.rummySaveFiles();
  });
  window.addEventListener('pagehide', function () {
    Module.rummySaveFiles();
    Module.rummyKeepForNextStart();
  });
  // The page closed or reloaded: the game ends as a stop from outside would end it (a game on
  // the table is left and paid) and writes its files out.
  window.addEventListener('beforeunload', function () {
    if (Module.calledRun) Module.ccall('rummy_page_closing', null, [], []);
    Module.rummyKeepForNextStart();
  });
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

// The later load: the pictures the loading screen and the menu do not draw (scripts/web-pack.py
// lists them in rummy-later.json and puts them one after another in rummy-later.data), fetched
// once the game runs so they never hold up the first screen. Module.rummyLater says how far it
// is (engine/later_files.cpp reads it; a scene that needs the files waits for them). The files
// go into the page's file system together once all have come, so the game never sees one cut.
// A failed try is tried again after a while, and at once when the browser is back online.
Module.rummyLater = { loaded: 0, total: 0, done: false, failed: false };
(function () {
  var kMaxBytes = 256 * 1024 * 1024;  // the index is outside data: its sizes are bounded
  var state = Module.rummyLater, running = false, timer = 0, tries = 0;
  function check(index) {
    if (!index || !Array.isArray(index.files) || !(index.bytes >= 0) || index.bytes > kMaxBytes)
      throw new Error('rummy-later.json is not an index of the later files');
    index.files.forEach(function (f) {
      if (typeof f.path !== 'string' || f.path.charAt(0) !== '/' || f.path.indexOf('..') >= 0 ||
          !(f.offset >= 0) || !(f.size >= 0) || f.offset + f.size > index.bytes)
        throw new Error('rummy-later.json names a file outside its data: ' + JSON.stringify(f));
    });
    return index;
  }
  function body(response, total) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    var data = new Uint8Array(total), at = 0;
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (b) {
        if (b.byteLength !== total) throw new Error('rummy-later.data has ' + b.byteLength + ' bytes');
        data.set(new Uint8Array(b));
        state.loaded = total;
        return data;
      });
    }
    var reader = response.body.getReader();
    function pump() {
      return reader.read().then(function (r) {
        if (r.done) {
          if (at !== total) throw new Error('rummy-later.data ended at ' + at + ' of ' + total);
          return data;
        }
        if (at + r.value.length > total) throw new Error('rummy-later.data is longer than its index');
        data.set(r.value, at);
        at += r.value.length;
        state.loaded = at;
        return pump();
      });
    }
    return pump();
  }
  function load() {
    if (running || state.done) return;
    running = true;
    clearTimeout(timer);
    state.failed = false;
    var index;
    fetch('rummy-later.json').then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.json();
    }).then(function (i) {
      index = check(i);
      state.total = index.bytes;
      state.loaded = 0;
      return fetch('rummy-later.data');
    }).then(function (r) {
      return body(r, index.bytes);
    }).then(function (data) {
      // The data must be the index's own (not a copy of another build's kept somewhere): its
      // hash begins with the index's version. (Only secure pages have the digest.)
      if (!(crypto && crypto.subtle) || typeof index.version !== 'string') return data;
      return crypto.subtle.digest('SHA-256', data).then(function (h) {
        var hex = Array.prototype.map.call(new Uint8Array(h), function (b) {
          return (b < 16 ? '0' : '') + b.toString(16);
        }).join('');
        if (hex.indexOf(index.version) !== 0)
          throw new Error('rummy-later.data is not the one its index describes');
        return data;
      });
    }).then(function (data) {
      index.files.forEach(function (f) {
        var dir = f.path.slice(0, f.path.lastIndexOf('/'));
        if (dir) FS.mkdirTree(dir);
        FS.writeFile(f.path, data.subarray(f.offset, f.offset + f.size));
      });
      state.done = true;
      running = false;
      window.dispatchEvent(new Event('rummy-later-done'));
      console.log('rummy: the later files are in (' + index.files.length + ' files, ' +
                  index.bytes + ' bytes)');
    }).catch(function (e) {
      running = false;
      state.failed = true;
      tries++;
      console.warn('rummy: the later files could not be fetched: ' + e);
      timer = setTimeout(load, Math.min(30000, 1000 * Math.pow(2, tries)));
    });
  }
  window.addEventListener('online', function () { if (state.failed) load(); });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(load);
})();
