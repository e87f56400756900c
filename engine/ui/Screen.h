#pragma once

#include "engine/Math.h"

namespace Quellhorn::Engine {

// The size of the screen the UI is laid out on, in pixels, and its safe area (the part that no
// notch, rounded corner or system bar covers). The window backend sets them when the window
// changes size; headless they keep whatever the test set, 540 x 960 with a full safe area by
// default. Screen coordinates have their origin at the bottom-left corner, y up.
class Screen {
public:
    // Width and height in pixels.
    static int width() { return screenWidth; }
    static int height() { return screenHeight; }
    // Sets the size; sizes below 1 are taken as 1. The safe area becomes the whole screen unless
    // one was set explicitly.
    static void SetSize(int width, int height);
    // The safe area in pixels, bottom-left origin.
    static Rect safeArea();
    // Sets the safe area; it stays until the next `SetSafeArea` or `ResetSafeArea`.
    static void SetSafeArea(Rect area);
    // Goes back to a safe area that covers the whole screen.
    static void ResetSafeArea() { safeAreaSet = false; }
    // Back to the defaults (start-up hook between tests).
    static void Reset();

private:
    static inline int screenWidth = 540, screenHeight = 960;
    static inline Rect customSafeArea{};
    static inline bool safeAreaSet = false;
};

} // namespace Quellhorn::Engine
