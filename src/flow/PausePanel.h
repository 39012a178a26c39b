#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class HomeBtn;

// The back key (Escape): in a mini-game it pauses the game under a small panel (resume, or home after a
// question); in the menu it asks whether to quit. It never opens behind a full-screen ad or the consent form.
class PausePanel : public Script {
 public:
  Ref<GameObject> Panel;     // the pause panel: resume and home
  Ref<GameObject> Question;  // the yes/no question: go home, or quit in the menu
  Ref<HomeBtn> Home;         // the way home, as the home button goes
  Ref<GameObject> HomeChoice;  // the panel's home button
  // The scene's own home button, if it has one: once the scene hides it (a finished cake, whose ways out are next
  // and retry) the panel offers no way home either.
  Ref<GameObject> SceneHome;
  std::string HomeScene = "Mainmenu";
  bool Menu = false;  // the menu's form: back asks the question at once, and yes quits the game

  bool RunsWhilePaused() const override { return true; }
  void Update() override;
  void OnDisable() override;

  // What the back key does: opens the panel (or the question in the menu); on the question it answers no; on the
  // panel it resumes.
  void Back();
  void Open();
  void Resume();
  void Ask();
  void No();
  void Yes();

  bool Showing() const;

  static void Describe(ClassBuilder<PausePanel>& c);

 private:
  void Show(bool panel, bool question);
};

}  // namespace cakery
