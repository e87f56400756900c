/*
 * Holds the UI's screen size and an optional safe area, with a flag that chooses between them, so
 * a resize changes the default area but leaves an explicit one as it was.
 */
#include "engine/ui/Screen.h"

#include "engine/StartupHooks.h"

namespace Quellhorn::Engine {

namespace {
StartupHook resetScreen{StartupPhase::ProcessStart, [] { Screen::Reset(); }};
}

void Screen::SetSize(int width, int height) {
    screenWidth = width < 1 ? 1 : width;
    screenHeight = height < 1 ? 1 : height;
}

Rect Screen::safeArea() {
    if (safeAreaSet)
        return customSafeArea;
    return {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

void Screen::SetSafeArea(Rect area) {
    customSafeArea = area;
    safeAreaSet = true;
}

void Screen::Reset() {
    screenWidth = 540;
    screenHeight = 960;
    safeAreaSet = false;
}

} // namespace Quellhorn::Engine
