#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <functional>

namespace Quellhorn::Engine {
class Button;
class Label;
class RectTransform;
struct InputActionContext;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {
struct StageData;
}

namespace Quellhorn::Meta::Lobby {

// The bubble beside the lobby's info button that tells how a locked stage is opened. It grows to
// its text: the gap between the text and the bubble's edge is measured once as designed and kept
// for every description. While it is open the input service's "Back" action closes it, and the
// info button is taken out of keyboard and gamepad navigation so the focus cannot wander off
// under the bubble; its navigation comes back when the bubble closes.
class LobbyInfoPopup : public Engine::Component {
public:
    // Design-time: the bubble's rectangle, resized to the text.
    Engine::Ref<Engine::RectTransform> descriptionRect;
    // Design-time: the description's label inside the bubble.
    Engine::Ref<Engine::Label> descriptionText;
    // Design-time: the lobby's info button.
    Engine::Ref<Engine::Button> infoButton;
    // The bubble's height minus the text's preferred height, in canvas units; measured at creation.
    float heightDifference = 0;
    // The bubble's width, in canvas units; measured at creation.
    float rectWidth = 0;
    // Called once after each Hide; none until Show sets it.
    std::function<void()> onHidden;
    // The info button's navigation while the bubble is open.
    Engine::Navigation buttonNavigation;

    // Measures the designed gap and width.
    void OnCreate() override;
    // Opens the bubble with `stage`'s unlock description; `onHiddenAction` (may be empty) runs
    // when it closes. Showing it again while open only changes the text.
    virtual void Show(const Core::StageData& stage, std::function<void()> onHiddenAction);
    // Closes the bubble; does nothing while it is closed.
    virtual void Hide();
    // True while the bubble is open.
    bool IsShown() const { return shown; }
    // True while the bubble is open or was closed by a press of this frame, which then belongs to
    // the bubble alone (the same key may also be bound to other actions).
    bool HoldsThisFramesPress() const;
    // Lets go of "Back".
    void OnDestroy() override;

protected:
    // Connects Hide to the "Back" action, and takes it off.
    virtual void SubscribeToInputEvents();
    virtual void UnsubscribeFromInputEvents();
    // The "Back" action's form of Hide.
    virtual void Hide(const Engine::InputActionContext& context);
    // Shows `stage`'s description, laid out at once.
    virtual void UpdateText(const Core::StageData& stage);

private:
    bool shown = false;
    bool subscribed = false;
    // The frame whose "Back" closed the bubble, or -1.
    int64_t closedByBackAt = -1;
};

} // namespace Quellhorn::Meta::Lobby
