#pragma once

namespace Quellhorn::Engine {

// The size of the picture the game draws, in pixels. The window backend sets it from the window
// every frame; headless it stays at the window's default size unless a test sets it, so that
// cameras, bounds and visibility give the same answers in both backends.
class Screen {
public:
    static int width() { return screenWidth; }
    static int height() { return screenHeight; }
    // Sizes below one pixel are taken as one.
    static void SetSize(int width, int height);
    // The window's starting size, also the headless size.
    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;

private:
    static inline int screenWidth = defaultWidth;
    static inline int screenHeight = defaultHeight;
};

} // namespace Quellhorn::Engine
