/*
 * Ties the game's script classes to the names scene data uses, and keeps the lists that must stay
 * in step with those classes. RegisterGameScripts fills the registry and then hands the global
 * break list to RegisterAdBreaks, so one call prepares both. ResetGameStatics is the counterpart
 * for a fresh start: it puts static state back to launch values without touching either list. A
 * script with a static instance, flag or hand-off value therefore needs a line there as well as
 * its registration.
 */
#include "game/ScriptRegistry.h"

#include "ads/AdBreaks.h"
#include "ads/AnimCom.h"
#include "ads/LoadingBetweenAd.h"
#include "ads/PermanentRewardedAdAdapter.h"
#include "ads/PrivacyPolicyBtn.h"
#include "ads/RemoteServicesManager.h"
#include "ads/RewardedAdAdapter.h"
#include "ads/SplashLoadingDummy.h"
#include "baking/BatterMakePour.h"
#include "baking/EggController.h"
#include "baking/MixerWiskController.h"
#include "baking/OvenBake.h"
#include "baking/StainerController.h"
#include "baking/SugarController.h"
#include "decoration/CaramelDecor.h"
#include "decoration/CreamKnifeDrag.h"
#include "decoration/CreamOnCake.h"
#include "decoration/CreamSpread.h"
#include "decoration/DollCakeCut.h"
#include "decoration/DollCreamOnCake.h"
#include "decoration/DollDecor.h"
#include "decoration/DollDressShape.h"
#include "decoration/DrawHandler.h"
#include "decoration/GiftLid.h"
#include "decoration/Packing_Controller.h"
#include "decoration/Packing_SizeController.h"
#include "decoration/StrawDecor.h"
#include "flavour/BlenderController.h"
#include "flavour/CaramelCone.h"
#include "flavour/CaramelMaking.h"
#include "flavour/CutController.h"
#include "flavour/EdgeCol.h"
#include "flavour/KnifeHandler.h"
#include "feedback/DownArrowEffect.h"
#include "feedback/DownArrowEffect1.h"
#include "feedback/Do_Move_Helper.h"
#include "feedback/EmojieHandler.h"
#include "feedback/IndiRot.h"
#include "feedback/IndicationMov.h"
#include "feedback/PlayGif.h"
#include "feedback/Play_emojis.h"
#include "feedback/Z.h"
#include "feedback/ofpoly.h"
#include "flavour/PondantCutting.h"
#include "flavour/PondantMake.h"
#include "flow/AdTimer.h"
#include "flow/BgSoundHandler.h"
#include "flow/CardsArrangement.h"
#include "flow/GridPopup.h"
#include "flow/HomeBtn.h"
#include "flow/LevelManagerOrder.h"
#include "flow/LevelMenager.h"
#include "flow/LoadingHandler.h"
#include "flow/Mainmenu.h"
#include "flow/NextBtnDelay.h"
#include "flow/SelectionObj.h"
#include "flow/PausePanel.h"
#include "flow/SettingsObj.h"
#include "flow/Sound_Effect.h"
#include "flow/Sound_Script_tw.h"
#include "flow/StoredSoundSetting.h"
#include "flow/Sound_Volume.h"
#include "flow/SplashObj.h"
#include "flow/play_AnimatePopup.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenStandby.h"
#include "monetization/CheckInternetOverTime.h"
#include "monetization/ConsentController.h"
#include "monetization/ConsentPreferences.h"
#include "monetization/DirectNetworkAdapter.h"
#include "monetization/FetchAdsRemoteSettings.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/MediationNetworkAdapter.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/MonetizationServices.h"
#include "monetization/NoInternetPanel.h"
#include "monetization/SplashManager.h"
#include "monetization/SplashPolicyPanel.h"
#include "monetization/ThreadDispatcher.h"
#include "screen/BgHandler.h"
#include "screen/MultiRez.h"
#include "screen/MultiRezMiniGame.h"
#include "platform/core/Log.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Each call pairs a class with a string of the same spelling. The string is what scene data is
// matched against, so a class renamed in C++ must keep its old string or have the scenes changed
// with it.
void RegisterGameScripts(ClassRegistry& registry) {
  // The ad service
  registry.Register<AdsManager>("AdsManager");
  // AdsManager reaches its two networks through its MediationNetwork and DirectNetwork fields, so
  // a scene that wires those fields needs the adapters registered as well as the manager.
  registry.Register<MediationNetworkAdapter>("MediationNetworkAdapter");
  registry.Register<DirectNetworkAdapter>("DirectNetworkAdapter");
  registry.Register<ConsentController>("ConsentController");
  registry.Register<ConsentPreferences>("ConsentPreferences");
  registry.Register<ThreadDispatcher>("ThreadDispatcher");
  registry.Register<FetchAdsRemoteSettings>("FetchAdsRemoteSettings");
  registry.Register<InternetPanelManager>("InternetPanelManager");
  registry.Register<CheckInternetOverTime>("CheckInternetOverTime");
  registry.Register<NoInternetPanel>("NoInternetPanel");
  registry.Register<AppOpenStandby>("AppOpenStandby");
  registry.Register<MonetizationDebugger>("MonetizationDebugger");
  registry.Register<SplashManager>("SplashManager");
  registry.Register<SplashPolicyPanel>("SplashPolicyPanel");

  // Ad breaks, rewarded unlocks and the splash's privacy gate
  registry.Register<AnimCom>("AnimCom");
  registry.Register<LoadingBetweenAd>("LoadingBetweenAd");
  registry.Register<RewardedAdAdapter>("RewardedAdAdapter");
  registry.Register<PermanentRewardedAdAdapter>("PermanentRewardedAdAdapter");
  registry.Register<SplashLoadingDummy>("SplashLoadingDummy");
  registry.Register<PrivacyPolicyBtn>("PrivacyPolicyBtn");

  // Splash, loading scene and the level catalogue
  registry.Register<SplashObj>("SplashObj");
  // This class and the three below it hold static state, either an instance reference or AdTimer's
  // ADShow flag. ResetGameStatics puts each of them back, so the two lists have to change
  // together.
  registry.Register<LoadingHandler>("LoadingHandler");
  registry.Register<AdTimer>("AdTimer");
  registry.Register<LevelManagerOrder>("LevelManagerOrder");
  registry.Register<LevelMenager>("LevelMenager");

  // Menus, settings and sound
  registry.Register<Mainmenu>("Mainmenu");
  registry.Register<SelectionObj>("SelectionObj");
  registry.Register<CardsArrangement>("CardsArrangement");
  registry.Register<GridPopup>("GridPopup");
  registry.Register<NextBtnDelay>("NextBtnDelay");
  // The lower-case first letter belongs to the name; it follows the class's spelling and is not to
  // be tidied to match its neighbours.
  registry.Register<play_AnimatePopup>("play_AnimatePopup");
  registry.Register<HomeBtn>("HomeBtn");
  registry.Register<SettingsObj>("SettingsObj");
  registry.Register<PausePanel>("PausePanel");
  registry.Register<Sound_Effect>("Sound_Effect");
  registry.Register<BgSoundHandler>("BgSoundHandler");
  // This toggle and StoredSoundSetting below both read the stored "Sound" key that SettingsObj
  // writes, so a change to the meaning of its values touches all three.
  registry.Register<Sound_Script_tw>("Sound_Script_tw");
  registry.Register<StoredSoundSetting>("StoredSoundSetting");
  registry.Register<Sound_Volume>("Sound_Volume");

  // The batter scene and the oven
  registry.Register<EggController>("EggController");
  registry.Register<SugarController>("SugarController");
  registry.Register<StainerController>("StainerController");
  // Registering this class does not list its ad break. MixerWiskController, like OvenBake,
  // StrawDecor, CaramelDecor and DollDecor, also has an entry in RegisterAdBreaks.
  registry.Register<MixerWiskController>("MixerWiskController");
  registry.Register<BatterMakePour>("BatterMakePour");
  registry.Register<OvenBake>("OvenBake");

  // Flavour scenes
  registry.Register<CutController>("CutController");
  registry.Register<KnifeHandler>("KnifeHandler");
  registry.Register<EdgeCol>("EdgeCol");
  registry.Register<BlenderController>("BlenderController");
  registry.Register<CaramelMaking>("CaramelMaking");
  registry.Register<CaramelCone>("CaramelCone");
  registry.Register<PondantMake>("PondantMake");
  registry.Register<PondantCutting>("PondantCutting");

  // Cream, decoration and gift packing
  registry.Register<CreamOnCake>("CreamOnCake");
  registry.Register<CreamKnifeDrag>("CreamKnifeDrag");
  registry.Register<DrawHandler>("DrawHandler");
  registry.Register<CreamSpread>("CreamSpread");
  registry.Register<StrawDecor>("StrawDecor");
  registry.Register<CaramelDecor>("CaramelDecor");
  registry.Register<DollDecor>("DollDecor");
  registry.Register<DollCreamOnCake>("DollCreamOnCake");
  registry.Register<DollCakeCut>("DollCakeCut");
  registry.Register<DollDressShape>("DollDressShape");
  registry.Register<Packing_Controller>("Packing_Controller");
  registry.Register<GiftLid>("GiftLid");
  registry.Register<Packing_SizeController>("Packing_SizeController");
  // From this entry down to ofpoly the classes come from the screen and feedback folders and are
  // not tied to the decoration scenes.
  registry.Register<BgHandler>("BgHandler");
  registry.Register<MultiRez>("MultiRez");
  registry.Register<MultiRezMiniGame>("MultiRezMiniGame");
  registry.Register<DownArrowEffect>("DownArrowEffect");
  registry.Register<DownArrowEffect1>("DownArrowEffect1");
  registry.Register<Do_Move_Helper>("Do_Move_Helper");
  registry.Register<EmojieHandler>("EmojieHandler");
  registry.Register<IndiRot>("IndiRot");
  registry.Register<IndicationMov>("IndicationMov");
  registry.Register<PlayGif>("PlayGif");
  registry.Register<Play_emojis>("Play_emojis");
  registry.Register<Z>("Z");
  registry.Register<ofpoly>("ofpoly");

  // Runs on the global list rather than on anything held by the registry, so filling a second
  // registry rebuilds the same shared list.
  RegisterAdBreaks(AdBreaks::Global());
}

// A flag left up by one scene must never take another's break, so the order is fixed here, once.
void RegisterAdBreaks(AdBreaks& breaks) {
  // Starting from an empty list lets this run more than once, as it does when several registries
  // are filled in one process, without listing a break twice.
  breaks.Clear();
  // Position is priority: if the flags of StrawDecor and DollDecor were both up, StrawDecor's
  // break would be taken first because it stands second and DollDecor's fourth. Insert a new break
  // where it should rank, not simply at the end.
  breaks.Add(OvenBake::AdBreakPoint());
  breaks.Add(StrawDecor::AdBreakPoint());
  breaks.Add(MixerWiskController::AdBreakPoint());
  breaks.Add(DollDecor::AdBreakPoint());
  breaks.Add(CaramelDecor::AdBreakPoint());
}

// Statics outlive scenes and engines, so without this a second run in the same process would begin
// with the instances and flags of the first. It resets values only; the class registry and the
// ad-break list stay filled.
void ResetGameStatics() {
  AdsManager::ResetStatics();
  AnalyticsManager::ResetStatics();
  ThreadDispatcher::ResetStatics();
  AppOpenStandby::ResetStatics();
  MonetizationServices::ResetStatics();
  // AdsManager switches the diagnostic log by "UseLogs"; a test must not leave it off for the next one.
  Log::SetEnabled(true);

  // The remote services keep their own statics apart from those of AdsManager, so they need this
  // separate call.
  RemoteServicesManager::ResetStatics();

  // The hand-off values between scenes go back to having no next scene, the pink doll variant (0)
  // and a cake list at anchored y 0.
  SplashObj::LoadScene.clear();
  SplashObj::DollCake_Num = 0;
  SplashObj::Cont_Pos = 0;
  AdTimer::ADShow = false;
  LevelMenager::AfterBakeScene.clear();
  LevelMenager::isLevelSelectFormSelection = false;
  // The instance references are cleared along with the flags, so code that tests one does not find
  // an object left from an earlier run.
  LevelMenager::Instance.Reset();
  LevelManagerOrder::Instance.Reset();
  LoadingHandler::instance.Reset();
  BgSoundHandler::_instance.Reset();

  MixerWiskController::instance.Reset();
  MixerWiskController::AfterWisk = false;
  OvenBake::instance.Reset();
  OvenBake::OvenAd = false;
  // The launch value here is 4, unlike the other numbers in this method, which go back to 0.
  // Zeroing it would give the first bake after a reset a different timer from a real launch.
  OvenBake::bakeTimer = 4;

  StrawDecor::instance.Reset();
  StrawDecor::IsComplete = false;
  CaramelDecor::instance.Reset();
  CaramelDecor::IsCaramelCompleted = false;
  DollDecor::instance.Reset();
  // The settings popup calls ShowStored through this reference whenever it is set, so it must not
  // keep naming a toggle from an earlier run.
  Sound_Script_tw::current.Reset();
  DollDecor::IsDollCompleted = false;
  Packing_Controller::instance.Reset();
  Packing_SizeController::instance.Reset();
}

}  // namespace cakery
