/*
 * Creates the hidden root and flags it, so walks up the parents can stop there.
 */
#include "platform/core/Scene.h"

namespace cakery {

Scene::Scene(std::string name) : name_(std::move(name)), root_(std::make_unique<GameObject>(name_)) {
  root_->isRoot_ = true;
}

Scene::~Scene() = default;

}  // namespace cakery
