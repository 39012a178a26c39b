/*
 * Keeps ad breaks in the order they were added and hands out the first whose flag is up.
 */
#include "ads/AdBreaks.h"

#include <utility>

namespace cakery {

AdBreaks& AdBreaks::Global() {
  static AdBreaks breaks;
  return breaks;
}

void AdBreaks::Add(AdBreak adBreak) { breaks_.push_back(std::move(adBreak)); }

void AdBreaks::Clear() { breaks_.clear(); }

const AdBreak* AdBreaks::TakeFirstPending() {
  for (const AdBreak& adBreak : breaks_) {
    if (!*adBreak.pending) continue;
    *adBreak.pending = false;
    // Points into breaks_, so a later Add or Clear can invalidate it.
    return &adBreak;
  }
  return nullptr;
}

}  // namespace cakery
