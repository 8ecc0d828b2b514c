// The tuned instruments: one looped, band-limited cycle of each wave per range of octaves.
#include <functional>

#include "InstrumentKit.h"

using namespace instrumentKit;

namespace {

constexpr int kCycle = 128;               // frames in one cycle of a tuned sample
constexpr double kMiddleC = 261.6255653;  // C-4, Hz
constexpr int kRanges = 5;                // octaves 0-2, 3, 4, 5, 6-7
// No harmonic of a note is made above this: bright enough for a lead, and far from where the mixer, which plays
// samples without interpolation, would fold it back down.
constexpr double kHighestHarmonicHz = 11000;

struct Partial {
  double cosine, sine;
};
using Spectrum = std::function<Partial(int harmonic)>;

int rangeOfOctave(int octave) { return std::clamp(octave - 2, 0, kRanges - 1); }

double topOfRangeHz(int range) {
  const int octave = range == 0 ? 2 : range + 2;
  return kMiddleC * std::pow(2.0, octave - 4 + 11.0 / 12.0);
}

// One cycle with harmonics 1..count, each softened by the Lanczos factor so the wave does not ring, turned to
// begin where it crosses zero rising (a note then starts without a step).
std::vector<double> cycle(const Spectrum& spectrum, int count) {
  std::vector<double> wave(kCycle, 0.0);
  for (int h = 1; h <= count; ++h) {
    const Partial p = spectrum(h);
    const double x = pi * h / (count + 1);
    const double sigma = std::sin(x) / x;
    for (int i = 0; i < kCycle; ++i) {
      const double phase = 2 * pi * h * i / kCycle;
      wave[i] += sigma * (p.cosine * std::cos(phase) + p.sine * std::sin(phase));
    }
  }
  int start = 0;
  double best = 1e9;
  for (int i = 0; i < kCycle; ++i) {
    const double before = wave[(i + kCycle - 1) % kCycle];
    if (before < 0 && wave[i] >= 0 && std::fabs(wave[i]) < best) best = std::fabs(wave[i]), start = i;
  }
  std::rotate(wave.begin(), wave.begin() + start, wave.end());
  return wave;
}

// How an instrument's notes swell, hold and fade. No automatic vibrato: the sound library the game plays through
// reads the sine kind at a position that never moves, so it would not swing there.
struct Shape {
  std::vector<XmEnvelopePoint> envelope;
  int sustainPoint;  // -1: none, the envelope runs through while the key is held
};

XmInstrument tuned(const std::string& name, const Spectrum& spectrum, const Shape& shape, int panning) {
  XmInstrument instrument;
  instrument.name = name;
  std::vector<double> waves;  // the ranges' cycles one after another, so that they share one scale
  for (int range = 0; range < kRanges; ++range) {
    const int count = std::min(kCycle / 2 - 1, static_cast<int>(kHighestHarmonicHz / topOfRangeHz(range)));
    const std::vector<double> wave = cycle(spectrum, std::max(1, count));
    waves.insert(waves.end(), wave.begin(), wave.end());
  }
  normalise(waves, 0.95);
  for (int range = 0; range < kRanges; ++range) {
    XmSample sample;
    sample.name = name.substr(0, 19) + " " + std::to_string(range);
    sample.frames = toFrames({waves.begin() + range * kCycle, waves.begin() + (range + 1) * kCycle});
    sample.looped = true;
    sample.loopLength = kCycle;
    tuneToRate(sample, kMiddleC * kCycle);
    place(sample, panning);
    instrument.samples.push_back(sample);
  }
  for (int note = 0; note < 96; ++note) instrument.sampleOfNote[note] = static_cast<uint8_t>(rangeOfOctave(note / 12));
  instrument.envelope = shape.envelope;
  instrument.sustainPoint = shape.sustainPoint;
  instrument.fadeout = kFadeout;
  return instrument;
}

Spectrum pulse(double duty) {
  return [duty](int h) { return Partial{2.0 / (pi * h) * std::sin(pi * h * duty), 0.0}; };
}

}  // namespace

XmInstrument pulseLead(const std::string& name, double duty, int panning) {
  return tuned(name, pulse(duty), {{{0, 52}, {2, 64}, {10, 50}, {40, 42}}, 3}, panning);
}

XmInstrument pulsePluck(const std::string& name, double duty, int panning) {
  return tuned(name, pulse(duty), {{{0, 64}, {2, 54}, {10, 38}, {30, 24}, {60, 14}}, 4}, panning);
}

XmInstrument triangleLead(const std::string& name, int panning) {
  auto triangle = [](int h) {
    if (h % 2 == 0) return Partial{0, 0};
    return Partial{0, (h % 4 == 1 ? 1.0 : -1.0) * 8 / (pi * pi * h * h)};
  };
  return tuned(name, triangle, {{{0, 36}, {3, 64}, {16, 52}, {48, 46}}, 3}, panning);
}

XmInstrument bass(const std::string& name, int panning) {
  // A saw whose upper harmonics fall away faster than a saw's, as if through a gentle low-pass filter.
  auto filteredSaw = [](int h) { return Partial{0, (h % 2 ? 1.0 : -1.0) / (h * (1.0 + 0.15 * h * h / 4))}; };
  return tuned(name, filteredSaw, {{{0, 64}, {3, 54}, {12, 42}, {48, 30}}, 3}, panning);
}

XmInstrument bell(const std::string& name, int panning) {
  auto partials = [](int h) { return Partial{0, h == 1 ? 1.0 : h == 2 ? 0.32 : h == 3 ? 0.12 : h == 4 ? 0.06 : 0}; };
  return tuned(name, partials, {{{0, 64}, {2, 46}, {8, 26}, {20, 10}, {36, 0}}, -1}, panning);
}

XmInstrument pad(const std::string& name, int panning) {
  // Odd harmonics falling as 1/h², all in step: a square with its corners worn round.
  auto roundedSquare = [](int h) { return Partial{0, h % 2 ? 1.0 / (h * h) : 0.0}; };
  return tuned(name, roundedSquare, {{{0, 0}, {10, 42}, {24, 48}}, 2}, panning);
}

XmInstrument blip(const std::string& name, double duty, int panning) {
  return tuned(name, pulse(duty), {{{0, 64}, {2, 40}, {5, 16}, {8, 0}}, -1}, panning);
}
