/*
 * Holds one message and the unscaled time it was shown at; text and opacity are worked out from
 * its age on each query, so no per-frame update or clearing is needed.
 */
#include "platform/services/Toast.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace cakery {

namespace {
Toast* current = nullptr;
const std::string kNothing;
}  // namespace

Toast::Toast(Engine& engine) : engine_(engine), previous_(current) { current = this; }

Toast::~Toast() {
  if (current == this) current = previous_;
}

Toast* Toast::Current() { return current; }

void Toast::Show(const std::string& text) {
  text_ = text;
  shownAt_ = engine_.time.unscaledTime;
  engine_.trace.Emit("toast", {{"text", text}});
}

// Unscaled time, so a paused game (time scale 0) still lets its message go.
double Toast::Age() const { return engine_.time.unscaledTime - shownAt_; }

const std::string& Toast::Text() const { return text_.empty() || Age() >= kShowSeconds ? kNothing : text_; }

float Toast::Opacity() const {
  if (Text().empty()) return 0;
  // At age 1.9 this is (2.0 - 1.9) / 0.2 = 0.5; before 1.8 the quotient exceeds 1 and is clamped.
  return static_cast<float>(std::clamp((kShowSeconds - Age()) / kFadeSeconds, 0.0, 1.0));
}

}  // namespace cakery
