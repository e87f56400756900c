#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

namespace Quellhorn::Engine {
class UiImage;
}

namespace Quellhorn::Core::UI {

// The dimming overlay behind windows: an image faded in to a set opacity and out to nothing in
// real time, so it also fades while the game is paused. It owns the one running fade, so a show
// right after a hide (or the reverse) takes over from the fade before it. A fade time of 0 or
// less takes the instant path, so a hide always ends with the image disabled.
class BackgroundTintUI : public Engine::Component {
public:
    // Design-time: the overlay image.
    Engine::Ref<Engine::UiImage> image;
    // Design-time: the opacity when shown, 0 to 1.
    float alpha = 0.5f;
    // Design-time: the fade time in real seconds, 0 to 1.
    float duration = 0.2f;

    // Stops the running fade, enables the image and brings it to `alpha`, at once or by a fade.
    void Show(bool instantly);
    // Stops the running fade and brings the image to opacity 0, at once or by a fade, then
    // disables it.
    void Hide(bool instantly);

private:
    // The running fade, or empty.
    std::shared_ptr<Easing::IEasingCoroutine> alphaRoutine;
};

} // namespace Quellhorn::Core::UI
