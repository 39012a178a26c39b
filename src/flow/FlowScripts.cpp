/*
 * Registers the flow scripts by name and resets their shared statics.
 */
#include "flow/FlowScripts.h"

#include "flow/AdTimer.h"
#include "flow/LevelManagerOrder.h"
#include "flow/LevelMenager.h"
#include "flow/LoadingHandler.h"
#include "flow/SplashObj.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

void RegisterFlowScripts(ClassRegistry& registry) {
  registry.Register<SplashObj>("SplashObj");
  registry.Register<LoadingHandler>("LoadingHandler");
  registry.Register<AdTimer>("AdTimer");
  registry.Register<LevelManagerOrder>("LevelManagerOrder");
  registry.Register<LevelMenager>("LevelMenager");
}

// Statics outlive a scene, so one test's values would reach the next. A holder left in
// LevelManagerOrder::Instance would make the next one to wake destroy its own object.
void ResetFlowStatics() {
  SplashObj::LoadScene.clear();
  SplashObj::DollCake_Num = 0;
  SplashObj::Cont_Pos = 0;
  AdTimer::ADShow = false;
  LevelMenager::AfterBakeScene.clear();
  LevelMenager::Instance.Reset();
  LevelManagerOrder::Instance.Reset();
  LoadingHandler::instance.Reset();
}

}  // namespace cakery
