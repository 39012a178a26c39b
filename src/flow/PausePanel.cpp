/*
 * Moves between three states: nothing shown, the pause panel, or the question. Open, Resume, Ask
 * and No all go through Show, which sets both objects and the pause reason together so that they
 * cannot drift apart. Back picks the next state from what is visible at that moment.
 */
#include "flow/PausePanel.h"

#include "flow/HomeBtn.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace cakery {

void PausePanel::Describe(ClassBuilder<PausePanel>& c) {
  c.Field("Panel", &PausePanel::Panel)
      .Field("Question", &PausePanel::Question)
      .Field("Home", &PausePanel::Home)
      .Field("HomeChoice", &PausePanel::HomeChoice)
      .Field("SceneHome", &PausePanel::SceneHome)
      .Field("HomeScene", &PausePanel::HomeScene)
      .Field("Menu", &PausePanel::Menu)
      .Handler("Back", &PausePanel::Back)
      .Handler("Open", &PausePanel::Open)
      .Handler("Resume", &PausePanel::Resume)
      .Handler("Ask", &PausePanel::Ask)
      .Handler("No", &PausePanel::No)
      .Handler("Yes", &PausePanel::Yes);
}

void PausePanel::Update() {
  if (input().KeyWentDown(Input::kEscapeKey)) Back();
}

void PausePanel::OnDisable() {
  // Withdraws this script's own pause reason; without this, disabling it while the panel is open
  // would leave the game held.
  if (Engine* e = engine()) e->pause.Set(GamePause::Reason::PausePanel, false);
}

void PausePanel::Back() {
  Engine* e = engine();
  if (!e || e->SceneChangePending()) return;
  // An ad or the consent form is on top: the back key is theirs, and nothing may open unseen behind them.
  if (e->pause.Holds(GamePause::Reason::FullScreenAd) || e->pause.Holds(GamePause::Reason::ConsentDialog)) return;
  // The question is tested before the panel. In a mini-game, back opens the panel; after Ask, back
  // returns to the panel, and back once more resumes.
  if (Question && Question->activeSelf())
    No();
  else if (Panel && Panel->activeSelf())
    Resume();
  else if (Menu)
    Ask();
  else
    Open();
}

void PausePanel::Open() {
  // Worked out anew at each opening: without a SceneHome the way home is offered, otherwise only
  // while SceneHome is active.
  if (HomeChoice) HomeChoice->SetActive(!SceneHome || SceneHome->activeSelf());
  Show(true, false);
}

void PausePanel::Resume() { Show(false, false); }

void PausePanel::Ask() { Show(false, true); }

// No keeps the player where they were: on the pause panel in a mini-game, back in the menu there.
void PausePanel::No() { Show(!Menu, false); }

void PausePanel::Yes() {
  if (Menu) {
    Log::Info("the player quits from the menu");
    if (Engine* e = engine()) e->Quit(0);
    return;
  }
  // Going through HomeBtn sends the home event before the scene changes.
  if (Home) Home->SceneGo(HomeScene);
}

bool PausePanel::Showing() const { return (Panel && Panel->activeSelf()) || (Question && Question->activeSelf()); }

void PausePanel::Show(bool panel, bool question) {
  if (Panel) Panel->SetActive(panel);
  if (Question) Question->SetActive(question);
  if (Engine* e = engine()) e->pause.Set(GamePause::Reason::PausePanel, panel || question);
}

}  // namespace cakery
