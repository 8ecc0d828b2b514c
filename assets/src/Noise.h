#pragma once
// Noise from a fixed generator, so that every build makes the same sounds. Each sound starts its own generator;
// a different seed gives a different stream.
#include <cstdint>

class Noise {
 public:
  explicit Noise(uint32_t seed = 0x6b6d6c6fu) : state_(seed) {}
  // Uniform in -1..1.
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  uint32_t state_;
};
