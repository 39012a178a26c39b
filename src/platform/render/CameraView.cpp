/*
 * Turns a camera's position and orthographic size into the scale and screen centre with which
 * world points are mapped to pixels.
 */
#include "platform/render/CameraView.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"

namespace cakery {

// The orthographic size is half the visible height in world units: 3.6 on 720 pixels gives 720 /
// 7.2 = 100 pixels per unit. The 1e-4 floor keeps a zero size from dividing by zero.
CameraView::CameraView(Vec3 position, float orthographicSize, int screenWidth, int screenHeight)
    : position_(position),
      pixelsPerUnit_(static_cast<float>(screenHeight) / (2.0f * std::max(orthographicSize, 1e-4f))),
      halfWidth_(static_cast<float>(screenWidth) * 0.5f),
      halfHeight_(static_cast<float>(screenHeight) * 0.5f) {}

CameraView CameraView::Of(const Camera* camera, const Device& device) {
  float size = camera ? camera->orthographicSize : 3.6f;
  Vec3 at = camera ? camera->transform().position() : Vec3{};
  return CameraView(at, size, device.screenWidth, device.GameHeight());
}

}  // namespace cakery
