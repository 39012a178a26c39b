#include "flavour/FlavourScripts.h"

namespace cakery {

void RegisterFlavourScripts(ClassRegistry&) {}

void ResetFlavourStatics() {}

}  // namespace cakery
