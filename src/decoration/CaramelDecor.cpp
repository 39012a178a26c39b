#include "decoration/CaramelDecor.h"

namespace cakery {

bool CaramelDecor::IsCaramelCompleted = false;
Ref<CaramelDecor> CaramelDecor::instance;

CaramelDecor::CaramelDecor()
    : DecorationEnding({.adBreak = &CaramelDecor::AdBreakPoint,
                        .mrecAtCompletion = true,
                        .beforeEndButtons = 0,
                        .asksForReview = false,
                        .choicesVibrate = true}) {}

AdBreak CaramelDecor::AdBreakPoint() {
  return {"CaramelDecor", &IsCaramelCompleted, "SceneComplete", "Ad Showed CaramelDecor", [] {
            if (CaramelDecor* decor = instance.Get()) decor->AfterAdCompleted();
          }};
}

void CaramelDecor::Describe(ClassBuilder<CaramelDecor>& c) {
  c.Handler("AfterAdCompleted", &CaramelDecor::AfterAdCompleted);
  DescribeEnding(c);
}

void CaramelDecor::Awake() { instance = this; }

void CaramelDecor::AfterAdCompleted() { EndAfterAdBreak(); }

}  // namespace cakery
