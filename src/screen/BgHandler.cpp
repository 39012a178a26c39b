/*
 * Picks the pictures by the scene due after baking: Start compares LevelMenager::AfterBakeScene
 * with two scene names, and Dress writes the matching pair of picture names onto the listed
 * sprites.
 */
#include "screen/BgHandler.h"

#include "flow/LevelMenager.h"

namespace cakery {

void BgHandler::Describe(ClassBuilder<BgHandler>& c) {
  c.Field("Tables", &BgHandler::Tables)
      .Field("Bgs", &BgHandler::Bgs)
      .Field("Caramel_tableSp", &BgHandler::Caramel_tableSp)
      .Field("Caramel_bgSp", &BgHandler::Caramel_bgSp)
      .Field("Doll_tableSp", &BgHandler::Doll_tableSp)
      .Field("Doll_bgSp", &BgHandler::Doll_bgSp);
}

void BgHandler::Start() {
  const std::string& afterBake = LevelMenager::AfterBakeScene;
  if (afterBake == kCaramelAfterBake) Dress(Caramel_tableSp, Caramel_bgSp);
  if (afterBake == kDollAfterBake) Dress(Doll_tableSp, Doll_bgSp);
}

// Null entries are skipped, but the names are written unchecked, even an empty one.
void BgHandler::Dress(const std::string& table, const std::string& background) {
  for (const auto& sprite : Tables)
    if (sprite) sprite->image = table;
  for (const auto& sprite : Bgs)
    if (sprite) sprite->image = background;
}

}  // namespace cakery
