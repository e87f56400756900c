/*
 * Moves one pair of pooled arrows from button to button, keeping the reference to the highlighted
 * button and that button's IsHighlighted flag in step. Highlight takes the pair, PlaceArrows
 * positions it and StopHighlighting hands it back. Hiding is a matter of scale, so a hidden pair
 * stays held and placed, and a switch of input can show it by changing the scale alone.
 */
#include "core/input/HighlightsParentBehavior.h"

#include "core/extensions/TransformExtensions.h"
#include "core/input/HighlightableButtonUI.h"
#include "core/input/IInputManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

namespace Quellhorn::Core::Input {

namespace {

// One arrow: it points right, at the button it stands to the left of, and its right edge touches
// the button's edge. It takes no pointer hits, so it never hides what lies under it.
void BuildArrow(Engine::GameObject& root) {
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetPivot({1, 0.5f});
    rect.SetSizeDelta({48, 48});
    auto& image = root.AddComponent<Engine::UiImage>();
    Engine::SpriteLibrary::LoadDefaultSheet();
    image.SetSprite(Engine::Sprite::Find("arrow"));
    image.SetRaycastTarget(false);
}

// The template exists before any presenter is made, so its design-time default finds it.
Engine::StartupHook registerArrow{
    Engine::StartupPhase::ProcessStart,
    [] { Engine::Template::Register(HighlightsParentBehavior::ARROW_TEMPLATE, &BuildArrow); }};

bool ArrowsVisible() {
    IInputManager* input = ServiceLocator::InputManager();
    return input && input->ActiveInput() != InputType::UIJoystick;
}

} // namespace

void HighlightsParentBehavior::OnCreate() {
    buttonArrowPool = std::make_unique<Pool::PoolComponent<Engine::RectTransform>>(
        buttonSelectionArrowTemplate, 2, &transform(), true);
}

Engine::RectTransform* HighlightsParentBehavior::GetButtonArrow() {
    return buttonArrowPool ? buttonArrowPool->GetEntity() : nullptr;
}

void HighlightsParentBehavior::Highlight(HighlightableButtonUI& button) {
    // Clears the previous button's flag before the arrows change hands; its own later OnDeselect
    // then returns early instead of releasing the arrows now beside the new button.
    if (HighlightableButtonUI* previous = highlightedButton.Get(); previous && previous != &button)
        StopHighlighting(*previous);
    // A second highlight of the same button must not take two more arrows.
    ReleaseArrows();
    highlightedButton = &button;
    leftArrow = GetButtonArrow();
    rightArrow = GetButtonArrow();
    PlaceArrows(button);
    button.IsHighlighted = true;
}

void HighlightsParentBehavior::StopHighlighting(HighlightableButtonUI& button) {
    ReleaseArrows();
    highlightedButton.Reset();
    button.IsHighlighted = false;
}

void HighlightsParentBehavior::ReleaseArrows() {
    for (Engine::Ref<Engine::RectTransform>* arrow : {&leftArrow, &rightArrow}) {
        // No call goes to the pool: deactivating the arrow is the whole hand-back, and dropping
        // the reference keeps a later release from switching off an arrow in new use.
        if (Engine::RectTransform* held = arrow->Get())
            held->gameObject().SetActive(false);
        arrow->Reset();
    }
}

void HighlightsParentBehavior::RefreshHighlight() {
    if (HighlightableButtonUI* button = highlightedButton.Get())
        PlaceArrows(*button);
}

void HighlightsParentBehavior::PlaceArrows(HighlightableButtonUI& button) {
    bool visible = ArrowsVisible();
    // The pivot is on the arrow's right edge, so scale -1 flips it about that edge: the 48-unit
    // width reaches from -48 to 0 at the left side and from 0 to 48 at the right, outside the
    // button both times.
    const struct {
        Engine::RectTransform* arrow;
        Engine::Vector2 anchor;
        Engine::Vector3 scale;
    } sides[] = {{leftArrow.Get(), {0, 0.5f}, {1, 1, 1}}, {rightArrow.Get(), {1, 0.5f}, {-1, 1, 1}}};
    for (const auto& side : sides) {
        if (!side.arrow)
            continue;
        Engine::Transform& arrow = side.arrow->transform();
        // The arrow is the button's child just long enough for its anchors to resolve against the
        // button's rectangle.
        arrow.SetParent(&button.transform(), false);
        Extensions::TransformExtensions::ResetLocal(arrow);
        arrow.SetLocalScale(visible ? side.scale : Engine::Vector3{0, 0, 0});
        side.arrow->SetAnchors(side.anchor, side.anchor);
        side.arrow->SetAnchoredPosition({0, 0});
        // Keeps the world placement while returning to the presenter's canvas. From here the arrow
        // no longer follows the button, which is why a moving button has to call RefreshHighlight.
        arrow.SetParent(&transform(), true);
    }
}

void HighlightsParentBehavior::ApplyScales(bool visible) {
    if (!highlightedButton)
        return;
    if (Engine::RectTransform* left = leftArrow.Get())
        left->transform().SetLocalScale(visible ? Engine::Vector3{1, 1, 1} : Engine::Vector3{0, 0, 0});
    if (Engine::RectTransform* right = rightArrow.Get())
        right->transform().SetLocalScale(visible ? Engine::Vector3{-1, 1, 1} : Engine::Vector3{0, 0, 0});
}

void HighlightsParentBehavior::EnableArrows() {
    ApplyScales(true);
}

void HighlightsParentBehavior::DisableArrows() {
    ApplyScales(false);
}

} // namespace Quellhorn::Core::Input
