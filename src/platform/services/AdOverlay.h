#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/services/AdSdkConfig.h"

namespace cakery {

class Engine;
class Device;
class GameObject;

// What the SDK stand-ins put on the screen: ad views (banners, medium rectangles) at their positions, one
// full-screen ad card, and one small dialog (the consent forms). Pictures and labels are UI objects on a canvas
// kept across scenes above every game canvas; buttons are ImmediateUi buttons over them. While the card or the
// dialog shows it takes every pointer event through the engine's input interceptor, so nothing reaches the game.
// Main thread only.
class AdOverlay {
 public:
  static constexpr int kSortingOrder = 30000;  // above every canvas a scene uses
  static constexpr const char* kCloseLabel = "Close ad";

  // The full-screen card's texts.
  struct Card {
    std::string title = "Test Ad";
    std::string detail;     // which network and format ("Mediation network - rewarded")
    std::string status;     // the countdown ("Reward in 3 s", "Close in 2 s") or an empty text
    bool closable = false;  // shows the close button
  };
  // A small dialog with a title, a message and its buttons, left to right.
  struct Dialog {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
  };

  explicit AdOverlay(Engine& engine);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Shows or updates an ad view under a key ("mediation/banner"), drawn in rect with a label; a view may be
  // shown hidden (visible false) to keep its place.
  void SetAdView(const std::string& key, Rect rect, Color background, const std::string& label, bool visible);
  void RemoveAdView(const std::string& key);
  // The rectangle (screen pixels, y down) an ad view of this format takes at a position on this screen:
  // banners 50 dp high across the full or half width, medium rectangles 300 x 250 dp.
  static Rect AdViewRect(AdUnitFormat format, AdViewPosition position, AdViewWidth width, const Device& device);

  // Puts the full-screen card up (or updates it); it takes all input until HideCard.
  void ShowCard(const Card& card);
  void HideCard();
  bool CardShowing() const { return card_.has_value(); }
  const std::optional<Card>& CurrentCard() const { return card_; }
  // True once after the card's close button was pressed and released (cleared by the call).
  bool TakeCloseClick();

  // Puts a dialog up (or replaces it); it takes all input until HideDialog.
  void ShowDialog(const Dialog& dialog);
  void HideDialog();
  bool DialogShowing() const { return dialog_.has_value(); }
  const std::optional<Dialog>& CurrentDialog() const { return dialog_; }
  // The index of the dialog button pressed since the last call, once.
  std::optional<int> TakeDialogChoice();

  // Where the close button and the dialog's buttons are on the screen, for input scripts and tests.
  Rect CloseButtonRect() const;
  Rect DialogButtonRect(int index) const;

  // Each frame before drawing: declares the buttons to ImmediateUi and takes their clicks, and lays out the
  // UI objects for the screen's current size.
  void DeclareUi();

 private:
  struct ViewEntry {
    std::string name;  // the key as an object name
    Rect rect;
    Color background;
    std::string label;
    bool visible = false;
    Ref<GameObject> object;
  };

  GameObject& Root();
  GameObject& Layer(const char* name);
  void UpdateInterceptor();
  bool Intercept(Input::Phase phase, int pointerId, Vec2 screen);
  void LayOutCard();
  void LayOutDialog();
  void LayOutView(ViewEntry& view);
  Rect CardRect() const;
  Rect DialogRect() const;

  Engine& engine_;
  Ref<GameObject> engineLife_;  // the engine's kept-objects root: empty once the engine is gone
  Ref<GameObject> root_;
  std::map<std::string, ViewEntry> views_;
  std::optional<Card> card_;
  std::optional<Dialog> dialog_;
  bool closeClicked_ = false;
  std::optional<int> dialogChoice_;
  bool intercepting_ = false;
  // Without an ImmediateUi (tests, tools) presses on the buttons are recognised here.
  std::optional<std::string> pressedLabel_;
};

}  // namespace cakery
