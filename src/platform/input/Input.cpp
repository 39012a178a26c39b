/*
 * Collects pointer events and keys between frames and delivers them in one pass, finding the
 * object each press lands on by testing the UI first and the world's colliders second.
 * ProcessFrame drains the queue into Press, Move and Release, which keep one record per held
 * pointer id, then sends drags from those records. The release is routed by the record rather than
 * by a new search, so a press and its release reach the same object. Screen and world conversions
 * share the main camera's size and position.
 */
#include "platform/input/Input.h"

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIButton.h"
#include "platform/core/UIImage.h"

namespace cakery {

namespace {
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

template <class F>
void ForEachLiveObject(Engine& engine, F&& visit) {
  engine.scene().root().Walk(visit);
  engine.persistentRoot().Walk(visit);
}

// Every enabled script on the object, snapshotted so handlers may change the object.
std::vector<Ref<Script>> ScriptsOn(GameObject& object) {
  std::vector<Ref<Script>> out;
  for (Script* s : object.GetComponents<Script>()) out.emplace_back(s);
  return out;
}

PointerEvent MakeEvent(const Input& input, int id, Vec2 screen) { return {id, screen, input.ScreenToWorld(screen)}; }
}  // namespace

void Input::ProcessFrame() {
  downThisFrame_ = false;
  upThisFrame_ = false;
  keysDown_ = {keyQueue_.begin(), keyQueue_.end()};
  keyQueue_.clear();
  // Taking the queue out first lets a handler queue more events without disturbing this loop;
  // those wait for the next frame.
  std::vector<Queued> events = std::move(queue_);
  queue_.clear();
  for (const Queued& e : events) {
    // A swallowed event changes nothing here: no held record, no last position, no down or up
    // flag.
    if (interceptor_ && interceptor_(e.phase, e.pointerId, e.screen)) continue;
    switch (e.phase) {
      case Phase::Press: Press(e.pointerId, e.screen); break;
      case Phase::Move: Move(e.pointerId, e.screen); break;
      case Phase::Release: Release(e.pointerId, e.screen); break;
    }
  }
  // Drags reach the pressed object every frame it is held, as a finger resting on it still drags.
  for (auto& [id, held] : pointers_) {
    GameObject* target = held.target.Get();
    if (!target || target->IsDestroyPending()) continue;
    PointerEvent ev = MakeEvent(*this, id, held.screen);
    for (auto& s : ScriptsOn(*target))
      if (s && s->IsActiveAndEnabled()) s->OnPointerDrag(ev);
  }
}

void Input::Press(int id, Vec2 screen) {
  // A second press of an id still held ends the first one, so its object gets its release before
  // the record is overwritten.
  if (pointers_.count(id)) Release(id, screen);
  lastScreen_ = screen;
  downThisFrame_ = true;
  GameObject* target = HitTest(screen);
  Held held{Ref<GameObject>(target), {}, screen, screen};
  TracePointer("press", target, screen);
  if (target) {
    if (auto button = target->GetComponent<UIButton>()) {
      held.button = button;
      button->SetPressed(true);
    } else {
      PointerEvent ev = MakeEvent(*this, id, screen);
      for (auto& s : ScriptsOn(*target))
        if (s && s->IsActiveAndEnabled()) s->OnPointerDown(ev);
    }
  }
  // Stored after the handlers ran, so inside OnPointerDown PointerHeld is still false for this id
  // and PressedObject gives nullptr.
  pointers_[id] = held;
}

void Input::Move(int id, Vec2 screen) {
  lastScreen_ = screen;
  // Only the record is updated; the drag goes out once per frame with the last position, so three
  // moves in a frame give one drag.
  if (auto it = pointers_.find(id); it != pointers_.end()) it->second.screen = screen;
}

void Input::Release(int id, Vec2 screen) {
  lastScreen_ = screen;
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so click and up handlers already see the pointer as
  // not held, and may change the map.
  Held held = it->second;
  pointers_.erase(it);
  upThisFrame_ = true;
  GameObject* target = held.target.Get();
  TracePointer("release", target, screen);
  if (!target) return;
  if (UIButton* button = held.button.Get()) {
    button->SetPressed(false);
    // The hit test runs again at the release point, so sliding off the button or covering it
    // meanwhile drops the click.
    if (HitTest(screen) == target && button->interactable && button->IsActiveAndEnabled()) {
      engine_.trace.Emit("click", {{"path", target->Path()}});
      button->onClick.Invoke();
    }
    return;
  }
  PointerEvent ev = MakeEvent(*this, id, screen);
  for (auto& s : ScriptsOn(*target))
    if (s && s->IsActiveAndEnabled()) s->OnPointerUp(ev);
}

void Input::CancelClick(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  if (UIButton* button = it->second.button.Get()) button->SetPressed(false);
  // Emptying both references while keeping the record leaves the pointer held, with PressScreen
  // still valid; the release then sets the up flag but reaches no object.
  it->second.button = {};
  it->second.target = {};
}

Vec2 Input::PressScreen(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? lastScreen_ : it->second.pressedAt;
}

void Input::TracePointer(const char* ev, const GameObject* target, Vec2 screen) const {
  if (!engine_.trace.IsOpen()) return;
  Vec3 world = ScreenToWorld(screen);
  nlohmann::ordered_json fields = {{"path", target ? nlohmann::ordered_json(target->Path()) : nullptr},
                                   {"x", Round3(world.x)},
                                   {"y", Round3(world.y)}};
  engine_.trace.Emit(ev, fields);
}

GameObject* Input::PressedObject(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : it->second.target.Get();
}

Camera* Input::MainCamera() const {
  Camera* found = nullptr;
  auto look = [&](GameObject& o) {
    if (found || !o.activeInHierarchy()) return;
    if (auto cam = o.GetComponent<Camera>(); cam && cam->enabled()) found = cam.Get();
  };
  // Scene objects are visited before persistent ones, so a persistent camera is used only when the
  // scene has none active.
  ForEachLiveObject(engine_, look);
  return found;
}

Vec3 Input::ScreenToWorld(Vec2 screen) const {
  const Device& d = engine_.device;
  Camera* cam = MainCamera();
  float size = cam ? cam->orthographicSize : 3.6f;
  Vec3 at = cam ? cam->transform().position() : Vec3{};
  // The camera shows the world in the game's part of the screen, above the banner strip.
  const float gameHeight = static_cast<float>(d.GameHeight());
  // With size 3.6 and a game height of 720 pixels, one pixel is 7.2 / 720 = 0.01 units, so a point
  // 100 pixels above the middle is 1 unit above the camera. Screen y grows downwards, hence the
  // swapped subtraction below.
  float unitsPerPixel = 2.0f * size / gameHeight;
  return {at.x + (screen.x - d.screenWidth * 0.5f) * unitsPerPixel, at.y + (gameHeight * 0.5f - screen.y) * unitsPerPixel,
          0};
}

Vec2 Input::WorldToScreen(Vec3 world) const {
  const Device& d = engine_.device;
  Camera* cam = MainCamera();
  float size = cam ? cam->orthographicSize : 3.6f;
  Vec3 at = cam ? cam->transform().position() : Vec3{};
  const float gameHeight = static_cast<float>(d.GameHeight());
  float pixelsPerUnit = gameHeight / (2.0f * size);
  return {d.screenWidth * 0.5f + (world.x - at.x) * pixelsPerUnit, gameHeight * 0.5f - (world.y - at.y) * pixelsPerUnit};
}

GameObject* Input::HitTest(Vec2 screen) const {
  // A picture with no button still blocks: the press reaches nothing rather than falling through
  // to a collider behind it.
  if (GameObject* ui = HitUi(screen)) return ui->GetComponent<UIButton>() ? ui : nullptr;
  return HitWorld(screen);
}

// The topmost UI element under the point: later canvases and later siblings draw on top.
GameObject* Input::HitUi(Vec2 screen) const {
  GameObject* best = nullptr;
  int bestOrder = 0;
  auto look = [&](GameObject& o) {
    if (o.IsDestroyPending() || !o.activeInHierarchy()) return;
    auto rect = o.GetComponent<RectTransform>();
    if (!rect) return;
    auto button = o.GetComponent<UIButton>();
    auto image = o.GetComponent<UIImage>();
    bool blocks = (button && button->enabled() && button->interactable) ||
                  (image && image->enabled() && image->raycastTarget);
    if (!blocks) return;
    Canvas* canvas = rect->RootCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled() || !rect->ScreenRect(engine_.device).Contains(screen)) return;
    if (!best || canvas->sortingOrder >= bestOrder) {
      best = &o;
      bestOrder = canvas->sortingOrder;
    }
  };
  ForEachLiveObject(engine_, look);
  // A press on a picture inside a button belongs to the button.
  for (GameObject* o = best; o && !o->IsRoot(); o = o->parent())
    if (auto button = o->GetComponent<UIButton>(); button && button->enabled() && button->interactable) return o;
  return best;
}

// The topmost collider under the point: higher sorting order first, then nearer the camera, then drawn later.
GameObject* Input::HitWorld(Vec2 screen) const {
  Vec3 world = ScreenToWorld(screen);
  GameObject* best = nullptr;
  int bestOrder = 0;
  float bestZ = 0;
  auto look = [&](GameObject& o) {
    if (o.IsDestroyPending() || !o.activeInHierarchy()) return;
    bool hit = false;
    for (Collider2D* c : o.GetComponents<Collider2D>())
      if (c->enabled() && c->ContainsWorldPoint(world)) hit = true;
    if (!hit) return;
    auto sprite = o.GetComponent<SpriteRenderer>();
    int order = sprite ? sprite->sortingOrder : 0;
    float z = o.transform.position().z;
    // At equal order the smaller z wins, and at equal z the later visited. An object with no
    // sprite counts as order 0, so a sprite at order 1 beats it whatever their z.
    if (!best || order > bestOrder || (order == bestOrder && z <= bestZ)) {
      best = &o;
      bestOrder = order;
      bestZ = z;
    }
  };
  ForEachLiveObject(engine_, look);
  return best;
}

Vec2 Input::TargetPoint(const GameObject& object) const {
  if (auto rect = object.GetComponent<RectTransform>(); rect && rect->RootCanvas())
    return rect->ScreenRect(engine_.device).Center();
  for (Collider2D* c : object.GetComponents<Collider2D>())
    if (c->enabled()) return WorldToScreen(c->WorldCenter());
  if (auto any = object.GetComponent<Collider2D>()) return WorldToScreen(any->WorldCenter());
  return WorldToScreen(object.transform.position());
}

// False also when something else covers the centre, even if other parts of the object could be
// pressed.
bool Input::CanTakeInput(const GameObject& object) const { return HitTest(TargetPoint(object)) == &object; }

}  // namespace cakery
