#include "engine/render/Screen.h"

#include "engine/StartupHooks.h"

namespace Quellhorn::Engine {

void Screen::SetSize(int width, int height) {
    screenWidth = width < 1 ? 1 : width;
    screenHeight = height < 1 ? 1 : height;
}

namespace {
// Each engine starts from the default size, so a test that resizes leaves no trace.
StartupHook resetScreen{StartupPhase::ProcessStart,
                        [] { Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight); }};
} // namespace

} // namespace Quellhorn::Engine
