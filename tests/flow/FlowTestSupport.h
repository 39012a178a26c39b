#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "flow/LevelData.h"
#include "flow/LevelManagerOrder.h"
#include "flow/LevelMenager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"

namespace cakery::testing {

// The ad service world of the ads tests, plus the flow's statics cleared, the diagnostic log traced and every
// scene request recorded but not carried out, so a test can still look at the scene that asked.
class FlowFixture : public LiveAdsFixture {
 protected:
  FlowFixture() {
    Log::AttachTrace(&engine.trace);
    engine.SetSceneLoader([this](const std::string& name) {
      opened.push_back(name);
      return std::unique_ptr<Scene>();
    });
  }
  ~FlowFixture() override { Log::AttachTrace(nullptr); }

  std::vector<nlohmann::json> Events(const std::string& ev) const {
    std::vector<nlohmann::json> found;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_discarded() && event.value("ev", "") == ev) found.push_back(event);
    }
    return found;
  }
  // The GameData analytics payloads, in order.
  std::vector<nlohmann::json> GameData() const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : Events("analytics"))
      if (e.value("name", "") == "GameData") out.push_back(e["payload"]);
    return out;
  }
  bool Logged(const std::string& text) const {
    for (const nlohmann::json& e : Events("log"))
      if (e.value("text", "") == text) return true;
    return false;
  }

  std::vector<std::string> opened;
};

// The six cakes of the default level order with their first and after-bake scenes and doll variants.
inline std::vector<LevelData> DefaultCatalogue() {
  return {
      {"StrawberryCake", {"1.StrawberryCut"}, {"3.StrawberryCreamCake"}, 0},
      {"BlueDollCake", {"1.Dollpondant"}, {"2.DollCakeCream"}, 2},
      {"Caramelcake", {"1.CaramelMaking"}, {"3.CaramelCreamCake"}, 0},
      {"PinkDollCake", {"1.Dollpondant"}, {"2.DollCakeCream"}, 0},
      {"YellowDollCake", {"1.Dollpondant"}, {"2.DollCakeCream"}, 1},
      {"YellowDollCake2", {"1.Dollpondant"}, {"2.DollCakeCream"}, 3},
  };
}

}  // namespace cakery::testing
