/*
 * Shows the cakes reached so far, scrolls the list into place and starts the chosen cake. Start
 * reveals cards from the stored level numbers, then slides the list to the position kept in
 * SplashObj. A choice travels to the next scenes through statics: DollInt stores the doll variant,
 * BakeClick the after-bake scene and the selection flag, before the loading scene takes over.
 */
#include "flow/SelectionObj.h"

#include <algorithm>

#include "flow/BgSoundHandler.h"
#include "flow/LevelMenager.h"
#include "flow/SceneHandoff.h"
#include "flow/SplashObj.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollView.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
// Up to this visible level the reveal follows the level position; past it every cake shows.
constexpr int kLastRevealedByPosition = 5;
}  // namespace

void SelectionObj::Describe(ClassBuilder<SelectionObj>& c) {
  c.Field("CakeParent", &SelectionObj::CakeParent)
      .Field("SceneNames", &SelectionObj::SceneNames)
      .Field("AfterBakeScenes", &SelectionObj::AfterBakeScenes)
      .Field("Catalogue", &SelectionObj::Catalogue)
      .Field("_BgSoundHandler", &SelectionObj::_BgSoundHandler)
      .Field("AllCake", &SelectionObj::AllCake)
      .Field("DrakCake", &SelectionObj::DrakCake)
      .Handler("DollInt", &SelectionObj::DollInt)
      .Handler("BakeClick", &SelectionObj::BakeClick)
      .Handler("Levelstart", &SelectionObj::Levelstart);
}

void SelectionObj::Start() {
  ShowBanner();
  // ShowBanner does nothing while there is no AdsManager, so two later calls give the banner
  // another chance.
  Invoke([this] { ShowBanner(); }, 1.0);
  Invoke([this] { ShowBanner(); }, 2.0);
  RevealCakes();
  if (CakeParent) tweens().AnchorYTo(*CakeParent, ListPosition(), 0.5f);
}

// The list comes to the card after the cake just made, but never past its own end, where it would show nothing.
float SelectionObj::ListPosition() const {
  // CakeParent is dereferenced without a test, so the caller checks it first, as Start does.
  GameObject* list = CakeParent->gameObject().parent();
  Ref<ScrollView> scroll = list ? list->GetComponent<ScrollView>() : Ref<ScrollView>();
  if (!scroll) return SplashObj::Cont_Pos;
  // If MaxScroll is 900, a stored 1200 becomes 900 and a stored -50 becomes 0.
  return std::clamp(SplashObj::Cont_Pos, 0.0f, scroll->MaxScroll());
}

void SelectionObj::ShowBanner() {
  // Shows the banner ad, creating it first if the mediation network has none yet.
  if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

void SelectionObj::RevealCakes() {
  size_t cards = std::min(AllCake.size(), DrakCake.size());
  // Also protects the clamp below: with no cards its upper bound would be -1, under the lower
  // bound of 0, which std::clamp does not allow.
  if (cards == 0) return;
  if (store().GetInt(LevelMenager::kVisibleLevelsKey) > kLastRevealedByPosition) {
    for (size_t i = 0; i < cards; ++i) Reveal(i);
    return;
  }
  int stored = store().GetInt(LevelMenager::kLevelsKey);
  // With 6 cards, a stored 2 reveals indexes 0 to 2, and a stored 9 is held at 5 and reveals all
  // six.
  int position = std::clamp(stored, 0, static_cast<int>(cards) - 1);
  if (position != stored)
    Log::Warning("Selection: level position " + std::to_string(stored) + " is outside the " + std::to_string(cards) +
                 " cakes of the list; revealing up to cake " + std::to_string(position + 1));
  for (int i = 0; i <= position; ++i) Reveal(static_cast<size_t>(i));
}

void SelectionObj::Reveal(size_t index) {
  if (AllCake[index]) AllCake[index]->SetActive(true);
  if (DrakCake[index]) DrakCake[index]->SetActive(false);
}

// BakeClick does not touch the variant, so a cake that depends on it needs this call as well;
// otherwise the value stored last stays in force.
void SelectionObj::DollInt(int i) { SplashObj::DollCake_Num = i; }

void SelectionObj::BakeClick(int i) {
  // Makes the finish, replay and home events report "Levels" + 1 instead of the visible level.
  LevelMenager::isLevelSelectFormSelection = true;
  LevelMenager::AfterBakeScene = AfterBakeSceneOf(i);
  Ref<BgSoundHandler> player = _BgSoundHandler ? _BgSoundHandler : BgSoundHandler::_instance;
  if (player) player->SoundPlay(i);
  SceneHandoff::Open(*this, FirstScene(i));
}

const std::string& SelectionObj::FirstScene(int i) const {
  // The index must lie inside the list in use, and a catalogue entry needs at least one scene,
  // since front() on an empty vector is undefined.
  return Catalogue ? Catalogue->Levels[static_cast<size_t>(i)].Scenes.front() : SceneNames[static_cast<size_t>(i)];
}

const std::string& SelectionObj::AfterBakeSceneOf(int i) const {
  return Catalogue ? Catalogue->Levels[static_cast<size_t>(i)].AfterBakeScenes.front()
                   : AfterBakeScenes[static_cast<size_t>(i)];
}

void SelectionObj::Levelstart(int i) {
  // The number goes out as given: 3 is reported as Level_3, without the + 1 that PlayedLevelNumber
  // adds to a stored position.
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::GameData,
                                      {"Progression", "Level_" + std::to_string(i), "Start"});
}

}  // namespace cakery
