#pragma once

#include "engine/Component.h"

namespace Quellhorn::Core::UI {

// Chooses, once at creation, whether the canvas scaler on its object follows the screen's height
// (screens wider than 1:2, most tablets and landscape phones) or its width (tall phones), so that
// the screens designed for one shape stay whole on the other. It adds a canvas scaler to its
// object when there is none.
class ScalerHelper : public Engine::Component {
public:
    // True when the main camera's aspect (width / height) is above 0.5; without a main camera the
    // screen's aspect counts.
    static bool IsWideScreen();

    // Sets the scaler's match: 1 (height) on a wide screen, else 0 (width).
    void OnCreate() override;
};

} // namespace Quellhorn::Core::UI
