#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"

namespace cakery {

// Buttons for the diagnostics overlay, declared afresh every frame they should show and drawn over everything.
// A button is known by its label; the runner owns one instance, reachable through ImmediateUi::Current().
class ImmediateUi {
 public:
  ImmediateUi();
  ~ImmediateUi();
  ImmediateUi(const ImmediateUi&) = delete;
  ImmediateUi& operator=(const ImmediateUi&) = delete;

  // The instance constructed last that is still alive, or nullptr.
  static ImmediateUi* Current();

  // Shows a button this frame; true once a press that began on it was released over it.
  bool Button(Rect screenRect, std::string_view label);
  // The same, drawn in the given face colour; a fully transparent one draws nothing but still takes presses.
  bool Button(Rect screenRect, std::string_view label, Color face);

  // A pointer event from the window, before the scene sees it; true when a button takes it from the scene.
  bool HandlePointer(Input::Phase phase, int pointerId, Vec2 screen);

  // This frame's buttons as draw items, appended after everything else.
  void AppendTo(DrawList& list) const;
  // Ends the frame: this frame's buttons become the ones presses are tested against.
  void EndFrame();

 private:
  struct Shown {
    std::string label;
    Rect rect;
    std::optional<Color> face;
  };
  bool Declare(Shown button);
  const Shown* HitShown(Vec2 screen) const;

  std::vector<Shown> building_;
  std::vector<Shown> shown_;
  // Which pointer holds which button, by label.
  std::vector<std::pair<int, std::string>> held_;
  std::vector<std::string> clicked_;
  ImmediateUi* previous_ = nullptr;
};

}  // namespace cakery
