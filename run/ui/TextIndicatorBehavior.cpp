/*
 * Writes and places one damage number. The small setters change one property each, while Animate
 * applies scale, rise and anchors together and is static so that the manager can call it with
 * pointers it already holds. The link back to the manager is set and cleared by the manager; this
 * side only uses it to report its own destruction.
 */
#include "run/ui/TextIndicatorBehavior.h"

#include "engine/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "run/ui/WorldSpaceTextManager.h"

namespace Quellhorn::Core::UI {

void TextIndicatorBehavior::SetText(const std::string& text) {
    if (Engine::Label* label = textComponent.Get())
        label->SetText(text);
}

void TextIndicatorBehavior::SetAnchors(Engine::Vector2 viewportPosition) {
    if (Engine::RectTransform* rect = rectTransform.Get())
        rect->SetAnchors(viewportPosition, viewportPosition);
}

void TextIndicatorBehavior::SetPosition(Engine::Vector2 position) {
    if (Engine::RectTransform* rect = rectTransform.Get())
        rect->SetAnchoredPosition(position);
}

namespace {

void ScaleTo(Engine::Transform& place, float scale) {
    const Engine::Vector3 value{scale, scale, scale};
    // A number that keeps its size (late in its life) leaves its matrix as it is.
    if (!(place.localScale() == value))
        place.SetLocalScale(value);
}

} // namespace

void TextIndicatorBehavior::SetScale(float scale) {
    ScaleTo(transform(), scale);
}

void TextIndicatorBehavior::SetAnimationParameters(const ScalePosition& parameters) {
    Animate(transform(), rectTransform.Get(), parameters);
}

// For example, {1.5, 20, 0.5, 0.25} gives scale 1.5 on each axis, both anchors at (0.5, 0.25) and
// an anchored position of (0, 20).
void TextIndicatorBehavior::Animate(Engine::Transform& place, Engine::RectTransform* rect,
                                    const ScalePosition& parameters, const Engine::RectTransform* parent,
                                    const Engine::Rect& parentArea) {
    ScaleTo(place, parameters[0]);
    if (!rect)
        return;
    const Engine::Vector2 viewport{parameters[2], parameters[3]};
    if (parent)
        rect->SetAnchorsAndPositionIn(*parent, parentArea, viewport, viewport, {0, parameters[1]});
    else
        rect->SetAnchorsAndPosition(viewport, viewport, {0, parameters[1]});
}

void TextIndicatorBehavior::OnDestroy() {
    // Null while the label waits unused in the pool, and also once the manager has been destroyed
    // first, so no call reaches a dead manager.
    if (shownBy)
        shownBy->Forget(*this);
}

} // namespace Quellhorn::Core::UI
