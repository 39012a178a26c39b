/*
 * Drives the caramel decoration controller through direct calls, without the shipped scene, and
 * checks each step's effect on the objects it was given. Build lays out the plate, creams, ring,
 * crown, ingredient, panels and sounds, assigns them all to a controller on a hidden object and
 * then activates it. Tests then take the steps in order, from cream to top cream to middle
 * ingredient to packing, and advance time between them. Tests that try several cases in a loop
 * reset the statics, the scene, the object lists and the trace before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/CaramelDecor.h"
#include "decoration/DecorTestSupport.h"
#include "game/ScriptRegistry.h"
#include "platform/core/Log.h"

namespace cakery {
namespace {

constexpr const char* kSwirl = "art/caramel/piece_swirl.svg";
constexpr const char* kShell = "art/caramel/piece_shell.svg";
constexpr const char* kUnpopped = "art/caramel/piece_unpopped.svg";

// A caramel decoration controller with every object it drives, laid out as the scene does: two creams, a ring of
// small pieces (three pairs unless a test asks otherwise), a small crown above the cake, the ingredient sprite
// hidden above the cake, hidden panels and end buttons. Vibration is on unless a test turns it off.
class CaramelDecorFixture : public testing::DecorFixture {
 protected:
  // Appends to creams, left and right, so a test that builds twice has to clear them first;
  // otherwise pointers from the replaced scene stay in the lists and are handed to the new
  // controller.
  void Build(int leftPieces = 3, int rightPieces = 3) {
    engine.store().SetInt("Vib", 1);
    plate = &Object("Plate");
    // The plate starts 12 units to the left, so its entry slide to x = 0 can be seen.
    plate->transform.localPosition = {-12, -2.7f, 0};
    for (int i = 0; i < 2; ++i) creams.push_back(&Object("Cream" + std::to_string(i), plate, false));
    for (int k = 0; k < leftPieces; ++k) left.push_back(&Piece("Left" + std::to_string(k)));
    for (int k = 0; k < rightPieces; ++k) right.push_back(&Piece("Right" + std::to_string(k)));
    crown = &Object("Crown", plate, false);
    // Starts small and above its resting place, so a test can tell a crown that dropped and grew
    // from one that was merely switched on.
    crown->transform.localPosition = {0, 4.2f, 0};
    crown->transform.localScale = {0.3f, 0.3f, 1};
    ingredient = &Sprite("Ingredient", plate, false);
    ingredient->gameObject().transform.localPosition = {0, 4.8f, 0};
    creamBar = &Bar("CreamBar");
    topPanel = &Object("TopCreamPanel", nullptr, false);
    topBar = &Bar("TopCreamBar");
    middlePanel = &Object("MiddleIngrePanel", nullptr, false);
    middleBar = &Bar("MiddleIngreBar");
    packing = &Object("Packing", nullptr, false);
    BuildEndingObjects();

    // The holder stays inactive until every field is filled in. Activating it starts the entry,
    // which already uses the plate, the cream bar and the sound.
    GameObject& holder = Object("CaramelDecor", nullptr, false);
    decor = &holder.AddComponent<CaramelDecor>();
    decor->Plate = plate;
    for (GameObject* c : creams) decor->SpreadinsCreams.emplace_back(c);
    decor->CreamBar = creamBar;
    decor->TopCreamBar = topBar;
    for (SpriteRenderer* piece : left) decor->LeftSide.emplace_back(piece);
    for (SpriteRenderer* piece : right) decor->RightSide.emplace_back(piece);
    decor->cream3 = crown;
    decor->cream1 = kSwirl;
    decor->cream2 = kShell;
    decor->TopCreamPanel = topPanel;
    decor->MiddleIngreBar = middleBar;
    decor->MiddleIngrePanel = middlePanel;
    decor->MiddleIngre_Sp = ingredient;
    decor->IngreSp = {"art/caramel/cdecor_ingre_popcorn.svg", "art/caramel/cdecor_ingre_toffee.svg"};
    decor->EnterSound = &Sound("Enter");
    decor->BtnClickSound = &Sound("Click");
    decor->CreamSound = &Sound("Cream");
    decor->MiddleIngreSound = &Sound("Ingre");
    decor->FinalSound = &Sound("Final");
    decor->PackingScene = packing;
    decor->ConfettiPar = confetti;
    decor->HomeBtn = home;
    decor->RetryBtn = retry;
    decor->NextBtn = next;
    decor->RetryScene = "1.CaramelMaking";
    decor->Cont_Pos = 1831.6f;
    holder.SetActive(true);
    // One frame only: the entry has begun but the plate is still left of the centre, which the
    // entry test relies on.
    Frames(1);
  }

  SpriteRenderer& Piece(const std::string& name) {
    SpriteRenderer& piece = Sprite(name, plate);
    // A picture that neither style uses, so a piece that was left alone can be told from one that
    // was given its cream.
    piece.image = kUnpopped;
    // Only x and y are zero. The piece is active but has no size until it pops, so the tests read
    // its scale and not its active flag.
    piece.gameObject().transform.localScale = {0, 0, 1};
    return piece;
  }
  void BuildEndingObjects() {
    confetti = &Object("Confetti", nullptr, false);
    home = &Object("Home");
    retry = &Bar("RetryBtn", false);
    next = &Bar("NextBtn", false);
  }

  // The choice buzzes so far: every 10 ms vibration in the trace.
  int Buzzes() const {
    int n = 0;
    for (const nlohmann::json& e : Events("haptics")) n += e.value("ms", 0) == DecorationEnding::kChoiceVibrationMs;
    return n;
  }
  // True from the first frame in which the piece has any size, which marks the start of its pop;
  // FullSize holds only when the growth has ended at exactly 1.
  static bool Popped(const SpriteRenderer* piece) { return piece->gameObject().transform.localScale.x > 0; }
  static bool FullSize(const SpriteRenderer* piece) { return piece->gameObject().transform.localScale.x == 1; }
  // An active panel is not enough: the bar must also have left its hidden height of -200, so this
  // turns true as the bar starts to rise, before it is fully shown.
  bool MiddleStepOpen() const { return middlePanel->activeSelf() && middleBar->anchoredPosition.y > -200; }

  CaramelDecor* decor = nullptr;
  GameObject* plate = nullptr;
  std::vector<GameObject*> creams;
  std::vector<SpriteRenderer*> left, right;
  GameObject* crown = nullptr;
  SpriteRenderer* ingredient = nullptr;
  RectTransform *creamBar = nullptr, *topBar = nullptr, *middleBar = nullptr, *retry = nullptr, *next = nullptr;
  GameObject *topPanel = nullptr, *middlePanel = nullptr, *packing = nullptr, *confetti = nullptr, *home = nullptr;
};

// For tests that are content with three pairs. Those that need another ring, or build more than
// once, use the base fixture and call Build themselves.
class CaramelDecorSteps : public CaramelDecorFixture {
 protected:
  CaramelDecorSteps() { Build(); }
};

TEST_F(CaramelDecorSteps, EntrySlidesThePlateInAndOnlyThenBringsUpTheCreamBar) {
  EXPECT_EQ(CaramelDecor::instance.Get(), decor);
  EXPECT_TRUE(decor->EnterSound->IsPlaying());
  EXPECT_LT(plate->transform.localPosition.x, 0);
  // Still exactly at the hidden height, so the bar has not begun to move while the plate slides.
  EXPECT_FLOAT_EQ(creamBar->anchoredPosition.y, -200) << "the bar waits for the plate";
  Seconds(1);
  EXPECT_FLOAT_EQ(plate->transform.localPosition.x, 0);
  EXPECT_FLOAT_EQ(creamBar->anchoredPosition.y, CaramelDecor::kBarShownY);
  EXPECT_EQ(Buzzes(), 0) << "only choices buzz";
}

TEST_F(CaramelDecorSteps, EveryCreamPressedAddsItsCreamAndTheNextStepOpensTheTopCream) {
  // The second cream is pressed before the first, so the checks show that the number picks the
  // cream and not the order of the presses.
  decor->CreamClick(1);
  EXPECT_TRUE(creams[1]->activeSelf());
  EXPECT_FALSE(creams[0]->activeSelf());
  EXPECT_TRUE(decor->BtnClickSound->IsPlaying());
  decor->CreamClick(0);
  EXPECT_TRUE(creams[0]->activeSelf() && creams[1]->activeSelf()) << "earlier creams stay";
  EXPECT_EQ(Buzzes(), 2);

  EXPECT_FALSE(topPanel->activeSelf());
  decor->CreamNext();
  EXPECT_TRUE(topPanel->activeSelf());
  Seconds(0.5);
  EXPECT_FLOAT_EQ(topBar->anchoredPosition.y, CaramelDecor::kBarShownY);
  EXPECT_FALSE(middlePanel->activeSelf());
}

// Each top-cream style as its button numbers it: what ends up on the cake, whether each pair plays the piece
// sound, how many buzzes it gives (the press, then one per pair or one for the crown), and that the middle
// ingredient comes next either way.
TEST_F(CaramelDecorFixture, EachTopCreamStyleDecoratesTheCakeItsOwnWayAndThenOpensTheMiddleIngredient) {
  struct Style {
    int cakeNum;
    const char* piece;  // the picture every ring piece ends with, or nullptr for no ring
    bool crown;
    bool pieceSound;
    // Counts the press as well as what it sets off: a ring of three pairs gives 1 + 3 = 4, the
    // crown 1 + 1 = 2.
    int buzzes;
  };
  // The last two rows use numbers that belong to no style. The press still buzzes and the middle
  // ingredient still opens, but neither ring nor crown appears.
  for (const Style& s : {Style{CaramelDecor::kRingOfFirstPieces, kSwirl, false, true, 1 + 3},
                         Style{CaramelDecor::kRingOfSecondPieces, kShell, false, false, 1 + 3},
                         Style{CaramelDecor::kSinglePiece, nullptr, true, false, 1 + 1},
                         Style{7, nullptr, false, false, 1}, Style{-1, nullptr, false, false, 1}}) {
    SCOPED_TRACE(s.cakeNum);
    ResetGameStatics();
    OpenEmptyScene("4.CaramelDecor");
    creams.clear();
    left.clear();
    right.clear();
    Build();
    // Empties the trace after Build, so the buzzes counted below come from this style alone and
    // not from the rounds before it.
    traceText.str("");

    decor->TopCream_Click(s.cakeNum);
    EXPECT_TRUE(decor->BtnClickSound->IsPlaying());
    Frames(1);
    EXPECT_FALSE(MiddleStepOpen()) << "the top cream shows for a while first";
    Seconds(3);
    for (SpriteRenderer* piece : left) {
      // Without a ring the piece must keep the picture it was built with, which shows that the
      // style left it untouched.
      EXPECT_EQ(piece->image, s.piece ? s.piece : kUnpopped) << piece->gameObject().name;
      EXPECT_EQ(FullSize(piece), s.piece != nullptr) << piece->gameObject().name;
    }
    for (SpriteRenderer* piece : right) EXPECT_EQ(FullSize(piece), s.piece != nullptr) << piece->gameObject().name;
    EXPECT_EQ(crown->activeSelf(), s.crown);
    if (s.crown) {
      EXPECT_FLOAT_EQ(crown->transform.localScale.x, 1);
      EXPECT_FLOAT_EQ(crown->transform.localPosition.y, CaramelDecor::kCrownRestY) << "dropped onto the cake";
    }
    EXPECT_EQ(decor->CreamSound->IsPlaying(), s.pieceSound);
    EXPECT_EQ(Buzzes(), s.buzzes);
    EXPECT_TRUE(MiddleStepOpen());
    EXPECT_FALSE(packing->activeSelf()) << "packing waits for the ingredient";
  }
}

TEST_F(CaramelDecorSteps, TheRingPopsOnePairAtATimeInItsListedOrder) {
  decor->TopCream_Click(CaramelDecor::kRingOfFirstPieces);
  // The first pair needs no waiting time: it has some size one frame after the press, while the
  // second has none.
  Frames(1);
  EXPECT_TRUE(Popped(left[0]) && Popped(right[0]));
  EXPECT_FALSE(Popped(left[1]) || Popped(right[1])) << "the next pair waits its turn";
  int buzzesAfterFirstPair = Buzzes();
  // Steps a single frame at a time so that it stops on the first frame in which a pair shows.
  // Checking there proves that the left piece came with the right one and that the following pair
  // has not started.
  for (size_t k = 1; k < right.size(); ++k) {
    while (!Popped(right[k])) Frames(1);
    EXPECT_TRUE(Popped(left[k])) << "pair " << k << " pops together";
    if (k + 1 < right.size()) {
      EXPECT_FALSE(Popped(right[k + 1]));
    }
    // The count already holds the press and the first pair, which makes 2, so pair 1 brings it to
    // 3 and pair 2 to 4.
    EXPECT_EQ(Buzzes(), buzzesAfterFirstPair + static_cast<int>(k)) << "one buzz a pair";
  }
}

// The right half sets the number of pairs; pieces of a shorter left half are simply missing from their pairs.
TEST_F(CaramelDecorFixture, TheRightHalfOfTheRingSetsHowManyPairsPop) {
  struct Ring {
    int left, right;
    int buzzes;  // the press and one a pair
  };
  // With 2 left and 4 right, all four right pieces pop and the last two come alone. With 4 left
  // and 2 right, the left pieces 2 and 3 never pop. With no right pieces nothing pops, and only
  // the press buzzes.
  for (Ring r : {Ring{2, 4, 1 + 4}, Ring{4, 2, 1 + 2}, Ring{3, 0, 1}}) {
    SCOPED_TRACE(std::to_string(r.left) + " left, " + std::to_string(r.right) + " right");
    ResetGameStatics();
    OpenEmptyScene("4.CaramelDecor");
    creams.clear();
    left.clear();
    right.clear();
    Build(r.left, r.right);
    traceText.str("");
    decor->TopCream_Click(CaramelDecor::kRingOfSecondPieces);
    Seconds(3);
    for (SpriteRenderer* piece : right) EXPECT_TRUE(FullSize(piece)) << piece->gameObject().name;
    // A left piece reaches full size only if its index has a partner on the right.
    for (size_t k = 0; k < left.size(); ++k)
      EXPECT_EQ(FullSize(left[k]), k < right.size()) << left[k]->gameObject().name;
    EXPECT_EQ(Buzzes(), r.buzzes);
    EXPECT_TRUE(MiddleStepOpen()) << "an empty ring still goes on to the ingredient";
  }
}

TEST_F(CaramelDecorSteps, TheIngredientDropsOntoTheCakeAndOpensPackingAtOnceAndALaterPressSwapsIt) {
  // Goes straight to the ingredient step without choosing a top cream, so the buzz counts below
  // belong to the ingredient alone.
  decor->TopCreamNext();
  decor->MiddleIngre_Click(1);
  EXPECT_TRUE(ingredient->gameObject().activeSelf());
  EXPECT_EQ(ingredient->image, decor->IngreSp[1]);
  EXPECT_TRUE(packing->activeSelf()) << "no separate next for this step";
  EXPECT_TRUE(decor->MiddleIngreSound->IsPlaying());
  EXPECT_EQ(Buzzes(), 1);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(ingredient->gameObject().transform.localPosition.y, CaramelDecor::kIngredientRestY);

  // The second press uses the same sprite object again: its picture changes, it ends at the same
  // resting height, and it buzzes once more.
  decor->MiddleIngre_Click(0);
  EXPECT_EQ(ingredient->image, decor->IngreSp[0]);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(ingredient->gameObject().transform.localPosition.y, CaramelDecor::kIngredientRestY);
  EXPECT_EQ(Buzzes(), 2);
}

TEST_F(CaramelDecorSteps, AChoiceOutsideItsListIsLoggedAndChangesNothing) {
  // Taken as a baseline, so warnings logged earlier do not matter; each of the three calls below
  // must add exactly one.
  int warnings = Log::WarningCount();
  // There are two creams and two ingredient pictures, so 2 is the first number past the end of
  // either list, and -1 lies before the start.
  decor->CreamClick(2);
  decor->MiddleIngre_Click(-1);
  decor->MiddleIngre_Click(2);
  EXPECT_EQ(Log::WarningCount(), warnings + 3);
  EXPECT_FALSE(creams[0]->activeSelf() || creams[1]->activeSelf());
  EXPECT_FALSE(ingredient->gameObject().activeSelf());
  EXPECT_FALSE(packing->activeSelf()) << "no ingredient, no packing";
}

// Every decoration choice buzzes for 10 ms, but only while the player's vibration setting is on.
TEST_F(CaramelDecorFixture, TheChoicesBuzzOnlyUnderTheVibrationSetting) {
  for (int vib : {1, 0}) {
    SCOPED_TRACE(vib);
    ResetGameStatics();
    OpenEmptyScene("4.CaramelDecor");
    creams.clear();
    left.clear();
    right.clear();
    Build();
    // Has to follow Build, which turns vibration on; set earlier, the value 0 would be
    // overwritten.
    engine.store().SetInt("Vib", vib);
    traceText.str("");
    decor->CreamClick(0);
    decor->TopCream_Click(CaramelDecor::kSinglePiece);
    // Gives the crown time to land, since its buzz comes on landing and not with the press.
    Seconds(1.5);
    decor->MiddleIngre_Click(0);
    const int choices = 4;  // the cream, the top-cream press, the crown landing, the ingredient
    EXPECT_EQ(Buzzes(), vib ? choices : 0);
    // Compares the number of all vibrations with the number of 10 ms ones, so a vibration of any
    // other length would show up here.
    EXPECT_EQ(static_cast<int>(Events("haptics").size()), vib ? choices : 0) << "nothing else vibrates";
  }
}

}  // namespace
}  // namespace cakery
