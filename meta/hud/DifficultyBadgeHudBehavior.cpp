#include "meta/hud/DifficultyBadgeHudBehavior.h"

#include "engine/ui/Label.h"
#include "meta/session/GameSessionManager.h"

namespace Quellhorn::Meta::Hud {

void DifficultyBadgeHudBehavior::OnUpdate() {
    Engine::Label* label = badgeLabel.Get();
    if (!label)
        return;
    const Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    std::optional<std::pair<Session::RunMode, Session::DifficultyTier>> now;
    if (session)
        now.emplace(session->GetRunMode(), session->Difficulty());
    // The label lays its text out again on every change, so an unchanged badge is left alone.
    if (shownOnce && now == shown)
        return;
    shown = now;
    shownOnce = true;
    std::string text = now ? Session::RunModeName(now->first) + " \u00B7 " +
                                 Session::DifficultyTierExtensions::DisplayLabel(now->second)
                           : std::string();
    if (label->text() != text)
        label->SetText(std::move(text));
}

} // namespace Quellhorn::Meta::Hud
