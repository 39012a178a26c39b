/*
 * Turns the progress reports of a mask surface into a single completion event. Start begins
 * emptying the surface and subscribes to the reports, which are ignored until prepared_ is set.
 * The first report below the threshold completes the cream, ends the subscription and raises
 * OnDone.
 */
#include "decoration/DrawHandler.h"

namespace cakery {

void DrawHandler::Describe(ClassBuilder<DrawHandler>& c) {
  c.Field("_EraseMask", &DrawHandler::_EraseMask)
      .Field("EraseMask_Erase", &DrawHandler::EraseMask_Erase)
      .Field("OnDone", &DrawHandler::OnDone)
      .Field("CreamSound", &DrawHandler::CreamSound);
}

void DrawHandler::Start() {
  StartSequence(RestoreTexture());
  EraseMaskSurface* reporter = Reporter();
  if (!reporter) return;
  subscribedTo_ = reporter;
  subscription_ = reporter->Subscribe([this](float progress) { RMaskProgress(progress); });
}

void DrawHandler::OnDestroy() { StopListening(); }

StepSequence DrawHandler::RestoreTexture() {
  _EraseMask->SetMode(EraseMaskSurface::Mode::Restore);
  co_await Wait(0.001);
  _EraseMask->Fill();
  prepared_ = true;
}

EraseMaskSurface* DrawHandler::Reporter() const { return EraseMask_Erase ? EraseMask_Erase.Get() : _EraseMask.Get(); }

void DrawHandler::StopListening() {
  // Uses the surface remembered at Start; the reset makes the later call from OnDestroy do
  // nothing.
  if (EraseMaskSurface* reporter = subscribedTo_.Get()) reporter->Unsubscribe(subscription_);
  subscribedTo_.Reset();
}

void DrawHandler::RMaskProgress(float progress) {
  // Strokes before the surface is emptied would read as a finished cream.
  if (!prepared_ || done_) return;
  if (CreamSound && !CreamSound->IsPlaying()) CreamSound->Play();
  // Exactly 0.2, or a NaN, returns here; 0.19 goes on.
  if (!(progress < kDoneBelow)) return;
  // Set before Clear, so a report raised by the clearing itself would be turned away above.
  done_ = true;
  _EraseMask->Clear();
  StopListening();
  if (CreamSound) CreamSound->Stop();
  OnDone.Invoke();
}

}  // namespace cakery
