/*
 * Checks the two sound controls, the settings popup and the corner toggle, together with the
 * vibration setting and the store page link. Both controls write the same "Sound" key and the same
 * master volume, so each must show what the other one did. The popup reads the store when it is
 * shown, which is why tests set the keys before Show. Vibrations, opened pages and analytics are
 * not performed but read back from the engine's trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/MenuTestSupport.h"
#include "flow/SettingsObj.h"
#include "flow/Sound_Effect.h"
#include "flow/Sound_Script_tw.h"
#include "flow/Vibration.h"
#include "monetization/MonetizationServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/UIImage.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

// Three different names, so that an icon left alone can be told from one that was switched on.
constexpr const char* kToggleOn = "art/ui/on.svg";
constexpr const char* kToggleOff = "art/ui/off.svg";
constexpr const char* kSceneIcon = "art/ui/scene-icon.svg";

class SettingsPopup : public testing::MenuFixture {
 protected:
  // Builds the popup hidden, so that its images and icons are in place before the script wakes on
  // the first Show.
  SettingsPopup() {
    OpenEmptyScene("Mainmenu");
    GameObject& popup = HiddenObject("Settings");
    settings = &popup.AddComponent<SettingsObj>();
    GameObject& panel = popup.AddChild("Pop");
    // The small size the popup grows from; the test below expects to find it again after hiding.
    panel.transform.localScale = {0.9f, 0.9f, 0.9f};
    settings->Pop = &panel;
    settings->SoundImg = &panel.AddChild("Sound").AddComponent<UIImage>();
    settings->VibImg = &panel.AddChild("Vib").AddComponent<UIImage>();
    settings->SoundImg->image = kSceneIcon;
    settings->VibImg->image = kSceneIcon;
    settings->OnSp = kToggleOn;
    settings->OffSp = kToggleOff;
    Frames(1);
  }
  void Show() {
    settings->gameObject().SetActive(true);
    Frames(1);
  }
  // Besides closing the popup, this readies it for another Show, on which it reads the store
  // again.
  void Hide() {
    settings->gameObject().SetActive(false);
    Frames(1);
  }
  float Volume() { return engine.audio().MasterVolume(); }

  // Not owned; the object belongs to the engine's scene.
  SettingsObj* settings = nullptr;
};

TEST_F(SettingsPopup, ShowingGrowsThePopupAndShowsWhatIsOff) {
  struct Case {
    int sound, vib;
    float volumeAfter;
    const char* soundIcon;
    const char* vibIcon;
  };
  // The icons are only switched for a setting that is off; the scene's icons show on. 2 reads as on.
  const std::vector<Case> cases{
      {1, 1, 1, kSceneIcon, kSceneIcon}, {0, 1, 0, kToggleOff, kSceneIcon}, {1, 0, 1, kSceneIcon, kToggleOff},
      {2, 0, 1, kSceneIcon, kToggleOff},       {0, 0, 0, kToggleOff, kToggleOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Sound " + std::to_string(c.sound) + ", Vib " + std::to_string(c.vib));
    engine.store().SetInt("Sound", c.sound);
    engine.store().SetInt("Vib", c.vib);
    // Puts back what the previous case may have switched, because opening the popup does not set
    // the icon of a setting that is on.
    settings->SoundImg->image = kSceneIcon;
    settings->VibImg->image = kSceneIcon;
    engine.audio().SetMasterVolume(1);  // something raised the volume
    Show();
    EXPECT_EQ(Volume(), c.volumeAfter);
    EXPECT_EQ(settings->SoundImg->image, c.soundIcon);
    EXPECT_EQ(settings->VibImg->image, c.vibIcon);
    // Two looks at the growth: after 10 frames it is under way, and after 10 more it must have
    // ended at exactly 1.
    Frames(10);
    EXPECT_GT(settings->Pop->transform.localScale.x, 0.9f);
    Frames(10);
    EXPECT_FLOAT_EQ(settings->Pop->transform.localScale.x, 1) << "grown to full size in 0.25 s";
    Hide();
    EXPECT_FLOAT_EQ(settings->Pop->transform.localScale.x, 0.9f) << "hiding shrinks it at once for the next grow";
  }
}

TEST_F(SettingsPopup, SoundClickTogglesTheVolumeIconAndKey) {
  for (int start : {1, 0}) {
    SCOPED_TRACE("starting from Sound " + std::to_string(start));
    engine.store().SetInt("Sound", start);
    // The volume is set to agree with the key, as it would after a normal start.
    engine.audio().SetMasterVolume(static_cast<float>(start));
    Show();
    settings->SoundClick();
    EXPECT_EQ(engine.store().GetInt("Sound"), 1 - start);
    EXPECT_EQ(Volume(), static_cast<float>(1 - start));
    // A click sets the icon both ways, unlike opening the popup, so on is now shown by kToggleOn
    // and not by the scene's icon.
    EXPECT_EQ(settings->SoundImg->image, start ? kToggleOff : kToggleOn);
    settings->SoundClick();
    EXPECT_EQ(engine.store().GetInt("Sound"), start);
    EXPECT_EQ(Volume(), static_cast<float>(start));
    EXPECT_EQ(settings->SoundImg->image, start ? kToggleOn : kToggleOff);
    Hide();
  }
}

TEST_F(SettingsPopup, VibClickTogglesTheSettingThatGatesEveryVibration) {
  engine.store().SetInt("Vib", 0);
  Show();
  Vibration::Vibrate(engine.store(), 10);
  EXPECT_TRUE(Events("haptics").empty()) << "no vibration while Vib is 0";
  settings->VibClick();
  EXPECT_EQ(engine.store().GetInt("Vib"), 1);
  EXPECT_EQ(settings->VibImg->image, kToggleOn);
  Vibration::Vibrate(engine.store(), 10);
  ASSERT_EQ(Events("haptics").size(), 1u);
  EXPECT_NE(Events("haptics")[0].find("\"ms\":10"), std::string::npos);
  settings->VibClick();
  EXPECT_EQ(engine.store().GetInt("Vib"), 0);
  EXPECT_EQ(settings->VibImg->image, kToggleOff);
  // Uses another length, but what counts is that the trace still holds just the one earlier
  // vibration.
  Vibration::Vibrate(engine.store(), 25);
  EXPECT_EQ(Events("haptics").size(), 1u);
}

TEST_F(SettingsPopup, VibrationReadsAnyNonZeroValueAsOn) {
  struct Case {
    const char* name;
    int value;
    bool present;
    bool vibrates;
  };
  const std::vector<Case> cases{
      {"absent", 0, false, false}, {"off", 0, true, false}, {"on", 1, true, true}, {"other", 7, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the trace so that the count covers this case alone; otherwise the line from "on"
    // would be counted again under "other".
    traceText.str("");
    // Removing the key first makes "absent" a real absence and not a stored 0, although both read
    // as off.
    engine.store().DeleteKey("Vib");
    if (c.present) engine.store().SetInt("Vib", c.value);
    Vibration::Vibrate(engine.store(), 40);
    EXPECT_EQ(Events("haptics").size(), c.vibrates ? 1u : 0u);
  }
}

TEST_F(SettingsPopup, RateUsOpensTheStorePageFromTheConfiguration) {
  MonetizationServices::SetGameConfig({{"storePageUrl", "https://example.com/store/cakery"}});
  settings->RateUs();
  EXPECT_EQ(CountEvents("url", "https://example.com/store/cakery"), 1);
  // An empty configuration replaces the first one. The count below stays at 1, which is the page
  // opened before.
  MonetizationServices::SetGameConfig(nlohmann::json::object());
  settings->RateUs();
  EXPECT_EQ(Events("url").size(), 1u) << "no address, nothing opened";
}

// The second toggle plays its click through the "Sound_Manager" player.
class SecondSoundToggle : public testing::MenuFixture {
 protected:
  SecondSoundToggle() {
    OpenEmptyScene("Mainmenu");
    GameObject& manager = engine.CreateObject("Sound_Manager");
    click = &manager.AddComponent<SoundSource>();
    manager.AddComponent<Sound_Effect>().Click_Sound = {"sounds/click.wav"};
    GameObject& toggle = engine.CreateObject("Toggle");
    // The local object has the same name as the member and hides it, so the member needs this->
    // here.
    this->toggle = &toggle.AddComponent<Sound_Script_tw>();
    this->toggle->soundonbtn = &toggle.AddChild("On");
    this->toggle->soundoffbtn = &toggle.AddChild("Off");
    Frames(1);
  }
  // Counts the click sounds started on the manager's source. The test below runs no frame between
  // its two clicks, so the first voice is still listed and the second brings the count to 2.
  size_t Clicks() const { return click->OneShotVoices().size(); }

  Sound_Script_tw* toggle = nullptr;
  SoundSource* click = nullptr;
};

TEST_F(SecondSoundToggle, MutesAndUnmutesWithAClickEachWayAndStoresWhatThePopupReads) {
  engine.store().SetInt("Sound", 1);
  engine.audio().SetMasterVolume(1);

  // The handlers are named after the button that is pressed: pressing the "on" button mutes, and
  // pressing the "off" button unmutes.
  toggle->OnclickSoundOn();
  EXPECT_EQ(engine.audio().MasterVolume(), 0);
  EXPECT_EQ(engine.store().GetInt("Sound"), 0) << "muted is stored as off";
  EXPECT_TRUE(toggle->soundoffbtn->activeSelf());
  EXPECT_FALSE(toggle->soundonbtn->activeSelf());
  EXPECT_EQ(Clicks(), 1u);

  toggle->OnclickSoundOff();
  EXPECT_EQ(engine.audio().MasterVolume(), 1);
  EXPECT_EQ(engine.store().GetInt("Sound"), 1);
  EXPECT_FALSE(toggle->soundoffbtn->activeSelf());
  EXPECT_TRUE(toggle->soundonbtn->activeSelf());
  EXPECT_EQ(Clicks(), 2u);
}

// The toggle shows the stored setting when its scene opens: a mute made with it lasts to the next launch, and the
// 2 that older saves hold after unmuting still reads as on.
TEST_F(SecondSoundToggle, ShowsTheStoredSettingWhenItsSceneOpens) {
  struct Case {
    int stored;
    bool on;
  };
  for (const Case& c : std::vector<Case>{{0, false}, {1, true}, {2, true}}) {
    SCOPED_TRACE("Sound " + std::to_string(c.stored));
    engine.store().SetInt("Sound", c.stored);
    // A second toggle beside the fixture's own, because that one has already started and the
    // stored value is read at start-up. It is destroyed at the end of each case.
    GameObject& again = engine.CreateObject("ToggleAgain");
    Sound_Script_tw& shown = again.AddComponent<Sound_Script_tw>();
    shown.soundonbtn = &again.AddChild("On");
    shown.soundoffbtn = &again.AddChild("Off");
    Frames(1);
    EXPECT_EQ(shown.soundonbtn->activeSelf(), c.on);
    EXPECT_EQ(shown.soundoffbtn->activeSelf(), !c.on);
    engine.Destroy(again);
    Frames(1);
  }
}

TEST_F(SecondSoundToggle, AndTheSettingsPopupAlwaysAgree) {
  // Mutes before the popup exists, so the popup can learn of it only from the stored key and the
  // volume.
  toggle->OnclickSoundOn();
  GameObject& popup = HiddenObject("Settings");
  SettingsObj& settings = popup.AddComponent<SettingsObj>();
  settings.SoundImg = &popup.AddComponent<UIImage>();
  settings.VibImg = &popup.AddChild("Vib").AddComponent<UIImage>();
  settings.SoundImg->image = kSceneIcon;
  // Here the scene's icon doubles as the "on" icon, so kToggleOff can come only from the popup
  // reading the mute. Pop stays unset, so the popup must also open without a panel to grow.
  settings.OnSp = kSceneIcon;
  settings.OffSp = kToggleOff;
  engine.store().SetInt("Vib", 1);
  popup.SetActive(true);
  Frames(1);
  EXPECT_EQ(settings.SoundImg->image, kToggleOff) << "muted in the corner shows as off in the popup";

  settings.SoundClick();
  EXPECT_EQ(engine.store().GetInt("Sound"), 1);
  EXPECT_EQ(engine.audio().MasterVolume(), 1);
  // No frame runs after SoundClick, so the corner's buttons have to change within the call itself,
  // not at the next update.
  EXPECT_TRUE(toggle->soundonbtn->activeSelf()) << "the corner follows the popup";
  EXPECT_FALSE(toggle->soundoffbtn->activeSelf());
}

}  // namespace
}  // namespace cakery
