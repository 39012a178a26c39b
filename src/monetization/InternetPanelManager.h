#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// When the no-internet popup may appear: never, when a watcher sees the connection drop, or at scene changes.
enum class PopupStatus { NeverShow = 0, OnUpdateLoop = 1, OnSceneChange = 2 };

// Scene files give the status as its number or its name ("OnUpdateLoop").
template <>
struct FieldTraits<PopupStatus> : PlainField<PopupStatus> {
  static const char* Name() { return "popup status"; }
  static void Bind(PopupStatus& f, const nlohmann::json& v, BindContext&);
};

// The no-internet popup: covers the game while the device is offline, when the remote record allows it.
class InternetPanelManager : public Script {
 public:
  PopupStatus Visibility = PopupStatus::OnSceneChange;
  // The panel's object file, relative to the assets folder.
  std::string resourcePath = "resources/NoInternetPanel.json";
  // The panel while it is shown.
  Ref<GameObject> Panel;

  // Called by the service's start-up, which the popup waits for. With OnUpdateLoop, adds a connection watcher
  // that calls Hide; with OnSceneChange, a scene that opened in this very frame counts as a change.
  void Initialize();
  // Online: closes the popup. Offline: opens it (kept across scenes) unless one is shown or the record says no.
  void Hide(bool internetStatus);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(ClassBuilder<InternetPanelManager>& c);

 private:
  void SceneChanged();
  bool listening_ = false;
  bool hooked_ = false;
  bool started_ = false;          // Initialize has run: the service is up
  bool sceneJustOpened_ = false;  // a scene opened in the frame that is running
};

}  // namespace cakery
