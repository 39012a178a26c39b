/*
 * Connects the script classes of the menus, selection, settings and sound to the names they are
 * created by, and offers a reset for the static they leave behind.
 */
#include "flow/MenuScripts.h"

#include "flow/BgSoundHandler.h"
#include "flow/CardsArrangement.h"
#include "flow/GridPopup.h"
#include "flow/HomeBtn.h"
#include "flow/Mainmenu.h"
#include "flow/NextBtnDelay.h"
#include "flow/SelectionObj.h"
#include "flow/SettingsObj.h"
#include "flow/Sound_Effect.h"
#include "flow/Sound_Script_tw.h"
#include "flow/Sound_Volume.h"
#include "flow/play_AnimatePopup.h"

namespace cakery {

void RegisterMenuScripts(ClassRegistry& registry) {
  // The string is the name that scene files use, so it has to stay the same even if the class is
  // renamed.
  registry.Register<Mainmenu>("Mainmenu");
  registry.Register<SelectionObj>("SelectionObj");
  registry.Register<CardsArrangement>("CardsArrangement");
  registry.Register<GridPopup>("GridPopup");
  registry.Register<NextBtnDelay>("NextBtnDelay");
  registry.Register<play_AnimatePopup>("play_AnimatePopup");
  registry.Register<HomeBtn>("HomeBtn");
  registry.Register<SettingsObj>("SettingsObj");
  registry.Register<Sound_Effect>("Sound_Effect");
  registry.Register<BgSoundHandler>("BgSoundHandler");
  registry.Register<Sound_Script_tw>("Sound_Script_tw");
  registry.Register<Sound_Volume>("Sound_Volume");
}

// The static lives as long as the process, so without this one test's player would still be set in
// the next.
void ResetMenuStatics() { BgSoundHandler::_instance.Reset(); }

}  // namespace cakery
