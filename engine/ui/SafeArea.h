#pragma once

#include "engine/Math.h"

namespace Quellhorn::Engine {

// The part of the screen that no notch, rounded corner or system bar covers, in pixels from the
// bottom-left corner. Until one is set it is the whole screen, following the screen's size;
// the window backend or a test sets it. Screens fit their panels into it.
class SafeArea {
public:
    // The safe area now.
    static Rect rect();
    // Sets the safe area; it stays until the next `Set` or `Reset`.
    static void Set(Rect area);
    // Goes back to the whole screen (also a start-up hook between tests).
    static void Reset() { areaSet = false; }

private:
    static inline Rect area{};
    static inline bool areaSet = false;
};

} // namespace Quellhorn::Engine
