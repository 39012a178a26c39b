/*
 * Runs the caramel step from the stove to the hand-off with a simulated finger and a stepped
 * clock. The scene moves in a chain: the stove button brings the pan and the plate, the plate
 * drops the butter, the sugar step leads to the spatula, holding the spatula colours the caramel,
 * and the second pan pours it into the bowl. The fixture's To... helpers replay that chain up to a
 * waiting point, each one building on the one before. The tests then check the moments around each
 * change, early and doubled presses, and the vibration pulses recorded in the trace.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flavour/CaramelMaking.h"
#include "flavour/FlavourTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/animation/FrameAnimator.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/core/Camera.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/input/OnDown.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

// The tests tell the stove's state from which of these two names the button shows.
constexpr const char* kStoveOnPicture = "stove_on.svg";
constexpr const char* kStoveOffPicture = "stove_off.svg";
const Vec3 kPanSpot{0, 1.4f, 0};  // on the stove
const Vec3 kPlateSpot{3.2f, 1.6f, 0};
const Vec3 kSpatulaSpot{-0.3f, 1.25f, 0};

// The caramel making scene as its file builds it: the pan and its contents on the stove, the butter on the plate,
// every touch area bound through the press relay and off but the stove button's, and a finger that presses
// where the player would.
class CaramelKitchen : public testing::FlavourFixture {
 protected:
  CaramelKitchen() : FlavourFixture("1.CaramelMaking") {
    // Vibration is switched on before the controller starts, so that pulses reach the trace; the
    // vibration test changes the setting later.
    engine.store().SetInt("Vib", 1);
    Object("Main Camera", {0, 0, -10}).AddComponent<Camera>();
    controllerObject = &Hidden("CaramelMaking");
    // The controller has to exist before the first OnClick or OnUp below, because those bindings
    // copy the pointer c when they are made.
    c = &controllerObject->AddComponent<CaramelMaking>();

    GameObject& stove = Object("Stove", {0, -1.35f, 0});
    c->Stove = &stove;
    GameObject& button = Object("StoveBtn", {0, -0.3f, 0}, &stove);
    c->StoveBtn = &button.AddComponent<SpriteRenderer>();
    c->StoveBtn->image = kStoveOffPicture;
    c->StoveOn = kStoveOnPicture;
    c->StoveOff = kStoveOffPicture;
    // OnClick returns the collider, so one expression makes the area, binds it and stores its
    // address. This is the one area enabled from the start.
    c->BtnCol = &TouchArea(button, {1, 1}, true).OnClick(&CaramelMaking::OnStoveOn);
    c->StoveIndii = &Object("StoveIndii", {}, &stove);
    c->SmokePar = &Hidden("SmokePar", {}, &stove);
    c->frypanPos = &Object("frypanPos", kPanSpot, &stove);

    // A child of the stove, so it moves with it; the controller has to detach it before the stove
    // slides away.
    GameObject& pan = Hidden("FryPan", {9, 4, 0}, &stove);
    c->FryPan = &pan;
    c->MeltedCheese = &Object("MeltedCheese", {}, &pan);
    c->MeltedCheese->transform.localScale = {0, 0, 0};
    c->BowlSugar = &Object("BowlSugar", {}, &pan);
    GameObject& caramel = Object("Caramel", {}, &pan);
    c->CaramelSp = &caramel.AddComponent<SpriteRenderer>();
    // The alpha is the measure of progress: 0 is uncoloured, and a release finishes the caramel
    // once it has reached 1.
    c->CaramelSp->color.a = 0;
    c->CaramelAnim = &caramel.AddComponent<FrameAnimator>();
    c->CaramelAnim->frames = {"c1.svg", "c2.svg", "c3.svg"};
    c->CaramelAnim->SetEnabled(false);

    c->PlatePos = &Object("PlatePos", kPlateSpot);
    GameObject& plate = Hidden("CheesePlate", {10, 2, 0});
    c->CheesePlate = &plate;
    c->CheesePlateCol = &TouchArea(plate, {2.6f, 1.8f}).OnClick(&CaramelMaking::cheesePlate_Click);
    c->Cheese = &Object("Cheese", {0, 0.5f, 0}, &plate);
    c->CheeseIndi = &Hidden("CheeseIndi", {}, &plate);

    // A bare object in place of the sugar step. The tests check that it is woken and then call
    // SpectulaEnter themselves to go on.
    c->SugarController = &Hidden("SugarStep");
    c->SpectulaPos = &Object("SpectulaPos", kSpatulaSpot);
    GameObject& spatula = Hidden("Spectula", {10, 4, 0});
    c->Spectula = &spatula;
    // Kept in a variable because the spatula needs two bindings: the press starts the stirring and
    // the release ends or pauses it.
    Area spatulaArea = TouchArea(spatula, {1.2f, 3});
    c->SpectulaCol = &spatulaArea.OnClick(&CaramelMaking::SpectulaDown);
    spatulaArea.OnUp(&CaramelMaking::SpectulaUp);
    c->SpectulaAnim = &spatula.AddComponent<TransformAnimator>();
    c->SpectulaAnim->SetEnabled(false);
    c->SpectulaIndi = &Hidden("SpectulaIndi");
    c->CaramelCanvas = &Hidden("CaramelCanvas");
    c->CaramelBar = &Object("Fill", {}, c->CaramelCanvas.Get()).AddComponent<UIImage>();
    c->CaramelBar->fillAmount = 0;

    // The bowl is active from the start but waits far to the left, unlike the pans and the plate,
    // which are hidden until their turn.
    c->Bowl = &Object("Bowl", {-10, -1.6f, 0});
    c->InBowlCaramel = &Object("InBowlCaramel", {}, c->Bowl.Get());
    c->InBowlCaramel->transform.localScale = {0, 0, 0};
    // This is also where the first pan comes to rest after leaving the stove, so the exchange of
    // the two pans happens in one place.
    GameObject& pan2 = Hidden("FryPan2", {1.31f, 0.65f, 0});
    c->FryPan2 = &pan2;
    c->frypan2 = &TouchArea(pan2, {3.6f, 1.7f}).OnClick(&CaramelMaking::Pan2Click);
    c->Pan2Caramel = &Object("Pan2Caramel", {}, &pan2);
    c->PanIndi = &Hidden("PanIndi");
    c->Caramel2Anim = &Hidden("Caramel2Anim");

    c->StoveBtnSound = &Sound("button");
    c->EnterSound = &Sound("swoosh");
    c->DropButterSound = &Sound("pop");
    c->FireSound = &Sound("burner", true);
    c->PourCream = &Sound("pour", true);
    c->MixSound = &Sound("stir", true);
    c->FrySound = &Sound("sizzle", true);
  }

  // A touch area of the scene, with the press relay bound to the controller's handlers.
  struct Area {
    CaramelKitchen& kitchen;
    GameObject& object;
    BoxCollider2D& box;
    BoxCollider2D& OnClick(void (CaramelMaking::*handler)()) {
      // The listener captures the controller pointer and not this Area, which is often a temporary
      // that is gone by the end of the statement.
      object.GetComponent<OnDown>()->OnClick.AddListener([c = kitchen.c, handler] { (c->*handler)(); });
      return box;
    }
    void OnUp(void (CaramelMaking::*handler)()) {
      object.GetComponent<OnDown>()->OnUp.AddListener([c = kitchen.c, handler] { (c->*handler)(); });
    }
  };
  Area TouchArea(GameObject& o, Vec2 size, bool enabled = false) {
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.SetEnabled(enabled);
    o.AddComponent<OnDown>();
    return {*this, o, box};
  }

  void Begin() {
    controllerObject->SetActive(true);
    Frames(1);
  }
  // The stove lit, the pan and plate landed: the plate waits for its tap.
  void ToThePlate() {
    // Begin has to come first, since the stove button does nothing useful before the controller
    // has started. A failed ASSERT in a helper like this one leaves the helper but not the test,
    // which then runs on with further failures.
    Begin();
    Tap(c->StoveBtn->gameObject());
    Mark();
    At(2.55);
    ASSERT_TRUE(c->CheesePlateCol->enabled());
  }
  // The butter melted and the sugar step done: the spatula waits for the finger.
  void ToTheSpatula() {
    ToThePlate();
    // The plate tap starts the long middle part: by 5.65 s the butter has melted and the sugar
    // step is awake.
    Tap(*c->CheesePlate);
    Mark();
    At(5.65);
    ASSERT_TRUE(c->SugarController->activeSelf());
    c->SpectulaEnter();  // the sugar step's completion, as the scene binds it
    Mark();
    At(0.55);
    ASSERT_TRUE(c->SpectulaCol->enabled());
  }
  void PressSpatula() { engine.input().QueuePress(Aim(*c->Spectula)); }
  void ReleaseSpatula() { engine.input().QueueRelease(Aim(*c->Spectula)); }
  // Holds the spatula for the given seconds, then lets go; the release is taken on the frame after.
  void Hold(double seconds) {
    PressSpatula();
    Seconds(seconds);
    // The release is queued after the held time has run and needs one more frame to be handled, so
    // the caller sees the finished result.
    ReleaseSpatula();
    Frames(1);
  }
  // The caramel done and the pans swapped: the second pan waits for its tap.
  void ToTheSecondPan() {
    ToTheSpatula();
    // 2.7 s is enough for one hold: the stirring cases show that 2.3 s falls short and 2.6 s
    // reaches full colour.
    Hold(2.7);
    ASSERT_TRUE(c->CaramelDone());
    Mark();
    At(2.85);
    ASSERT_TRUE(c->frypan2->enabled());
  }
  // Counts over the whole trace since the start, so tests that want the pulses of a stretch
  // subtract an earlier count. The length in ms separates the stove's pulse from those of the
  // stirring.
  int Pulses(int ms) const {
    int count = 0;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      // A line that does not parse comes back as a discarded value, and calling value on that
      // would throw, so it is checked first.
      if (!event.is_discarded() && event.value("ev", "") == "haptics" && event.value("ms", 0) == ms) ++count;
    }
    return count;
  }

  GameObject* controllerObject = nullptr;
  CaramelMaking* c = nullptr;
};

TEST_F(CaramelKitchen, StartClearsTheInterstitialMarkAndWaitsForTheStove) {
  // Set beforehand so that the false below shows the controller clearing it.
  AdTimer::ADShow = true;
  Begin();
  EXPECT_FALSE(AdTimer::ADShow);
  // Longer than the 2.55 s in which pan and plate arrive once the stove is lit, so their absence
  // means that they wait for the tap.
  Seconds(3);
  EXPECT_FALSE(c->FryPan->activeSelf()) << "nothing comes in before the stove is on";
  EXPECT_FALSE(c->CheesePlate->activeSelf());
  EXPECT_FALSE(c->FireSound->IsPlaying());
  EXPECT_TRUE(c->BtnCol->enabled());
}

TEST_F(CaramelKitchen, TheStoveLightsOnceAndBringsThePanThenThePlate) {
  Begin();
  Tap(c->StoveBtn->gameObject());
  Mark();
  EXPECT_EQ(c->StoveBtn->image, kStoveOnPicture);
  EXPECT_FALSE(c->BtnCol->enabled());
  EXPECT_FALSE(c->StoveIndii->activeSelf());
  EXPECT_TRUE(c->SmokePar->activeSelf());
  EXPECT_TRUE(c->StoveBtnSound->IsPlaying());
  EXPECT_TRUE(c->FireSound->IsPlaying());
  EXPECT_EQ(Pulses(CaramelMaking::kStoveVibrationMs), 1);
  // A second tap must leave the pulse count at 1, which shows that the handler did not run again.
  Tap(c->StoveBtn->gameObject());
  EXPECT_EQ(Pulses(CaramelMaking::kStoveVibrationMs), 1) << "the button's touch area is off";

  struct Moment {
    double at;
    bool pan, swoosh, plate, plateTouchable;
  };
  // The pan appears between 1.45 s and 1.55 s and the plate by 2.05 s. The plate is visible before
  // it can be touched: its area and hint come on together, by 2.55 s.
  const Moment moments[] = {{1.45, false, false, false, false},
                            {1.55, true, true, false, false},
                            {2.05, true, false, true, false},
                            {2.55, true, false, true, true}};
  for (const Moment& m : moments) {
    At(m.at);
    SCOPED_TRACE(m.at);
    EXPECT_EQ(c->EnterSound->IsPlaying(), m.swoosh) << "the pan swooshes in";
    EXPECT_EQ(c->FryPan->activeSelf(), m.pan);
    EXPECT_EQ(c->CheesePlate->activeSelf(), m.plate);
    EXPECT_EQ(c->CheesePlateCol->enabled(), m.plateTouchable);
    EXPECT_EQ(c->CheeseIndi->activeSelf(), m.plateTouchable);
  }
  ExpectAt(*c->FryPan, kPanSpot);
  ExpectAt(*c->CheesePlate, kPlateSpot);
}

TEST_F(CaramelKitchen, APressOnThePlateBeforeItHasLandedDoesNothing) {
  Begin();
  Tap(c->StoveBtn->gameObject());
  Mark();
  // Between the row where the plate is visible and the one where it is touchable, so the press
  // hits an area that is still off.
  At(2.3);  // the plate is in the air
  ASSERT_TRUE(c->CheesePlate->activeSelf());
  Tap(*c->CheesePlate);
  At(2.55);
  EXPECT_TRUE(c->CheesePlateCol->enabled()) << "the plate still waits for its tap";
  EXPECT_TRUE(c->CheeseIndi->activeSelf());
  EXPECT_NEAR(c->CheesePlate->transform.localEulerAngles.z, 0, 1e-3);
  // The butter is still the plate's child; a tap that was taken would move it over to the pan.
  EXPECT_EQ(c->Cheese->transform.parent(), &c->CheesePlate->transform);
}

// Each row is a moment after the plate tap: the tip, the butter's drop into the pan, the melt, the sugar step.
TEST_F(CaramelKitchen, TheButterDropsIntoThePanMeltsAndWakesTheSugarStep) {
  ToThePlate();
  Tap(*c->CheesePlate);
  Mark();
  EXPECT_FALSE(c->CheeseIndi->activeSelf());
  EXPECT_FALSE(c->CheesePlateCol->enabled());

  struct Moment {
    double at;
    float plateTilt;
    bool inPan, dropSound, frying, sugar;
  };
  // The plate is tilted by 0.5 s, and by 1.05 s the butter has changed parent with the pop still
  // sounding. Frying is heard at 2.2 s and 5.15 s, and by 5.65 s it has stopped and the sugar step
  // is awake.
  const Moment moments[] = {
      {0.5, 64, false, false, false, false}, {1.05, 64, true, true, false, false}, {1.7, 0, true, false, false, false},
      {2.2, 0, true, false, true, false},    {5.15, 0, true, false, true, false},  {5.65, 0, true, false, false, true},
  };
  for (const Moment& m : moments) {
    At(m.at);
    SCOPED_TRACE(m.at);
    EXPECT_NEAR(c->CheesePlate->transform.localEulerAngles.z, m.plateTilt, 0.5f);
    // The change of parent matters because the plate leaves again; as its child the butter would
    // be carried off with it.
    EXPECT_EQ(c->Cheese->transform.parent() == &c->FryPan->transform, m.inPan);
    EXPECT_EQ(c->DropButterSound->IsPlaying(), m.dropSound);
    EXPECT_EQ(c->FrySound->IsPlaying(), m.frying);
    EXPECT_EQ(c->SugarController->activeSelf(), m.sugar);
  }
  ExpectAt(*c->CheesePlate, {10, 2, 0});
  // The melt is a crossing of two scales: the piece shrinks to 0 while the melted picture grows to
  // 1.
  EXPECT_NEAR(c->Cheese->transform.localScale.x, 0, 1e-4) << "melted away";
  EXPECT_NEAR(c->MeltedCheese->transform.localScale.x, 1, 1e-4);
  EXPECT_NEAR(c->Cheese->transform.localEulerAngles.z, 0, 1e-3) << "lies flat in the pan";
}

TEST_F(CaramelKitchen, TheSpatulaComesInOnceTheSugarIsDoneAndShowsTheBar) {
  ToThePlate();
  Tap(*c->CheesePlate);
  Mark();
  At(5.65);
  EXPECT_FALSE(c->Spectula->activeSelf()) << "the sugar step comes first";
  // Called directly because the sugar step is a bare object here; in play its completion makes
  // this call.
  c->SpectulaEnter();
  Mark();
  EXPECT_TRUE(c->Spectula->activeSelf());
  // The area, the hint and the progress bar stay off while the spatula flies in and come on
  // together between 0.45 s and 0.55 s.
  At(0.45);
  EXPECT_FALSE(c->SpectulaCol->enabled());
  EXPECT_FALSE(c->CaramelCanvas->activeSelf());
  At(0.55);
  ExpectAt(*c->Spectula, kSpatulaSpot);
  EXPECT_TRUE(c->SpectulaCol->enabled());
  EXPECT_TRUE(c->SpectulaIndi->activeSelf());
  EXPECT_TRUE(c->CaramelCanvas->activeSelf());
}

TEST_F(CaramelKitchen, AnUninterruptedHoldColoursTheCaramelBeforeTheBarIsFullAndOnlyTheReleaseFinishesIt) {
  ToTheSpatula();
  PressSpatula();
  Frames(1);
  EXPECT_TRUE(c->Stirring());
  EXPECT_FALSE(c->SpectulaIndi->activeSelf());
  EXPECT_TRUE(c->SpectulaAnim->enabled());
  EXPECT_TRUE(c->CaramelAnim->enabled());
  EXPECT_TRUE(c->MixSound->IsPlaying());
  // After about 2.5 s the colour is full and the bar is not, so a full bar is not the sign that
  // the caramel is ready.
  Seconds(2.5);
  EXPECT_FLOAT_EQ(c->CaramelSp->color.a, 1) << "fully coloured";
  EXPECT_LT(c->CaramelBar->fillAmount, 1) << "the bar is slower than the colour";
  // About 4 s held in total: the bar has stopped at 1, and the stirring still runs because the end
  // is decided at the release.
  Seconds(1.5);
  EXPECT_FLOAT_EQ(c->CaramelBar->fillAmount, 1);
  EXPECT_FALSE(c->CaramelDone()) << "still held: stirring goes on";
  EXPECT_TRUE(c->SpectulaAnim->enabled());
  EXPECT_TRUE(c->MixSound->IsPlaying());
  EXPECT_TRUE(c->SpectulaCol->enabled());

  ReleaseSpatula();
  Frames(1);
  EXPECT_TRUE(c->CaramelDone());
  EXPECT_FALSE(c->Stirring());
  EXPECT_FALSE(c->SpectulaCol->enabled());
  EXPECT_FALSE(c->SpectulaIndi->activeSelf());
  EXPECT_FALSE(c->CaramelCanvas->activeSelf());
  EXPECT_FALSE(c->MixSound->IsPlaying());
  EXPECT_FALSE(c->SpectulaAnim->enabled());
  // The three ingredients have gone into the caramel, so none of them may stay visible in the pan
  // once it is done.
  for (GameObject* gone : {c->Cheese.Get(), c->MeltedCheese.Get(), c->BowlSugar.Get()}) EXPECT_FALSE(gone->activeSelf());
  Seconds(0.5);
  ExpectAt(*c->Spectula, {10, 4, 0});
}

TEST_F(CaramelKitchen, AReleaseBeforeFullColourKeepsTheProgressAndTheNextHoldGoesOnFromIt) {
  ToTheSpatula();
  Hold(1);
  // Colour and bar are both noted, because a pause has to keep the two of them and the next hold
  // has to raise the two of them.
  float colour = c->CaramelSp->color.a;
  float bar = c->CaramelBar->fillAmount;
  EXPECT_GT(colour, 0);
  EXPECT_LT(colour, 1);
  EXPECT_GT(bar, 0);
  EXPECT_FALSE(c->CaramelDone());
  EXPECT_TRUE(c->SpectulaIndi->activeSelf()) << "the hint asks for another hold";
  EXPECT_TRUE(c->SpectulaCol->enabled());
  EXPECT_FALSE(c->MixSound->IsPlaying());
  EXPECT_FALSE(c->SpectulaAnim->enabled());
  EXPECT_FALSE(c->CaramelAnim->enabled());
  EXPECT_TRUE(c->CaramelCanvas->activeSelf());

  // Longer than the hold itself, so progress that drained or went on during the rest would show.
  Seconds(2);
  EXPECT_FLOAT_EQ(c->CaramelSp->color.a, colour) << "nothing colours while the spatula rests";
  EXPECT_FLOAT_EQ(c->CaramelBar->fillAmount, bar);

  PressSpatula();
  Frames(2);
  EXPECT_GT(c->CaramelSp->color.a, colour) << "goes on from where it stood";
  EXPECT_GT(c->CaramelBar->fillAmount, bar);
  float last = c->CaramelSp->color.a;
  // The bound keeps the loop finite if the colour stalls. One second is already held and up to two
  // more follow, which is past the 2.6 s known to be enough.
  for (int i = 0; i < FramesFor(2) && c->CaramelSp->color.a < 1; ++i) {
    Frames(1);
    EXPECT_GE(c->CaramelSp->color.a, last) << "the colour never slips back";
    last = c->CaramelSp->color.a;
  }
  EXPECT_FLOAT_EQ(c->CaramelSp->color.a, 1);
  ReleaseSpatula();
  Frames(1);
  EXPECT_TRUE(c->CaramelDone());
}

struct StirCase {
  // Becomes the end of the test's name, so it has to be unique in the list and made of letters,
  // digits or underscores.
  const char* name;
  std::vector<double> holds;  // seconds of each hold, a second's pause after each
  bool done;
};

class CaramelStirring : public CaramelKitchen, public ::testing::WithParamInterface<StirCase> {};

TEST_P(CaramelStirring, TheCaramelIsDoneOnlyOnceTheHoldsAddUpToFullColour) {
  ToTheSpatula();
  for (double seconds : GetParam().holds) {
    // Hold has already handled the release, so this second is pure rest and must add nothing to
    // the colour.
    Hold(seconds);
    Seconds(1);
  }
  EXPECT_EQ(c->CaramelDone(), GetParam().done);
  EXPECT_EQ(c->SpectulaIndi->activeSelf(), !GetParam().done);
  EXPECT_EQ(c->SpectulaCol->enabled(), !GetParam().done);
  EXPECT_EQ(c->CaramelCanvas->activeSelf(), !GetParam().done);
  // An exact comparison: the colour has to stop at 1 itself, not close to it, for the caramel to
  // count as done.
  EXPECT_EQ(c->CaramelSp->color.a == 1, GetParam().done);
}

// The two single holds of 2.3 s and 2.6 s lie on either side of the time needed. The others test
// the sum: 1.2 + 1.5 = 2.7 s is enough, 3 x 0.5 = 1.5 s is not, and 6 x 0.5 = 3 s is.
INSTANTIATE_TEST_SUITE_P(Holds, CaramelStirring,
                         ::testing::Values(StirCase{"OneShortHold", {1.0}, false},
                                           StirCase{"JustShortOfFull", {2.3}, false},
                                           StirCase{"OneHoldToFull", {2.6}, true},
                                           StirCase{"TwoHoldsThatAddUp", {1.2, 1.5}, true},
                                           StirCase{"ThreeShortHolds", {0.5, 0.5, 0.5}, false},
                                           StirCase{"ManyShortHolds", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, true}),
                         [](const ::testing::TestParamInfo<StirCase>& info) { return std::string(info.param.name); });

struct VibrationCase {
  const char* name;
  // Written to the Vib setting just before the press.
  int vib;
  bool pulses;
};

class CaramelStirVibration : public CaramelKitchen, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(CaramelStirVibration, TheStirringPulsesEveryFrameWhileHeldUnderTheVibrationSettingAndStopAtRelease) {
  ToTheSpatula();
  // The fixture stored 1 and the controller has been running for a while, so the case with 0
  // passes only if the setting is read after this point and not kept from the start.
  engine.store().SetInt("Vib", GetParam().vib);
  PressSpatula();
  Frames(1);
  EXPECT_FALSE(c->StopVibrate);
  // Taken after the first held frame, so the difference covers just the 30 frames that follow; one
  // pulse more or less is allowed at the edges.
  int before = Pulses(CaramelMaking::kStirPulseMs);
  Frames(30);
  int held = Pulses(CaramelMaking::kStirPulseMs) - before;
  if (GetParam().pulses)
    EXPECT_NEAR(held, 30, 1) << "one pulse a frame";
  else
    EXPECT_EQ(held, 0);
  EXPECT_TRUE(c->Stirring()) << "the setting silences the motor only";

  ReleaseSpatula();
  Frames(1);
  EXPECT_TRUE(c->StopVibrate);
  // Counted after the release has been handled, so a loop that still ran would raise the number in
  // the next 30 frames.
  int atRelease = Pulses(CaramelMaking::kStirPulseMs);
  Frames(30);
  EXPECT_EQ(Pulses(CaramelMaking::kStirPulseMs), atRelease) << "the loop ends at the release";
}

INSTANTIATE_TEST_SUITE_P(Setting, CaramelStirVibration,
                         ::testing::Values(VibrationCase{"On", 1, true}, VibrationCase{"Off", 0, false}),
                         [](const ::testing::TestParamInfo<VibrationCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CaramelKitchen, AReleaseAndAPressInOneFrameKeepOnePulseAFrame) {
  ToTheSpatula();
  PressSpatula();
  Frames(10);
  // Both events are handled in the next frame, so the old pulse loop may not have ended when the
  // new press starts one. Two loops at once would give about 40 pulses in the 20 frames counted
  // below instead of 20.
  ReleaseSpatula();
  PressSpatula();
  Frames(1);
  ASSERT_TRUE(c->Stirring());
  int before = Pulses(CaramelMaking::kStirPulseMs);
  Frames(20);
  EXPECT_NEAR(Pulses(CaramelMaking::kStirPulseMs) - before, 20, 1);
}

TEST_F(CaramelKitchen, APressOnTheSpatulaBeforeItHasLandedOrOnTheSecondPanBeforeItsTurnDoesNothing) {
  ToThePlate();
  Tap(*c->CheesePlate);
  Mark();
  At(5.65);
  c->SpectulaEnter();
  Seconds(0.25);  // the spatula is in the air
  // The finger goes down at 0.25 s and stays past the landing at about 0.5 s. The colour still has
  // to be 0, so a finger that was already down when the area came on does not start the stirring.
  Hold(0.5);
  EXPECT_FALSE(c->Stirring());
  EXPECT_FLOAT_EQ(c->CaramelSp->color.a, 0);
  c->FryPan2->SetActive(true);  // even a pan in view takes no press before its step
  Tap(*c->FryPan2);
  Seconds(1);
  // A pour would tilt the pan and start the sound; neither may have happened a second after the
  // tap.
  EXPECT_NEAR(c->FryPan2->transform.localEulerAngles.z, 0, 1e-3);
  EXPECT_FALSE(c->PourCream->IsPlaying());
}

// Each row is a moment after the finishing release: the first pan comes off, the stove leaves, the full pan and
// the bowl come in.
TEST_F(CaramelKitchen, TheDonePanComesOffTheStoveAndThePanOfCaramelTakesItsPlace) {
  ToTheSpatula();
  Hold(2.7);
  ASSERT_TRUE(c->CaramelDone());
  Mark();
  struct Moment {
    double at;
    bool panOnStove, burning, firstPan, secondPan, touchable;
  };
  // The stove goes out in two steps: by 1.55 s the pan is off, the smoke is gone and the button
  // shows its off picture, but the burner is still heard until some point before 1.65 s. The
  // second pan is visible at 2.15 s and takes a tap by 2.85 s, once stove and bowl have moved.
  const Moment moments[] = {
      {1.45, true, true, true, false, false},   {1.55, false, true, true, false, false},
      {1.65, false, false, true, false, false}, {2.15, false, false, false, true, false},
      {2.75, false, false, false, true, false}, {2.85, false, false, false, true, true},
  };
  for (const Moment& m : moments) {
    At(m.at);
    SCOPED_TRACE(m.at);
    // The pan has to leave its parent, or the stove's slide to x = -20 would take it along.
    EXPECT_EQ(c->FryPan->transform.parent() == &c->Stove->transform, m.panOnStove);
    EXPECT_EQ(c->FireSound->IsPlaying(), m.burning);
    EXPECT_EQ(c->SmokePar->activeSelf(), m.panOnStove);
    EXPECT_EQ(c->StoveBtn->image, m.panOnStove ? kStoveOnPicture : kStoveOffPicture);
    EXPECT_EQ(c->FryPan->activeSelf(), m.firstPan);
    EXPECT_EQ(c->FryPan2->activeSelf(), m.secondPan);
    EXPECT_EQ(c->frypan2->enabled(), m.touchable);
    EXPECT_EQ(c->PanIndi->activeSelf(), m.touchable);
  }
  // Without a parent, the pan's position below is a place in the scene and no longer depends on
  // the stove.
  EXPECT_EQ(c->FryPan->transform.parent(), nullptr);
  ExpectAt(*c->FryPan, {1.31f, 0.65f, 0});
  EXPECT_FALSE(c->Spectula->activeSelf());
  EXPECT_NEAR(c->Stove->transform.localPosition.x, -20, 1e-3);
  EXPECT_NEAR(c->Bowl->transform.localPosition.x, 0, 1e-3);
}

TEST_F(CaramelKitchen, TheSecondPanPoursOnceIntoTheBowlAndTheSceneLeavesForTheConeWithNoInterstitialDue) {
  ToTheSecondPan();
  engine.input().QueuePress(Aim(*c->FryPan2));
  // Queued before the first press has been handled, so the handler has to keep one pour going for
  // two fingers.
  engine.input().QueuePress(Aim(*c->FryPan2), 1);  // a second finger on the pan in the same frame
  Mark();
  Frames(1);
  ReleaseAt(Aim(*c->FryPan2));
  engine.input().QueueRelease(Aim(*c->FryPan2), 1);
  Frames(1);
  EXPECT_FALSE(c->frypan2->enabled());
  EXPECT_FALSE(c->PanIndi->activeSelf());
  // A later tap, after the area has been turned off, must not start a second pour either.
  Tap(*c->FryPan2);

  struct Moment {
    double at;
    bool pouring, stream;
  };
  // The sound stops between 3.25 s and 3.35 s, while the stream object is still active afterwards,
  // so its active flag does not tell when the pour ends.
  const Moment moments[] = {{0.45, false, false}, {0.55, true, true}, {3.25, true, true}, {3.35, false, true}};
  for (const Moment& m : moments) {
    At(m.at);
    SCOPED_TRACE(m.at);
    EXPECT_EQ(c->PourCream->IsPlaying(), m.pouring);
    EXPECT_EQ(c->Caramel2Anim->activeSelf(), m.stream);
  }
  // The caramel moves by two scales: the pan's goes to 0 and the bowl's to 1.
  EXPECT_NEAR(c->Pan2Caramel->transform.localScale.x, 0, 1e-4);
  EXPECT_NEAR(c->InBowlCaramel->transform.localScale.x, 1, 1e-4);
  At(4.05);
  EXPECT_TRUE(opened.empty());
  At(4.15);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"}) << "one hand-off for the two fingers";
  EXPECT_EQ(SplashObj::LoadScene, "2.CaramelCone");
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  // This hand-off leads to the cone without a break, so the mark cleared at the start of the scene
  // has to be still clear here.
  EXPECT_FALSE(AdTimer::ADShow);
  ExpectAt(*c->FryPan2, {11, 0.65f, 0});
  EXPECT_NEAR(c->Bowl->transform.localPosition.x, -10, 1e-3);
}

}  // namespace
}  // namespace cakery
