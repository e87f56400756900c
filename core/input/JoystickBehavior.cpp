/*
 * Turns pointer events into a direction of length 0 to 1. A press moves the background under the
 * pointer, a drag measures the pointer from the background's centre, and a release returns the
 * background, the handle and the value to rest. OnDrag and OnPointerUp do nothing unless
 * isBeingUsed is set. On waking, the stick registers with the input service, which enables or
 * disables it to match the active kind.
 */
#include "core/input/JoystickBehavior.h"

#include "core/input/IInputManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "engine/Transform.h"

namespace Quellhorn::Core::Input {

namespace {

Engine::Ref<JoystickBehavior> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

Engine::Vector2 Times(Engine::Vector2 a, Engine::Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

} // namespace

JoystickBehavior* JoystickBehavior::Instance() {
    return instance.Get();
}

void JoystickBehavior::OnCreate() {
    instance = this;
    baseRectTransform = gameObject().GetComponent<Engine::RectTransform>();
    if (Engine::UiImage* background = backgroundImage.Get())
        backgroundRectTransform = background->gameObject().GetComponent<Engine::RectTransform>();
    if (Engine::UiImage* handle = handleImage.Get())
        handleRectTransform = handle->gameObject().GetComponent<Engine::RectTransform>();
    if (Engine::Canvas* own = canvas.Get(); own && own->renderMode() == Engine::RenderMode::ScreenSpaceCamera)
        canvasCamera = own->camera();

    if (Engine::RectTransform* background = backgroundRectTransform.Get()) {
        // A centred pivot makes the background's position its centre, the point OnDrag measures
        // from.
        background->SetPivot({0.5f, 0.5f});
        defaultAnchoredPosition = background->anchoredPosition();
    }
    if (Engine::RectTransform* handle = handleRectTransform.Get()) {
        handle->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        handle->SetPivot({0.5f, 0.5f});
        handle->SetAnchoredPosition({0, 0});
    }
    isBeingUsed = false;
    if (IInputManager* input = ServiceLocator::InputManager())
        input->RegisterJoystick(this);
}

void JoystickBehavior::OnDestroy() {
    if (IInputManager* input = ServiceLocator::InputManager())
        input->RemoveJoystick(this);
    // Another stick may have woken since and taken the slot; it must stay.
    if (instance.Get() == this)
        instance.Reset();
}

void JoystickBehavior::OnPointerDown(Engine::PointerEventData& data) {
    Engine::RectTransform* base = baseRectTransform.Get();
    Engine::RectTransform* background = backgroundRectTransform.Get();
    if (base && background) {
        Engine::Vector2 local;
        if (base->ScreenPointToLocalPoint(data.position, canvasCamera, local)) {
            // Converts from the base's pivot to the background's anchor. With a base of 1000 by
            // 800, pivot (0.5, 0.5) and anchor (0, 0), the local point (-300, -200) becomes (200,
            // 200).
            Engine::Vector2 size = base->size();
            background->SetAnchoredPosition(local - Times(background->anchorMax(), size) +
                                            Times(base->pivot(), size));
        } else {
            background->SetAnchoredPosition({0, 0});
        }
    }
    // Must be set before OnDrag, which returns at once while it is false.
    isBeingUsed = true;
    OnBeingUsed();
    OnDrag(data);
}

void JoystickBehavior::OnDrag(Engine::PointerEventData& data) {
    Engine::RectTransform* background = backgroundRectTransform.Get();
    if (!isBeingUsed || !background)
        return;
    Engine::Vector2 centre =
        Engine::RectTransform::WorldToScreenPoint(canvasCamera, background->transform().position());
    Engine::Vector2 radius = background->size() * 0.5f;
    float scale = canvas ? canvas->scaleFactor() : 1;
    Engine::Vector2 offset = data.position - centre;
    // The offset is in screen pixels and the radius in canvas units, so the scale factor joins
    // them: a radius of 100 at scale 2 spans 200 pixels, and a pointer 100 pixels to the right
    // gives 0.5. A zero radius gives 0 instead of dividing by it.
    Engine::Vector2 v{radius.x > 0 ? offset.x / (radius.x * scale) : 0,
                      radius.y > 0 ? offset.y / (radius.y * scale) : 0};
    float length = v.Magnitude();
    // The negated test also sends a NaN length to zero. Past the dead zone the length is not
    // stretched: with a dead zone of 0.2, 0.3 stays 0.3.
    if (!(length > deadZone))
        v = {0, 0};
    else if (length > 1)
        v = v.Normalized();
    value = v;
    if (Engine::RectTransform* handle = handleRectTransform.Get())
        handle->SetAnchoredPosition(Times(v, radius) * handleRange);
}

void JoystickBehavior::OnPointerUp(Engine::PointerEventData&) {
    if (isBeingUsed)
        ResetJoystick();
}

void JoystickBehavior::ResetJoystick() {
    isBeingUsed = false;
    if (Engine::RectTransform* background = backgroundRectTransform.Get())
        background->SetAnchoredPosition(defaultAnchoredPosition);
    value = {0, 0};
    if (Engine::RectTransform* handle = handleRectTransform.Get())
        handle->SetAnchoredPosition({0, 0});
}

void JoystickBehavior::Enable() {
    isEnabled = true;
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(1);
}

void JoystickBehavior::Disable() {
    isEnabled = false;
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(0);
    // A finger may still be down; with the flag cleared, its further drags and its release are
    // ignored until a new press.
    isBeingUsed = false;
    ResetJoystick();
}

// Changes the images' own alpha, apart from the group alpha that Enable and Disable set, so
// neither pair overwrites the other.
void JoystickBehavior::Show() {
    for (Engine::UiImage* image : {backgroundImage.Get(), handleImage.Get()})
        if (image)
            image->SetAlpha(1);
}

void JoystickBehavior::Hide() {
    for (Engine::UiImage* image : {backgroundImage.Get(), handleImage.Get()})
        if (image)
            image->SetAlpha(0);
}

} // namespace Quellhorn::Core::Input
