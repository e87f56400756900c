#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace Quellhorn::Core::Input {

// The floating on-screen stick of the run screen: a press anywhere on its rectangle moves the
// stick's background under the finger, and dragging moves the handle and sets the value (each
// axis -1 to 1, zero inside the dead zone, at most length 1) that the input service hands out as
// the movement while the on-screen stick is the active input. It answers touches whether shown or
// not; disabling it only makes it invisible and lets go. It registers with the input service when
// it wakes and leaves it when destroyed.
class JoystickBehavior : public Engine::Component,
                         public Engine::IPointerDownHandler,
                         public Engine::IDragHandler,
                         public Engine::IPointerUpHandler {
public:
    // Design-time: the canvas the stick is drawn on.
    Engine::Ref<Engine::Canvas> canvas;
    // Design-time: the group whose opacity shows or hides the whole stick.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Design-time: the stick's ring and its handle.
    Engine::Ref<Engine::UiImage> backgroundImage;
    Engine::Ref<Engine::UiImage> handleImage;
    // Design-time: how far the handle travels, as a fraction of the ring's radius.
    float handleRange = 1;
    // Design-time: values of this length or less read as zero.
    float deadZone = 0;

    // The stick made last, or null.
    static JoystickBehavior* Instance();

    // The stick's value, each axis -1 to 1, length at most 1.
    Engine::Vector2 Value() const { return value; }
    // True from a press until its release (or a reset).
    bool IsBeingUsed() const { return isBeingUsed; }
    // True while the stick is shown as the active input.
    bool IsEnabled() const { return isEnabled; }
    // Raised when a press starts using the stick.
    Engine::Event<> OnBeingUsed;

    // Shows the stick (the group fully opaque).
    void Enable();
    // Hides the stick (the group transparent) and lets go of it.
    void Disable();
    // Lets go: the ring back at its place, the handle centred, the value zero.
    void ResetJoystick();
    // Makes both images' own colours opaque.
    void Show();
    // Makes both images' own colours transparent.
    void Hide();

    // Takes the rectangles and the canvas camera, centres the handle and registers.
    void OnCreate() override;
    // Leaves the input service.
    void OnDestroy() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

private:
    Engine::Ref<Engine::RectTransform> baseRectTransform;
    Engine::Ref<Engine::RectTransform> backgroundRectTransform;
    Engine::Ref<Engine::RectTransform> handleRectTransform;
    const Engine::ICanvasCamera* canvasCamera = nullptr;
    Engine::Vector2 defaultAnchoredPosition;
    bool isBeingUsed = false;
    bool isEnabled = false;
    Engine::Vector2 value;
};

} // namespace Quellhorn::Core::Input
