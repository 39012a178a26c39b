/*
 * Reads navigator.onLine on the browser's main thread and returns it as a bool.
 */
#include "platform/web/BrowserNetwork.h"

#include <emscripten.h>

namespace cakery {

bool BrowserNetwork::Online() {
  return MAIN_THREAD_EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace cakery
