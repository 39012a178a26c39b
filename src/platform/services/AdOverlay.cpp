/*
 * Draws ad views, a card and a dialog as game objects on one canvas under the engine's persistent
 * root, and swallows the game's input while a card or dialog is up. The Set and Show calls store
 * what to show and lay it out at once; DeclareUi lays it out again for the current screen size and
 * declares the buttons. Clicks arrive there or in Intercept and wait in closeClicked_ and
 * dialogChoice_ until a Take call collects them. The canvas is made on first use, and the engine
 * is touched on teardown only if it still lives.
 */
#include "platform/services/AdOverlay.h"

#include <algorithm>

#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/UIImage.h"
#include "platform/core/UIText.h"
#include "platform/render/ImmediateUi.h"

namespace cakery {

namespace {
// The card's backdrop nearly hides what is behind it; the dialog's thinner one lets it show
// through.
constexpr Color kDim{0.05f, 0.03f, 0.02f, 0.92f};
constexpr Color kDialogDim{0.05f, 0.03f, 0.02f, 0.55f};
constexpr Color kCard{1.0f, 0.957f, 0.878f, 1};     // cream
constexpr Color kBadge{0.902f, 0.224f, 0.314f, 1};  // strawberry
constexpr Color kInk{0.357f, 0.227f, 0.161f, 1};    // the outline brown
constexpr Color kBadgeText{1, 1, 1, 1};
constexpr Color kViewText{1.0f, 0.957f, 0.878f, 1};

// The child named so under parent, made with a rectangle the first time.
GameObject& Ensure(GameObject& parent, const char* name) {
  if (GameObject* found = parent.Child(name)) return *found;
  GameObject& child = parent.AddChild(name);
  auto& rt = child.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  return child;
}

// Places an element at a screen rectangle (y down) on a canvas whose units are screen pixels (y up).
void Place(GameObject& object, Rect r, float screenHeight) {
  auto rt = object.GetComponent<RectTransform>();
  // Anchors and pivot sit at the bottom left, so y is the distance from the screen's bottom to the
  // element's: on a 720 high screen, y 10 and height 100 give 610.
  rt->anchoredPosition = {r.x, screenHeight - r.y - r.h};
  rt->sizeDelta = {r.w, r.h};
}

// Reuses the image already there, since layout runs repeatedly on the same objects; Label does the
// same with its text.
void Fill(GameObject& object, Color color) {
  auto image = object.GetComponent<UIImage>();
  UIImage& i = image ? *image : object.AddComponent<UIImage>();
  i.color = color;
  i.raycastTarget = false;  // input is the overlay's own business, through the interceptor
}

void Label(GameObject& object, const std::string& text, float pixels, Color color) {
  auto existing = object.GetComponent<UIText>();
  UIText& t = existing ? *existing : object.AddComponent<UIText>();
  t.text = text;
  t.fontSize = pixels;
  t.color = color;
}

// The rectangle of the i-th of n equal buttons in a row inside box, with gaps between them.
Rect RowSlot(Rect box, int i, int n) {
  // A box 340 wide and 50 high with three buttons has gaps of 20 and buttons of 100, starting at
  // 0, 120 and 240 from its left edge.
  float gap = box.h * 0.4f;
  float w = (box.w - gap * static_cast<float>(n - 1)) / static_cast<float>(std::max(n, 1));
  return {box.x + static_cast<float>(i) * (w + gap), box.y, w, box.h};
}
}  // namespace

AdOverlay::AdOverlay(Engine& engine) : engine_(engine), engineLife_(&engine.persistentRoot()) {}

AdOverlay::~AdOverlay() {
  // Leave a running engine as it was before the overlay; an engine already gone took everything with it.
  if (!engineLife_) return;
  // The interceptor's lambda holds this, so it must not stay installed after the overlay is gone.
  if (intercepting_) engine_.input().SetInterceptor(nullptr);
  if (root_) engine_.Destroy(*root_);
}

GameObject& AdOverlay::Root() {
  if (root_) return *root_;
  GameObject& root = engine_.CreateObject("Ad Overlay", &engine_.persistentRoot());
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kSortingOrder;
  canvas.matchWidthOrHeight = 0;
  canvas.overBannerStrip = true;
  // Ad views first, then the card, then the dialog: later siblings draw on top.
  for (const char* layer : {"Views", "Card", "Dialog"}) root.AddChild(layer);
  root_ = Ref<GameObject>(&root);
  return root;
}

// The name must be one of the three layers Root makes, as the result is not checked for null.
// Calling this creates the canvas if needed, which is why the Hide methods test root_ first.
GameObject& AdOverlay::Layer(const char* name) { return *Root().Child(name); }

// Adds the view or updates the one with this key. Keys a/b and a-b give objects of the same name
// but stay separate views, because each entry holds its own object.
void AdOverlay::SetAdView(const std::string& key, Rect rect, Color background, const std::string& label, bool visible) {
  ViewEntry& view = views_[key];
  view.name = key;
  std::replace(view.name.begin(), view.name.end(), '/', '-');
  view.rect = rect;
  view.background = background;
  view.label = label;
  view.visible = visible;
  LayOutView(view);
}

void AdOverlay::RemoveAdView(const std::string& key) {
  auto it = views_.find(key);
  if (it == views_.end()) return;
  if (it->second.object) engine_.Destroy(*it->second.object);
  views_.erase(it);
}

// Safe to repeat: the object is made when the entry has none and otherwise updated in place. The
// rectangle is used as the caller gave it, so after a size change the caller must supply a new
// one; only the flip to y up follows the screen here.
void AdOverlay::LayOutView(ViewEntry& view) {
  if (!view.object) {
    GameObject& object = Layer("Views").AddChild(view.name);
    auto& rt = object.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    view.object = Ref<GameObject>(&object);
  }
  GameObject& object = *view.object;
  object.SetActive(view.visible);
  float h = static_cast<float>(engine_.device.screenHeight);
  Place(object, view.rect, h);
  Fill(object, view.background);
  GameObject& text = Ensure(object, "Label");
  auto rt = text.GetComponent<RectTransform>();
  // Ensure left anchorMin at the bottom left, so with this the label stretches with its parent and
  // needs no size of its own.
  rt->anchorMax = {1, 1};  // fills the view
  rt->sizeDelta = {0, 0};
  // The label stays readable on whatever background the game gives the banner.
  float luminance = 0.3f * view.background.r + 0.59f * view.background.g + 0.11f * view.background.b;
  // The width limit keeps text inside tall, narrow views: 1280 by 100 gets 30 pixels from its
  // height, 300 by 250 gets 18 from its width.
  Label(text, view.label, std::min(view.rect.h * 0.3f, view.rect.w * 0.06f), luminance > 0.5f ? kInk : kViewText);
}

// The result is in screen pixels with y down, as SetAdView takes it. The width choice has no
// effect on the Mrec format.
Rect AdOverlay::AdViewRect(AdUnitFormat format, AdViewPosition position, AdViewWidth width, const Device& device) {
  float sw = static_cast<float>(device.screenWidth), sh = static_cast<float>(device.screenHeight);
  float dp = static_cast<float>(device.dpi) / 160.0f;
  float w, h;
  if (format == AdUnitFormat::Mrec) {
    w = 300 * dp;
    h = 250 * dp;
    // Shrinks both sides alike, never enlarging. At 320 dpi the view is 600 by 500, and on a 1280
    // by 400 screen fit is 0.8, giving 480 by 400.
    float fit = std::min({1.0f, sw / w, sh / h});
    w *= fit;
    h *= fit;
  } else {
    w = width == AdViewWidth::Half ? sw * 0.5f : sw;
    // A banner fills the strip the game keeps for it.
    h = static_cast<float>(device.BannerStripPixels());
  }
  // Starts centred at the top, so each case changes just the coordinates that differ.
  float x = (sw - w) * 0.5f, y = 0;
  switch (position) {
    case AdViewPosition::Top: break;
    case AdViewPosition::Bottom: y = sh - h; break;
    case AdViewPosition::TopLeft: x = 0; break;
    case AdViewPosition::TopRight: x = sw - w; break;
    case AdViewPosition::BottomLeft: x = 0, y = sh - h; break;
    case AdViewPosition::BottomRight: x = sw - w, y = sh - h; break;
    case AdViewPosition::Center: y = (sh - h) * 0.5f; break;
  }
  return {x, y, w, h};
}

void AdOverlay::ShowCard(const Card& card) {
  // Updating a card already up, for instance with a new status, keeps a click not yet collected; a
  // newly opened card must not inherit an old one.
  bool fresh = !card_;
  card_ = card;
  if (fresh) closeClicked_ = false;
  LayOutCard();
  UpdateInterceptor();
}

// A click not collected before this call is lost.
void AdOverlay::HideCard() {
  card_.reset();
  closeClicked_ = false;
  if (root_) Layer("Card").SetActive(false);
  UpdateInterceptor();
}

bool AdOverlay::TakeCloseClick() {
  bool clicked = closeClicked_;
  closeClicked_ = false;
  return clicked;
}

void AdOverlay::ShowDialog(const Dialog& dialog) {
  // As with the card, changing an open dialog keeps a waiting choice, while opening one starts
  // without any.
  if (!dialog_) dialogChoice_.reset();
  dialog_ = dialog;
  LayOutDialog();
  UpdateInterceptor();
}

void AdOverlay::HideDialog() {
  dialog_.reset();
  dialogChoice_.reset();
  if (root_) Layer("Dialog").SetActive(false);
  UpdateInterceptor();
}

// The choice is an index into the dialog's buttons, handed out once; empty means nothing was
// pressed since the last call.
std::optional<int> AdOverlay::TakeDialogChoice() {
  std::optional<int> choice = dialogChoice_;
  dialogChoice_.reset();
  return choice;
}

Rect AdOverlay::CardRect() const {
  float sw = static_cast<float>(engine_.device.screenWidth), sh = static_cast<float>(engine_.device.screenHeight);
  // The height caps the width on wide screens: at 1280 by 720 the card is 864 wide, not 1024, and
  // 518.4 high.
  float w = std::min(sw * 0.8f, sh * 1.2f), h = sh * 0.72f;
  return {(sw - w) * 0.5f, (sh - h) * 0.5f, w, h};
}

// DeclareUi draws the button here and Intercept tests the same rectangle, so what is seen and what
// is hit agree.
Rect AdOverlay::CloseButtonRect() const {
  Rect card = CardRect();
  float h = card.h * 0.12f, w = h * 3.2f;
  return {card.x + card.w - w - h * 0.3f, card.y + h * 0.3f, w, h};
}

Rect AdOverlay::DialogRect() const {
  float sw = static_cast<float>(engine_.device.screenWidth), sh = static_cast<float>(engine_.device.screenHeight);
  float w = std::min(sw * 0.7f, sh * 1.1f), h = sh * 0.5f;
  return {(sw - w) * 0.5f, (sh - h) * 0.5f, w, h};
}

Rect AdOverlay::DialogButtonRect(int index) const {
  Rect panel = DialogRect();
  int n = dialog_ ? static_cast<int>(dialog_->buttons.size()) : 1;
  float h = panel.h * 0.16f, margin = panel.w * 0.06f;
  // The row lies along the panel's bottom. At 1280 by 720 the panel is 792 by 360, the row about
  // 697 by 58, and two buttons get about 337 each with a gap of 23.
  Rect row{panel.x + margin, panel.y + panel.h - h - panel.h * 0.08f, panel.w - 2 * margin, h};
  return RowSlot(row, index, n);
}

void AdOverlay::LayOutCard() {
  GameObject& layer = Layer("Card");
  layer.SetActive(card_.has_value());
  if (!card_) return;
  float sw = static_cast<float>(engine_.device.screenWidth), sh = static_cast<float>(engine_.device.screenHeight);
  Rect card = CardRect();
  // Ensure adds children in the order of first use and later siblings draw on top, so the backdrop
  // must come first, then the panel, then what lies on it.
  GameObject& dim = Ensure(layer, "Dim");
  Place(dim, {0, 0, sw, sh}, sh);
  Fill(dim, kDim);
  GameObject& panel = Ensure(layer, "Panel");
  Place(panel, card, sh);
  Fill(panel, kCard);
  // Text sizes and most spacing derive from this one unit, so the card keeps its proportions at
  // any screen size.
  float line = card.h * 0.09f;
  Rect badge{card.x + line * 0.5f, card.y + line * 0.5f, line * 3.4f, line * 1.3f};
  GameObject& badgeBox = Ensure(layer, "Badge");
  Place(badgeBox, badge, sh);
  Fill(badgeBox, kBadge);
  GameObject& badgeText = Ensure(layer, "BadgeText");
  Place(badgeText, badge, sh);
  Label(badgeText, "TEST AD", line * 0.7f, kBadgeText);
  GameObject& title = Ensure(layer, "Title");
  Place(title, {card.x, card.y + card.h * 0.28f, card.w, line * 1.6f}, sh);
  Label(title, card_->title, line * 1.2f, kInk);
  GameObject& detail = Ensure(layer, "Detail");
  Place(detail, {card.x, card.y + card.h * 0.46f, card.w, line}, sh);
  Label(detail, card_->detail, line * 0.7f, kInk);
  GameObject& status = Ensure(layer, "Status");
  Place(status, {card.x, card.y + card.h * 0.66f, card.w, line}, sh);
  Label(status, card_->status, line * 0.8f, kBadge);
}

// Lays out all but the buttons, which DeclareUi declares anew on each call.
void AdOverlay::LayOutDialog() {
  GameObject& layer = Layer("Dialog");
  layer.SetActive(dialog_.has_value());
  if (!dialog_) return;
  float sw = static_cast<float>(engine_.device.screenWidth), sh = static_cast<float>(engine_.device.screenHeight);
  Rect panel = DialogRect();
  GameObject& dim = Ensure(layer, "Dim");
  Place(dim, {0, 0, sw, sh}, sh);
  Fill(dim, kDialogDim);
  GameObject& box = Ensure(layer, "Panel");
  Place(box, panel, sh);
  Fill(box, kCard);
  float line = panel.h * 0.1f;
  GameObject& title = Ensure(layer, "Title");
  Place(title, {panel.x, panel.y + line * 0.6f, panel.w, line * 1.4f}, sh);
  Label(title, dialog_->title, line, kInk);
  GameObject& message = Ensure(layer, "Message");
  Place(message, {panel.x + line, panel.y + panel.h * 0.32f, panel.w - 2 * line, line * 2}, sh);
  Label(message, dialog_->message, line * 0.55f, kInk);
}

// Does nothing until something has first been shown. Without a current ImmediateUi the layout is
// still refreshed but no buttons are declared.
void AdOverlay::DeclareUi() {
  if (!root_) return;
  auto* canvas = root_->GetComponent<Canvas>().Get();
  // Canvas units are screen pixels whatever the window's size.
  canvas->referenceResolution = {static_cast<float>(engine_.device.screenWidth),
                                 static_cast<float>(engine_.device.screenHeight)};
  for (auto& [key, view] : views_) LayOutView(view);
  LayOutCard();
  LayOutDialog();
  ImmediateUi* ui = ImmediateUi::Current();
  if (!ui) return;
  if (card_ && card_->closable && ui->Button(CloseButtonRect(), kCloseLabel)) closeClicked_ = true;
  if (dialog_)
    for (size_t i = 0; i < dialog_->buttons.size(); ++i)
      if (ui->Button(DialogButtonRect(static_cast<int>(i)), dialog_->buttons[i])) dialogChoice_ = static_cast<int>(i);
}

void AdOverlay::UpdateInterceptor() {
  bool modal = card_.has_value() || dialog_.has_value();
  // Acts just when the overlay goes from nothing modal to something or back, so closing a dialog
  // over a card leaves the input blocked.
  if (modal == intercepting_ || !engineLife_) return;
  intercepting_ = modal;
  // A press begun before the switch must not pair with a release after it.
  pressedLabel_.reset();
  if (modal)
    engine_.input().SetInterceptor([this](Input::Phase p, int id, Vec2 at) { return Intercept(p, id, at); });
  else
    engine_.input().SetInterceptor(nullptr);
}

bool AdOverlay::Intercept(Input::Phase phase, int pointerId, Vec2 screen) {
  // The overlay's buttons still work; everything else is swallowed, so the game sees nothing while it shows.
  if (ImmediateUi* ui = ImmediateUi::Current()) {
    ui->HandlePointer(phase, pointerId, screen);
    return true;
  }
  // Finds the button under the pointer when no ImmediateUi can. An open dialog hides the card's
  // close button from this test.
  auto labelAt = [&]() -> std::optional<std::string> {
    if (dialog_) {
      for (size_t i = 0; i < dialog_->buttons.size(); ++i)
        if (DialogButtonRect(static_cast<int>(i)).Contains(screen)) return dialog_->buttons[i];
    } else if (card_ && card_->closable && CloseButtonRect().Contains(screen)) {
      return std::string(kCloseLabel);
    }
    return std::nullopt;
  };
  // A click needs press and release on the same label. Pressing elsewhere stores nothing, so
  // sliding onto a button and letting go does not trigger it.
  if (phase == Input::Phase::Press) pressedLabel_ = labelAt();
  if (phase != Input::Phase::Release) return true;
  std::optional<std::string> released = labelAt();
  if (released && released == pressedLabel_) {
    // The dialog check keeps a dialog button that happens to carry the close label from closing
    // the card.
    if (*released == kCloseLabel && !dialog_)
      closeClicked_ = true;
    else if (dialog_)
      for (size_t i = 0; i < dialog_->buttons.size(); ++i)
        if (dialog_->buttons[i] == *released) dialogChoice_ = static_cast<int>(i);
  }
  pressedLabel_.reset();
  return true;
}

}  // namespace cakery
