#pragma once

namespace cakery {

// Which of the four doll cakes is being made, read from the hand-off state the level flow sets.
class DollVariant {
 public:
  static constexpr int kPink = 0;
  static constexpr int kYellow = 1;
  static constexpr int kBlue = 2;
  static constexpr int kYellow2 = 3;
  static constexpr int kCount = 4;

  static bool IsKnown(int variant) { return variant >= 0 && variant < kCount; }
  // The running doll cake. A number outside the four dolls (a bad catalogue entry or selection card) is logged
  // once per call with the asking scene's name and played as the pink doll, so every doll scene still reaches
  // its next step and no per-doll list is read past its end.
  static int Current(const char* askedBy);
};

}  // namespace cakery
