#pragma once
// The game's sound effects, synthesised as mono samples in -1..1 at sampleRate, peaking at soundPeak.
#include <vector>

constexpr int sampleRate = 44100;
constexpr float soundPeak = 0.79f;  // about -2 dB: loud, with room to spare

std::vector<float> synthBrickDrop();  // a short soft thud, about 0.1 s
std::vector<float> synthLines();      // a bright rising sweep, about 0.4 s
std::vector<float> synthNewLevel();   // a short rising arpeggio, about 0.7 s
