// SDL's browser audio hands its AudioContext here as it opens the device. Browsers keep a page silent until the
// player touches it: the context is resumed at the first touch, click or key.
function autoResumeAudioContext(context) {
  if (!context || context.state !== 'suspended') return;
  var resume = function () {
    if (context.state === 'suspended') context.resume();
    ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
      document.removeEventListener(name, resume, true);
    });
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resume, true);
  });
}

// SDL's browser audio calls the game's mixing function through this helper, which this emscripten leaves out.
function dynCall(signature, pointer, args) {
  return getWasmTableEntry(pointer).apply(null, args || []);
}
