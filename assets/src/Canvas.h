#pragma once
// A picture being painted: straight-alpha colours in floating point, turned into 8-bit pixels only when saved.
#include <cstdint>
#include <vector>

struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

Colour rgb(int r, int g, int b, float a = 1.0f);
Colour mix(const Colour& from, const Colour& to, float t);
Colour scaled(const Colour& c, float factor);  // brightness, alpha kept

class Canvas {
 public:
  Canvas(int width, int height, Colour fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  Colour& at(int x, int y) { return pixels_[y * width_ + x]; }
  const Colour& at(int x, int y) const { return pixels_[y * width_ + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Paints colour over the pixel with the given coverage (0..1), straight-alpha "over".
  void blend(int x, int y, const Colour& colour, float coverage = 1.0f);
  // Paints another canvas over this one at (x, y), scaled up by a whole factor (texels stay square).
  void draw(const Canvas& source, int x, int y, int scale = 1);

  // 8-bit red, green, blue, alpha rows, rounded and clamped.
  std::vector<uint8_t> rgba8() const;

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

// Bilinear sample with the texel centres at whole coordinates + 0.5, clamped at the edges.
Colour sampleBilinear(const Canvas& source, float u, float v);
