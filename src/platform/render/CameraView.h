#pragma once

#include "platform/core/Math.h"

namespace cakery {

class Camera;
class Device;

// How the main camera maps the world onto the screen: orthographic along z, world y up, screen y down.
class CameraView {
 public:
  CameraView(Vec3 position, float orthographicSize, int screenWidth, int screenHeight);
  // The view of this camera (nullptr: the default camera at the origin) on the device's screen.
  static CameraView Of(const Camera* camera, const Device& device);

  // The screen point in pixels, the same as Input::WorldToScreen; z is dropped.
  Vec2 WorldToScreen(Vec3 world) const {
    return {halfWidth_ + (world.x - position_.x) * pixelsPerUnit_,
            halfHeight_ - (world.y - position_.y) * pixelsPerUnit_};
  }
  float PixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  Vec3 position_;
  float pixelsPerUnit_;
  float halfWidth_;
  float halfHeight_;
};

}  // namespace cakery
