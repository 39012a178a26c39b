// The page around the game: maps its address's query to the game's command line, shows the loading progress,
// collects the trace and offers full screen (sound starts at the first touch: sound.js).
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');

  // ?autoplay=1&seed=7&trace=1&headless=1 -> --autoplay 1 --seed 7 --trace - --headless
  var flags = { headless: true, offline: true, verbose: true };
  function commandLine(query) {
    var args = [];
    new URLSearchParams(query).forEach(function (value, key) {
      if (flags[key]) { if (value !== '0') args.push('--' + key); return; }
      if (key === 'trace' && (value === '1' || value === '')) value = '-';
      args.push('--' + key, value);
    });
    // Without a size given the game is laid out for the browser's window.
    if (!args.includes('--screen') && !args.includes('--headless')) {
      args.push('--screen', Math.max(320, window.innerWidth) + 'x' + Math.max(240, window.innerHeight));
    }
    return args;
  }

  // What the test reads: the trace lines, the exit code and when the first frame was drawn.
  var page = window.cakery = { trace: [], exitCode: null, firstFrameMs: null, started: performance.now() };

  function print(line) {
    if (line.charAt(0) === '{') page.trace.push(line);
    console.log(line);
  }

  // The bar counts the bytes of the program and of the game's files together.
  var loaded = { wasm: 0, wasmTotal: 0, data: 0, dataTotal: 0 };
  function showProgress() {
    var total = loaded.wasmTotal + loaded.dataTotal;
    progress.style.width = (total > 0 ? Math.min(100, (100 * (loaded.wasm + loaded.data)) / total) : 0) + '%';
  }

  // The program is fetched here rather than by the loader, so its bytes show on the bar as they arrive.
  function fetchProgram(url) {
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      loaded.wasmTotal = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !loaded.wasmTotal) return response.arrayBuffer();
      var reader = response.body.getReader();
      var bytes = new Uint8Array(loaded.wasmTotal);
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return bytes.buffer;
          bytes.set(step.value, loaded.wasm);
          loaded.wasm += step.value.length;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: commandLine(window.location.search),
    print: print,
    printErr: function (line) { console.warn(line); },
    instantiateWasm: function (imports, receive) {
      fetchProgram('cakery.wasm')
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (made) { receive(made.instance, made.module); })
        .catch(function (error) { status.textContent = 'The game could not be loaded: ' + error.message; });
      return {};
    },
    // The file packager reports "Downloading data... (done/total)" as the game's files arrive.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        loaded.data = Number(m[1]);
        loaded.dataTotal = Number(m[2]);
        showProgress();
      }
    },
    monitorRunDependencies: function (left) {
      if (left === 0) status.textContent = 'Starting…';
    },
    onFirstFrame: function () {
      page.firstFrameMs = performance.now();
      loading.classList.add('done');
      console.log('cakery: first frame at ' + page.firstFrameMs.toFixed(0) + ' ms');
    },
    onGameExit: function (code) {
      page.exitCode = code;
      console.log('cakery: the game ended with ' + code);
    },
  };

  document.getElementById('fullscreen').addEventListener('click', function () {
    var asked = canvas.requestFullscreen ? canvas.requestFullscreen() : null;
    // A phone in full screen keeps landscape, where the browser allows it.
    Promise.resolve(asked).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
    canvas.focus();
  });

  // Whatever the store wrote is copied to IndexedDB once more as the page goes.
  window.addEventListener('pagehide', function () {
    if (window.Module.cakerySaves) window.Module.cakerySaves.persist();
  });

  var script = document.createElement('script');
  script.src = 'cakery.js';
  script.onerror = function () { status.textContent = 'The game could not be loaded.'; };
  document.body.appendChild(script);
})();
