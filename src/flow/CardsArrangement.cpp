/*
 * Sorts the cards into the slots given by LevelManagerOrder's names each time the script is
 * enabled. Awake must record the slots first, because Arrange overwrites the cards' own positions
 * and would otherwise have no fixed layout to work from. Slots follow the level order, while
 * labels and looks are indexed by the card's place in SelectionCards.
 */
#include "flow/CardsArrangement.h"

#include "flow/LevelManagerOrder.h"
#include "platform/core/Log.h"
#include "platform/core/UIText.h"

namespace cakery {

namespace {
// Positions count from 0 and labels from 1, so position 0 reads "Level 1".
std::string LevelLabel(size_t position) { return "Level " + std::to_string(position + 1); }
}  // namespace

void CardsArrangement::Describe(ClassBuilder<CardsArrangement>& c) {
  c.Field("SelectionCards", &CardsArrangement::SelectionCards)
      .Field("CardsPosition", &CardsArrangement::CardsPosition)
      .Field("levelNo", &CardsArrangement::levelNo)
      .Handler("UnlockButton", &CardsArrangement::UnlockButton)
      .Handler("LockButton", &CardsArrangement::LockButton);
}

void CardsArrangement::Awake() {
  CardsPosition.clear();
  for (const Ref<GameObject>& card : SelectionCards) CardsPosition.push_back(card->transform.localPosition);
}

void CardsArrangement::OnEnable() { Arrange(); }

void CardsArrangement::Arrange() {
  LevelManagerOrder* order = LevelManagerOrder::Instance.Get();
  // Covers three cases: no order holder, an empty order, or no label objects.
  if (!order || order->levelNames.empty() || levelNo.empty()) {
    Log::Warning("No level names available in LevelManager.");
    return;
  }
  if (CardsPosition.size() < SelectionCards.size()) {
    Log::Warning("Not enough card positions defined for the SelectionCards.");
    return;
  }
  // Indexed by card, not by slot: if SelectionCards[2] is named first in the order, it moves to
  // slot 0 and labels[2] becomes "Level 1".
  std::vector<std::string> labels(SelectionCards.size());
  const std::vector<std::string>& names = order->levelNames;
  for (size_t i = 0; i < names.size() && i < SelectionCards.size(); ++i) {
    GameObject* card = FindCardByName(names[i]);
    if (!card) {
      Log::Warning("Card with name " + names[i] + " not found!");
      // The slot stays unfilled, since later names keep their own positions.
      continue;
    }
    card->transform.localPosition = CardsPosition[i];
    int index = CardIndex(*card);
    labels[index] = LevelLabel(i);
    ShowLook(index, i == 0);
  }
  for (size_t j = 0; j < levelNo.size() && j < SelectionCards.size(); ++j)
    levelNo[j]->text = labels[j].empty() ? LevelLabel(j) : labels[j];
}

GameObject* CardsArrangement::FindCardByName(const std::string& name) const {
  for (const Ref<GameObject>& card : SelectionCards)
    if (card && card->name == name) return card.Get();
  return nullptr;
}

int CardsArrangement::CardIndex(const GameObject& card) const {
  for (size_t i = 0; i < SelectionCards.size(); ++i)
    if (SelectionCards[i].Get() == &card) return static_cast<int>(i);
  return -1;
}

void CardsArrangement::ShowLook(int index, bool unlocked) {
  if (index < 0 || index >= static_cast<int>(SelectionCards.size())) return;
  // Both looks are fixed child indexes, so each card needs at least four children.
  const auto& looks = SelectionCards[index]->children();
  looks[kUnlockedChild]->SetActive(unlocked);
  looks[kLockedChild]->SetActive(!unlocked);
}

void CardsArrangement::UnlockButton(int index) { ShowLook(index, true); }
void CardsArrangement::LockButton(int index) { ShowLook(index, false); }

}  // namespace cakery
