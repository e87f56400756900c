/*
 * Lets the player pick a difficulty tier and shows its effects as text. `OnCreate` connects the
 * buttons once, and `Open` stores the callback, shows the stored tier and puts the focus on its
 * button. A tier button leads to `Select`, which stores the tier and then goes through `Close`,
 * the same path the close button takes. The callback therefore also fires when the player leaves
 * without picking.
 */
#include "meta/windows/DifficultyModalWindowBehavior.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"

#include <fmt/format.h>

namespace Quellhorn::Meta::Windows {

using Session::DifficultyTier;
using Session::DifficultyTierExtensions;

namespace {

// A factor with at most two decimals and no trailing zeros: 1.35, 1.2, 1.
std::string Factor(float value) {
    // Two decimals are always written first, so the loop stops at the point at the latest and
    // whole digits keep their zeros: 10 becomes "10.00", then "10." and finally "10".
    std::string text = fmt::format("{:.2f}", value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

std::string DifficultyModalWindowBehavior::PreviewText(DifficultyTier tier) {
    return DifficultyTierExtensions::DisplayLabel(tier) + "\n" +
           "Enemy HP: " + Factor(DifficultyTierExtensions::EnemyHpMultiplier(tier)) +
           "x  Damage: " + Factor(DifficultyTierExtensions::EnemyDamageMultiplier(tier)) + "x\n" +
           "Rewards: " + Factor(DifficultyTierExtensions::RewardMultiplier(tier)) + "x  Boss talent: +" +
           std::to_string(DifficultyTierExtensions::TalentPointsPerBossKill(tier));
}

void DifficultyModalWindowBehavior::OnCreate() {
    if (Engine::Button* button = closeButton.Get())
        button->onClick.Add(this, &DifficultyModalWindowBehavior::Close);
    // The click handlers hold a reference they test at each click, not a bare pointer, so a click
    // after the window is gone does nothing.
    Engine::Ref<DifficultyModalWindowBehavior> self = this;
    auto connect = [&self](const Engine::Ref<Engine::Button>& button, DifficultyTier tier) {
        if (Engine::Button* target = button.Get())
            target->onClick.Add(self, [self, tier] {
                if (DifficultyModalWindowBehavior* window = self.Get())
                    window->Select(tier);
            });
    };
    connect(easyButton, DifficultyTier::Easy);
    connect(normalButton, DifficultyTier::Normal);
    connect(hardButton, DifficultyTier::Hard);
    connect(nightmareButton, DifficultyTier::Nightmare);
}

void DifficultyModalWindowBehavior::Open(std::function<void()> closed) {
    onClosed = std::move(closed);
    gameObject().SetActive(true);
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(1);
    // The preview is rewritten at each opening, since the selection may have changed while the
    // window was hidden.
    RefreshPreview(Session::QHDifficultySelection::Selected());
    // Keyboard and gamepad players start on the tier now selected.
    const Engine::Ref<Engine::Button>* focus = &normalButton;
    switch (Session::QHDifficultySelection::Selected()) {
    case DifficultyTier::Easy:
        focus = &easyButton;
        break;
    case DifficultyTier::Hard:
        focus = &hardButton;
        break;
    case DifficultyTier::Nightmare:
        focus = &nightmareButton;
        break;
    // Normal, and any tier without a case here, keeps the normal button chosen above.
    default:
        break;
    }
    if (Engine::Button* button = focus->Get())
        Engine::EventSystem::Current().SetSelectedGameObject(&button->gameObject());
}

void DifficultyModalWindowBehavior::RefreshPreview(DifficultyTier tier) {
    if (Engine::Label* label = previewLabel.Get())
        label->SetText(PreviewText(tier));
}

void DifficultyModalWindowBehavior::Select(DifficultyTier tier) {
    // The tier is stored before `Close` runs the callback, so a callback that reads the selection
    // gets the new one.
    Session::QHDifficultySelection::Set(tier);
    RefreshPreview(tier);
    Close();
}

void DifficultyModalWindowBehavior::Close() {
    gameObject().SetActive(false);
    // Cleared before the call, so a callback that opens the window again keeps its own.
    std::function<void()> closed = std::move(onClosed);
    // A moved-from `std::function` may still hold something, so it is emptied explicitly; a second
    // `Close` then finds no callback to call.
    onClosed = nullptr;
    if (closed)
        closed();
}

} // namespace Quellhorn::Meta::Windows
