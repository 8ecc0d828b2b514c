#pragma once
#include <string>
#include <vector>

// Writes mono 16-bit PCM. Samples are in -1..1 and must already leave headroom: anything beyond is an error,
// never silently clipped.
void writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
