#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class UIText;

// Lays the selection screen's cake cards out in level order: the first cake of the order unlocked in the first
// slot, every other card found locked in its order's slot, each labelled with its level number.
class CardsArrangement : public Script {
 public:
  // Child of a card shown while it is playable, and the one shown while it is locked.
  static constexpr size_t kUnlockedChild = 1;
  static constexpr size_t kLockedChild = 3;

  // The cards; each card's object name is a cake name of the level order.
  std::vector<Ref<GameObject>> SelectionCards;
  // The slots: the cards' local positions as the scene lays them out, recorded when the script wakes.
  std::vector<Vec3> CardsPosition;
  // Each card's level label, in the order of SelectionCards.
  std::vector<Ref<UIText>> levelNo;

  void Awake() override;
  void OnEnable() override;

  // The first card whose object name is name, or nullptr.
  GameObject* FindCardByName(const std::string& name) const;
  // Shows the card's playable look; an index past the last card does nothing.
  void UnlockButton(int index);
  // Shows the card's locked look; an index past the last card does nothing.
  void LockButton(int index);

  static void Describe(ClassBuilder<CardsArrangement>& c);

 private:
  void Arrange();
  int CardIndex(const GameObject& card) const;
  void ShowLook(int index, bool unlocked);
};

}  // namespace cakery
