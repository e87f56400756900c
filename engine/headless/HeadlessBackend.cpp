#include "engine/headless/HeadlessBackend.h"

#include <chrono>

namespace Quellhorn::Engine {

double HeadlessBackend::RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace Quellhorn::Engine
