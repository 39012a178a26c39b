#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/FieldTraits.h"

namespace cakery {

// One cake of the catalogue: its name in the level order and the scenes that play it.
struct LevelData {
  std::string CakeName;
  std::vector<std::string> Scenes;           // the first scene; one entry
  std::vector<std::string> AfterBakeScenes;  // the scene the oven opens; one entry
  int DollCakeNum = 0;                       // doll variant: 0 pink, 1 yellow, 2 blue, 3 second yellow

  bool operator==(const LevelData&) const = default;
};

// Scene files write an entry as {"CakeName": "Caramelcake", "Scenes": ["1.CaramelMaking"],
// "AfterBakeScenes": ["3.CaramelCreamCake"], "DollCakeNum": 0}; a missing key keeps its default.
template <>
struct FieldTraits<LevelData> : PlainField<LevelData> {
  static const char* Name() { return "level entry"; }
  static void Bind(LevelData& f, const nlohmann::json& v, BindContext& ctx);
};

}  // namespace cakery
