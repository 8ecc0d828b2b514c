#pragma once
// Rasterises characters of a TrueType font (DejaVu, from Debian's fonts-dejavu-core) into coverage maps.
#include <string>
#include <vector>

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  // pen to the bitmap's left edge, pixels
  int top = 0;   // baseline up to the bitmap's top row, pixels
  std::vector<float> coverage;  // row-major, 0..1
  float at(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : coverage[y * width + x];
  }
};

class GlyphRenderer {
 public:
  explicit GlyphRenderer(const std::string& fontPath);
  ~GlyphRenderer();
  GlyphRenderer(const GlyphRenderer&) = delete;
  GlyphRenderer& operator=(const GlyphRenderer&) = delete;

  void setPixelSize(int pixels) { setPixelSize(pixels, pixels); }
  void setPixelSize(int width, int height);
  GlyphBitmap render(char32_t character);

 private:
  struct Library;
  Library* freetype_;
};
