#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cakery::testing {

// An engine on the fixed 1/60 s clock, quiet on standard error, with its trace kept in memory.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  EngineFixture() {
    Log::SetEcho(false);
    engine.trace.OpenStream(traceText);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  // The frames of kDt that make up this many seconds, and stepping them.
  static int FramesFor(double seconds) { return static_cast<int>(std::lround(seconds / kDt)); }
  void Seconds(double seconds) { Frames(FramesFor(seconds)); }
  // An object at a local position, under parent or at the top of the scene.
  GameObject& Object(const std::string& name, Vec3 at = {}, GameObject* parent = nullptr) {
    GameObject& o = engine.CreateObject(name, parent);
    o.transform.localPosition = at;
    return o;
  }
  // The object stands at this local x and y.
  static void ExpectAt(const GameObject& o, Vec3 at) {
    EXPECT_NEAR(o.transform.localPosition.x, at.x, 1e-3) << o.name;
    EXPECT_NEAR(o.transform.localPosition.y, at.y, 1e-3) << o.name;
  }
  // Opens an empty scene so that objects created in it are live.
  Scene& OpenEmptyScene(const std::string& name = "Test") {
    engine.OpenScene(std::make_unique<Scene>(name));
    return engine.scene();
  }
  std::vector<std::string> TraceLines() const {
    std::vector<std::string> lines;
    std::istringstream in(traceText.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::ostringstream traceText;
  Engine engine;
};

}  // namespace cakery::testing
