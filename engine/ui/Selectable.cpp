/*
 * Turns pointer, selection and canvas group changes into a state, and the state into a tint on the
 * target graphic. The handlers set flags and call `RefreshState`, which gets the wanted colour
 * from `currentState` and `TintFor` and either applies it or starts a blend that
 * `UpdateTransition` advances. Moves take another path: `OnMove` picks a neighbour and `Navigate`
 * selects it through the event system. `OnEnable` enters the object in the `UiSystem` list that
 * `FindSelectable` searches, and `OnDisable` takes it out.
 */
#include "engine/ui/Selectable.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace Quellhorn::Engine {

namespace {

Rect WorldRect(const RectTransform& rect) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    Vector2 min{corners[0].x, corners[0].y}, max = min;
    for (const Vector3& corner : corners) {
        min = {std::min(min.x, corner.x), std::min(min.y, corner.y)};
        max = {std::max(max.x, corner.x), std::max(max.y, corner.y)};
    }
    return Rect::MinMax(min, max);
}

} // namespace

void Selectable::SetInteractable(bool value) {
    if (canInteract == value)
        return;
    canInteract = value;
    // A press that began earlier is forgotten, so switching back on doesn't show Pressed until a
    // new pointer down.
    if (!value)
        pointerDown = false;
    RefreshState(false);
}

bool Selectable::IsInteractable() const {
    return canInteract && CanvasGroup::EffectAt(transform()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* value) {
    if (Graphic* old = target.Get(); old && old != value)
        old->SetTint(Color::White());
    target = value;
    RefreshState(true);
}

// The order is the priority: a selected control keeps its selected colour while hovered, and a
// press shows only while the pointer is inside. `groupsAllow` is the verdict last stored by
// `OnEnable` or `UpdateTransition`, whereas `IsInteractable` asks the groups anew.
SelectionState Selectable::currentState() const {
    if (!canInteract || !groupsAllow)
        return SelectionState::Disabled;
    if (pointerDown && pointerInside)
        return SelectionState::Pressed;
    if (hasSelection)
        return SelectionState::Selected;
    if (pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::TintFor(SelectionState state) const {
    Color color = state == SelectionState::Highlighted ? palette.highlightedColor
                  : state == SelectionState::Pressed   ? palette.pressedColor
                  : state == SelectionState::Selected  ? palette.selectedColor
                  : state == SelectionState::Disabled  ? palette.disabledColor
                                                       : palette.normalColor;
    // Each channel, alpha too, is capped at 1: with a multiplier of 2, 0.4 becomes 0.8 and 0.7
    // becomes 1.
    float m = palette.colorMultiplier;
    return {std::min(1.0f, color.r * m), std::min(1.0f, color.g * m), std::min(1.0f, color.b * m),
            std::min(1.0f, color.a * m)};
}

void Selectable::RefreshState(bool instant) {
    Graphic* graphic = target.Get();
    if (!graphic)
        return;
    Color wanted = TintFor(currentState());
    // During a blend the comparison is with its end colour, so repeated calls for the same state
    // don't restart it.
    if (fading ? wanted == fadeTo : wanted == graphic->tint())
        return;
    if (instant || palette.fadeDuration <= 0 || !isActiveAndEnabled()) {
        graphic->SetTint(wanted);
        fading = false;
        return;
    }
    // Starting from the tint on show lets a blend that replaces another go on without a jump.
    fadeFrom = graphic->tint();
    fadeTo = wanted;
    fadeStart = Time::unscaledTime();
    fading = true;
}

void Selectable::UpdateTransition(bool groups) {
    if (groups != groupsAllow) {
        groupsAllow = groups;
        RefreshState(false);
    }
    if (!fading)
        return;
    Graphic* graphic = target.Get();
    if (!graphic) {
        fading = false;
        return;
    }
    // With a duration of 0.1, a time 0.025 seconds after the start gives 0.25, a quarter of the
    // way.
    float t = (Time::unscaledTime() - fadeStart) / palette.fadeDuration;
    if (t >= 1) {
        graphic->SetTint(fadeTo);
        fading = false;
    } else
        graphic->SetTint(Color::Lerp(fadeFrom, fadeTo, t < 0 ? 0 : t));
}

// Only asks the event system; `hasSelection` is set in `OnSelect`. A call made while a selection
// is under way is dropped.
void Selectable::Select() {
    EventSystem& events = EventSystem::Current();
    if (events.alreadySelecting())
        return;
    events.SetSelectedGameObject(&gameObject());
}

Selectable* Selectable::FindSelectable(Vector2 direction) const {
    direction = direction.Normalized();
    if (direction == Vector2::Zero())
        return nullptr;
    Rect own = WorldRect(rectTransform());
    // The start is the point of the own rectangle's edge in the direction of the move.
    float largest = std::max(std::fabs(direction.x), std::fabs(direction.y));
    // Dividing by the larger component stretches the direction to the border of the rectangle: for
    // a size of 100 x 40, (1, 0) gives the middle of the right side, 50 from the centre, and an
    // even diagonal gives the corner.
    Vector2 edge = own.Center() + Vector2::Scale(own.Size(), direction / largest * 0.5f);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* other : UiSystem::Current().selectables()) {
        if (other == this || !other->isActiveAndEnabled() || !other->IsInteractable() ||
            other->nav.mode == NavigationMode::None)
            continue;
        Vector2 toward = WorldRect(other->rectTransform()).Center() - edge;
        float ahead = Vector2::Dot(direction, toward);
        if (ahead <= 0)
            continue;
        // Near and straight ahead beats far or off to the side.
        float score = ahead / std::max(toward.SqrMagnitude(), 1e-6f);
        // A centre 100 straight ahead scores 100 / 10000 = 0.01; one 100 ahead and 100 to the side
        // scores 100 / 20000 = 0.005. On a tie the one listed earlier stays.
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

// An explicit neighbour is returned as named, without the filters of `FindSelectable`; `Navigate`
// still requires it to be active and enabled. The other three directions work the same way.
Selectable* Selectable::FindSelectableOnUp() const {
    if (nav.mode == NavigationMode::Explicit)
        return nav.selectOnUp.Get();
    if (nav.mode == NavigationMode::Vertical || nav.mode == NavigationMode::Automatic)
        return FindSelectable({0, 1});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    if (nav.mode == NavigationMode::Explicit)
        return nav.selectOnDown.Get();
    if (nav.mode == NavigationMode::Vertical || nav.mode == NavigationMode::Automatic)
        return FindSelectable({0, -1});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    if (nav.mode == NavigationMode::Explicit)
        return nav.selectOnLeft.Get();
    if (nav.mode == NavigationMode::Horizontal || nav.mode == NavigationMode::Automatic)
        return FindSelectable({-1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (nav.mode == NavigationMode::Explicit)
        return nav.selectOnRight.Get();
    if (nav.mode == NavigationMode::Horizontal || nav.mode == NavigationMode::Automatic)
        return FindSelectable({1, 0});
    return nullptr;
}

void Selectable::Navigate(AxisEventData& data, Selectable* next) {
    // With no neighbour the event stays unused and the selection where it is.
    if (next && next->isActiveAndEnabled()) {
        data.Use();
        next->Select();
    }
}

void Selectable::OnMove(AxisEventData& data) {
    switch (data.moveDir) {
    case MoveDirection::Up:
        Navigate(data, FindSelectableOnUp());
        break;
    case MoveDirection::Down:
        Navigate(data, FindSelectableOnDown());
        break;
    case MoveDirection::Left:
        Navigate(data, FindSelectableOnLeft());
        break;
    case MoveDirection::Right:
        Navigate(data, FindSelectableOnRight());
        break;
    case MoveDirection::None:
        break;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    RefreshState(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable() && nav.mode != NavigationMode::None)
        Select();
    pointerDown = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown = false;
    RefreshState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection = true;
    RefreshState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection = false;
    RefreshState(false);
}

void Selectable::OnEnable() {
    if (!target)
        target = gameObject().GetComponent<Graphic>();
    UiSystem::Current().AddSelectable(*this);
    rectTransform().selectable = this;
    RectTransform::InputPartsChanged();
    // The groups and the selection are read before the refresh, which picks the colour from them.
    groupsAllow = CanvasGroup::EffectAt(transform()).interactable;
    hasSelection = EventSystem::Current().currentSelectedGameObject() == &gameObject();
    RefreshState(true);
}

void Selectable::OnDisable() {
    if (UiSystem* system = Engine::Current().FindSystem<UiSystem>())
        system->RemoveSelectable(*this);
    if (RectTransform* rect = existingRect(); rect && rect->selectable == this)
        rect->selectable = nullptr;
    // Cleared before the refresh, so the state then depends on `canInteract` and `groupsAllow`
    // alone.
    pointerInside = false;
    pointerDown = false;
    hasSelection = false;
    RefreshState(true);
}

} // namespace Quellhorn::Engine
