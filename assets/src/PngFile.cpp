/*
 * Copies the canvas's 8-bit RGBA pixels into packed RGB or RGBA rows, then writes them through
 * libpng to a file opened for binary output. If libpng fails, control longjmps back to the setjmp
 * check, which frees the writer, closes the file and throws; a failed open or close throws as
 * well.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "Canvas.h"

void writePng(const std::string& path, const Canvas& canvas, bool withAlpha, int compression) {
  std::vector<uint8_t> rgba = canvas.rgba8();
  const int channels = withAlpha ? 4 : 3;
  std::vector<uint8_t> packed(static_cast<size_t>(canvas.width()) * canvas.height() * channels);
  // Keeps the first `channels` bytes of each 4-byte pixel, so RGB output drops the A byte: pixel i
  // moves from rgba[4i..4i+2] to packed[3i..3i+2].
  for (size_t i = 0, n = static_cast<size_t>(canvas.width()) * canvas.height(); i < n; ++i)
    for (int c = 0; c < channels; ++c) packed[i * channels + c] = rgba[i * 4 + c];

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = writer ? png_create_info_struct(writer) : nullptr;
  // setjmp returns nonzero when a later libpng call fails, so control re-enters this branch from
  // any of the calls below.
  if (!writer || !info || setjmp(png_jmpbuf(writer))) {
    png_destroy_write_struct(&writer, &info);
    std::fclose(file);
    throw std::runtime_error("libpng failed on " + path);
  }
  png_init_io(writer, file);
  png_set_compression_level(writer, compression);
  png_set_IHDR(writer, info, canvas.width(), canvas.height(), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer, info);
  for (int y = 0; y < canvas.height(); ++y)
    png_write_row(writer, &packed[static_cast<size_t>(y) * canvas.width() * channels]);
  png_write_end(writer, nullptr);
  png_destroy_write_struct(&writer, &info);
  // The close is checked because buffered bytes may only reach the file here.
  if (std::fclose(file) != 0) throw std::runtime_error("cannot finish " + path);
}
