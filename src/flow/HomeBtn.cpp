/*
 * Reports that the player left a level, then hands over to the loading scene, which opens the
 * scene named on the button.
 */
#include "flow/HomeBtn.h"

#include "flow/LevelMenager.h"
#include "flow/SceneHandoff.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

void HomeBtn::Describe(ClassBuilder<HomeBtn>& c) {
  c.Handler("SceneGo", &HomeBtn::SceneGo).Handler("SetAnalytic", &HomeBtn::SetAnalytic);
}

void HomeBtn::SceneGo(const std::string& SceneName) {
  SetAnalytic();
  SceneHandoff::Open(*this, SceneName);
}

void HomeBtn::SetAnalytic() {
  if (engine() && engine()->sceneName() == kSelectionScene) return;
  bool fromSelection = LevelMenager::isLevelSelectFormSelection;
  // "Levels" counts from 0, so a level started from the selection at 2 is reported as Level_3;
  // otherwise the visible number goes out as stored.
  int level =
      fromSelection ? store().GetInt(LevelMenager::kLevelsKey) + 1 : store().GetInt(LevelMenager::kVisibleLevelsKey);
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::GameData,
                                      {"Progression", "Level_" + std::to_string(level), "Home"});
}

}  // namespace cakery
