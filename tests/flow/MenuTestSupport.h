#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ScriptRegistry.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Services.h"
#include "support/EngineFixture.h"

namespace cakery::testing {

// An engine whose scene changes open empty scenes by name, with analytics and the log traced, and the flow's
// process-wide state cleared before and after each test.
class MenuFixture : public EngineFixture {
 protected:
  MenuFixture() {
    ResetGameStatics();
    Services::Reset();
    AnalyticsManager::Configure({}, &engine.trace);
    Log::AttachTrace(&engine.trace);
    engine.SetSceneLoader([](const std::string& name) { return std::make_unique<Scene>(name); });
  }
  ~MenuFixture() override {
    Log::AttachTrace(nullptr);
    Services::Reset();
    ResetGameStatics();
  }

  // The trace lines of one event kind ("analytics", "log", "haptics"...).
  std::vector<std::string> Events(const std::string& kind) const {
    std::vector<std::string> out;
    for (const std::string& line : TraceLines())
      if (line.find("\"" + kind + "\"") != std::string::npos) out.push_back(line);
    return out;
  }
  // The analytics lines that carry a text, e.g. "\"Level_3\":\"Home\"".
  int CountEvents(const std::string& kind, const std::string& text) const {
    int n = 0;
    for (const std::string& line : Events(kind))
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  // An object created hidden, so a script added to it wakes only when the test shows it.
  GameObject& HiddenObject(const std::string& name) {
    GameObject& object = engine.CreateObject(name);
    object.SetActive(false);
    return object;
  }
};

}  // namespace cakery::testing
