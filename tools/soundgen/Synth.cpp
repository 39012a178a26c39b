/*
 * Building blocks for making sound sample by sample: stateful sources and filters, stateless
 * curves, and passes over whole buffers. Each call to a filter or oscillator moves its state on by
 * one sample, so every voice needs its own instance and calls in time order. The curves depend
 * only on their arguments. The buffer passes work in place, so a mix after NormalizePeak can move
 * the peak again.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace cakery::soundgen {

// Negative times count as zero, as a negative count has no meaning in size_t; 0.5 s gives 22050.
size_t Samples(double seconds) { return static_cast<size_t>(std::lround(std::max(0.0, seconds) * kSampleRate)); }

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Rng::Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

double Rng::Next01() {
  // splitmix64: tiny, well mixed and the same everywhere.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits fit a double exactly, and scaling by 2^-53 keeps the result below 1.
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Bipolar() { return Next01() * 2.0 - 1.0; }

Svf::Out Svf::Process(double x, double cutoffHz, double q) {
  // tan grows without bound towards half the sample rate, so the cutoff stops at 0.45 of it.
  double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate) / kSampleRate);
  double k = 1.0 / std::max(q, 0.05);
  double a1 = 1.0 / (1.0 + g * (g + k));
  double v3 = x - ic2_;
  double v1 = a1 * ic1_ + g * a1 * v3;
  double v2 = ic2_ + g * v1;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

double OnePole::Process(double x, double cutoffHz) {
  double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
  y_ += a * (x - y_);
  return y_;
}

double Oscillator::Sine(double hz) {
  double out = std::sin(2 * kPi * phase_);
  phase_ += hz / kSampleRate;
  // Dropping whole turns keeps the phase in [0, 1), for negative hz too, so precision holds over
  // long sounds.
  phase_ -= std::floor(phase_);
  return out;
}

double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return 0.5 - 0.5 * std::cos(kPi * x);
}

double Pluck(double t, double attack, double decay) {
  if (t < 0) return 0;
  // With attack 0 this branch is never taken, so nothing divides by zero.
  if (t < attack) return SmoothStep(t / attack);
  return std::exp(-(t - attack) / decay);
}

double Bump(double x, double peakAt) {
  if (x <= 0 || x >= 1) return 0;
  return x < peakAt ? SmoothStep(x / peakAt) : SmoothStep((1 - x) / (1 - peakAt));
}

void FadeEnds(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
  if (buffer.empty()) return;
  size_t n = buffer.size();
  size_t in = std::clamp<size_t>(Samples(fadeInSeconds), 1, n);
  size_t out = std::clamp<size_t>(Samples(fadeOutSeconds), 1, n);
  for (size_t i = 0; i < in; ++i) buffer[i] *= static_cast<float>(SmoothStep(static_cast<double>(i) / in));
  for (size_t i = 0; i < out; ++i) buffer[n - 1 - i] *= static_cast<float>(SmoothStep(static_cast<double>(i) / out));
}

void NormalizePeak(Buffer& buffer, double peakDb) {
  float peak = 0;
  for (float s : buffer) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : buffer) s *= gain;
}

void Mix(Buffer& dst, const Buffer& src, size_t offset, bool wrap, float gain) {
  if (dst.empty()) return;
  for (size_t i = 0; i < src.size(); ++i) {
    size_t at = offset + i;
    if (at >= dst.size()) {
      if (!wrap) return;
      // The remainder also covers a src longer than dst, which goes round several times.
      at %= dst.size();
    }
    dst[at] += src[i] * gain;
  }
}

Buffer Noise(size_t count, uint64_t seed) {
  Rng rng(seed);
  Buffer out(count);
  for (float& s : out) s = static_cast<float>(rng.Bipolar());
  return out;
}

}  // namespace cakery::soundgen
