#pragma once
#include <string>

class Canvas;

// Writes the canvas as an 8-bit, non-interlaced PNG (RGBA, or RGB when withAlpha is false).
// Nothing time- or machine-dependent goes into the file, so the same canvas always gives the same bytes.
// compression is zlib's level: the game's files take the default, the review sheet a fast one.
void writePng(const std::string& path, const Canvas& canvas, bool withAlpha = true, int compression = 6);
