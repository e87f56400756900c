/*
 * Fills a window with one button per talent and spends talent points when a button is clicked. The
 * constructor fixes the talents and their costs, while the save record fetched at creation holds
 * the points and the unlocked ids. A click runs through TryUnlockNode, which changes the record,
 * reports the unlock, saves and calls Refresh. Refresh reads everything back from the record, so
 * the buttons keep no state of their own.
 */
#include "meta/windows/TalentTreeWindowBehavior.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "meta/platform/AnalyticsEvents.h"
#include "meta/records/TalentTreeSave.h"
#include "run/shell/GameController.h"

#include <string>

namespace Quellhorn::Meta::Windows {

TalentTreeWindowBehavior::TalentTreeWindowBehavior()
    : nodes{{Records::TalentTreeIds::ExtraReroll, "Extra Reroll", "Start runs with +1 reroll.", 3},
            {Records::TalentTreeIds::ExpandedMind, "Expanded Mind", "+1 passive ability slot.", 5},
            {Records::TalentTreeIds::GoldenInstinct, "Golden Instinct", "+10% gold from runs.", 8}} {}

void TalentTreeWindowBehavior::OnCreate() {
    if (Core::Save::ISaveManager* saves = Core::GameController::SaveManager())
        talentSave = saves->GetSave<Records::TalentTreeSave>(Records::TalentTreeSave::SAVE_NAME);
}

void TalentTreeWindowBehavior::Open() {
    gameObject().SetActive(true);
    Refresh();
}

void TalentTreeWindowBehavior::Close() {
    gameObject().SetActive(false);
}

// The points are written first and need only the label and the record; the buttons also need the
// container and the template. Without those the old buttons stay as they are.
void TalentTreeWindowBehavior::Refresh() {
    if (Engine::Label* label = pointsLabel.Get(); label && talentSave)
        label->SetText("Talent Points: " + std::to_string(talentSave->TalentPoints()));
    Engine::RectTransform* container = nodesContainer.Get();
    if (!container || !nodeButtonTemplate || !talentSave)
        return;
    // Taken before new buttons are added under the same parent, so the loop clears only what was
    // there before.
    const Engine::TransformList children = container->transform().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        // Hidden at once: the destruction itself waits for the end of the frame.
        (*child)->gameObject().SetActive(false);
        Engine::Destroy((*child)->gameObject());
    }
    Engine::Ref<TalentTreeWindowBehavior> self = this;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TalentNodeDefinition& node = nodes[i];
        Engine::GameObject* made = Engine::InstantiateLocal(nodeButtonTemplate, &container->transform());
        if (!made)
            return;
        const bool unlocked = talentSave->IsUnlocked(node.Id);
        // A locked Expanded Mind reads "Expanded Mind (5 pts)", an unlocked one "Expanded Mind
        // (Unlocked)".
        if (Engine::Label* text = made->GetComponentInChildren<Engine::Label>())
            text->SetText(unlocked ? node.Title + " (Unlocked)"
                                   : node.Title + " (" + std::to_string(node.Cost) + " pts)");
        if (Engine::Button* button = made->GetComponent<Engine::Button>()) {
            button->SetInteractable(!unlocked);
            // The handler holds a reference it can test and an index it checks, not raw pointers,
            // so a click that finds the window gone does nothing.
            button->onClick.Add(self, [self, i] {
                if (TalentTreeWindowBehavior* window = self.Get(); window && i < window->nodes.size())
                    window->TryUnlockNode(window->nodes[i]);
            });
        }
    }
}

void TalentTreeWindowBehavior::TryUnlockNode(const TalentNodeDefinition& node) {
    // A refused unlock ends here, with nothing logged, saved or redrawn.
    if (!talentSave || !talentSave->TryUnlock(node.Id, node.Cost))
        return;
    Platform::AnalyticsEvents::LogTalentUnlock(node.Id);
    if (Core::Save::ISaveManager* saves = Core::GameController::SaveManager())
        saves->Save(false);
    // This usually runs inside the click handler of a button that Refresh replaces; destruction at
    // the end of the frame lets that handler finish first.
    Refresh();
}

} // namespace Quellhorn::Meta::Windows
