#include "platform/web/WebMainLoop.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

namespace cakery {

namespace {

struct LoopState {
  std::function<bool()> frame;
  std::function<int()> finish;
  int framesPerCall = 1;
  bool ended = false;
  bool drawn = false;
};

void End(LoopState& state) {
  state.ended = true;
  emscripten_cancel_main_loop();
  const int code = state.finish();
  std::fflush(stdout);
  std::fflush(stderr);
  // The page stays as the game left it (its last frame); the runtime is not torn down under the page.
  EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}

void OneBrowserFrame(void* arg) {
  LoopState& state = *static_cast<LoopState*>(arg);
  if (state.ended) return;
  for (int i = 0; i < state.framesPerCall; ++i) {
    if (!state.frame()) return End(state);
  }
  if (!state.drawn) {
    state.drawn = true;
    EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });  // the page hides its loading bar
  }
}

}  // namespace

void WebMainLoop::Run(std::function<bool()> frame, std::function<int()> finish, int framesPerCall) {
  // Lives as long as the page: the loop may call it until the last frame.
  auto* state = new LoopState{std::move(frame), std::move(finish), framesPerCall < 1 ? 1 : framesPerCall};
  emscripten_set_main_loop_arg(&OneBrowserFrame, state, 0, 1);
  __builtin_unreachable();
}

}  // namespace cakery
