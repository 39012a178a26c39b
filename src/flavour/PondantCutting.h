#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class SoundSource;
class SpriteRenderer;
class TransformAnimator;

// One doll's cutting stage: a board with the rolled sheet jumps in, the cutter follows, and one tap cuts the
// piece out: its edges lift one after another, the cutter leaves, the rest of the sheet slides away and the piece
// settles back before the batter scene follows. The four dolls share this script; only their scene data differ.
class PondantCutting : public Script {
 public:
  static constexpr const char* kNextScene = "BatterMake";
  static constexpr float kBoneLift = 0.4f;
  static constexpr int kKnifeLeavingOrder = 20;  // above the piece and the board while it flies off

  Ref<GameObject> Board;
  Ref<GameObject> Knife;
  Ref<GameObject> Pondant;       // the sheet, slid away after the cut
  Ref<GameObject> PondantPiece;  // the cut piece, taken out of the sheet first so it stays
  Ref<GameObject> PondantIndi;
  Ref<GameObject> KnifeIndi;
  Ref<BoxCollider2D> KnifeCol;
  Ref<TransformAnimator> KnifeAnim;  // runs only during the cut
  Ref<SpriteRenderer> KnifeSp;
  std::vector<Ref<GameObject>> AllBones;  // lifted and lowered in this order
  Ref<SoundSource> EnterSound;
  Ref<SoundSource> cutSound;

  // The board and the cutter come in.
  void Start() override;
  // The cutter is tapped: the one cut of this stage.
  void KnifeClick();

  bool Cutting() const { return cut_; }

  static void Describe(ClassBuilder<PondantCutting>& c);

 private:
  StepSequence EnterWork();
  StepSequence KnifeWork();

  int boneIndex_ = 0;  // shared by the lifting and the lowering pass
  bool cut_ = false;
};

}  // namespace cakery
