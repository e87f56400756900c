#pragma once

#include "engine/Backend.h"

#include <memory>

namespace Quellhorn::Engine {

// The backend without a window or sound device: the caller drives the clock, frames are not
// paced, and nothing is drawn unless a picture is asked for.
class HeadlessBackend : public Backend {
public:
    const char* Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    double RealSeconds() override;
    // Builds the current frame's draw lists and rasterises them in software into a PNG.
    bool Screenshot(Engine& engine, const std::string& path) override;
};

std::unique_ptr<Backend> MakeHeadlessBackend();

} // namespace Quellhorn::Engine
