/*
 * Writes the modifiers drawn from the current UTC day's seed into a label, anew at each enabling,
 * so players in different time zones see the same day's set.
 */
#include "meta/windows/DailyModifierPreviewBehavior.h"

#include "engine/ui/Label.h"
#include "meta/session/RunModifierUtility.h"

namespace Quellhorn::Meta::Windows {

void DailyModifierPreviewBehavior::Refresh() {
    Engine::Label* label = modifiersLabel.Get();
    if (!label)
        return;
    const auto modifiers =
        Session::RunModifierUtility::GetDailyModifiers(Session::RunModifierUtility::GetUtcDailySeed());
    if (modifiers.empty()) {
        // Clears what an earlier refresh wrote.
        label->SetText("");
        return;
    }
    std::string text = "Today: ";
    for (size_t i = 0; i < modifiers.size(); ++i)
        text += (i ? " \u00B7 " : "") + modifiers[i].DisplayName;
    label->SetText(text);
}

} // namespace Quellhorn::Meta::Windows
