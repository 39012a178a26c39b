/*
 * Links the script classes to the names scene files use for them, and clears the static members
 * that outlive a scene.
 */
#include "decoration/DecorationScripts.h"

#include "decoration/CreamKnifeDrag.h"
#include "decoration/CreamOnCake.h"
#include "decoration/CreamSpread.h"
#include "decoration/DrawHandler.h"
#include "decoration/Packing_Controller.h"
#include "decoration/Packing_SizeController.h"
#include "decoration/StrawDecor.h"

namespace cakery {

// The strings have to match the scene files exactly; renaming a class here must leave its string
// alone.
void RegisterDecorationScripts(ClassRegistry& registry) {
  registry.Register<CreamOnCake>("CreamOnCake");
  registry.Register<CreamKnifeDrag>("CreamKnifeDrag");
  registry.Register<DrawHandler>("DrawHandler");
  registry.Register<CreamSpread>("CreamSpread");
  registry.Register<StrawDecor>("StrawDecor");
  registry.Register<Packing_Controller>("Packing_Controller");
  registry.Register<Packing_SizeController>("Packing_SizeController");
}

void ResetDecorationStatics() {
  // Being static, these would otherwise carry over from one test to the next.
  StrawDecor::instance.Reset();
  StrawDecor::IsComplete = false;
  Packing_Controller::instance.Reset();
  Packing_SizeController::instance.Reset();
}

}  // namespace cakery
