#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Button;
class Sprite;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI {

// An on/off switch drawn by one image that shows an "on" or an "off" picture, flipped by a click
// of its button (which also plays the button click sound). Settings screens read and set it; it
// keeps only the state and tells its listeners about every change request, whether or not the
// value changed, so they can re-apply the setting.
class ToggleBehavior : public Engine::Component {
public:
    // Design-time: the image that shows the state.
    Engine::Ref<Engine::UiImage> toggleImage;
    // Design-time: the pictures of the two states; sprites live for the whole process.
    const Engine::Sprite* onSprite = nullptr;
    const Engine::Sprite* offSprite = nullptr;
    // Design-time: the button whose click flips the state.
    Engine::Ref<Engine::Button> toggleButton;

    // Raised with the new state by every `SetToggle`, also when the value did not change.
    Engine::Event<bool> onChanged;

    // The state; false until set.
    bool IsOn() const { return isOn; }
    // Sets the state, shows its picture and raises `onChanged`.
    void SetToggle(bool value);
    // Makes the button the UI's selected object (keyboard and gamepad focus).
    void Select();

    // Listens to the button's clicks.
    void OnCreate() override;

private:
    void OnClick();

    bool isOn = false;
};

} // namespace Quellhorn::Core::UI
