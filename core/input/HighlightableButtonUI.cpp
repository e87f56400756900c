/*
 * Turns the UI's select and deselect events into calls on the focus-arrow presenter, which is
 * looked up again on each use. The presenter writes IsHighlighted, and that flag gates both the
 * release and the per-frame position check.
 */
#include "core/input/HighlightableButtonUI.h"

#include "core/input/HighlightsParentBehavior.h"
#include "core/input/IInputManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Quellhorn::Core::Input {

namespace {

HighlightsParentBehavior* Presenter() {
    IInputManager* input = ServiceLocator::InputManager();
    return input ? input->Highlights() : nullptr;
}

} // namespace

void HighlightableButtonUI::OnCreate() {
    ownButton = gameObject().GetComponent<Engine::Button>();
}

void HighlightableButtonUI::Highlight() {
    Engine::Button* own = ownButton.Get();
    if (own && own->enabled())
        if (HighlightsParentBehavior* presenter = Presenter())
            presenter->Highlight(*this);
    savedPosition = transform().position();
}

void HighlightableButtonUI::StopHighlighting() {
    // OnDeselect and OnDisable can both follow one highlight; the flag stops the second, which
    // would release the arrows even if another button holds them by then.
    if (!IsHighlighted)
        return;
    if (HighlightsParentBehavior* presenter = Presenter())
        presenter->StopHighlighting(*this);
    else
        IsHighlighted = false;
}

void HighlightableButtonUI::OnSelect(Engine::BaseEventData&) {
    Highlight();
}

void HighlightableButtonUI::OnDeselect(Engine::BaseEventData&) {
    StopHighlighting();
}

void HighlightableButtonUI::OnDisable() {
    StopHighlighting();
}

void HighlightableButtonUI::OnUpdate() {
    if (!IsHighlighted)
        return;
    Engine::Vector3 position = transform().position();
    // The distance is squared, so the limit is a move of 0.00001 units. savedPosition stays as it
    // was below that, and slow drift adds up until it counts.
    if ((position - savedPosition).SqrMagnitude() < 1e-10f)
        return;
    savedPosition = position;
    if (HighlightsParentBehavior* presenter = Presenter())
        presenter->RefreshHighlight();
}

} // namespace Quellhorn::Core::Input
