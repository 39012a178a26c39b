// The saves in the browser: the game's folder under HOME/.local (its store, logs and picture cache) lives in
// IndexedDB. It is read back before the game starts; each store write asks for a copy out, and the copies run
// one after the other so the last write always reaches IndexedDB.
Module.cakerySaves = {
  folder: '/home/web_user/.local',
  asked: 0,
  saved: 0,
  firstWaitingAt: 0,
  busy: false,
  // The longest a write waited between the store's return and IndexedDB holding it, in milliseconds.
  longestWaitMs: 0,
  // Writes the game made that IndexedDB does not hold yet.
  pending: function () { return this.asked - this.saved; },
  persist: function () {
    var saves = this;
    saves.asked++;
    if (saves.busy) {
      if (!saves.firstWaitingAt) saves.firstWaitingAt = performance.now();
      return;
    }
    saves.busy = true;
    var upTo = saves.asked;
    var askedAt = saves.firstWaitingAt || performance.now();
    saves.firstWaitingAt = 0;
    FS.syncfs(false, function (error) {
      saves.busy = false;
      if (error) console.error('cakery: the saves could not be written to IndexedDB: ' + error);
      else {
        saves.saved = upTo;
        saves.longestWaitMs = Math.max(saves.longestWaitMs, performance.now() - askedAt);
      }
      if (saves.asked !== upTo) { saves.asked--; saves.persist(); }
    });
  },
};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = Module.cakerySaves.folder;
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('cakery-saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('cakery: the saves could not be read from IndexedDB: ' + error);
    removeRunDependency('cakery-saves');
  });
});
