#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/FrameLists.h"
#include "platform/core/GamePause.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace cakery {

class Input;
class TweenEngine;
class AudioSystem;
class PhysicsWorld;
class SettingsStore;
class Script;

// Owns the running scene, the objects kept across scenes and every engine service, and runs frames.
//
// One frame, in order: input and pointer handlers; Update; due step sequences and timed calls; tweens;
// physics; animators and effects; the main-thread dispatcher; drawing; deferred destruction; then a pending
// scene replacement. In a paused frame (GamePause) only input, the scripts that run while paused, the hooks,
// drawing and destruction run.
class Engine {
 public:
  enum class Phase { Input, Physics, Dispatch, Draw, EndOfFrame };
  using SceneLoader = std::function<std::unique_ptr<Scene>(const std::string& name)>;

  // The newest engine that registers as current is the one Engine::Current() answers.
  explicit Engine(bool registerAsCurrent = true);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine constructed last that is still alive.
  static Engine* Current();

  Time time;
  GamePause pause;
  Random random;
  Device device;
  Trace trace;
  Input& input() { return *input_; }
  TweenEngine& tweens() { return *tweens_; }
  // The save store; an in-memory one until SetStore gives the real file.
  SettingsStore& store() { return *store_; }
  void SetStore(std::unique_ptr<SettingsStore> store);
  // Sound: a silent system that keeps the same state until SetAudio gives a real device.
  AudioSystem& audio() { return *audio_; }
  void SetAudio(std::unique_ptr<AudioSystem> audio);
  // 2D rigid bodies and their contacts, stepped at a fixed rate.
  PhysicsWorld& physics() { return *physics_; }

  Scene& scene() { return *scene_; }
  GameObject& persistentRoot() { return *persistent_; }
  // Creates an object at the top of the running scene, or under parent.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Clones an object with its components and its scripts' current field values, under parent
  // (nullptr: beside the original). References into the original's subtree point into the clone.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Destroys at the end of the frame; scripts see OnDisable and OnDestroy then.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Moves a top-level object to the root that survives scene changes.
  void KeepAcrossScenes(GameObject& object);
  // An object by path in the running scene, else among the objects kept across scenes.
  GameObject* Find(std::string_view path) const;

  void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  // Asks for the named scene to replace the running one at the end of this frame.
  void LoadScene(const std::string& name);
  // Replaces the running scene now (between frames): wakes its active scripts.
  void OpenScene(std::unique_ptr<Scene> scene);
  // Loads objects into the root that survives scene changes, before the first scene.
  void OpenPersistent(std::unique_ptr<Scene> boot);
  const std::string& sceneName() const { return scene_->name(); }
  bool SceneChangePending() const { return !pendingScene_.empty(); }
  // Game seconds since the running scene's first frame began.
  double SceneTime() const { return time.time - sceneStartTime_; }

  // Runs one frame of dt seconds of real time.
  void Step(double dt);
  void AddHook(Phase phase, std::function<void()> hook);
  // Called when a scene's first frame begins, with its name.
  std::vector<std::function<void(const std::string&)>> onSceneStarted;
  // Says which scene opens next, so what it shows can be made ready while this one plays (the window rasterises
  // its pictures).
  void PrepareScene(const std::string& name) {
    for (size_t i = 0; i < onPrepareScene.size(); ++i) onPrepareScene[i](name);
  }
  std::vector<std::function<void(const std::string&)>> onPrepareScene;

  // A named moment of the game that the runner may wait for ("LevelStarted" ends an autoplay level).
  void Signal(const std::string& name) {
    for (size_t i = 0; i < onSignal.size(); ++i) onSignal[i](name);
  }
  std::vector<std::function<void(const std::string&)>> onSignal;

  void Quit(int exitCode);
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }

  // Every script in the running scene and the kept objects, in hierarchy order.
  std::vector<Script*> CollectScripts() const { return lists_.Scripts(); }
  // The scripts, animated components and bodies the frame calls, kept in step with the trees.
  FrameLists& frameLists() { return lists_; }

 private:
  void RunStartsAndUpdates(const std::vector<Script*>& scripts);
  // Whether the script gets its Start, Update, sequences and timed calls this frame.
  bool Runs(const Script& script) const;
  void FlushDestroyed();
  void DestroyNow(GameObject& object);
  void ReplaceScene();
  void TearDown(GameObject& root);
  void RunHooks(Phase phase);
  void AnimateComponents();

  std::unique_ptr<Input> input_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<GameObject> persistent_;
  mutable FrameLists lists_{*this};  // gathered on demand, so asking for them changes nothing visible
  SceneLoader loader_;
  std::string pendingScene_;
  bool sceneStartPending_ = true;
  bool firstFrame_ = true;
  double sceneStartTime_ = 0;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::pair<Phase, std::function<void()>>> hooks_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  Engine* previous_ = nullptr;
  bool registered_ = false;
};

}  // namespace cakery
