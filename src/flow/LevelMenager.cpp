/*
 * Lays the catalogue's scenes out in the level order, then starts, counts and reports levels from
 * it. Awake publishes Instance and the first-run keys; Start builds the name mapping, fills the
 * three parallel lists from it and shows the level number. PlayBtn reads those lists at the stored
 * position, leaves the after-bake scene and doll variant in statics for later scenes, and goes out
 * through the loading scene. When a level is finished, its event is sent before the counters move,
 * so it carries the number just played.
 */
#include "flow/LevelMenager.h"

#include "flow/AdTimer.h"
#include "flow/LevelManagerOrder.h"
#include "flow/SceneHandoff.h"
#include "flow/SplashObj.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

Ref<LevelMenager> LevelMenager::Instance;
std::string LevelMenager::AfterBakeScene;
bool LevelMenager::isLevelSelectFormSelection = false;

namespace {

// A position outside a level list (a short remote order, a damaged save) plays the placeholders instead of reading
// past the list's end.
template <class T>
T EntryAt(const std::vector<T>& list, int position, const T& placeholder, const char* listName) {
  if (position >= 0 && static_cast<size_t>(position) < list.size()) return list[static_cast<size_t>(position)];
  Log::Warning(std::string(listName) + " has no entry for level position " + std::to_string(position) +
               "; using the default.");
  return placeholder;
}

// Borrows the order parser for its trimming. A name that itself holds a comma comes back in
// several pieces and is then looked up as written.
std::string Trimmed(const std::string& name) {
  std::vector<std::string> pieces = LevelManagerOrder::ParseLevelOrder(name);
  return pieces.size() == 1 ? pieces.front() : name;
}

}  // namespace

void LevelMenager::Describe(ClassBuilder<LevelMenager>& c) {
  c.Field("LevelText", &LevelMenager::LevelText)
      .Field("SceneNames", &LevelMenager::SceneNames)
      .Field("AfterBakeScenes", &LevelMenager::AfterBakeScenes)
      .Field("DollCake_Nums", &LevelMenager::DollCake_Nums)
      .Field("Levels", &LevelMenager::Levels)
      .Handler("PlayBtn", &LevelMenager::PlayBtn)
      .Handler("LevelIncrease", &LevelMenager::LevelIncrease)
      .Handler("EndGameAnalytic", &LevelMenager::EndGameAnalytic)
      .Handler("ReplayGameAnalytic", &LevelMenager::ReplayGameAnalytic)
      .Handler("StarGameAnalytic", &LevelMenager::StarGameAnalytic)
      .Handler("LevelUi", &LevelMenager::LevelUi);
}

void LevelMenager::Awake() {
  Instance = this;
  CreateFirstRunKeys();
}

void LevelMenager::Start() {
  InitializeLevelMapping();
  SyncLevelOrderWithRemote();
  LevelUi();
}

void LevelMenager::CreateFirstRunKeys() {
  SettingsStore& s = store();
  // Only this key is tested, so both have to be written together: a save holding it alone would
  // not get its "Levels" key here.
  if (s.HasKey(kVisibleLevelsKey)) return;
  s.Batch([&] {
    s.SetInt(kVisibleLevelsKey, 1);
    s.SetInt(kLevelsKey, 0);
  });
}

void LevelMenager::InitializeLevelMapping() {
  levelMapping.clear();
  for (const LevelData& entry : Levels) {
    if (levelMapping.count(entry.CakeName)) {
      Log::Warning("Duplicate Cake Name found: " + entry.CakeName);
      continue;
    }
    levelMapping.emplace(entry.CakeName, entry);
  }
  mappingBuilt_ = true;
}

void LevelMenager::SyncLevelOrderWithRemote() {
  LevelManagerOrder* holder = LevelManagerOrder::Instance.Get();
  if (!holder || holder->levelNames.empty()) {
    Log::Warning("LevelManagerOrder is not initialized or level order is unavailable.");
    return;
  }
  // A sync that comes before Start's mapping builds it here; with an empty mapping every name
  // would fall back to the placeholders.
  if (!mappingBuilt_) InitializeLevelMapping();
  // The new lists are filled aside and moved in at the end. When the sync returns early above, the
  // lists bound from the scene file stay in use.
  std::vector<std::string> scenes, afterBake;
  std::vector<int> variants;
  for (const std::string& name : holder->levelNames) {
    auto found = levelMapping.find(Trimmed(name));
    if (found == levelMapping.end()) {
      Log::Warning("Cake name '" + name + "' not found in mapping. Using default values.");
      scenes.push_back(kPlaceholderScene);
      afterBake.push_back(kPlaceholderAfterBakeScene);
      variants.push_back(0);
      continue;
    }
    const LevelData& entry = found->second;
    // One position indexes all three lists, so an entry must bring exactly one scene of each kind.
    // Two first scenes in one entry would push the SceneNames of all later cakes one place on,
    // while DollCake_Nums stayed where it was.
    scenes.insert(scenes.end(), entry.Scenes.begin(), entry.Scenes.end());
    afterBake.insert(afterBake.end(), entry.AfterBakeScenes.begin(), entry.AfterBakeScenes.end());
    variants.push_back(entry.DollCakeNum);
  }
  // Has to follow the loop: it blanks unknown names in the holder, and the warnings above would
  // then have no name to print.
  holder->KeepCatalogueNames(levelMapping);
  SceneNames = std::move(scenes);
  AfterBakeScenes = std::move(afterBake);
  DollCake_Nums = std::move(variants);
  Log::Info("Reordering completed based on remote order.");
}

void LevelMenager::LevelUi() {
  if (LevelText) LevelText->text = std::to_string(store().GetInt(kVisibleLevelsKey));
}

std::string LevelMenager::PrepareLevelAt(int position) {
  // Clears a flag left from an earlier selection start, so that finish, replay and home events use
  // the visible level number again.
  isLevelSelectFormSelection = false;
  AfterBakeScene = EntryAt(AfterBakeScenes, position, std::string(kPlaceholderAfterBakeScene), "AfterBakeScenes");
  SplashObj::DollCake_Num = EntryAt(DollCake_Nums, position, 0, "DollCake_Nums");
  Log::Info(" level is" + std::to_string(position));
  return EntryAt(SceneNames, position, std::string(kPlaceholderScene), "SceneNames");
}

void LevelMenager::PlayBtn() {
  std::string firstScene = PrepareLevelAt(store().GetInt(kLevelsKey));
  ReportLevelEvent(store().GetInt(kVisibleLevelsKey), "Start");
  // LoadingHandler::OfferInterstitial tests this flag and offers no ad while it is false.
  AdTimer::ADShow = false;
  SceneHandoff::Open(*this, firstScene);
  // The runner's autoplay counts the levels that next buttons start.
  if (Engine* e = engine()) e->Signal("LevelStarted");
}

void LevelMenager::LevelIncrease() {
  EndGameAnalytic();
  SettingsStore& s = store();
  // The counter, the position and the new cake's mark reach the disk together, so a crash cannot part them.
  s.Batch([&] {
    s.SetInt(kVisibleLevelsKey, s.GetInt(kVisibleLevelsKey) + 1);
    int position = s.GetInt(kLevelsKey);
    // Positions run from 0 to 5 and wrap: 4 becomes 5 and 5 becomes 0, while "VisibleLevels" keeps
    // climbing.
    position = position < kLastPosition ? position + 1 : 0;
    s.SetInt(kLevelsKey, position);
    LevelManagerOrder* holder = LevelManagerOrder::Instance.Get();
    // A position still negative after a damaged save becomes a huge size_t in the cast, fails the
    // test and ends in the warning.
    if (holder && static_cast<size_t>(position) < holder->levelNames.size())
      LevelManagerOrder::MarkReached(s, holder->levelNames[static_cast<size_t>(position)]);
    else
      Log::Warning("no cake in the level order at position " + std::to_string(position) + " to mark as reached");
  });
  LevelUi();
}

int LevelMenager::PlayedLevelNumber() {
  // HomeBtn::SetAnalytic works out its number by the same rule, so the two have to change together
  // or one level is reported under two numbers.
  return isLevelSelectFormSelection ? store().GetInt(kLevelsKey) + 1 : store().GetInt(kVisibleLevelsKey);
}

void LevelMenager::EndGameAnalytic() { ReportLevelEvent(PlayedLevelNumber(), "Complete"); }

void LevelMenager::ReplayGameAnalytic() { ReportLevelEvent(PlayedLevelNumber(), "Start"); }

// Levels report their start where they begin (PlayBtn, the main menu and the selection).
void LevelMenager::StarGameAnalytic() {}

void LevelMenager::ReportLevelEvent(int levelNumber, const std::string& action) {
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::GameData,
                                      {"Progression", "Level_" + std::to_string(levelNumber), action});
}

}  // namespace cakery
