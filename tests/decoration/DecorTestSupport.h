#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/AnimCom.h"
#include "decoration/StrawDecor.h"
#include "flow/FlowTestSupport.h"
#include "flow/LevelManagerOrder.h"
#include "flow/LevelMenager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/input/Input.h"

namespace cakery::testing {

inline void ExpectVec3Near(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The flow world (ad service stand-ins, analytics and the log traced, scene requests recorded) with the
// decoration statics cleared around each test.
class DecorFixture : public FlowFixture {
 protected:
  GameObject& Object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject& o = engine.CreateObject(name, parent);
    o.SetActive(active);
    return o;
  }
  // Looping, so the silent stand-in keeps playing once started and a test can see that it was.
  SoundSource& Sound(const std::string& name) {
    auto& sound = Object(name).AddComponent<SoundSource>();
    sound.clip = "sounds/click.wav";
    sound.loop = true;
    return sound;
  }
  // A bar or button below the screen, as the scene places them.
  RectTransform& Bar(const std::string& name, bool active = true) {
    auto& rect = Object(name, nullptr, active).AddComponent<RectTransform>();
    rect.anchoredPosition = {0, -200};
    return rect;
  }
  SpriteRenderer& Sprite(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    return Object(name, parent, active).AddComponent<SpriteRenderer>();
  }

  // The object at a path of a shipped scene; fails the test (and answers a stand-in) when the scene lacks it.
  GameObject& Find(const std::string& path) {
    GameObject* found = engine.Find(path);
    EXPECT_NE(found, nullptr) << path;
    static GameObject missing;
    return found ? *found : missing;
  }
  // Plays until done() or the time runs out; true when done. Notes whether the scene's ad break came.
  template <class F>
  bool PlayUntil(F done, double limitSeconds, const bool& adBreakPending) {
    for (int i = 0; i < FramesFor(limitSeconds); ++i) {
      if (done()) return true;
      Frames(1);
      if (adBreakPending) sawAdBreak = true;
    }
    return done();
  }
  bool HandedOff() const { return opened.size() > 1; }
  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
  // Presses and releases at the centre of a button once it shows and has slid in, through the input layer.
  void TapWhenShown(const std::string& path, double slideSeconds, const bool& adBreakPending) {
    ASSERT_TRUE(PlayUntil([&] { return Shown(path); }, 10, adBreakPending)) << path << " never showed";
    Seconds(slideSeconds);
    Input& input = engine.input();
    input.QueuePress(input.TargetPoint(Find(path)));
    Frames(2);
    input.QueueRelease(input.TargetPoint(Find(path)));
    Frames(2);
  }

  bool sawAdBreak = false;

  // A level-order holder with the default order and a catalogue of the six cakes, as the decoration scene has.
  LevelMenager& Catalogue() {
    Object("LevelOrder").AddComponent<LevelManagerOrder>();
    auto& levels = Object("LevelMenager").AddComponent<LevelMenager>();
    levels.Levels = DefaultCatalogue();
    Frames(1);
    return levels;
  }
};

// A strawberry decoration controller with every object it drives, laid out as the scene does: two creams, two
// sprinkles, two toppings 1 unit above their resting place, three small dollops, hidden panels and end buttons,
// and an ad panel carrying AnimCom.
class StrawDecorFixture : public DecorFixture {
 protected:
  // What every decoration ending drives: confetti, the home button, hidden end buttons and, if asked, the ad panel.
  void BuildEndingObjects(bool withAdPanel) {
    confetti = &Object("Confetti", nullptr, false);
    home = &Object("Home");
    retry = &Bar("RetryBtn", false);
    next = &Bar("NextBtn", false);
    if (withAdPanel) {
      adSplash = &Object("AdSplash", nullptr, false);
      adSplash->AddComponent<AnimCom>();
    }
  }

  void Build(int dollops = 3, bool withAdPanel = true) {
    plate = &Object("Plate");
    plate->transform.localPosition = {-12, -1, 0};
    for (int i = 0; i < 2; ++i) {
      creams.push_back(&Object("Cream" + std::to_string(i), plate, false));
      rains.push_back(&Object("Rain" + std::to_string(i), nullptr, false));
      SpriteRenderer& onCake = Sprite("OnCake" + std::to_string(i), plate);
      onCake.color.a = 0;
      cakeSprinkles.push_back(&onCake);
      GameObject& topping = Object("Topping" + std::to_string(i), plate, false);
      topping.transform.localPosition = {0, 2, 0};
      toppings.push_back(&topping);
    }
    for (int i = 0; i < dollops; ++i) {
      GameObject& dollop = Object("Dollop" + std::to_string(i), plate);
      dollop.transform.localScale = {0, 0, 1};
      bottomCreams.push_back(&dollop);
    }
    creamBar = &Bar("CreamBar");
    sprinklesPanel = &Object("SprinklesPanel", nullptr, false);
    sprinkleBar = &Bar("SprinkleBar");
    toppingCanvas = &Object("ToppingCanvas", nullptr, false);
    toppingsBar = &Bar("ToppingsBar");
    bottomPanel = &Object("BottomPanel", nullptr, false);
    bottomBar = &Bar("BottomBar");
    packing = &Object("Packing", nullptr, false);
    BuildEndingObjects(withAdPanel);

    GameObject& holder = Object("StrawDecor", nullptr, false);
    decor = &holder.AddComponent<StrawDecor>();
    decor->Plate = plate;
    for (GameObject* c : creams) decor->SpreadinsCreams.emplace_back(c);
    decor->CreamBar = creamBar;
    decor->SprinklesPanel = sprinklesPanel;
    decor->SprinkleBar = sprinkleBar;
    for (GameObject* r : rains) decor->SprinklesPar.emplace_back(r);
    for (SpriteRenderer* s : cakeSprinkles) decor->CakeSprinkles.emplace_back(s);
    decor->ToppingCanvas = toppingCanvas;
    for (GameObject* t : toppings) decor->Toppings.emplace_back(t);
    decor->ToppingsBar = toppingsBar;
    decor->BottomPanel = bottomPanel;
    for (GameObject* d : bottomCreams) decor->BottomCreams.emplace_back(d);
    decor->BottomBar = bottomBar;
    decor->PackingScene = packing;
    decor->enterSound = &Sound("Enter");
    decor->BtnClickSound = &Sound("Click");
    decor->IngreSound = &Sound("Ingre");
    decor->FinalSound = &Sound("Final");
    decor->CreamSound = &Sound("Cream");
    decor->ConfettiPar = confetti;
    decor->HomeBtn = home;
    decor->AdSplash = adSplash;
    decor->RetryBtn = retry;
    decor->NextBtn = next;
    decor->RetryScene = "1.StrawberryCut";
    decor->Cont_Pos = 423.83f;
    holder.SetActive(true);
  }

  // What the ad panel's animation does once it is up: asks AnimCom for the break.
  void PanelAnimationEnds() { adSplash->GetComponent<AnimCom>()->LoadAd(); }

  StrawDecor* decor = nullptr;
  GameObject* plate = nullptr;
  std::vector<GameObject*> creams, rains, toppings, bottomCreams;
  std::vector<SpriteRenderer*> cakeSprinkles;
  RectTransform *creamBar = nullptr, *sprinkleBar = nullptr, *toppingsBar = nullptr, *bottomBar = nullptr;
  RectTransform *retry = nullptr, *next = nullptr;
  GameObject *sprinklesPanel = nullptr, *toppingCanvas = nullptr, *bottomPanel = nullptr, *packing = nullptr;
  GameObject *confetti = nullptr, *home = nullptr, *adSplash = nullptr;
};

}  // namespace cakery::testing
