#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class CreamKnifeDrag;

// The opening every knife-and-bowl cream scene shares: the plate with the cake slides in, the bowl jumps in, the
// knife takes up cream four times, comes to rest and is handed to the player; once the cream is done the knife
// stops following the finger and the scene's own way out begins.
class CreamKnifeScene : public Script {
 public:
  Ref<GameObject> CreamBowl;   // jumps in, and away once the knife is out
  Ref<GameObject> Knife;       // starts under another object; carries a sprite and a collider to be dragged by
  Ref<GameObject> CreamKnife;  // the cream on the knife's blade; grows while the knife takes up cream
  Ref<GameObject> Plate;       // the plate with the cake; slides in and out along its local x

  // Runs the entry sequence.
  void Start() override;
  // The cream is done: the knife stops following the finger, then the scene leaves its own way.
  // Only the first call counts; one that comes during the entry takes effect when the entry is over.
  void OnComplete();

  // The knife's drag while the player may move it; empty before the hand-over and after completion.
  CreamKnifeDrag* KnifeDrag() const { return knifeDrag_.Get(); }
  bool Completed() const { return completed_; }

 protected:
  // How the bowl goes once the knife has its cream.
  enum class BowlLeaves { ByJump, Straight };
  explicit CreamKnifeScene(BowlLeaves bowlLeaves) : bowlLeaves_(bowlLeaves) {}

  // The moment the plate starts sliding in.
  virtual void PlateComingIn() {}
  // The scene's way out after the cream is done.
  virtual StepSequence OnNextScene() = 0;

  template <class T>
  static void DescribeKnifeScene(ClassBuilder<T>& c);

 private:
  template <class T, class M>
  static M T::*Own(M CreamKnifeScene::*member) {
    return member;
  }
  StepSequence Entry();
  void HandOverKnife();

  BowlLeaves bowlLeaves_;
  Ref<CreamKnifeDrag> knifeDrag_;
  bool handedOver_ = false;
  bool completed_ = false;
};

template <class T>
void CreamKnifeScene::DescribeKnifeScene(ClassBuilder<T>& c) {
  c.Field("CreamBowl", Own<T>(&CreamKnifeScene::CreamBowl))
      .Field("Knife", Own<T>(&CreamKnifeScene::Knife))
      .Field("CreamKnife", Own<T>(&CreamKnifeScene::CreamKnife))
      .Field("Plate", Own<T>(&CreamKnifeScene::Plate))
      .Handler("OnComplete", Own<T>(&CreamKnifeScene::OnComplete));
}

}  // namespace cakery
