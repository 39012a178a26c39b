/*
 * Handles a scene event by disabling the polygon collider on the object in ob; if ob is unset or
 * has no such collider, it logs a warning instead.
 */
#include "feedback/ofpoly.h"

#include "platform/core/Collider2D.h"
#include "platform/core/Log.h"

namespace cakery {

void ofpoly::Describe(ClassBuilder<ofpoly>& c) { c.Field("ob", &ofpoly::ob).Handler("polo", &ofpoly::polo); }

void ofpoly::polo() {
  Ref<PolygonCollider2D> area = ob ? ob->GetComponent<PolygonCollider2D>() : Ref<PolygonCollider2D>();
  if (!area) {
    Log::Warning("ofpoly: " + (ob ? ob->name : std::string("no object")) + " has no polygon touch area to switch off");
    return;
  }
  area->SetEnabled(false);
}

}  // namespace cakery
