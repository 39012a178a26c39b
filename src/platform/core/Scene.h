#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.h"

namespace cakery {

// One scene: a named tree of objects under a hidden root, plus the bot's steps for it.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();

  const std::string& name() const { return name_; }
  GameObject& root() { return *root_; }
  const GameObject& root() const { return *root_; }
  // A top-level object or a descendant by a '/'-separated path of names.
  GameObject* Find(std::string_view path) const { return root_->Find(path); }
  GameObject& CreateObject(std::string name) { return root_->AddChild(std::move(name)); }

  // The file the scene came from, for messages; empty for scenes built in code.
  std::string sourceFile;
  // The autoplay steps the scene file carries (an array, possibly empty).
  nlohmann::json autoplay = nlohmann::json::array();

 private:
  std::string name_;
  std::unique_ptr<GameObject> root_;
};

}  // namespace cakery
