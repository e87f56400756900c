#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <array>
#include <memory>
#include <string>

namespace Quellhorn::Engine {
class Button;
class CanvasGroup;
class Label;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Records {
class TutorialSave;
}

namespace Quellhorn::Meta::Windows {

// The first-run tutorial over the lobby: four short steps with Next (Done on the last) and Skip.
// It shows until it is completed or skipped once; a player who leaves it midway sees it again from
// the step reached.
class TutorialOverlayBehavior : public Engine::Component {
public:
    // The record's name in the save.
    static constexpr const char* SaveKey = "QH Tutorial";

    // Design-time parts; each may be absent.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Label> bodyText;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> skipButton;

    // The record "QH Tutorial", fetched when the tutorial is offered.
    std::shared_ptr<Records::TutorialSave> tutorialSave;
    // The step shown now.
    int stepIndex = 0;
    // The steps' texts.
    const std::array<std::string, 4> steps{
        "Drag the joystick to move. Avoid enemies and collect XP gems.",
        "Level up to choose new abilities. Combine elements for combo bursts!",
        "Open chests for gold and relics. Relics change your whole run.",
        "Try Daily Challenge and Endless from the lobby. Pick your difficulty before you play."};

    // Shows the tutorial from the step reached, unless it was completed.
    void TryShowFirstRun();
    // Shows the current step; the next button reads "Done" on the last.
    void ShowStep();
    // Goes to the next step, or completes the tutorial after the last.
    void Advance();
    // Marks the tutorial done and hides it.
    void Complete();

    void OnCreate() override;
};

} // namespace Quellhorn::Meta::Windows
