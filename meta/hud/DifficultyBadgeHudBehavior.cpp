#include "meta/hud/DifficultyBadgeHudBehavior.h"

#include "engine/ui/Label.h"
#include "meta/session/GameSessionManager.h"

namespace Quellhorn::Meta::Hud {

void DifficultyBadgeHudBehavior::OnUpdate() {
    Engine::Label* label = badgeLabel.Get();
    if (!label)
        return;
    const Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    std::string text = session ? Session::RunModeName(session->GetRunMode()) + " \u00B7 " +
                                     Session::DifficultyTierExtensions::DisplayLabel(session->Difficulty())
                               : std::string();
    // The label lays its text out again on every change, so an unchanged badge is left alone.
    if (label->text() != text)
        label->SetText(std::move(text));
}

} // namespace Quellhorn::Meta::Hud
