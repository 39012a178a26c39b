#include "monetization/InternetPanelManager.h"

#include "ads/AdsRemoteSettings.h"
#include "monetization/AdsManager.h"
#include "monetization/CheckInternetOverTime.h"
#include "monetization/MonetizationServices.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace cakery {

void FieldTraits<PopupStatus>::Bind(PopupStatus& f, const nlohmann::json& v, BindContext&) {
  // The order must match the enum's values, since a name's index is cast to PopupStatus.
  static const char* const kNames[] = {"NeverShow", "OnUpdateLoop", "OnSceneChange"};
  // A number such as 3 or -1 passes both branches and ends in the error below, as an unknown name
  // does.
  if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 2) {
    f = static_cast<PopupStatus>(v.get<int>());
    return;
  }
  if (v.is_string())
    for (int i = 0; i < 3; ++i)
      if (v.get<std::string>() == kNames[i]) {
        f = static_cast<PopupStatus>(i);
        return;
      }
  throw BindError("expected NeverShow, OnUpdateLoop or OnSceneChange (0, 1 or 2), got " + v.dump());
}

void InternetPanelManager::Describe(ClassBuilder<InternetPanelManager>& c) {
  c.Field("Visibility", &InternetPanelManager::Visibility)
      .Field("resourcePath", &InternetPanelManager::resourcePath)
      .Handler("Initialize", &InternetPanelManager::Initialize)
      .Handler("Hide", &InternetPanelManager::Hide);
}

void InternetPanelManager::Initialize() {
  started_ = true;
  // A service started in a scene's first frame (the splash, once the policy is accepted) saw that scene open.
  if (listening_ && sceneJustOpened_) Hide(Services::Current().network.IsOnline());
  if (Visibility != PopupStatus::OnUpdateLoop) return;
  auto& watcher = gameObject().AddComponent<CheckInternetOverTime>();
  Ref<InternetPanelManager> self(this);
  watcher.statusChanged = [self](bool online) {
    if (self) self->Hide(online);
  };
}

void InternetPanelManager::Hide(bool internetStatus) {
  Engine* e = engine();
  if (internetStatus) {
    if (Panel && e) e->Destroy(*Panel);
    Panel.Reset();
    return;
  }
  // The remote flag is read at each opening, so a record that arrives late counts from the next
  // offline report.
  if (Panel || !e || !AdsManager::RemoteSettings().ShowInternetPopup) return;
  Panel = MonetizationServices::LoadResource(resourcePath, e->persistentRoot());
}

// The engine keeps its scene listeners for good, so each manager adds one once and gates it by its own state.
void InternetPanelManager::Awake() {
  Engine* e = engine();
  if (!e || hooked_) return;
  hooked_ = true;
  Ref<InternetPanelManager> self(this);
  e->onSceneStarted.push_back([self](const std::string&) {
    if (self) self->SceneChanged();
  });
  e->AddHook(Engine::Phase::EndOfFrame, [self] {
    if (self) self->sceneJustOpened_ = false;
  });
}

// Visibility is sampled here: a change made while enabled affects scene changes only after the
// next enable.
void InternetPanelManager::OnEnable() { listening_ = Visibility == PopupStatus::OnSceneChange; }

void InternetPanelManager::OnDisable() { listening_ = false; }

// Nothing shows before the service starts: a popup over the privacy panel would pause the game before the
// player could accept, and the service starts only with that acceptance.
void InternetPanelManager::SceneChanged() {
  sceneJustOpened_ = true;
  if (listening_ && started_) Hide(Services::Current().network.IsOnline());
}

}  // namespace cakery
