#pragma once

#include "engine/Math.h"

namespace Quellhorn::Engine {
class Label;
class RectTransform;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI {

// The pieces every screen of the game is built from in code: canvases laid out at the phone's
// resolution, centred rectangles, labels and panels on the "panel" nine-slice.

// The resolution the game's screens are laid out at, in pixels. It is fitted whole into the window,
// in either orientation: the scale follows the side that fits worse.
constexpr Engine::Vector2 REFERENCE_RESOLUTION{1080, 1920};

// A screen canvas's root, scaled from the reference resolution so that all of it is on screen.
Engine::RectTransform& ScreenCanvas(const char* name);
// A rectangle of `size` canvas units centred on its parent at `offset` from the centre.
Engine::RectTransform& Centered(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                                Engine::Vector2 offset);
// A white, centred label of `fontSize` in a centred rectangle; it takes no clicks.
Engine::Label& CenteredLabel(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                             Engine::Vector2 offset, float fontSize);
// The "panel" nine-slice in `color` stretched over `rect`.
Engine::UiImage& AddPanelImage(Engine::RectTransform& rect, Engine::Color color);

} // namespace Quellhorn::Core::UI
