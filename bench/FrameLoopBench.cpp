#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Collider2D.h"
#include "platform/mask/EraseMaskSurface.h"
#include "platform/sequence/StepSequence.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {
namespace {

// A sprinkle that bobs for ever on a tween and hops on its own step sequence, as scene decorations do.
class Sprinkle : public Script {
 public:
  void Start() override {
    tweens().MoveLocalY(gameObject(), transform().localPosition.y + 0.3f, 0.8f).SetLoops(-1, LoopType::Yoyo);
    tweens().RotateLocal(gameObject(), {0, 0, 360}, 2.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    StartSequence(Hop());
  }
  StepSequence Hop() {
    for (;;) {
      co_await Wait(0.25 + random().Range(0.0f, 0.25f));
      tweens().ScaleTo(gameObject(), random().Range(0.8f, 1.2f), 0.2f).SetEase(Ease::OutBack);
      co_await NextFrame();
    }
  }
};

void BuildKitchen(Engine& engine, int objects, bool withColliders) {
  engine.OpenScene(std::make_unique<Scene>("Bench"));
  for (int i = 0; i < objects; ++i) {
    GameObject& o = engine.scene().CreateObject("Sprinkle" + std::to_string(i));
    o.transform.localPosition = {static_cast<float>(i % 25) * 0.5f - 6, static_cast<float>(i / 25) * 0.35f - 3.5f, 0};
    o.AddComponent<SpriteRenderer>().sortingOrder = i % 7;
    if (withColliders) o.AddComponent<BoxCollider2D>();
    o.AddComponent<Sprinkle>();
  }
}

// Headless frames per second of a scene of 500 objects, each with running tweens and a step sequence;
// the second argument gives every object a collider too, so physics follows 500 moving, turning, scaling bodies.
void BM_HeadlessFrames(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildKitchen(engine, static_cast<int>(state.range(0)), state.range(1) != 0);
  for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60);  // warm up: every script started
  for (auto _ : state) engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrames)->Args({500, 1})->Args({500, 0})->Unit(benchmark::kMicrosecond);

// One frame's dab of the cream scenes' soft brush on their 512-cell cream, the finger moving across it.
void BM_CreamBrushDab(benchmark::State& state) {
  GameObject cream("Cream");
  cream.AddComponent<SpriteRenderer>().size = {4.8f, 3.4f};
  auto& mask = cream.AddComponent<EraseMaskSurface>();
  mask.resolution = 512;
  mask.brushRadius = 0.55f;
  mask.brushSoftness = 0.3f;
  mask.Fill();
  mask.SetMode(EraseMaskSurface::Mode::Restore);
  float x = -2.4f;
  for (auto _ : state) {
    mask.StrokeAt({x, 0.3f, 0});
    x = x > 2.4f ? -2.4f : x + 0.05f;
  }
  benchmark::DoNotOptimize(mask.ErasedFraction());
}
BENCHMARK(BM_CreamBrushDab)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cakery
