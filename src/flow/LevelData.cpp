/*
 * Reads one level entry from JSON strictly: unknown keys and wrongly typed values throw BindError.
 */
#include "flow/LevelData.h"

#include <set>

namespace cakery {

void FieldTraits<LevelData>::Bind(LevelData& f, const nlohmann::json& v, BindContext& ctx) {
  if (!v.is_object()) throw BindError("expected a level entry {\"CakeName\", \"Scenes\", ...}, got " + JsonKind(v));
  static const std::set<std::string> known = {"CakeName", "Scenes", "AfterBakeScenes", "DollCakeNum"};
  for (auto it = v.begin(); it != v.end(); ++it)
    if (!known.count(it.key())) throw BindError("a level entry has no setting \"" + it.key() + "\"");
  // Clears values from an earlier bind, so a missing key gives the default and not the old value.
  f = {};
  try {
    // Bound first so that a later failure can name the cake, as in: level entry "Caramelcake":
    // followed by the cause.
    if (v.contains("CakeName")) FieldTraits<std::string>::Bind(f.CakeName, v["CakeName"], ctx);
    if (v.contains("Scenes")) FieldTraits<std::vector<std::string>>::Bind(f.Scenes, v["Scenes"], ctx);
    if (v.contains("AfterBakeScenes"))
      FieldTraits<std::vector<std::string>>::Bind(f.AfterBakeScenes, v["AfterBakeScenes"], ctx);
    if (v.contains("DollCakeNum")) FieldTraits<int>::Bind(f.DollCakeNum, v["DollCakeNum"], ctx);
  } catch (const BindError& e) {
    throw BindError("level entry \"" + f.CakeName + "\": " + e.what());
  }
}

}  // namespace cakery
