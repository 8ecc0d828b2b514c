// Saves a frame of the display as a 480 x 272 RGB PNG.
#pragma once
#include <cstdint>
#include <string>

// frame: 8888 pixels (0xAABBGGRR), device::kFrameStride a row; nullptr saves a black frame.
bool saveFramePng(const std::string& path, const uint32_t* frame, std::string& error);
