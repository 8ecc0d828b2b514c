#include "music/music_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int64_t kHop = 128; // stereo frames: 2.9 ms

// How much louder each hop's low end is than the one before (never negative): the kick stands out as a sharp rise
// there, above the hats, the leads and the effects.
std::vector<double> onsets(const std::vector<int16_t>& stereo, int64_t from, int64_t to) {
    // Two one-pole low-passes at about 150 Hz.
    const double a = 1 - std::exp(-2 * 3.14159265358979 * 150 / kAudioRate);
    double low1 = 0, low2 = 0;
    std::vector<double> energy;
    for (int64_t at = from; at + kHop <= to; at += kHop) {
        double sum = 0;
        for (int64_t k = at; k < at + kHop; ++k) {
            low1 += a * ((double(stereo[2 * k]) + stereo[2 * k + 1]) / 2 - low1);
            low2 += a * (low1 - low2);
            sum += low2 * low2;
        }
        energy.push_back(std::sqrt(sum / kHop));
    }
    std::vector<double> rises(energy.size(), 0);
    for (size_t i = 1; i < energy.size(); ++i) rises[i] = std::max(0.0, energy[i] - energy[i - 1]);
    return rises;
}

double correlation(const std::vector<double>& x, size_t lag) {
    double sum = 0;
    for (size_t i = 0; i + lag < x.size(); ++i) sum += x[i] * x[i + lag];
    return sum / double(x.size() - lag);
}

} // namespace

double beatPeriod(const std::vector<int16_t>& stereo, int64_t from, int64_t to, double near) {
    const std::vector<double> rises = onsets(stereo, from, to);
    const size_t shortest = size_t(0.9 * near * kAudioRate / kHop);
    const size_t longest = size_t(1.1 * near * kAudioRate / kHop) + 1;
    if (shortest < 2 || rises.size() < 4 * longest) return 0;
    size_t best = shortest;
    for (size_t lag = shortest; lag <= longest; ++lag)
        if (correlation(rises, lag) > correlation(rises, best)) best = lag;
    // Between hops: the top of the parabola through the best lag and its neighbours.
    const double a = correlation(rises, best - 1), b = correlation(rises, best), c = correlation(rises, best + 1);
    const double denominator = a - 2 * b + c;
    const double shift = denominator != 0 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0;
    return (double(best) + shift) * kHop / kAudioRate;
}

double rmsDbfs(const std::vector<int16_t>& stereo, int64_t from, int64_t to) {
    double sum = 0;
    for (int64_t k = 2 * from; k < 2 * to; ++k) sum += double(stereo[k]) * stereo[k];
    if (sum == 0 || to <= from) return -200;
    return 20 * std::log10(std::sqrt(sum / double(2 * (to - from))) / 32768.0);
}

int largestStep(const std::vector<int16_t>& stereo, int64_t from, int64_t to) {
    int step = 0;
    for (int64_t k = std::max<int64_t>(from, 1); k < to; ++k)
        for (int c = 0; c < 2; ++c) step = std::max(step, std::abs(stereo[2 * k + c] - stereo[2 * (k - 1) + c]));
    return step;
}

bool allZero(const std::vector<int16_t>& stereo, int64_t from, int64_t to) {
    return std::all_of(stereo.begin() + 2 * from, stereo.begin() + 2 * to, [](int16_t s) { return s == 0; });
}
