#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdSdkConfig.h"
#include "platform/services/ConsentSdk.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace cakery {

class Engine;

// The run's ad and consent SDK stand-ins: the mediation network, the direct network, the consent SDK and the
// overlay they draw on. The runner makes one after the engine and keeps it for the whole run; the monetization
// adapters reach it through AdSdks::Current(). It hooks itself into the engine's frame: before drawing it lays
// out the overlay, and at the end of each frame (after the dispatcher's drain) it ticks the SDKs on the
// engine's unscaled clock, so their notifications are posted then and, headless, the runner's
// BackgroundWork::WaitForAll() after each frame makes the next frame's drain see all of them. That clock runs on
// while the game is paused behind a full-screen ad or the consent form.
class AdSdks {
 public:
  struct Options {
    bool headless = true;  // full-screen ads close themselves; forms are answered by configuration
    uint64_t seed = 0;     // the run's seed: drives partial fill rates
  };

  AdSdks(Engine& engine, const AdSdkConfig& config, Options options);
  ~AdSdks();
  AdSdks(const AdSdks&) = delete;
  AdSdks& operator=(const AdSdks&) = delete;

  // The set constructed last that is still alive, or nullptr when the run has none.
  static AdSdks* Current();

  SimulatedAdNetwork& Mediation() { return *mediation_; }
  SimulatedAdNetwork& Direct() { return *direct_; }
  // The network named "mediation" or "direct", or nullptr.
  SimulatedAdNetwork* Network(std::string_view name);
  ConsentSdk& Consent() { return *consent_; }
  AdOverlay& Overlay() { return *overlay_; }
  const AdSdkConfig& Config() const { return config_; }
  // Headless, ads close themselves and forms answer by configuration; in a window the player does both.
  bool Headless() const { return headless_; }
  // A full-screen ad of either network is on screen (the game's input is taken until it closes).
  bool FullScreenAdShowing() const;

  // One frame's work, as the engine hooks run it (tests with an engine of their own may call them directly).
  void DeclareUi();
  void Tick(double now);
  // Pauses the game while a full-screen ad or the consent form is up, and resumes it after.
  void HoldTheGame();

 private:
  Engine& engine_;
  Ref<GameObject> engineLife_;  // the engine's kept-objects root: empty once the engine is gone
  AdSdkConfig config_;
  bool headless_;
  std::unique_ptr<AdOverlay> overlay_;
  std::unique_ptr<SimulatedAdNetwork> mediation_;
  std::unique_ptr<SimulatedAdNetwork> direct_;
  std::unique_ptr<ConsentSdk> consent_;
  std::shared_ptr<bool> alive_;  // the engine hooks hold it weakly: they do nothing once this set is gone
  AdSdks* previous_ = nullptr;
};

}  // namespace cakery
