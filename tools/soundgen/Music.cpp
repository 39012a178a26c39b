#include "Music.h"

#include <vector>

#include "Instruments.h"

namespace cakery::soundgen {

namespace {

constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;

// One held chord a bar; each swells in as the last one fades.
std::vector<Note> Pads(const std::vector<std::vector<int>>& chords) {
  std::vector<Note> notes;
  for (size_t bar = 0; bar < chords.size(); ++bar)
    for (int midi : chords[bar]) notes.push_back({static_cast<double>(midi), bar * 4.0, 4.0, 1});
  return notes;
}

// The chord's root on the first and third beat of each bar.
std::vector<Note> Bass(const std::vector<int>& roots) {
  std::vector<Note> notes;
  for (size_t bar = 0; bar < roots.size(); ++bar) {
    notes.push_back({static_cast<double>(roots[bar]), bar * 4.0, 1, 1});
    notes.push_back({static_cast<double>(roots[bar]), bar * 4.0 + 2, 1, 0.7f});
  }
  return notes;
}

// A light shaker on every off-beat.
void Shaker(Buffer& out, double bpm, float gain) {
  double beat = 60.0 / bpm;
  for (int k = 0; k < kBars * kBeatsPerBar; ++k) {
    Rng rng(900 + static_cast<uint64_t>(k));
    Svf hiss;
    Buffer tick =
        Render(0.12, [&](double t) { return Pluck(t, 0.004, 0.025) * hiss.Process(rng.Bipolar(), 6500, 0.8).high; });
    FadeEnds(tick, 0, 0.04);
    Mix(out, tick, Samples((k + 0.5) * beat), true, gain * (k % 2 == 0 ? 1.0f : 0.75f));
  }
}

Buffer Loop(double bpm) { return Buffer(Samples(kBars * kBeatsPerBar * 60.0 / bpm)); }

}  // namespace

Buffer MusicMenu() {
  const double bpm = 84;
  Buffer out = Loop(bpm);
  // | C | Am | F | G | C | Em | F | G |: ends on G, so the loop falls home to C.
  const std::vector<Note> melody{
      {76, 0, 1},    {79, 1, 1},     {84, 2, 1.5}, {83, 3.5, .5},  // C
      {81, 4, 1},    {79, 5, 1},     {76, 6, 2},                   // Am
      {77, 8, 1},    {81, 9, 1},     {84, 10, 1},  {81, 11, 1},    // F
      {79, 12, 1.5}, {77, 13.5, .5}, {76, 14, 1},  {74, 15, 1},    // G
      {76, 16, 1},   {79, 17, 1},    {84, 18, 1},  {88, 19, 1},    // C
      {86, 20, 1.5}, {84, 21.5, .5}, {83, 22, 2},                  // Em
      {81, 24, 1},   {84, 25, 1},    {81, 26, 1},  {77, 27, 1},    // F
      {79, 28, 2},   {74, 30, 1},                                  // G
  };
  PlayNotes(out, Timbre::Bell, melody, bpm, 0.32f, true);
  PlayNotes(out, Timbre::Pad,
            Pads({{60, 64, 67},
                  {57, 60, 64},
                  {53, 57, 60},
                  {55, 59, 62},
                  {60, 64, 67},
                  {52, 55, 59},
                  {53, 57, 60},
                  {55, 59, 62}}),
            bpm, 0.1f, true);
  PlayNotes(out, Timbre::Bass, Bass({48, 45, 41, 43, 48, 40, 41, 43}), bpm, 0.22f, true);
  return out;
}

Buffer MusicKitchen() {
  const double bpm = 100;
  Buffer out = Loop(bpm);
  // | F | Bb | Gm | C | F | Dm | Bb | C |: the C at the end leads back to F.
  const std::vector<Note> melody{
      {72, 0, .5},  {77, .5, .5},   {81, 1, 1},     {79, 2, .5},    {77, 2.5, .5},  {72, 3, 1},   // F
      {74, 4, .5},  {77, 4.5, .5},  {79, 5, 1},     {77, 6, .5},    {74, 6.5, .5},  {70, 7, 1},   // Bb
      {67, 8, .5},  {70, 8.5, .5},  {74, 9, 1},     {72, 10, .5},   {70, 10.5, .5}, {69, 11, 1},  // Gm
      {67, 12, .5}, {69, 12.5, .5}, {70, 13, .5},   {72, 13.5, .5}, {76, 14, 1},    {79, 15, 1},  // C
      {81, 16, .5}, {79, 16.5, .5}, {77, 17, 1},    {72, 18, 1},    {69, 19, 1},                  // F
      {74, 20, .5}, {76, 20.5, .5}, {77, 21, 1},    {81, 22, 1},    {77, 23, 1},                  // Dm
      {74, 24, .5}, {77, 24.5, .5}, {82, 25, 1},    {81, 26, .5},   {79, 26.5, .5}, {77, 27, 1},  // Bb
      {76, 28, 1},  {79, 29, .5},   {76, 29.5, .5}, {72, 30, 2},                                  // C
  };
  PlayNotes(out, Timbre::Marimba, melody, bpm, 0.4f, true);
  PlayNotes(out, Timbre::Pad,
            Pads({{53, 57, 60},
                  {53, 58, 62},
                  {55, 58, 62},
                  {55, 60, 64},
                  {53, 57, 60},
                  {53, 57, 62},
                  {53, 58, 62},
                  {55, 60, 64}}),
            bpm, 0.07f, true);
  PlayNotes(out, Timbre::Bass, Bass({41, 46, 43, 48, 41, 50, 46, 48}), bpm, 0.28f, true);
  Shaker(out, bpm, 0.05f);
  return out;
}

}  // namespace cakery::soundgen
