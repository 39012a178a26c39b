/*
 * Turns notes into sound. RenderNote converts a MIDI number to a frequency and picks a recipe:
 * Struck for voices that ring down by themselves, Pad for the one that is held. PlayNotes places
 * such notes on a beat grid and adds them to a buffer, so several calls can layer parts in the
 * same one.
 */
#include "Instruments.h"

#include <cmath>
#include <initializer_list>

namespace cakery::soundgen {

namespace {

// One sine of a struck voice: its frequency and decay are multiples of the note's own.
struct Partial {
  double ratio;
  double amp;
  double decayScale;
};

// A struck voice: partials that ring down together, higher ones faster, as a struck bar or bell does.
Buffer Struck(double hz, double attack, double decay, std::initializer_list<Partial> partials, float velocity) {
  // Leaves room for seven decays, and the last 15% is faded out: a Bell lasts about 3.86 s and
  // fades over 0.58.
  double length = attack + decay * 7.0;
  Buffer out(Samples(length));
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double s = 0;
    for (const Partial& p : partials)
      s += p.amp * Pluck(t, attack, decay * p.decayScale) * std::sin(2 * kPi * hz * p.ratio * t);
    out[i] = static_cast<float>(s * velocity);
  }
  FadeEnds(out, 0, length * 0.15);
  return out;
}

// A held swell of slightly detuned sines: warm, no edges.
Buffer Pad(double hz, double hold, float velocity) {
  const double attack = 0.45, release = 0.9;
  double length = hold + release;
  Buffer out(Samples(length));
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // The release multiplies the attack, so a hold shorter than 0.45 s starts fading before the
    // full swell, without a jump.
    double env = SmoothStep(t / attack) * (t < hold ? 1.0 : SmoothStep(1.0 - (t - hold) / release));
    double s = std::sin(2 * kPi * hz * t) + 0.6 * std::sin(2 * kPi * hz * 1.0035 * t + 1.3) +
               0.22 * std::sin(2 * kPi * hz * 1.998 * t + 0.4) + 0.07 * std::sin(2 * kPi * hz * 3 * t);
    out[i] = static_cast<float>(s * env * velocity);
  }
  return out;
}

}  // namespace

Buffer RenderNote(Timbre timbre, double midi, double holdSeconds, float velocity) {
  double hz = MidiToHz(midi);
  switch (timbre) {
    case Timbre::Bell: return Struck(hz, 0.006, 0.55, {{1, 1, 1}, {2, 0.28, 0.45}, {3, 0.08, 0.3}}, velocity);
    case Timbre::Marimba: return Struck(hz, 0.004, 0.28, {{1, 1, 1}, {4, 0.12, 0.18}}, velocity);
    case Timbre::Pad: return Pad(hz, holdSeconds, velocity);
    case Timbre::Bass: return Struck(hz, 0.01, 0.4, {{1, 1, 1}, {2, 0.35, 0.6}, {3, 0.1, 0.4}}, velocity);
    case Timbre::Chime: return Struck(hz, 0.003, 0.22, {{1, 1, 1}, {2.76, 0.2, 0.35}}, velocity);
  }
  // The cases cover the whole enum; a value outside it gives an empty buffer.
  return {};
}

void PlayNotes(Buffer& out, Timbre timbre, const std::vector<Note>& notes, double bpm, float gain, bool wrap) {
  // At 100 bpm a beat is 0.6 s, so a note at beat 3.5 starts at 2.1 s.
  double beat = 60.0 / bpm;
  for (const Note& n : notes) {
    Buffer note = RenderNote(timbre, n.midi, n.beats * beat, n.velocity);
    Mix(out, note, Samples(n.beat * beat), wrap, gain);
  }
}

}  // namespace cakery::soundgen
