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

  function showProgress(done, total) {
    progress.style.width = (total > 0 ? Math.min(100, (100 * done) / total) : 0) + '%';
  }

  window.Module = {
    canvas: canvas,
    arguments: commandLine(window.location.search),
    print: print,
    printErr: function (line) { console.warn(line); },
    // The file packager reports "Downloading data... (done/total)" as the game's files arrive.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) showProgress(Number(m[1]), Number(m[2]));
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '…');
    },
    monitorRunDependencies: function (left) {
      if (left === 0) { showProgress(1, 1); status.textContent = 'Starting…'; }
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
