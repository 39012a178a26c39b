#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/SceneFile.h"

namespace cakery {

// Resolves a scene's references and event calls once its whole tree exists, noting where each problem is.
class SceneBinder : public BindContext {
 public:
  // Looks in scene first, then under persistent (may be null); problems get one line each, naming file.
  SceneBinder(Scene& scene, GameObject* persistent, const ClassRegistry& registry, const std::string& file,
              std::vector<std::string>& problems)
      : scene_(scene), persistent_(persistent), registry_(registry), file_(file), problems_(problems) {}

  // Sets where the next problems are: the file that wrote the value (null: the scene's), the object's path there,
  // the entry ("script EggController") and the field. References then read as that file writes them.
  void At(const RecordSource* source, std::string_view path, std::string_view entry, std::string_view field);
  // Adds a problem line at the place At set.
  void Problem(std::string_view reason);

  // The object "@Path/To/Object" names, in the scene or else among the kept objects; throws BindError.
  GameObject& ResolveObject(std::string_view reference) override;
  // Adds each call that resolves; each one that does not becomes its own problem line and is left out.
  void BindEvent(Event& event, const nlohmann::json& calls) override;

 private:
  GameObject* Find(std::string_view path) const;
  std::string InScene(std::string_view path) const;
  BoundCall ResolveCall(const nlohmann::json& item) const;

  Scene& scene_;
  GameObject* persistent_;
  const ClassRegistry& registry_;
  const std::string& file_;
  std::vector<std::string>& problems_;
  const RecordSource* source_ = nullptr;
  std::string path_, entry_, field_;
};

}  // namespace cakery
