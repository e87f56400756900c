#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <memory>

namespace Quellhorn::Engine {
class Button;
class CanvasGroup;
class Label;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI {

// The defeat screen: the run summary and the ways on from a lost run. A run may come back once
// through the Revive upgrade and once for free; retry starts the same stage again and exit goes
// back to the lobby. The run controller shows it with time stopped, so it fades over 0.3 s of
// real time; a revive fades it out and then brings the hero back. It keeps the first revive left
// (else exit) selected for keyboard and gamepad play. The revives spent are kept in the run
// record, so a continued run has only the revives it had left; without a run session the screen
// counts them itself for as long as it lives.
class StageFailedScreen : public Engine::Component {
public:
    // The length of the fades, in seconds of real time.
    static constexpr float FADE_DURATION = 0.3f;
    // The free revive button's text.
    static constexpr const char* FREE_REVIVE_TEXT = "Free Revive";

    // Design-time: the group whose opacity fades the screen.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Design-time: the revive the Revive upgrade grants, once a run.
    Engine::Ref<Engine::Button> reviveButton;
    // Design-time: the free revive, once a run, or none.
    Engine::Ref<Engine::Button> freeReviveButton;
    // Design-time: back to the lobby.
    Engine::Ref<Engine::Button> exitButton;
    // Design-time: the same stage again, or none.
    Engine::Ref<Engine::Button> retryButton;
    // Design-time: the label of the run summary, or none.
    Engine::Ref<Engine::Label> statsText;

    // Shows the screen with the revives left and fades it in.
    void Show();
    // Fades the screen out, then deactivates it and runs `onFinish` (may be empty).
    void Hide(std::function<void()> onFinish = {});

    // Whether this run has spent its upgrade revive, and its free revive.
    bool UpgradeReviveUsed() const { return upgradeReviveUsed; }
    bool FreeReviveUsed() const { return freeReviveUsed; }
    // The label found among the free revive button's children at creation, or null.
    Engine::Label* freeReviveLabel() const { return freeLabel.Get(); }

    // Connects the buttons and takes the free revive's label.
    void OnCreate() override;
    // Lets go of the input kind's changes.
    void OnDestroy() override;
    // While shown, keeps the focus on a usable button: when the selected one turns unusable or the
    // selection is lost, the first usable of the revives, exit and retry takes it.
    void OnUpdate() override;

private:
    // Selects the first usable of the revives, exit and retry unless one of them has the focus.
    void SelectFirstUsable();
    void RefreshReviveButtons();
    void OnUpgradeRevive();
    void OnFreeRevive();
    void OnRetry();
    void OnExit();
    void OnInputChanged(Input::InputType previous, Input::InputType next);
    void ListenToInputChanges(bool listen);

    bool upgradeReviveUsed = false;
    bool freeReviveUsed = false;
    // True from a revive, retry or exit press until the screen is shown again: one press, one
    // action, and never two scene changes at once.
    bool leaving = false;
    bool listeningToInput = false;
    Engine::Ref<Engine::Label> freeLabel;
    std::shared_ptr<Easing::IEasingCoroutine> fade;
};

} // namespace Quellhorn::Core::UI
