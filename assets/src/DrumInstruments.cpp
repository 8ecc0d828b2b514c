// The drums: short one-shot recordings, each at the lowest rate that keeps what it needs.
#include "InstrumentKit.h"
#include "Noise.h"

using namespace instrumentKit;

namespace {

// A smooth start over the first frames and a smooth end over the last, so no drum begins or stops with a step.
void softenEnds(std::vector<double>& wave, int rate) {
  const size_t rise = static_cast<size_t>(rate / 1000);  // 1 ms
  const size_t fall = static_cast<size_t>(rate / 100);   // 10 ms
  for (size_t i = 0; i < rise && i < wave.size(); ++i) wave[i] *= 0.5 - 0.5 * std::cos(pi * i / rise);
  for (size_t i = 0; i < fall && i < wave.size(); ++i) wave[wave.size() - 1 - i] *= 0.5 - 0.5 * std::cos(pi * i / fall);
}

// Held at full volume until released; a released drum is gone 4 ticks later.
XmInstrument drum(const std::string& name, std::vector<double> wave, int rate, int panning) {
  softenEnds(wave, rate);
  normalise(wave, 0.95);
  XmSample sample;
  sample.name = name;
  sample.frames = toFrames(wave);
  tuneToRate(sample, rate);
  place(sample, panning);
  XmInstrument instrument;
  instrument.name = name;
  instrument.samples.push_back(sample);
  instrument.envelope = {{0, 64}, {1, 64}, {5, 0}};
  instrument.sustainPoint = 1;
  instrument.fadeout = kFadeout;
  return instrument;
}

// One-pole low-pass: coefficient near 0 keeps only the lows, 1 passes everything.
class LowPass {
 public:
  explicit LowPass(double coefficient) : k_(coefficient) {}
  double operator()(double in) { return state_ += k_ * (in - state_); }

 private:
  double k_, state_ = 0;
};

}  // namespace

XmInstrument kickDrum(const std::string& name, double softness, int panning) {
  // A sine that falls quickly from a knock to a low thump, with a short burst of noise for the beater.
  const int rate = 11025;
  std::vector<double> wave(static_cast<size_t>(0.3 * rate));
  Noise noise(0x6b69636bu);
  LowPass beater(0.5 - 0.3 * softness);
  double phase = 0;
  for (size_t i = 0; i < wave.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += 2 * pi * (46.0 + (120.0 - 40.0 * softness) * std::exp(-t / 0.03)) / rate;
    const double body = std::sin(phase) * std::exp(-t / (0.14 + 0.04 * softness));
    const double knock = beater(noise.next()) * std::exp(-t / 0.004) * (0.7 - 0.5 * softness);
    wave[i] = body + knock;
  }
  return drum(name, wave, rate, panning);
}

XmInstrument snareDrum(const std::string& name, int panning) {
  // Two tones of the drum's head under a band of rattling noise.
  const int rate = 22050;
  std::vector<double> wave(static_cast<size_t>(0.2 * rate));
  Noise noise(0x736e6172u);
  LowPass brightness(0.6), body(0.03);
  for (size_t i = 0; i < wave.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double head = (std::sin(2 * pi * 185 * t) + 0.5 * std::sin(2 * pi * 330 * t)) * std::exp(-t / 0.035);
    const double bright = brightness(noise.next());
    const double rattle = (bright - body(bright)) * std::exp(-t / 0.06);
    wave[i] = 0.6 * head + 1.4 * rattle;
  }
  return drum(name, wave, rate, panning);
}

XmInstrument hiHat(const std::string& name, int panning) {
  // Noise with its lows taken away, closing fast.
  const int rate = 44100;
  std::vector<double> wave(static_cast<size_t>(0.07 * rate));
  Noise noise(0x68617473u);
  LowPass lows(0.25), lower(0.25);
  for (size_t i = 0; i < wave.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double n = noise.next();
    const double high = n - lows(n);
    wave[i] = (high - lower(high) * 0.5) * std::exp(-t / 0.016);
  }
  return drum(name, wave, rate, panning);
}
