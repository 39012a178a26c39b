#include "platform/services/AdSdks.h"

#include "platform/core/Engine.h"

namespace cakery {

namespace {
AdSdks* current = nullptr;
}  // namespace

AdSdks::AdSdks(Engine& engine, const AdSdkConfig& config, Options options)
    : engine_(engine),
      engineLife_(&engine.persistentRoot()),
      config_(config),
      headless_(options.headless),
      overlay_(std::make_unique<AdOverlay>(engine)),
      // Each network draws from its own stream, so one network's loads never change the other's fill.
      mediation_(std::make_unique<SimulatedAdNetwork>(engine, config.mediation, *overlay_, options.headless,
                                                      options.seed * 2 + 1)),
      direct_(std::make_unique<SimulatedAdNetwork>(engine, config.direct, *overlay_, options.headless,
                                                   options.seed * 2 + 2)),
      consent_(std::make_unique<ConsentSdk>(engine, config.consent, *overlay_, options.headless)),
      alive_(std::make_shared<bool>(true)),
      previous_(current) {
  current = this;
  std::weak_ptr<bool> alive = alive_;
  // Before drawing, so the ImmediateUi buttons are declared in the frame they are drawn in.
  engine.AddHook(Engine::Phase::Physics, [this, alive] {
    if (!alive.lock()) return;
    DeclareUi();
    HoldTheGame();
  });
  // After the dispatcher's drain, so what is posted now is drained next frame, in every run alike.
  engine.AddHook(Engine::Phase::EndOfFrame, [this, alive] {
    if (!alive.lock()) return;
    Tick(engine_.time.unscaledTime);
    HoldTheGame();
  });
}

AdSdks::~AdSdks() {
  if (current == this) current = previous_;
  if (!engineLife_) return;
  engine_.pause.Set(GamePause::Reason::FullScreenAd, false);
  engine_.pause.Set(GamePause::Reason::ConsentDialog, false);
}

// The game waits behind a full-screen ad and behind the consent form, headless as in the window; the stand-ins
// go on by the unscaled clock.
void AdSdks::HoldTheGame() {
  engine_.pause.Set(GamePause::Reason::FullScreenAd, FullScreenAdShowing());
  engine_.pause.Set(GamePause::Reason::ConsentDialog, consent_->FormShowing());
}

AdSdks* AdSdks::Current() { return current; }

SimulatedAdNetwork* AdSdks::Network(std::string_view name) {
  if (name == mediation_->Name()) return mediation_.get();
  if (name == direct_->Name()) return direct_.get();
  return nullptr;
}

bool AdSdks::FullScreenAdShowing() const { return mediation_->FullScreenShowing() || direct_->FullScreenShowing(); }

void AdSdks::DeclareUi() {
  mediation_->DeclareUi();
  direct_->DeclareUi();
  overlay_->DeclareUi();
}

void AdSdks::Tick(double now) {
  mediation_->Tick(now);
  direct_->Tick(now);
  consent_->Tick(now);
}

}  // namespace cakery
