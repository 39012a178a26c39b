#pragma once

#include <string>

namespace cakery {

class Script;

// How a scene leaves for the next one: through the loading scene, which opens the scene stored in
// SplashObj::LoadScene. The marked form also records that a mini-game was finished this run.
class SceneHandoff {
 public:
  static constexpr const char* kLoadingScene = "LoadingScene";
  static constexpr const char* kFirstTimeKey = "firsttime";

  // Stores next as the scene the loading scene opens, then asks for "LoadingScene".
  static void Open(Script& from, const std::string& next);
  // As Open, storing "firsttime" = 1 first, so the loading scene may offer an interstitial.
  static void OpenMarked(Script& from, const std::string& next);
};

}  // namespace cakery
