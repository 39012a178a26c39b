/*
 * Builds a small card list in code, shows it and checks where each card ends up, what its label
 * says and whether it looks locked. Build fills the list while it is hidden, and activating it
 * makes CardsArrangement run: the first showing records the cards' x positions as slots, and every
 * showing deals the cards out to those slots in the order held by LevelManagerOrder::Instance. A
 * test must therefore set up the order, labels and looks before it calls Show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/CardsArrangement.h"
#include "flow/LevelManagerOrder.h"
#include "flow/MenuTestSupport.h"
#include "platform/core/UIText.h"

namespace cakery {
namespace {

class CardLayout : public testing::MenuFixture {
 protected:
  // Cards laid out one unit apart along x in the order given, each with four looks (child 1 unlocked, 3 locked)
  // and a label; the level-order holder gets order.
  void Build(const std::vector<std::string>& cardNames, const std::vector<std::string>& order) {
    OpenEmptyScene("Selection");
    GameObject& holder = HiddenObject("LevelOrder");
    // The holder is installed by hand and given its names directly, so the order does not depend
    // on the ads record.
    LevelManagerOrder::Instance = &holder.AddComponent<LevelManagerOrder>();
    LevelManagerOrder::Instance->levelNames = order;
    GameObject& list = HiddenObject("Cards");
    arrangement = &list.AddComponent<CardsArrangement>();
    for (size_t i = 0; i < cardNames.size(); ++i) {
      GameObject& card = list.AddChild(cardNames[i]);
      card.transform.localPosition = {static_cast<float>(i), 0, 0};
      for (int look = 0; look < 4; ++look) card.AddChild("Look" + std::to_string(look));
      // With child 1 off and child 3 still on, every card starts out locked.
      card.children()[1]->SetActive(false);
      arrangement->SelectionCards.emplace_back(card);
      // The label comes after the four looks and so becomes child 4. Added earlier, it would shift
      // the looks away from indices 1 and 3.
      arrangement->levelNo.emplace_back(card.AddChild("Label").AddComponent<UIText>());
    }
  }
  void Show() {
    arrangement->gameObject().SetActive(true);
    Frames(1);
  }
  // The index is the card's place in cardNames, not the slot it was moved to, so it stays valid
  // after arranging.
  GameObject& Card(size_t index) const { return *arrangement->SelectionCards[index]; }
  bool Unlocked(size_t index) const {
    bool unlocked = Card(index).children()[1]->activeSelf();
    // Exactly one of the two looks may be on. Checking it here covers every test that asks for the
    // lock state.
    EXPECT_NE(unlocked, Card(index).children()[3]->activeSelf()) << "card " << index << " shows both looks";
    return unlocked;
  }
  std::string Label(size_t index) const { return arrangement->levelNo[index]->text; }

  CardsArrangement* arrangement = nullptr;
};

TEST_F(CardLayout, LaysTheCardsOutInLevelOrderWithTheFirstUnlocked) {
  // The build order differs from the level order, so each card has to move: Caramelcake is built
  // at x = 0 but is third in the order, so it ends at x = 2 as Level 3.
  Build({"Caramelcake", "StrawberryCake", "BlueDollCake"}, {"StrawberryCake", "BlueDollCake", "Caramelcake"});
  Show();
  EXPECT_EQ(Card(1).transform.localPosition.x, 0) << "StrawberryCake takes the first slot";
  EXPECT_EQ(Card(2).transform.localPosition.x, 1);
  EXPECT_EQ(Card(0).transform.localPosition.x, 2);
  EXPECT_EQ(Label(1), "Level 1");
  EXPECT_EQ(Label(2), "Level 2");
  EXPECT_EQ(Label(0), "Level 3");
  EXPECT_TRUE(Unlocked(1));
  EXPECT_FALSE(Unlocked(2));
  EXPECT_FALSE(Unlocked(0));
}

TEST_F(CardLayout, AMissingCardIsSkippedAndTheOthersStillArranged) {
  // "Ghost" has no card; "Extra" is in no order position.
  Build({"PinkDollCake", "Extra", "StrawberryCake", "BlueDollCake"},
        {"StrawberryCake", "Ghost", "BlueDollCake", "PinkDollCake"});
  // Cards are built locked, so the extra one is unlocked by hand. Its look can then show whether
  // arranging touched it.
  Card(1).children()[1]->SetActive(true);
  Card(1).children()[3]->SetActive(false);
  Show();
  EXPECT_EQ(CountEvents("log", "Card with name Ghost not found!"), 1);
  // Ghost still uses up position 1, so BlueDollCake goes to slot 2 as Level 3 instead of moving
  // up.
  EXPECT_EQ(Card(2).transform.localPosition.x, 0);
  EXPECT_EQ(Card(3).transform.localPosition.x, 2);
  EXPECT_EQ(Card(0).transform.localPosition.x, 3);
  EXPECT_EQ(Label(2), "Level 1");
  EXPECT_EQ(Label(3), "Level 3");
  EXPECT_EQ(Label(0), "Level 4");
  EXPECT_TRUE(Unlocked(2));
  EXPECT_FALSE(Unlocked(3));
  EXPECT_FALSE(Unlocked(0));
  // The card outside the order keeps its place and look, labelled by its own index.
  EXPECT_EQ(Card(1).transform.localPosition.x, 1);
  EXPECT_TRUE(Unlocked(1));
  EXPECT_EQ(Label(1), "Level 2");
}

TEST_F(CardLayout, ArrangesAgainEachTimeTheListShows) {
  Build({"BlueDollCake", "StrawberryCake"}, {"StrawberryCake", "BlueDollCake"});
  Show();
  arrangement->gameObject().SetActive(false);
  // Both the place and the look are disturbed while the list is hidden, so the checks below pass
  // only if the second showing arranges again.
  Card(0).transform.localPosition = {7, 7, 0};
  arrangement->UnlockButton(0);
  Show();
  EXPECT_EQ(Card(0).transform.localPosition.x, 1) << "the slots stay those recorded at creation";
  EXPECT_FALSE(Unlocked(0));
}

TEST_F(CardLayout, StopsWithAWarningWhenItCannotArrange) {
  struct Case {
    const char* name;
    std::vector<std::string> order;
    // Empties the label list before the first showing.
    bool dropLabels;
    // Removes one recorded slot, leaving one for two cards.
    bool dropSlot;
    const char* warning;
  };
  const std::vector<Case> cases{
      {"empty order", {}, false, false, "No level names available in LevelManager."},
      {"no labels", {"BlueDollCake", "StrawberryCake"}, true, false, "No level names available in LevelManager."},
      {"too few slots",
       {"BlueDollCake", "StrawberryCake"},
       false,
       true,
       "Not enough card positions defined for the SelectionCards."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The trace keeps growing across cases, and two of them expect the same warning, so it is
    // cleared to keep the count at one.
    traceText.str("");
    // Slots are recorded when the list first shows, so the short one is made after a first showing that
    // arranges nothing.
    Build({"StrawberryCake", "BlueDollCake"}, c.dropSlot ? std::vector<std::string>{} : c.order);
    if (c.dropLabels) arrangement->levelNo.clear();
    arrangement->gameObject().SetActive(true);
    if (c.dropSlot) {
      // The first showing with an empty order has logged its own warning, which is dropped here.
      traceText.str("");
      LevelManagerOrder::Instance->levelNames = c.order;
      arrangement->CardsPosition.pop_back();
      // The list is already active, so it has to be hidden and shown again to arrange with the
      // shortened slots.
      arrangement->gameObject().SetActive(false);
      arrangement->gameObject().SetActive(true);
    }
    Frames(1);
    EXPECT_EQ(CountEvents("log", c.warning), 1);
    EXPECT_EQ(Card(0).transform.localPosition.x, 0) << "the cards stay where the scene put them";
    EXPECT_EQ(Card(1).transform.localPosition.x, 1);
    EXPECT_FALSE(Unlocked(0));
  }
}

TEST_F(CardLayout, LockAndUnlockSwitchTheLooksAndIgnoreIndicesPastTheEnd) {
  Build({"StrawberryCake", "BlueDollCake"}, {"StrawberryCake", "BlueDollCake"});
  Show();
  arrangement->UnlockButton(1);
  EXPECT_TRUE(Unlocked(1));
  arrangement->LockButton(0);
  EXPECT_FALSE(Unlocked(0));
  // With two cards, index 2 is the first one past the end and 5 lies well beyond it. Neither call
  // may change a card.
  arrangement->UnlockButton(2);
  arrangement->LockButton(5);
  EXPECT_FALSE(Unlocked(0));
  EXPECT_TRUE(Unlocked(1));
  EXPECT_EQ(arrangement->FindCardByName("BlueDollCake"), &Card(1));
  EXPECT_EQ(arrangement->FindCardByName("Ghost"), nullptr);
}

}  // namespace
}  // namespace cakery
