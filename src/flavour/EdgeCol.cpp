#include "flavour/EdgeCol.h"

#include "platform/core/Engine.h"

namespace cakery {

void EdgeCol::OnCollisionEnter2D(const Collision2D& collision) {
  if (collision.otherName != kBoundaryName) return;
  // Every touch asks for the same removal; the first one due wins and the piece is gone before the rest.
  Invoke(
      [this] {
        if (Engine* e = engine()) e->Destroy(gameObject());
      },
      kRemoveAfter);
}

}  // namespace cakery
