/*
 * Polls the session's run each frame and rewrites the label only when the count differs from the
 * one remembered.
 */
#include "meta/hud/ComboHudBehavior.h"

#include "core/extensions/TextFormat.h"
#include "engine/ui/Label.h"
#include "meta/records/RunSessionSave.h"
#include "meta/session/GameSessionManager.h"

namespace Quellhorn::Meta::Hud {

void ComboHudBehavior::OnUpdate() {
    Engine::Label* label = comboLabel.Get();
    if (!label)
        return;
    const Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    const Records::RunSessionSave* run = session ? session->RunSession() : nullptr;
    // No session or run counts as 0, which differs from the initial -1, so the first update blanks
    // the label.
    const int count = run ? run->ComboBurstCount() : 0;
    if (count == lastDisplayedCount)
        return;
    lastDisplayedCount = count;
    label->SetText(count <= 0 ? std::string() : Core::FillFormat(format, count));
}

} // namespace Quellhorn::Meta::Hud
