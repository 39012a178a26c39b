#pragma once

#include <string>
#include <vector>

#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Lets one shared scene (the batter and the oven) dress for the cake being made: the caramel and doll lines get
// their own table and background pictures; every other cake keeps the scene's own.
class BgHandler : public Script {
 public:
  static constexpr const char* kCaramelAfterBake = "3.CaramelCreamCake";
  static constexpr const char* kDollAfterBake = "2.DollCakeCream";

  std::vector<Ref<SpriteRenderer>> Tables;
  std::vector<Ref<SpriteRenderer>> Bgs;
  std::string Caramel_tableSp;
  std::string Caramel_bgSp;
  std::string Doll_tableSp;
  std::string Doll_bgSp;

  void Start() override;

  static void Describe(ClassBuilder<BgHandler>& c);

 private:
  void Dress(const std::string& table, const std::string& background);
};

}  // namespace cakery
