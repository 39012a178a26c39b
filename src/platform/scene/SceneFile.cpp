/*
 * Translates a path written in a prefab file into the scene's naming, one enclosing file at a
 * time, innermost first.
 */
#include "platform/scene/SceneFile.h"

namespace cakery {

std::string RecordSource::InScene(std::string_view path) const {
  std::string out(path);
  for (const RecordSource* s = this; s; s = s->outer.get()) {
    if (s->rootName.empty()) continue;
    std::string_view head = std::string_view(out).substr(0, out.find('/'));
    if (head == s->rootName) out = s->placedPath + out.substr(head.size());
  }
  return out;
}

}  // namespace cakery
