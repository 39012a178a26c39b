/*
 * Synthesises the one-shot sounds. Some compute each sample in a lambda, summing envelopes times
 * oscillators or filtered noise; Sparkle, Confetti and Success mix whole notes into a buffer.
 * Oscillators and filters carry their phase and state between samples, so each layer needs its
 * own, advanced once per sample. Noise seeds are fixed, so a sound's noise does not vary between
 * runs.
 */
#include "Effects.h"

#include <cmath>
#include <vector>

#include "Instruments.h"

namespace cakery::soundgen {

namespace {

// Tiny bursts of filtered noise at the given times, like bits of shell giving way.
double Grains(double t, const std::vector<double>& at, const std::vector<double>& amp, double decay) {
  double env = 0;
  // at and amp are paired by index, so amp needs at least as many entries. Before a burst's start
  // its Pluck gets a negative time and has to stay silent.
  for (size_t i = 0; i < at.size(); ++i) env += amp[i] * Pluck(t - at[i], 0.0006, decay);
  return env;
}

}  // namespace

Buffer Click() {
  Rng rng(11);
  Svf hiss;
  Oscillator body, overtone;
  return Render(0.07, [&](double t) {
    double tone = Pluck(t, 0.0012, 0.009) * (body.Sine(1500) + 0.2 * overtone.Sine(3000));
    double tick = Pluck(t, 0.0006, 0.003) * hiss.Process(rng.Bipolar(), 4000, 0.7).low * 0.5;
    return tone + tick;
  });
}

Buffer Button() {
  Oscillator tone, octave;
  return Render(0.14, [&](double t) {
    // Glides from 620 to 820 Hz in the first 40 ms, with the octave layer following at twice that.
    double hz = 620 + 200 * SmoothStep(t / 0.04);
    return Pluck(t, 0.003, 0.035) * (tone.Sine(hz) + 0.2 * octave.Sine(2 * hz));
  });
}

Buffer Pop() {
  Rng rng(12);
  Svf air;
  Oscillator bubble;
  return Render(0.16, [&](double t) {
    // A bubble's pitch rises as it bursts.
    double hz = 380 + 700 * (1 - std::exp(-t / 0.015));
    double tone = Pluck(t, 0.0015, 0.028) * bubble.Sine(hz);
    double puff = Pluck(t, 0.0008, 0.006) * air.Process(rng.Bipolar(), 2500, 0.8).low * 0.3;
    return tone + puff;
  });
}

Buffer Chop() {
  Rng rng(13);
  Svf wood;
  Oscillator board, knock;
  return Render(0.2, [&](double t) {
    // The thud sinks from 165 to 110 Hz over 50 ms.
    double thud = Pluck(t, 0.001, 0.045) * board.Sine(165 - 55 * SmoothStep(t / 0.05));
    double blade = Pluck(t, 0.0008, 0.012) * wood.Process(rng.Bipolar(), 1900, 3).band * 1.2;
    double tok = Pluck(t, 0.001, 0.02) * 0.3 * knock.Sine(720);
    return thud + blade + tok;
  });
}

Buffer OvenDing() {
  Oscillator p1, p1b, p2, p3, p4;
  const double hz = 1318.5;  // E6: bright but sweet
  return Render(1.6, [&](double t) {
    double a = 0.002;
    // The second fundamental is 0.2% sharp, about 2.6 Hz, which makes a slow beat in the ring.
    // Higher partials die sooner, and the 4.2 ratio lies off the harmonic series, as in struck
    // metal.
    return Pluck(t, a, 0.5) * (p1.Sine(hz) + 0.3 * p1b.Sine(hz * 1.002)) + 0.3 * Pluck(t, a, 0.25) * p2.Sine(hz * 2) +
           0.1 * Pluck(t, a, 0.15) * p3.Sine(hz * 3) + 0.05 * Pluck(t, a, 0.1) * p4.Sine(hz * 4.2);
  });
}

Buffer Door() {
  Rng rng(14);
  Svf air, knock, latch;
  OnePole soften;
  Oscillator thud;
  return Render(0.8, [&](double t) {
    // One noise value per sample feeds all three filters. They run from the start, even while the
    // later envelopes are closed, so they have settled when the door meets its frame at 0.32 s.
    double n = rng.Bipolar();
    double swing = Bump(t / 0.38, 0.6) * 0.35 * air.Process(n, 500, 0.7).low;
    double clunk = Pluck(t - 0.32, 0.002, 0.07) * thud.Sine(110 - 30 * SmoothStep((t - 0.32) / 0.08));
    double body = Pluck(t - 0.32, 0.001, 0.015) * 0.5 * knock.Process(n, 600, 2).band;
    double click = Pluck(t - 0.36, 0.0006, 0.005) * 0.15 * latch.Process(n, 2500, 2).band;
    return soften.Process(swing + clunk + body + click, 5000);
  });
}

Buffer EggCrack() {
  Rng rng(15);
  Svf shell;
  OnePole soften;
  Oscillator tap;
  const std::vector<double> at{0, 0.022, 0.041, 0.075}, amp{1, 0.7, 0.8, 0.45};
  return Render(0.3, [&](double t) {
    double crackle = Grains(t, at, amp, 0.006) * shell.Process(rng.Bipolar(), 2600, 1.5).band;
    double knock = 0.4 * Pluck(t, 0.001, 0.012) * tap.Sine(1100);
    return soften.Process(crackle + knock, 5000);
  });
}

Buffer EggBreak() {
  Rng rng(16);
  Svf shell, wet;
  OnePole soften;
  Oscillator plop, drip;
  const std::vector<double> at{0, 0.018, 0.035}, amp{1, 0.8, 0.6};
  return Render(0.7, [&](double t) {
    double n = rng.Bipolar();
    double crackle = Grains(t, at, amp, 0.006) * shell.Process(n, 2600, 1.5).band;
    // p is 0 when the splat begins at 80 ms, and its tone falls from 520 to 170 Hz in the next 70
    // ms. The drop works the same way from 320 ms, falling from 700 to 300 Hz.
    double p = t - 0.08;
    double splat = 0.8 * Pluck(p, 0.002, 0.05) * plop.Sine(520 - 350 * SmoothStep(p / 0.07)) +
                   0.4 * Pluck(p, 0.003, 0.06) * wet.Process(n, 1500, 0.7).low;
    double d = t - 0.32;
    double drop = 0.35 * Pluck(d, 0.002, 0.03) * drip.Sine(700 - 400 * SmoothStep(d / 0.05));
    return soften.Process(crackle + splat + drop, 5000);
  });
}

Buffer Sparkle() {
  Buffer out(Samples(1.3));
  // E6 G6 A6 C7 D7 E7: a rising pentatonic twinkle.
  const double notes[] = {88, 91, 93, 96, 98, 100};
  for (int i = 0; i < 6; ++i)
    Mix(out, RenderNote(Timbre::Chime, notes[i], 0, 1.0f - 0.08f * i), Samples(0.055 * i), false, 0.5f);
  Rng rng(17);
  Svf shimmer;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    out[i] += static_cast<float>(0.05 * Bump(t / 0.7, 0.3) * shimmer.Process(rng.Bipolar(), 7000, 0.7).high);
  }
  // A chime rings for about 1.54 s, longer than the buffer, and wrap is off, so this fade keeps
  // the cut tails from ending in a click.
  FadeEnds(out, 0.001, 0.25);
  return out;
}

Buffer Confetti() {
  Buffer out(Samples(1.4));
  // Seconds as beats (60 bpm): a quick C major run up to a ringing chord.
  PlayNotes(out, Timbre::Marimba, {{72, 0, 0}, {76, 0.08, 0}, {79, 0.16, 0}, {84, 0.24, 0}, {79, 0.34, 0}}, 60, 0.5f,
            false);
  PlayNotes(out, Timbre::Bell, {{84, 0.46, 0}, {88, 0.46, 0, 0.8f}}, 60, 0.4f, false);
  PlayNotes(out, Timbre::Chime, {{96, 0.52, 0, 0.6f}, {100, 0.6, 0, 0.5f}, {103, 0.7, 0, 0.4f}, {98, 0.82, 0, 0.3f}},
            60, 0.3f, false);
  FadeEnds(out, 0.001, 0.3);
  return out;
}

Buffer Success() {
  Buffer out(Samples(2.0));
  PlayNotes(out, Timbre::Bell, {{67, 0, 0}, {72, 0.1, 0}, {76, 0.2, 0}, {79, 0.3, 0}}, 60, 0.45f, false);
  PlayNotes(out, Timbre::Bell, {{72, 0.45, 0}, {76, 0.45, 0}, {79, 0.45, 0}, {84, 0.45, 0}}, 60, 0.3f, false);
  // The pads hold until 1.0 s and release for 0.9, so they finish at 1.9 s, inside the buffer; the
  // bells would ring longer and rely on the fade below.
  PlayNotes(out, Timbre::Pad, {{60, 0.4, 0.6}, {64, 0.4, 0.6}, {67, 0.4, 0.6}}, 60, 0.12f, false);
  FadeEnds(out, 0.001, 0.35);
  return out;
}

Buffer Swoosh() {
  Rng rng(18);
  Svf sweep;
  OnePole soften;
  const double length = 0.55;
  return Render(length, [&](double t) {
    double x = t / length;
    double shape = Bump(x, 0.45);
    // Raising 8 to the shape moves the centre by even musical steps: 350 Hz at 0, about 990 at 0.5
    // and 2800 at 1, three octaves up.
    double centre = 350 * std::pow(8.0, shape);
    return soften.Process(shape * std::sqrt(shape) * sweep.Process(rng.Bipolar(), centre, 1.2).band, 4000);
  });
}

}  // namespace cakery::soundgen
