/*
 * Loads a small menu scene from JSON text and fires its buttons, to prove that the class, field
 * and method names written in scene files reach the C++ scripts. The registry maps names to types,
 * the loader builds objects and resolves the "@" paths, and each onClick list then calls a script
 * method. Renaming a registered field or handler without the scene files breaks this test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/HomeBtn.h"
#include "flow/MenuTestSupport.h"
#include "flow/SettingsObj.h"
#include "flow/SplashObj.h"
#include "platform/core/UIButton.h"
#include "platform/core/UIImage.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

using MenuSceneFile = testing::MenuFixture;

// The scene-file names of the fields and handlers, as a menu scene writes them.
TEST_F(MenuSceneFile, ButtonsReachTheMenuScriptsByTheirSceneNames) {
  // Both registrations are needed: the text names engine components such as Button and Image as
  // well as game scripts such as SettingsObj and HomeBtn.
  ClassRegistry registry;
  RegisterEngineClasses(registry);
  RegisterGameScripts(registry);
  // Settings points at its own children by full path, so those references can be resolved only
  // once the children exist. The entry in "args" is handed to SceneGo as its parameter.
  auto scene = SceneLoader(registry).LoadText(R"({"version": 1, "objects": [
    { "name": "Settings", "scripts": [ { "class": "SettingsObj", "Pop": "@Settings/Pop",
        "SoundImg": "@Settings/Pop/Sound", "VibImg": "@Settings/Pop/Vib", "OnSp": "on.svg", "OffSp": "off.svg" } ],
      "children": [ { "name": "Pop", "children": [
        { "name": "Sound", "components": [ { "type": "Image", "image": "on.svg" } ] },
        { "name": "Vib", "components": [ { "type": "Image", "image": "on.svg" } ] },
        { "name": "VibButton", "components": [ { "type": "Button",
          "onClick": [ { "call": "@Settings.VibClick" } ] } ] } ] } ] },
    { "name": "Home", "scripts": [ { "class": "HomeBtn" } ],
      "components": [ { "type": "Button", "onClick": [ { "call": "@Home.SceneGo", "args": ["Mainmenu"] } ] } ] }
  ]})",
                                              "4.CreamDecor");
  engine.OpenScene(std::move(scene));
  // Stored before the first frame, so the scripts start with vibration on and one click has to
  // turn it off.
  engine.store().SetInt("Vib", 1);
  engine.store().SetInt("VisibleLevels", 2);
  Frames(1);

  engine.Find("Settings/Pop/VibButton")->GetComponent<UIButton>()->onClick.Invoke();
  EXPECT_EQ(engine.store().GetInt("Vib"), 0);
  EXPECT_EQ(engine.Find("Settings/Pop/Vib")->GetComponent<UIImage>()->image, "off.svg");

  // The single click shows three effects: a Home event for level 2, taken from VisibleLevels, the
  // argument "Mainmenu" stored as the destination, and a scene change to LoadingScene rather than
  // straight to the menu.
  engine.Find("Home")->GetComponent<UIButton>()->onClick.Invoke();
  EXPECT_EQ(CountEvents("analytics", "{\"Progression\":{\"Level_2\":\"Home\"}}"), 1);
  EXPECT_EQ(SplashObj::LoadScene, "Mainmenu");
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "LoadingScene");
}

}  // namespace
}  // namespace cakery
