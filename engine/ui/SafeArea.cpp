/*
 * The flag alone decides which rectangle is returned, so an old `area` left behind by `Reset` is
 * not used again.
 */
#include "engine/ui/SafeArea.h"

#include "engine/StartupHooks.h"
#include "engine/render/Screen.h"

namespace Quellhorn::Engine {

namespace {
StartupHook resetSafeArea{StartupPhase::ProcessStart, [] { SafeArea::Reset(); }};
}

Rect SafeArea::rect() {
    if (areaSet)
        return area;
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void SafeArea::Set(Rect value) {
    area = value;
    areaSet = true;
}

} // namespace Quellhorn::Engine
