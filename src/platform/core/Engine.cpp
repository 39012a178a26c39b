/*
 * Runs the game one Step at a time over two object trees, the running scene and the objects kept
 * across scenes. Changes that would free objects under a running handler are put off: Destroy only
 * marks and queues, LoadScene only stores a name, and Step carries both out after the last hooks.
 * Scripts are woken when their object joins a live tree, started and updated from the frame lists,
 * and told of their end by TearDown. Code that frees or moves objects must mark those lists stale,
 * since they hold raw pointers.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Script.h"
#include "platform/input/Input.h"
#include "platform/scene/Cloner.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
Engine* current = nullptr;
}

Engine::Engine(bool registerAsCurrent)
    : input_(std::make_unique<Input>(*this)),
      tweens_(std::make_unique<TweenEngine>(*this)),
      store_(SettingsStore::OpenInMemory()),
      audio_(AudioSystem::Silent()),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      scene_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<GameObject>("(kept across scenes)")),
      registered_(registerAsCurrent) {
  audio_->FollowClock(time);
  persistent_->isRoot_ = true;
  // Objects find their engine through the root above them. Without this link a tree does not count
  // as live and its scripts are never woken.
  persistent_->rootEngine_ = this;
  scene_->root().rootEngine_ = this;
  if (registered_) {
    previous_ = current;
    current = this;
  }
}

Engine::~Engine() {
  // Scene scripts get their last calls while the kept objects still exist; the kept ones are told
  // afterwards, when the scene is already empty.
  TearDown(scene_->root());
  TearDown(*persistent_);
  scene_.reset();
  persistent_.reset();
  if (registered_ && current == this) current = previous_;
}

Engine* Engine::Current() { return current; }

void Engine::SetStore(std::unique_ptr<SettingsStore> store) {
  store_ = std::move(store);
  store_->AttachTrace(&trace);
}

void Engine::SetAudio(std::unique_ptr<AudioSystem> audio) {
  audio_ = std::move(audio);
  audio_->FollowClock(time);
  // Step passes the pause on only when it changes, so a system installed during a pause has to be
  // told here.
  audio_->SetHeld(pause.Paused());
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  return (parent ? *parent : scene_->root()).AddChild(std::move(name));
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  std::unique_ptr<GameObject> clone = Cloner::Clone(original);
  GameObject* under = parent ? parent : original.parent();
  if (!under) under = &scene_->root();
  // Adopt wakes the clone at once if it is active in a live tree, so Awake and OnEnable have run
  // before the caller gets it. Start waits for Step.
  return under->Adopt(std::move(clone));
}

void Engine::Destroy(GameObject& object) {
  if (object.IsRoot() || object.destroyPending_) return;
  // Marking the whole subtree now hides it from lookups by name and stops its updates, though it
  // stays in memory until FlushDestroyed.
  object.Walk([](GameObject& o) { o.destroyPending_ = true; });
  destroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyComponents_.emplace_back(&component);
}

void Engine::KeepAcrossScenes(GameObject& object) {
  if (object.parent() == persistent_.get()) return;
  if (!object.parent() || !object.parent()->IsRoot()) {
    Log::Warning("only a top-level object can be kept across scenes: " + object.Path());
    return;
  }
  object.SetParent(persistent_.get(), true);
}

GameObject* Engine::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  if (GameObject* o = scene_->Find(path)) return o;
  return persistent_->Find(path);
}

// The last request in a frame wins, and an empty name cancels a pending one.
void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

void Engine::OpenScene(std::unique_ptr<Scene> scene) {
  TearDown(scene_->root());
  // The old objects are gone by now and the new scene is not yet in place.
  tweens_->KillDetached();
  scene_ = std::move(scene);
  lists_.MarkStale();
  sceneStartPending_ = true;
  GameObject& root = scene_->root();
  root.rootEngine_ = this;
  // Awake and OnEnable run here, before the scene's first Step announces it through
  // onSceneStarted.
  root.PropagateActivity(true);
}

void Engine::OpenPersistent(std::unique_ptr<Scene> boot) {
  while (!boot->root().children().empty()) {
    GameObject& child = *boot->root().children().front();
    // Release takes the child out of the boot scene, which ends the loop; Adopt then wakes it
    // under the live root.
    persistent_->Adopt(boot->root().Release(child));
  }
}

void Engine::AddHook(Phase phase, std::function<void()> hook) { hooks_.emplace_back(phase, std::move(hook)); }

void Engine::RunHooks(Phase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].first == phase) hooks_[i].second();
}

void Engine::Quit(int exitCode) {
  if (quitRequested_) return;
  quitRequested_ = true;
  exitCode_ = exitCode;
}

void Engine::Step(double dt) {
  const bool pauseChanged = pause.BeginFrame();
  const bool paused = pause.Paused();
  // Before the clock moves, so the sound's own clock counts exactly the frames the game is given.
  if (pauseChanged) audio_->SetHeld(paused);
  // The first frame leaves the clock where it stands and drops its dt.
  if (firstFrame_)
    firstFrame_ = false;
  else
    time.Advance(dt, paused);
  trace.SetTime(time.time);
  if (pauseChanged) trace.Emit("pause", {{"paused", paused}, {"why", pause.Names()}});
  if (sceneStartPending_) {
    sceneStartPending_ = false;
    // Taken after the clock has advanced, so SceneTime() is 0 throughout the scene's first frame.
    sceneStartTime_ = time.time;
    trace.Emit("scene", {{"name", scene_->name()}});
    audio_->LetGoOfIdleSounds();
    for (size_t i = 0; i < onSceneStarted.size(); ++i) onSceneStarted[i](scene_->name());
  }

  RunHooks(Phase::Input);
  input_->ProcessFrame();

  // Scripts added from here on start next frame.
  std::vector<Script*> scripts = lists_.Scripts();
  RunStartsAndUpdates(scripts);
  // Checked afresh, as an Update may have destroyed a later script. Being disabled or inactive
  // does not keep a script from RunDue here.
  for (Script* s : scripts)
    if (!s->destroyPending_ && !s->gameObject().IsDestroyPending() && Runs(*s)) s->RunDue();

  if (!paused) {
    tweens_->Update();
    physics_->Step(time.deltaTime);
  }
  RunHooks(Phase::Physics);
  if (!paused) AnimateComponents();
  RunHooks(Phase::Dispatch);
  RunHooks(Phase::Draw);
  RunHooks(Phase::EndOfFrame);
  FlushDestroyed();
  // Comes last, so the old scene finishes its frame and its queued destructions first.
  if (!pendingScene_.empty()) ReplaceScene();
}

void Engine::AnimateComponents() {
  const std::vector<Component*>* animated = &lists_.Animated();
  GameObject* object = nullptr;
  bool objectLive = false;
  for (size_t i = 0; i < animated->size(); ++i) {
    Component* c = (*animated)[i];
    // An object's activity is read once, when the frame reaches its first component.
    if (&c->gameObject() != object) {
      object = &c->gameObject();
      objectLive = object->activeInHierarchy() && !object->IsDestroyPending();
    }
    if (objectLive && c->enabled() && !c->IsDestroyPending()) c->Animate(time.deltaTime);
    if (lists_.Stale()) {
      // A handler reshaped the tree: carry on after this component in the new order.
      animated = &lists_.Animated();
      auto at = std::find(animated->begin(), animated->end(), c);
      // If two components were inserted ahead of the one at index 4, it is now at 6 and the loop
      // goes on with 7.
      if (at != animated->end()) i = static_cast<size_t>(at - animated->begin());
    }
  }
  // Left until the loop is over, because erasing inside it would shift the indices.
  lists_.ForgetIdle();
}

void Engine::RunStartsAndUpdates(const std::vector<Script*>& scripts) {
  // A separate pass, so each Start due this frame comes before the first Update. A script that is
  // inactive or held by the pause stays unstarted and is tried again next frame.
  for (Script* s : scripts) {
    if (s->started_ || s->destroyPending_ || !s->IsActiveAndEnabled() || !Runs(*s)) continue;
    s->started_ = true;
    s->Start();
  }
  for (Script* s : scripts)
    if (s->started_ && !s->destroyPending_ && s->IsActiveAndEnabled() && Runs(*s)) s->Update();
}

bool Engine::Runs(const Script& script) const { return !pause.Paused() || script.RunsWhilePaused(); }

void Engine::TearDown(GameObject& root) {
  // Everything in the tree sees OnDisable, then OnDestroy, before any of it is freed.
  root.Walk([](GameObject& o) {
    for (auto& c : o.components())
      if (auto* s = dynamic_cast<Script*>(c.get()); s && s->enabledSeen_) {
        // Cleared before the call so the script hears it once. A script that was never enabled
        // gets no OnDisable, and one never woken no OnDestroy.
        s->enabledSeen_ = false;
        s->OnDisable();
      }
  });
  root.Walk([](GameObject& o) {
    for (auto& c : o.components())
      if (auto* s = dynamic_cast<Script*>(c.get()); s && s->awoken_) {
        s->awoken_ = false;
        s->OnDestroy();
      }
  });
  if (root.IsRoot()) {
    lists_.MarkStale();
    while (!root.children_.empty()) root.children_.pop_back();
  }
}

void Engine::DestroyNow(GameObject& object) {
  TearDown(object);
  // The callbacks ran while the object was still in its tree; only now is it unlinked and freed.
  if (GameObject* parent = object.parent()) parent->Release(object).reset();
}

void Engine::FlushDestroyed() {
  // Destroying runs OnDestroy, which may destroy more; loop until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // The queue is moved out first, so handlers that call Destroy fill an empty one for the next
    // pass instead of changing the list being walked.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      // Already freed, for example along with its object in an earlier pass.
      if (!c) continue;
      GameObject& owner = c->gameObject();
      if (auto* s = dynamic_cast<Script*>(c)) {
        if (s->enabledSeen_) {
          s->enabledSeen_ = false;
          s->OnDisable();
        }
        if (s->awoken_) s->OnDestroy();
      }
      std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
      lists_.MarkStale();
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objects)
      if (GameObject* o = ref.Get()) DestroyNow(*o);
  }
}

void Engine::ReplaceScene() {
  // Cleared before loading, so a failed load is not retried every frame and a LoadScene made while
  // the new scene wakes survives to the next frame.
  std::string name = std::exchange(pendingScene_, {});
  if (!loader_) {
    Log::Error("no scene loader is set; cannot open " + name);
    return;
  }
  std::unique_ptr<Scene> next = loader_(name);
  // A loader that returns null leaves the running scene in place.
  if (next) OpenScene(std::move(next));
}

}  // namespace cakery
