/*
 * Stores the next scene's name before asking for the loading scene, which reads it later; without
 * an engine the name is still stored but no scene opens.
 */
#include "flow/SceneHandoff.h"

#include "flow/SplashObj.h"
#include "platform/core/Engine.h"
#include "platform/core/Script.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

void SceneHandoff::Open(Script& from, const std::string& next) {
  SplashObj::LoadScene = next;
  if (Engine* engine = from.engine()) engine->LoadScene(kLoadingScene);
}

void SceneHandoff::OpenMarked(Script& from, const std::string& next) {
  SplashObj::LoadScene = next;
  from.store().SetInt(kFirstTimeKey, 1);
  if (Engine* engine = from.engine()) engine->LoadScene(kLoadingScene);
}

}  // namespace cakery
