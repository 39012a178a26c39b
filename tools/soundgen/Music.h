#pragma once

#include "Synth.h"

namespace cakery::soundgen {

// Eight bars of a calm C major tune over pads, for the menus; loops without a seam.
Buffer MusicMenu();
// Eight bars of a livelier F major tune with bass and a soft shaker, for the kitchen; loops without a seam.
Buffer MusicKitchen();

}  // namespace cakery::soundgen
