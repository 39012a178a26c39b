#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneFile.h"

namespace cakery {

// Turns a scene file's text into plain records, checking its shape but not its classes.
class SceneParser {
 public:
  // The records of the text; each shape problem adds a line naming sourceName to problems and the
  // rest is still read. A JSON syntax error throws SceneError at once, with its line and column.
  static SceneFile Parse(std::string_view text, const std::string& sourceName, std::vector<std::string>& problems);
  // The same for a prefab file, whose records name source as where they come from.
  static PrefabFile ParsePrefab(std::string_view text, SourceRef source, std::vector<std::string>& problems);
};

}  // namespace cakery
