/*
 * Steps a player through a fixed list of texts and remembers in a save record how far they got.
 * TryShowFirstRun loads the record and makes the overlay visible, after which the two buttons
 * drive it: Next goes through Advance, Skip goes straight to Complete. Both write to the record
 * before saving, so the step or the completion is part of what is saved.
 */
#include "meta/windows/TutorialOverlayBehavior.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "meta/records/TutorialSave.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Meta::Windows {

namespace {

void SaveNow() {
    if (Core::Save::ISaveManager* saves = Core::GameController::SaveManager())
        saves->Save(false);
}

} // namespace

void TutorialOverlayBehavior::OnCreate() {
    if (Engine::Button* next = nextButton.Get())
        next->onClick.Add(this, &TutorialOverlayBehavior::Advance);
    if (Engine::Button* skip = skipButton.Get())
        skip->onClick.Add(this, &TutorialOverlayBehavior::Complete);
}

void TutorialOverlayBehavior::TryShowFirstRun() {
    Core::Save::ISaveManager* saves = Core::GameController::SaveManager();
    if (!saves)
        return;
    tutorialSave = saves->GetSave<Records::TutorialSave>(SaveKey);
    // A missing record counts like a completed one: the overlay is left as it is.
    if (!tutorialSave || tutorialSave->Completed())
        return;
    stepIndex = tutorialSave->LastStepIndex();
    gameObject().SetActive(true);
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(1);
    ShowStep();
}

// With four steps, indexes 0 to 2 caption the button "Next" and 3 captions it "Done". An index
// outside the list leaves the body text unchanged.
void TutorialOverlayBehavior::ShowStep() {
    if (Engine::Label* body = bodyText.Get();
        body && stepIndex >= 0 && stepIndex < static_cast<int>(steps.size()))
        body->SetText(steps[static_cast<size_t>(stepIndex)]);
    if (Engine::Button* next = nextButton.Get())
        if (Engine::Label* caption = next->gameObject().GetComponentInChildren<Engine::Label>())
            caption->SetText(stepIndex < static_cast<int>(steps.size()) - 1 ? "Next" : "Done");
}

void TutorialOverlayBehavior::Advance() {
    ++stepIndex;
    // From step 3 the index becomes 4 and the tutorial completes; 4 is not stored, so the saved
    // step stays within the list.
    if (stepIndex >= static_cast<int>(steps.size())) {
        Complete();
        return;
    }
    if (tutorialSave)
        tutorialSave->SetLastStepIndex(stepIndex);
    SaveNow();
    ShowStep();
}

void TutorialOverlayBehavior::Complete() {
    if (tutorialSave)
        tutorialSave->SetCompleted(true);
    SaveNow();
    gameObject().SetActive(false);
}

} // namespace Quellhorn::Meta::Windows
