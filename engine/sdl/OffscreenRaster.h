#pragma once

#include "engine/render/DrawFrame.h"
#include "engine/render/Image.h"

#include <string>

namespace Quellhorn::Engine {

// Rasterises a frame's draw lists in software into `image` (frame.width by frame.height), with
// no display; false, logged, when the software renderer can't be made or a draw call failed.
bool RasteriseFrame(const DrawFrame& frame, Image& image);
// Rasterises the frame and writes it as a PNG; false, logged, on failure.
bool WriteFramePng(const DrawFrame& frame, const std::string& path);

} // namespace Quellhorn::Engine
