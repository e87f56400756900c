/*
 * Lets a list entry take the interface's selection and notice when it arrives there by other
 * means.
 */
#include "meta/windows/ListItemBehavior.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace Quellhorn::Meta::Windows {

void ListItemBehavior::Select() {
    if (Engine::Button* button = upgradeButton.Get())
        Engine::EventSystem::Current().SetSelectedGameObject(&button->gameObject());
}

void ListItemBehavior::OnUpdate() {
    const Engine::Button* button = upgradeButton.Get();
    const Engine::GameObject* selected = Engine::EventSystem::Current().currentSelectedGameObject();
    const bool mine = button && selected == &button->gameObject();
    // Compares with last frame's state, so the event is raised once on arrival, not each frame the
    // button stays selected.
    if (!isSelected && mine) {
        isSelected = true;
        onNavigationSelected(*this);
    } else if (isSelected && !mine) {
        isSelected = false;
    }
}

} // namespace Quellhorn::Meta::Windows
