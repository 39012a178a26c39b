#pragma once

#include <vector>

#include "Synth.h"

namespace cakery::soundgen {

// The few soft voices the jingles and music loops are played on.
enum class Timbre {
  Bell,     // music box: clear and sweet
  Marimba,  // wooden and round, short
  Pad,      // slow swell held under the melody
  Bass,     // a warm pluck
  Chime,    // high, short tinkle for sparkles
};

// One note: when it starts and how long it is held, in beats.
struct Note {
  double midi;
  double beat;
  double beats;
  float velocity = 1;
};

// A single note on a timbre, held for holdSeconds (struck timbres ring out on their own); ends at zero.
Buffer RenderNote(Timbre timbre, double midi, double holdSeconds, float velocity);
// Plays notes into a buffer at a tempo; with wrap, tails past the end ring on at the start (seamless loops).
void PlayNotes(Buffer& out, Timbre timbre, const std::vector<Note>& notes, double bpm, float gain, bool wrap);

}  // namespace cakery::soundgen
