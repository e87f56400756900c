/*
 * Turns button clicks into state changes: OnCreate subscribes OnClick, which goes through
 * SetToggle, where the state, the picture and the listeners are brought up to date together.
 */
#include "core/ui/ToggleBehavior.h"

#include "core/audio/AudioManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"

namespace Quellhorn::Core::UI {

void ToggleBehavior::OnCreate() {
    if (Engine::Button* button = toggleButton.Get())
        button->onClick.Add(this, &ToggleBehavior::OnClick);
}

void ToggleBehavior::OnClick() {
    SetToggle(!isOn);
    if (Audio::IAudioManager* audio = ServiceLocator::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH);
}

void ToggleBehavior::SetToggle(bool value) {
    isOn = value;
    if (Engine::UiImage* image = toggleImage.Get())
        image->SetSprite(value ? onSprite : offSprite);
    // Raised last, so a listener that asks IsOn already gets the new state.
    onChanged(value);
}

void ToggleBehavior::Select() {
    if (Engine::Button* button = toggleButton.Get())
        Engine::EventSystem::Current().SetSelectedGameObject(&button->gameObject());
}

} // namespace Quellhorn::Core::UI
