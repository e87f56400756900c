#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace Quellhorn::Engine {
class RectTransform;
}

namespace Quellhorn::Core::UI {

// Fits the screens of a canvas between the bottom and top edges of the screen's safe area (below a
// notch, above a gesture bar), keeping their full width, once when it is created.
class SafeAreaManager : public Engine::Component {
public:
    // Design-time: the rectangles to fit; entries destroyed before creation are removed.
    std::vector<Engine::Ref<Engine::RectTransform>> screens;

    // Anchors every screen to the safe area's vertical span; nothing when the screen has no size
    // or the span is negative or not a number.
    void OnCreate() override;
};

} // namespace Quellhorn::Core::UI
