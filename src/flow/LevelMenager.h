#pragma once

#include <map>
#include <string>
#include <vector>

#include "flow/LevelData.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/core/UIText.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The level catalogue: maps cake names to the scenes that play them, lays them out in the level order, shows the
// level number, starts the level at the player's position and advances that position when a level is finished.
class LevelMenager : public Script {
 public:
  static constexpr const char* kLevelsKey = "Levels";
  static constexpr const char* kVisibleLevelsKey = "VisibleLevels";
  static constexpr int kLastPosition = 5;
  static constexpr const char* kPlaceholderScene = "DefaultScene";
  static constexpr const char* kPlaceholderAfterBakeScene = "DefaultAfterBakeScene";

  // The catalogue that started last; the decoration scenes, the selection and the home button use it.
  static Ref<LevelMenager> Instance;

  Ref<UIText> LevelText;
  std::vector<std::string> SceneNames;
  std::vector<std::string> AfterBakeScenes;
  std::vector<int> DollCake_Nums;
  // The scene the oven opens for the level being played.
  static std::string AfterBakeScene;
  // The level being played was started from the selection screen, not by the play or next buttons. Kept across
  // scene changes: the cake's own scenes bring their own catalogue, which must still see it.
  static bool isLevelSelectFormSelection;
  std::vector<LevelData> Levels;
  std::map<std::string, LevelData> levelMapping;

  // Becomes Instance and creates the first-run keys as soon as the scene opens, so the scene's other scripts find
  // both from their Start.
  void Awake() override;
  // Builds the lists once every Awake of the scene has run, so a level-order holder in the same scene is ready.
  void Start() override;

  // Rebuilds levelMapping from Levels; the first entry of a cake name wins.
  void InitializeLevelMapping();
  // Replaces SceneNames, AfterBakeScenes and DollCake_Nums with lists laid out in the holder's level order.
  void SyncLevelOrderWithRemote();
  // Shows "VisibleLevels" on LevelText.
  void LevelUi();
  // Starts the level at position "Levels" through the loading scene, with no interstitial there.
  void PlayBtn();
  // The first scene of the level at the given position ("Levels"), after storing its after-bake scene and doll variant for the
  // scenes to come; a position outside the lists gets the placeholders, with a warning. Both play buttons use it.
  std::string PrepareLevelAt(int position);
  // A level was finished: reports it, advances "VisibleLevels" and "Levels" and marks the new cake reached.
  void LevelIncrease();
  void EndGameAnalytic();
  void ReplayGameAnalytic();
  void StarGameAnalytic();

  // The number finish, replay and home events carry: "Levels" + 1 for a level started from the selection,
  // else "VisibleLevels".
  int PlayedLevelNumber();
  // Sends "Progression", "Level_<levelNumber>", action to analytics under GameData.
  static void ReportLevelEvent(int levelNumber, const std::string& action);

  static void Describe(ClassBuilder<LevelMenager>& c);

 private:
  void CreateFirstRunKeys();
  bool mappingBuilt_ = false;
};

}  // namespace cakery
