#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace {

constexpr double pi = 3.14159265358979323846;

std::vector<float> silence(double seconds) {
  return std::vector<float>(static_cast<size_t>(seconds * sampleRate), 0.0f);
}

// Scales the sound so that its loudest sample sits at soundPeak, and fades the last few milliseconds to zero.
std::vector<float> finished(std::vector<float> sound) {
  float peak = 0;
  for (float s : sound) peak = std::max(peak, std::fabs(s));
  for (float& s : sound) s *= soundPeak / peak;
  const size_t fade = sampleRate / 200;
  for (size_t i = 0; i < fade && i < sound.size(); ++i) sound[sound.size() - 1 - i] *= static_cast<float>(i) / fade;
  return sound;
}

float attack(double t, double seconds) { return static_cast<float>(std::min(1.0, t / seconds)); }

// 0 at x = 0 rising smoothly to 1 at x = 1 (and 1 beyond): a fade without a corner at either end.
double raisedCosine(double x) { return x >= 1 ? 1.0 : x <= 0 ? 0.0 : 0.5 - 0.5 * std::cos(pi * x); }

}  // namespace

std::vector<float> synthBrickDrop() {
  // A low body that falls in pitch, with a muffled knock of noise at the start.
  std::vector<float> sound = silence(0.11);
  Noise noise;
  double phase = 0;
  float lowPassed = 0;
  for (size_t i = 0; i < sound.size(); ++i) {
    double t = static_cast<double>(i) / sampleRate;
    double frequency = 70.0 + 120.0 * std::exp(-t / 0.018);
    phase += 2 * pi * frequency / sampleRate;
    float body = static_cast<float>(std::sin(phase) * std::exp(-t / 0.035));
    lowPassed += 0.12f * (noise.next() - lowPassed);
    float knock = lowPassed * static_cast<float>(std::exp(-t / 0.008)) * 1.6f;
    sound[i] = (body + knock) * attack(t, 0.0015);
  }
  return finished(sound);
}

std::vector<float> synthLines() {
  // Two detuned voices gliding up two octaves, with a shimmer of upper partials that grows as they rise.
  std::vector<float> sound = silence(0.42);
  double phaseA = 0, phaseB = 0;
  for (size_t i = 0; i < sound.size(); ++i) {
    double t = static_cast<double>(i) / sampleRate;
    double progress = t / 0.42;
    double frequency = 520.0 * std::pow(4.0, progress);
    phaseA += 2 * pi * frequency / sampleRate;
    phaseB += 2 * pi * frequency * 1.006 / sampleRate;
    double voice = 0;
    for (int harmonic = 1; harmonic <= 4; ++harmonic) {
      double weight = (harmonic == 1 ? 1.0 : (0.25 + 0.35 * progress) / harmonic);
      voice += weight * (std::sin(harmonic * phaseA) + std::sin(harmonic * phaseB));
    }
    double tremolo = 0.85 + 0.15 * std::sin(2 * pi * 28.0 * t);
    double envelope = std::min(1.0, t / 0.012) * std::pow(1.0 - progress, 0.6);
    sound[i] = static_cast<float>(voice * tremolo * envelope);
  }
  return finished(sound);
}

std::vector<float> synthNewLevel() {
  // Four bell-like notes climbing a major chord, each ringing on under the next. Each note swells in over a few
  // milliseconds and dies away to nothing before the sound ends: a note that started or stopped at once would
  // click where the notes join.
  const double notes[] = {523.25, 659.26, 783.99, 1046.50};
  const double step = 0.11;
  const double rise = 0.005;
  const double fall = 0.03;
  std::vector<float> sound = silence(0.72);
  const double end = static_cast<double>(sound.size()) / sampleRate;
  for (int n = 0; n < 4; ++n) {
    double start = n * step;
    double ring = n == 3 ? 0.16 : 0.09;
    double length = std::min(end - start, 6 * ring);
    for (size_t i = static_cast<size_t>(start * sampleRate); i < sound.size(); ++i) {
      double t = static_cast<double>(i) / sampleRate - start;
      if (t >= length) break;
      double f = notes[n];
      double tone = std::sin(2 * pi * f * t) + 0.35 * std::sin(2 * pi * 2 * f * t) * std::exp(-t / 0.05) +
                    0.12 * std::sin(2 * pi * 3.01 * f * t) * std::exp(-t / 0.03);
      double envelope = raisedCosine(t / rise) * raisedCosine((length - t) / fall) * std::exp(-t / ring);
      sound[i] += static_cast<float>(0.6 * tone * envelope);
    }
  }
  return finished(sound);
}
