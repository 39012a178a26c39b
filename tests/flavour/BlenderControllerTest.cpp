/*
 * Drives the blending step on a hand-built scene with a simulated finger and a stepped clock. The
 * fixture wires the controller while its object is inactive; Begin then starts it, Enter waits out
 * the slide-in and FillTheBar holds until ten strawberries have counted. From there the tests
 * share the time in mark and look at the scene at moments measured from it: first the cream and
 * the lid, then the button, the blending and the hand-off to the next scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flavour/BlenderController.h"
#include "flavour/FlavourTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/core/Camera.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/input/OnDown.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

// The two button pictures and the final one have different names, so a swap shows up as a changed
// image string.
constexpr const char* kButtonOff = "off.svg";
constexpr const char* kButtonOn = "on.svg";
constexpr const char* kFinal = "final.svg";
const Color kShake{1, 0.6f, 0.7f, 1};
const Vec3 kBoxPos{1.45f, 2.85f, 0};

// The blending scene as its file builds it, with the main camera placed so that a finger at the middle of the
// screen is at world x = cameraX: the pointer's x is then exact, not a rounded pixel.
class BlendScene : public testing::FlavourFixture {
 protected:
  BlendScene() : FlavourFixture("2.StrawberryBlend") {
    camera = &Object("Main Camera", {0, 0, -10});
    camera->AddComponent<Camera>();
    GameObject& blender = Object("Blender", {11, -4.2f, 0});
    GameObject& jar = Object("Jar", {}, &blender);
    shake = &jar.AddComponent<TransformAnimator>();
    // Off at the start, because the tests read its enabled flag as the sign that the jar is
    // shaking.
    shake->SetEnabled(false);
    milk = &Object("MilkJar", {0, 3.6f, 0}, &jar);
    // An almost empty jar: the pour is expected to raise y from 0.02 to 1 and leave x at 1.
    milk->transform.localScale = {1, 0.02f, 1};
    milkSprite = &milk->AddComponent<SpriteRenderer>();
    milkSprite->image = "milk.svg";
    GameObject& cap = Hidden("Cap", {0, 9.6f, 0}, &jar);
    button = &Object("Button", {0, 2.4f, 0}, &blender);
    auto& area = button->AddComponent<BoxCollider2D>();
    // The touch area starts off, so a tap does nothing until the controller enables it together
    // with the lid and the hint.
    area.SetEnabled(false);
    buttonSprite = &button->AddComponent<SpriteRenderer>();
    buttonSprite->image = kButtonOff;
    auto& relay = button->AddComponent<OnDown>();
    GameObject& box = Hidden("CreamBox", {8, 3.2f, 0});
    GameObject& spout = Object("Spout", {0, 1, 0}, &box);
    GameObject& bar = Object("Bar");
    auto& fill = Object("Fill", {}, &bar).AddComponent<UIImage>();
    fill.fillAmount = 0;

    // Built inactive so that the controller cannot start before its fields below are set; Begin
    // activates it.
    controllerObject = &Hidden("BlenderController");
    c = &controllerObject->AddComponent<BlenderController>();
    // The template stays hidden, yet its copies must come out active, which the jar count test
    // checks.
    c->StrawberryTemplate = &Hidden("StrawberryTemplate");
    c->StrawberryTemplate->AddComponent<SpriteRenderer>();
    c->HandIndi = &Hidden("HandIndi");
    c->StrawParent = &Object("Strawberries");
    c->Bar = &bar;
    c->HandIndi2 = &Hidden("HandIndi2");
    c->FillBar = &fill;
    c->CreamBox = &box;
    c->BoxPos = kBoxPos;
    c->MilkJar = milk;
    c->Cap = &cap;
    c->Blender = &blender;
    c->_MilkJar = shake;
    c->CreamPar = &spout.AddComponent<ParticleEmitter>();
    c->BlenderBtn = &area;
    c->MilkJarSp = milkSprite;
    c->ShakeColor = kShake;
    c->FinalSp = kFinal;
    c->OffBtn = buttonSprite;
    c->OffSp = kButtonOff;
    c->OnSp = kButtonOn;
    c->EnterSound = &Sound("swoosh");
    c->BlenderSound = &Sound("blender", true);
    c->CreamSound = &Sound("pour", true);
    relay.OnClick.AddListener([this] { c->BlenderBtn_Click(); });
  }

  Vec2 Middle() const { return {engine.device.screenWidth * 0.5f, engine.device.screenHeight * 0.5f}; }
  void Begin() {
    controllerObject->SetActive(true);
    Frames(1);
  }
  // The blender's slide-in, after which holding rains strawberries.
  void Enter() {
    Begin();
    Seconds(0.4);
    ASSERT_TRUE(c->Spawning());
  }
  // Counts strawberries that fell beside the jar as well as those that count towards the bar.
  size_t Spawned() const { return c->StrawParent->children().size(); }
  void Press() { engine.input().QueuePress(Middle()); }
  void Release() { engine.input().QueueRelease(Middle()); }
  // Holds at the middle for n frames, pressing first unless already held.
  void Hold(int frames) {
    // Calling Hold again without a release carries on the same press, so a test can move the
    // camera in between without lifting the finger.
    if (!engine.input().PointerHeld()) Press();
    Frames(frames);
  }
  // Holds until the bar is full, at most ten seconds.
  void FillTheBar() {
    Press();
    // The camera starts at x = 0, inside the jar, so each spawn counts: ten spawns of 13 frames
    // take 130 frames, about 2.2 s, well under the limit of 600.
    for (int i = 0; i < 600 && c->Spawning(); ++i) Frames(1);
    // Taken before the release, so later moments count from the frame in which the bar filled and
    // not from the finger going up.
    mark = engine.time.time;
    Release();
    Frames(1);
    ASSERT_FALSE(c->Spawning());
  }
  void TapButton() { Tap(*button); }

  static constexpr int kSpawnFrames = 13;  // the first whole frame count reaching 0.21 s at 1/60 s

  GameObject* camera = nullptr;
  GameObject* controllerObject = nullptr;
  GameObject* milk = nullptr;
  GameObject* button = nullptr;
  SpriteRenderer* milkSprite = nullptr;
  SpriteRenderer* buttonSprite = nullptr;
  TransformAnimator* shake = nullptr;
  BlenderController* c = nullptr;
};

TEST_F(BlendScene, TheBlenderSlidesInBeforeAnyStrawberryFalls) {
  Begin();
  Press();
  Seconds(0.3);
  EXPECT_FALSE(c->HandIndi->activeSelf()) << "a press during the entry leaves the hint alone";
  Release();
  // One frame short of 0.4 s after Begin: 0.3 s have passed already, and the single frame further
  // down completes the entry. The checks on both sides pin the start of spawning to that frame.
  Seconds(0.1 - kDt);
  EXPECT_FALSE(c->Spawning());
  EXPECT_EQ(Spawned(), 0u);
  EXPECT_TRUE(c->EnterSound->IsPlaying());
  Frames(1);
  EXPECT_TRUE(c->Spawning());
  EXPECT_TRUE(c->HandIndi->activeSelf());
  EXPECT_FLOAT_EQ(c->Blender->transform.localPosition.x, 0);
  EXPECT_EQ(c->_cam.Get(), camera->GetComponent<Camera>().Get());
}

TEST_F(BlendScene, OnlySpawnsStrictlyInsideTheJarCount) {
  struct Case {
    float x;
    bool counts;
  };
  // The limits themselves are outside: 1.4 misses and 1.39 counts. Three of the seven rows count,
  // so the bar ends at 3 / 10 = 0.3.
  const Case cases[] = {{-1.4f, false}, {1.4f, false}, {-1.39f, true}, {1.39f, true},
                        {0, true},      {-3, false},   {5.5f, false}};
  Enter();
  float counted = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE("x = " + std::to_string(k.x));
    // Moving the camera moves the world point under the finger, which itself stays at the middle
    // of the screen.
    camera->transform.localPosition.x = k.x;
    size_t before = Spawned();
    Hold(kSpawnFrames);
    Release();
    Frames(1);
    ASSERT_EQ(Spawned(), before + 1);
    GameObject& strawberry = *c->StrawParent->children().back();
    EXPECT_FLOAT_EQ(strawberry.transform.position().x, k.x) << "falls from the finger";
    EXPECT_FLOAT_EQ(strawberry.transform.position().y, BlenderController::kSpawnHeight);
    EXPECT_TRUE(strawberry.activeSelf());
    if (k.counts) ++counted;
    EXPECT_FLOAT_EQ(c->Counted(), counted);
    EXPECT_FLOAT_EQ(c->FillBar->fillAmount, counted / 10);
  }
}

TEST_F(BlendScene, TheTenthCountedSpawnFillsTheBarAndStopsSpawningWhileStillHeld) {
  Enter();
  camera->transform.localPosition.x = -3;  // two that fall beside the jar first
  // Two spawns at x = -3 add nothing to the bar. The next nine bring it to 0.9 and one more to 1,
  // which makes 12 strawberries for 10 counted.
  Hold(2 * kSpawnFrames);
  camera->transform.localPosition.x = 0.5f;
  Hold(9 * kSpawnFrames);
  EXPECT_FLOAT_EQ(c->FillBar->fillAmount, 0.9f);
  EXPECT_TRUE(c->Spawning());
  EXPECT_TRUE(c->Bar->activeSelf());
  Hold(kSpawnFrames);
  EXPECT_FLOAT_EQ(c->FillBar->fillAmount, 1);
  EXPECT_FALSE(c->Spawning());
  EXPECT_FALSE(c->Bar->activeSelf());
  EXPECT_EQ(Spawned(), 12u);
  Hold(10 * kSpawnFrames);
  EXPECT_EQ(Spawned(), 12u) << "the finger is still down, but spawning is over";
  EXPECT_FALSE(c->HandIndi->activeSelf());
  Release();
  Frames(2);
  EXPECT_FALSE(c->HandIndi->activeSelf()) << "the hint stays as it was when the bar filled";
}

TEST_F(BlendScene, HoldTimeAddsUpAcrossPressesAndALongFrameSpawnsOnce) {
  Enter();
  Hold(12);  // 0.2 s
  Release();
  Frames(5);
  EXPECT_EQ(Spawned(), 0u) << "less than 0.21 s held";
  EXPECT_TRUE(c->HandIndi->activeSelf()) << "shown again on release";
  Hold(1);
  EXPECT_FALSE(c->HandIndi->activeSelf()) << "hidden on press";
  EXPECT_EQ(Spawned(), 1u) << "the two presses together reach 0.21 s";

  // With the 0.09 s left over from this frame carried on, the next 12 frames would reach 0.29 s
  // and spawn. They must not, so the hold timer starts again from zero after a spawn.
  engine.Step(0.3);
  EXPECT_EQ(Spawned(), 2u) << "one strawberry for a 0.3 s frame";
  Hold(12);
  EXPECT_EQ(Spawned(), 2u) << "what the long frame held beyond 0.21 s is dropped";
  Hold(1);
  EXPECT_EQ(Spawned(), 3u);
}

TEST_F(BlendScene, TheCreamPoursAndTheLidDropsBeforeTheButtonWakes) {
  Enter();
  FillTheBar();
  GameObject& box = *c->CreamBox;
  // The moments lie on either side of each change. The box is still hidden at 0.45 s and in place
  // at 1.05 s, and the stream is on at 1.65 s and off at 4.65 s.
  At(0.45);
  EXPECT_FALSE(box.activeSelf());
  At(1.05);
  EXPECT_TRUE(box.activeSelf());
  EXPECT_NEAR(box.transform.position().x, kBoxPos.x, 1e-3);
  EXPECT_NEAR(box.transform.position().y, kBoxPos.y, 1e-3);
  EXPECT_FALSE(c->CreamPar->IsPlaying());
  At(1.65);
  EXPECT_NEAR(box.transform.localEulerAngles.z, 113, 1e-2);
  EXPECT_TRUE(c->CreamPar->IsPlaying());
  EXPECT_TRUE(c->CreamSound->IsPlaying());
  At(2.55);
  // The stream is already running at 1.65 s, but the level has not moved yet at 2.55 s; it is full
  // by 4.15 s.
  EXPECT_NEAR(milk->transform.localScale.y, 0.02f, 1e-3) << "the jar fills a second into the pour";
  At(4.15);
  EXPECT_NEAR(milk->transform.localScale.y, 1, 1e-3);
  EXPECT_NEAR(milk->transform.localScale.x, 1, 1e-3);
  EXPECT_TRUE(c->CreamPar->IsPlaying());
  At(4.65);
  EXPECT_FALSE(c->CreamPar->IsPlaying());
  EXPECT_FALSE(c->CreamSound->IsPlaying());
  At(5.15);
  EXPECT_NEAR(box.transform.localEulerAngles.z, 0, 1e-2);
  EXPECT_FALSE(c->Cap->activeSelf());
  EXPECT_FALSE(c->BlenderBtn->enabled()) << "the button waits for the lid";
  EXPECT_FALSE(c->HandIndi2->activeSelf());
  At(5.65);
  EXPECT_NEAR(box.transform.position().x, 10, 1e-3);
  EXPECT_TRUE(c->Cap->activeSelf());
  EXPECT_TRUE(c->BlenderBtn->enabled());
  EXPECT_TRUE(c->HandIndi2->activeSelf());
  At(5.95);
  EXPECT_NEAR(c->Cap->transform.localPosition.y, 6.673f, 1e-3);
}

TEST_F(BlendScene, TheButtonBlendsOnceThenTheBlenderLeavesForTheBatterWithAnAdDue) {
  Enter();
  FillTheBar();
  At(5.65);
  ASSERT_TRUE(c->BlenderBtn->enabled());
  PressAt(Aim(*button));
  // The relay calls the handler on the press, so the mark is set between press and release and the
  // blending times count from the press.
  mark = engine.time.time;
  ReleaseAt(Aim(*button));
  EXPECT_FALSE(c->HandIndi2->activeSelf());
  EXPECT_EQ(buttonSprite->image, kButtonOn);
  EXPECT_TRUE(c->BlenderSound->IsPlaying());
  EXPECT_FALSE(c->StrawParent->activeSelf());
  EXPECT_FALSE(c->BlenderBtn->enabled());
  EXPECT_TRUE(shake->enabled());
  // If this second tap got through, the blending could run twice; the single entry in opened at
  // the end shows one hand-off.
  TapButton();  // its touch area is off for good
  At(0.15);
  EXPECT_NEAR(button->transform.localEulerAngles.z, -90, 1e-2);
  At(3.55);
  EXPECT_EQ(milkSprite->color, kShake);
  At(4.95);
  EXPECT_TRUE(shake->enabled());
  EXPECT_TRUE(c->BlenderSound->IsPlaying());
  At(5.05);
  EXPECT_FALSE(shake->enabled());
  EXPECT_FALSE(c->BlenderSound->IsPlaying());
  EXPECT_EQ(buttonSprite->image, kButtonOn);
  At(5.25);
  EXPECT_NEAR(button->transform.localEulerAngles.z, 0, 1e-2);
  EXPECT_EQ(buttonSprite->image, kButtonOff);
  EXPECT_EQ(milkSprite->image, kFinal);
  // The two moments are 0.02 s apart, little more than a frame. The blender has already left at
  // 6.7 s with nothing opened, and by 6.72 s the scene change and the ad mark are both there.
  At(6.7);
  EXPECT_NEAR(c->Blender->transform.localPosition.x, 11, 1e-3);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(AdTimer::ADShow);
  At(6.72);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "BatterMake");
  EXPECT_TRUE(AdTimer::ADShow) << "an interstitial is due at the loading scene";
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
}

}  // namespace
}  // namespace cakery
