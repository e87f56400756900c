/*
 * Gives headless runs a real-time clock and, on request, a PNG of the frame the render system
 * builds.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/OffscreenRaster.h"

#include <chrono>

namespace Quellhorn::Engine {

double HeadlessBackend::RealSeconds() {
    using namespace std::chrono;
    // A steady clock does not go back, but its zero is arbitrary; only differences between
    // readings have meaning.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool HeadlessBackend::Screenshot(Engine& engine, const std::string& path) {
    return WriteFramePng(engine.System<RenderSystem>().BuildFrame(), path);
}

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace Quellhorn::Engine
