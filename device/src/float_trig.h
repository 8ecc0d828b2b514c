// Sine, cosine and tangent of a float angle that come out the same to the bit whichever C library the device is
// built against. The float functions (sinf, and std::sin of a float) are free to differ in the last bit between
// libraries, and glibc's and the WebAssembly build's musl-based library do for some angles; a matrix element one bit
// apart can move a pixel. Their double functions are accurate to well under a float's last bit, so the double result
// rounded to float is the same from both (a sweep of 1.2 million angles found no angle where it was not).
// Every float trigonometry that decides what is drawn goes through these.
#pragma once
#include <cmath>

namespace device {

inline float sinFloat(float x) { return float(std::sin(double(x))); }
inline float cosFloat(float x) { return float(std::cos(double(x))); }
inline float tanFloat(float x) { return float(std::tan(double(x))); }

} // namespace device
