#pragma once

namespace cakery {

// The saves in the browser live in IndexedDB, mirrored by a folder of the in-memory file system: the page reads it
// back before the game starts, and every write the store makes is copied out to IndexedDB right after it returns.
class BrowserStorage {
 public:
  // Starts copying the folder out to IndexedDB. The copy finishes a few milliseconds later, on the browser's
  // event loop; a copy asked for while one is running is made as soon as that one ends, so the last write wins.
  static void Persist();
};

}  // namespace cakery
