/*
 * Ties four script classes to the names they are looked up by; the reset is empty, so calling it
 * changes nothing.
 */
#include "flavour/FlavourScripts.h"

#include "flavour/BlenderController.h"
#include "flavour/CutController.h"
#include "flavour/EdgeCol.h"
#include "flavour/KnifeHandler.h"

namespace cakery {

void RegisterFlavourScripts(ClassRegistry& registry) {
  registry.Register<CutController>("CutController");
  registry.Register<KnifeHandler>("KnifeHandler");
  registry.Register<EdgeCol>("EdgeCol");
  registry.Register<BlenderController>("BlenderController");
}

void ResetFlavourStatics() {}

}  // namespace cakery
