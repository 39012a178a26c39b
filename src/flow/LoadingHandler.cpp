#include "flow/LoadingHandler.h"

namespace cakery {

Ref<LoadingHandler> LoadingHandler::instance;

void LoadingHandler::Awake() { instance = this; }

// Opening the stored scene belongs to the loading scene, which is not built yet: nothing to open.
void LoadingHandler::LoadLevel() {}

}  // namespace cakery
