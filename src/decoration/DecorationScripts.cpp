#include "decoration/DecorationScripts.h"

namespace cakery {

void RegisterDecorationScripts(ClassRegistry&) {}

void ResetDecorationStatics() {}

}  // namespace cakery
