/*
 * Raises an event by running its bound calls and then its listeners from copies taken at the
 * start, so a listener added by a callback waits for the next raise, and one removed meanwhile
 * still runs.
 */
#include "platform/core/Event.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cakery {

void Event::Invoke() const {
  // Callbacks may add listeners or destroy objects; work on a copy of the lists.
  std::vector<BoundCall> bound = bound_;
  std::vector<std::function<void()>> listeners = listeners_;
  for (const BoundCall& call : bound) {
    GameObject* target = call.target.Get();
    if (!target) {
      Log::Warning("an event call to " + call.handler + " found its object destroyed");
      // A lost target costs only its own call; the later ones still run.
      continue;
    }
    if (call.onObject) {
      call.onObject(*target);
    } else if (Component* c = target->FindComponent(call.className)) {
      call.onComponent(*c);
    } else {
      Log::Warning("an event call to " + call.className + "." + call.handler + " found no " + call.className +
                   " on " + target->Path());
    }
  }
  for (const auto& listener : listeners) listener();
}

}  // namespace cakery
