#include "flow/Mainmenu.h"

#include <string>

#include "flow/LevelMenager.h"
#include "flow/SceneHandoff.h"
#include "flow/StoredSoundSetting.h"
#include "monetization/AnalyticsManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

void Mainmenu::Describe(ClassBuilder<Mainmenu>& c) {
  c.Handler("PlayBtn", &Mainmenu::PlayBtn).Handler("Selection", &Mainmenu::Selection);
}

void Mainmenu::Start() {
  // "Vib" marks the first run; "Sound" is created with it and never alone.
  if (!store().HasKey("Vib")) {
    store().SetInt("Vib", 1);
    store().SetInt("Sound", 1);
  }
  StoredSoundSetting::Apply(*this);
}

void Mainmenu::PlayBtn() {
  if (!LevelMenager::Instance) {
    Log::Warning("Mainmenu: no level catalogue in the scene; the play button does nothing");
    return;
  }
  const std::string next = LevelMenager::Instance->PrepareLevelAt(store().GetInt(LevelMenager::kLevelsKey));
  int visible = store().GetInt(LevelMenager::kVisibleLevelsKey);
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::GameData,
                                      {"Progression", "Level_" + std::to_string(visible), "Start"});
  SceneHandoff::Open(*this, next);
}

void Mainmenu::Selection() {
  // Replaces the running scene with "Selection" at the end of this frame.
  if (engine()) engine()->LoadScene(kSelectionScene);
}

}  // namespace cakery
