#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cakery::soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

// The number of samples in a stretch of seconds, rounded to the nearest sample.
size_t Samples(double seconds);
// The frequency of a MIDI note number (69 is A4 at 440 Hz).
double MidiToHz(double midi);

// A small generator with a fixed seed, so every build makes the same sounds on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  double Next01();   // uniform in [0, 1)
  double Bipolar();  // uniform in [-1, 1)

 private:
  uint64_t state_;
};

// A state-variable filter with low-, band- and high-pass outputs; its cutoff may move every sample.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out Process(double x, double cutoffHz, double q);

 private:
  double ic1_ = 0, ic2_ = 0;
};

// A gentle one-pole low-pass.
class OnePole {
 public:
  double Process(double x, double cutoffHz);

 private:
  double y_ = 0;
};

// A sine whose frequency may glide: it keeps its phase across changes.
class Oscillator {
 public:
  double Sine(double hz);

 private:
  double phase_ = 0;
};

// 0 to 1 along a raised cosine, flat at both ends so nothing clicks.
double SmoothStep(double x);
// Rises smoothly over attack seconds, then decays exponentially with the time constant decay.
double Pluck(double t, double attack, double decay);
// A smooth bump over [0, 1] that peaks at peakAt (0..1) and is zero at both ends.
double Bump(double x, double peakAt);

// Raised-cosine fades at both ends; the first and last samples come out exactly zero.
void FadeEnds(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);
// Scales the sound so its loudest sample sits at peakDb decibels below full scale.
void NormalizePeak(Buffer& buffer, double peakDb);
// Adds src into dst from offset; with wrap, whatever runs past the end comes round to the start (loops).
void Mix(Buffer& dst, const Buffer& src, size_t offset, bool wrap, float gain = 1);
// White noise in [-1, 1).
Buffer Noise(size_t count, uint64_t seed);

// A sound of the given length, one sample per call of sample(t) with t in seconds from the start.
template <class SampleAt>
Buffer Render(double seconds, SampleAt&& sample) {
  Buffer out(Samples(seconds));
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(sample(static_cast<double>(i) / kSampleRate));
  return out;
}

// Runs a stateful filter round a loop twice and keeps the second pass, so its state at the seam matches.
template <class Filter>
void FilterCircular(Buffer& buffer, Filter&& filter) {
  for (size_t i = 0; i < buffer.size(); ++i) filter(buffer[i], i);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<float>(filter(buffer[i], i));
}

}  // namespace cakery::soundgen
