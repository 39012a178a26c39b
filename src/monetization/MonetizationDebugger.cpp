/*
 * Polls an invisible button each frame and switches the logs on after enough presses. Awake works
 * out the button's rectangle, Update draws it and forwards a click to Press, and Start schedules
 * the removal of the whole game object.
 */
#include "monetization/MonetizationDebugger.h"

#include "monetization/MonetizationServices.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ImmediateUi.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

void MonetizationDebugger::Describe(ClassBuilder<MonetizationDebugger>& c) {
  c.Field("logsCount", &MonetizationDebugger::logsCount)
      .Field("width", &MonetizationDebugger::width)
      .Field("height", &MonetizationDebugger::height)
      .Handler("Press", &MonetizationDebugger::Press);
}

void MonetizationDebugger::Awake() {
  auto w = static_cast<float>(device().screenWidth);
  auto h = static_cast<float>(device().screenHeight);
  // With the default fractions a 1000 x 800 screen gives {800, 600, 200, 200}.
  buttonRect = {w * (1 - width), h * (1 - height), w * width, h * height};
}

void MonetizationDebugger::Start() {
  Invoke([this] { engine()->Destroy(gameObject()); }, kLifetime);
}

void MonetizationDebugger::Update() {
  ImmediateUi* ui = ImmediateUi::Current();
  if (ui && ui->Button(buttonRect, kLabel, transparent)) Press();
}

void MonetizationDebugger::Press() {
  // Testing for equality makes the fifth press act once; a sixth only raises the count.
  if (++logsCount != kPressesToEnable) return;
  MonetizationServices::ShowToast("Logs Enabled");
  store().SetInt("UseLogs", 1);
  store().Save();
  Log::SetEnabled(true);
}

}  // namespace cakery
