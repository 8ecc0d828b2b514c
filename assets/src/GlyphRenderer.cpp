/*
 * Wraps FreeType behind the hidden Library struct: the constructor opens the library and the font
 * face, setPixelSize picks the size, and render loads one character and copies its 8-bit bitmap
 * into a GlyphBitmap of 0..1 coverage with its pen offsets.
 */
#include "GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

struct GlyphRenderer::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

GlyphRenderer::GlyphRenderer(const std::string& fontPath) : freetype_(new Library) {
  if (FT_Init_FreeType(&freetype_->library) != 0 ||
      FT_New_Face(freetype_->library, fontPath.c_str(), 0, &freetype_->face) != 0) {
    // A throwing constructor never reaches the destructor, so the library and the Library struct
    // are released here.
    if (freetype_->library) FT_Done_FreeType(freetype_->library);
    delete freetype_;
    throw std::runtime_error("cannot open font " + fontPath);
  }
}

GlyphRenderer::~GlyphRenderer() {
  FT_Done_Face(freetype_->face);
  FT_Done_FreeType(freetype_->library);
  delete freetype_;
}

void GlyphRenderer::setPixelSize(int width, int height) {
  if (FT_Set_Pixel_Sizes(freetype_->face, static_cast<FT_UInt>(width), static_cast<FT_UInt>(height)) != 0)
    throw std::runtime_error("font size refused");
}

GlyphBitmap GlyphRenderer::render(char32_t character) {
  FT_Face face = freetype_->face;
  if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
    throw std::runtime_error("glyph missing from font");
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  GlyphBitmap glyph;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  // A glyph with no ink, such as a space, gets zero size and empty coverage.
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x)
      glyph.coverage[y * glyph.width + x] = bitmap.buffer[y * bitmap.pitch + x] / 255.0f;
  return glyph;
}
