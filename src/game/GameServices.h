#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace cakery {

class Engine;
class AdSdks;

// What the game's ad and analytics service takes from the run.
struct GameServicesSetup {
  nlohmann::json config = nlohmann::json::object();  // the parsed config/game.json
  std::string configFile;
  std::string dataDir;
  std::string assetsDir;
  std::string remoteConfigUrl;  // --remote-config; empty: the configuration's address
  bool headless = true;
  uint64_t seed = 1;
};

// Starts the ad and consent SDK stand-ins and hands the ad service its configuration, before the objects that
// live for the whole run are created; stops the service's threads before the engine goes.
class GameServices {
 public:
  GameServices(Engine& engine, const GameServicesSetup& setup);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

 private:
  std::unique_ptr<AdSdks> sdks_;
};

}  // namespace cakery
