#pragma once

#include <string>

namespace cakery {

class Engine;

// The short system message ("No connection", "Saved") shown over everything for about two seconds.
// The runner owns one; scripts reach it through Toast::Current().
class Toast {
 public:
  static constexpr double kShowSeconds = 2.0;
  static constexpr double kFadeSeconds = 0.2;

  explicit Toast(Engine& engine);
  ~Toast();
  Toast(const Toast&) = delete;
  Toast& operator=(const Toast&) = delete;

  // The toast constructed last that is still alive, or nullptr when the run has none.
  static Toast* Current();

  // Shows text for kShowSeconds of unscaled time, replacing any message on show; traced as "toast".
  void Show(const std::string& text);
  // The message on show now, or an empty text once it has gone.
  const std::string& Text() const;
  // 1 while on show, fading to 0 over its last kFadeSeconds; 0 when nothing is on show.
  float Opacity() const;

 private:
  double Age() const;

  Engine& engine_;
  std::string text_;
  double shownAt_ = 0;
  Toast* previous_ = nullptr;
};

}  // namespace cakery
