/*
 * Synthesises the looping kitchen sounds from noise, sine tones and short grains. Each starts from
 * noise with a fixed seed, filters it round the loop, then shapes or mixes it by a curve computed
 * from the sample's time. Filter objects keep state from sample to sample, so each stage has its
 * own. A new tone or wobble has to complete whole cycles within the loop length, or the seam will
 * be heard.
 */
#include "Ambience.h"

#include <cmath>

namespace cakery::soundgen {

namespace {

// A sine that completes exactly `cycles` turns over a loop of `length` seconds.
double LoopSine(double t, double length, double cycles, double phase = 0) {
  // With whole cycles the value at t = length equals the one at 0; 2.5 cycles would land half a
  // turn off.
  return std::sin(2 * kPi * cycles * t / length + phase);
}

// A soft harmonic drone on f0: the body of a motor or an element's hum.
double Drone(double t, double f0, int harmonics, double rolloff) {
  double s = 0;
  // Harmonic n has amplitude n to the power -rolloff, so with 1.5 the fourth is at 1/8. The 0.7 *
  // n offset spreads the phases so the peaks do not pile up into one sharp pulse. f0 times the
  // loop length must be whole: Mixer's 100 Hz makes 200 turns in 2 s.
  for (int n = 1; n <= harmonics; ++n) s += std::pow(n, -rolloff) * std::sin(2 * kPi * f0 * n * t + 0.7 * n);
  return s;
}

// Scatters short filtered ticks round the loop, so grains cross the seam like anywhere else.
void Scatter(Buffer& out, int count, uint64_t seed, double centreHz, double decay, float gain) {
  Rng rng(seed);
  for (int k = 0; k < count; ++k) {
    Svf tone;
    // Each grain gets its own noise seed: Pour's 90 grains on seed 32 use 32000 to 32089. Staying
    // within 1000 grains keeps neighbouring seeds, such as Sizzle's 102 and 103, from overlapping.
    Rng noise(seed * 1000 + static_cast<uint64_t>(k));
    Buffer grain = Render(
        decay * 8, [&](double t) { return Pluck(t, 0.0005, decay) * tone.Process(noise.Bipolar(), centreHz, 2).band; });
    // The grain lasts eight decays and the last two are faded, so it does not end in a click.
    FadeEnds(grain, 0, decay * 2);
    auto at = static_cast<size_t>(rng.Next01() * static_cast<double>(out.size()));
    Mix(out, grain, at, true, gain * static_cast<float>(0.5 + 0.5 * rng.Next01()));
  }
}

}  // namespace

Buffer Pour() {
  const double length = 2.0;
  Buffer out = Noise(Samples(length), 31);
  Svf hiss;
  OnePole soften, softer;
  FilterCircular(out, [&](double x, size_t) {
    return softer.Process(soften.Process(hiss.Process(x, 2200, 0.7).band, 4500), 4500);
  });
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // The three wobbles keep the flow between 0.58 and 1.02, and as 3, 7 and 13 share no factor
    // the pattern does not repeat inside the loop.
    double flow =
        0.8 + 0.1 * LoopSine(t, length, 3) + 0.07 * LoopSine(t, length, 7, 1) + 0.05 * LoopSine(t, length, 13, 2);
    out[i] *= static_cast<float>(flow);
  }
  Scatter(out, 90, 32, 3500, 0.002, 0.35f);
  return out;
}

Buffer Sieve() {
  const double length = 2.0, shake = 0.25;  // eight shakes a loop
  Buffer out = Noise(Samples(length), 41);
  Svf mesh;
  OnePole soften, softer;
  FilterCircular(out, [&](double x, size_t) {
    return softer.Process(soften.Process(mesh.Process(x, 3200, 0.8).band, 5000), 5000);
  });
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // At t = 0.3, k is 1 and phase 0.2, a weaker shake. Eight shakes is an even count, so the
    // strong and weak alternation carries on over the seam.
    int k = static_cast<int>(t / shake);
    double phase = t / shake - k;
    double strength = k % 2 == 0 ? 1.0 : 0.7;
    out[i] *= static_cast<float>(0.12 + 0.88 * strength * Bump(phase / 0.8, 0.3));
  }
  Scatter(out, 60, 42, 4000, 0.0015, 0.2f);
  return out;
}

Buffer Whisk() {
  const double length = 2.0, stroke = length / 6;
  Buffer out = Noise(Samples(length), 51);
  Svf swish;
  OnePole soften, softer;
  FilterCircular(out, [&](double x, size_t i) {
    // The filter's sweep and the loudness below take the same phase from the sample index, so they
    // stay in step.
    double phase = std::fmod(static_cast<double>(i) / kSampleRate / stroke, 1.0);
    return softer.Process(soften.Process(swish.Process(x, 1300 + 1000 * Bump(phase, 0.5), 1.0).band, 5000), 5000);
  });
  for (size_t i = 0; i < out.size(); ++i) {
    double phase = std::fmod(static_cast<double>(i) / kSampleRate / stroke, 1.0);
    out[i] *= static_cast<float>(0.15 + 0.85 * Bump(phase, 0.55));
  }
  // The wires tick against the bowl at each turn of the stroke.
  Rng rng(52);
  for (int k = 0; k < 6; ++k) {
    Oscillator a, b;
    Buffer clink =
        Render(0.06, [&](double t) { return Pluck(t, 0.0008, 0.008) * (a.Sine(3100) + 0.6 * b.Sine(4400)); });
    FadeEnds(clink, 0, 0.02);
    double at = k * stroke + 0.01 * rng.Bipolar();
    // The jitter can put the first clink before the loop's start: -0.004 becomes 1.996 s, and its
    // tail wraps round to the beginning.
    Mix(out, clink, Samples(at < 0 ? at + length : at), true, 0.12f);
  }
  return out;
}

Buffer Mixer() {
  const double length = 2.0;
  Buffer noise = Noise(Samples(length), 61);
  OnePole rumble;
  FilterCircular(noise, [&](double x, size_t) { return rumble.Process(x, 900); });
  Buffer out(noise.size());
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double motor = Drone(t, 100, 10, 1.5) * (1 + 0.06 * LoopSine(t, length, 2));
    double whine = 0.04 * std::sin(2 * kPi * 1000 * t) * (1 + 0.3 * LoopSine(t, length, 1));
    out[i] = static_cast<float>(motor + whine + 0.6 * noise[i]);
  }
  OnePole soften;
  FilterCircular(out, [&](double x, size_t) { return soften.Process(x, 1800); });
  return out;
}

Buffer Blender() {
  const double length = 2.0;
  Buffer noise = Noise(Samples(length), 71);
  Svf churn;
  FilterCircular(noise, [&](double x, size_t) { return churn.Process(x, 1400, 0.7).band; });
  Buffer out(noise.size());
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double chunks = 1 + 0.25 * LoopSine(t, length, 12) + 0.1 * LoopSine(t, length, 19, 0.5);
    double motor = 0.6 * Drone(t, 180, 8, 1.3);
    double whine = 0.05 * std::sin(2 * kPi * 2160 * t);
    // chunks swings between 0.65 and 1.35 and moves the motor and noise together; the whine stays
    // outside it and holds steady.
    out[i] = static_cast<float>((motor + 0.9 * noise[i]) * chunks + whine);
  }
  OnePole soften;
  FilterCircular(out, [&](double x, size_t) { return soften.Process(x, 3000); });
  return out;
}

Buffer OvenHum() {
  const double length = 3.0;
  Buffer fan = Noise(Samples(length), 81);
  OnePole air;
  FilterCircular(fan, [&](double x, size_t) { return air.Process(x, 450); });
  Buffer out(fan.size());
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double element = Drone(t, 120, 3, 1.8);
    // Three cycles in three seconds make the fan swell once a second.
    double breeze = 1.6 * fan[i] * (1 + 0.08 * LoopSine(t, length, 3));
    out[i] = static_cast<float>(element + breeze);
  }
  OnePole soften;
  FilterCircular(out, [&](double x, size_t) { return soften.Process(x, 1200); });
  return out;
}

Buffer Burner() {
  const double length = 2.0;
  Buffer out = Noise(Samples(length), 91);
  OnePole roar, softer;
  FilterCircular(out, [&](double x, size_t) { return softer.Process(roar.Process(x, 500), 700); });
  // The gas flutters a little, never enough to read as a motor.
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    out[i] *= static_cast<float>(1 + 0.12 * LoopSine(t, length, 5) + 0.06 * LoopSine(t, length, 11, 1.3));
  }
  return out;
}

Buffer Sizzle() {
  const double length = 2.0;
  Buffer out = Noise(Samples(length), 101);
  Svf fat;
  OnePole soften;
  FilterCircular(out, [&](double x, size_t) { return soften.Process(fat.Process(x, 5200, 0.9).band, 7000); });
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // The bed stays between 0.30 and 0.40 so the spits added below stand out. Synthesize sets the
    // final level, so only the ratio between them counts.
    out[i] *= static_cast<float>(0.35 + 0.05 * LoopSine(t, length, 4));
  }
  // Butter spits: many tiny crackles and a few fuller pops.
  Scatter(out, 220, 102, 4200, 0.0012, 0.45f);
  Scatter(out, 18, 103, 1800, 0.004, 0.6f);
  return out;
}

Buffer Stir() {
  const double length = 2.0, stroke = length / 4;  // a slow round of the spatula every half second
  Buffer out = Noise(Samples(length), 111);
  Svf scrape;
  OnePole soften, softer;
  FilterCircular(out, [&](double x, size_t i) {
    double phase = std::fmod(static_cast<double>(i) / kSampleRate / stroke, 1.0);
    return softer.Process(soften.Process(scrape.Process(x, 600 + 500 * Bump(phase, 0.4), 1.4).band, 2500), 2500);
  });
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double phase = std::fmod(t / stroke, 1.0);
    // A thick, low body under the scrape: the caramel dragging on the blade.
    double body = 0.25 * std::sin(2 * kPi * 110 * t) * Bump(phase, 0.5);
    // The body is added after the scrape's loudness curve, as it already has its own. Its 110 Hz
    // makes 55 turns per stroke and 220 per loop.
    out[i] = static_cast<float>(out[i] * (0.2 + 0.8 * Bump(phase, 0.45)) + body);
  }
  return out;
}

}  // namespace cakery::soundgen
