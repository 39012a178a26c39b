#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

namespace cakery {

void BrowserStorage::Persist() {
  // The page's cakerySaves (web/shell/saves.js) does the copying and counts the writes still under way.
  MAIN_THREAD_EM_ASM({
    if (Module.cakerySaves) Module.cakerySaves.persist();
  });
}

}  // namespace cakery
