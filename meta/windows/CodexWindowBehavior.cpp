/*
 * Writes the player's discoveries into one label. The record is fetched once at creation, but its
 * contents are read again at each `Refresh`, so every `Open` shows the discoveries made since the
 * last one.
 */
#include "meta/windows/CodexWindowBehavior.h"

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "meta/records/CodexSave.h"
#include "run/shell/GameController.h"

#include <string>
#include <vector>

namespace Quellhorn::Meta::Windows {

namespace {

// The separator goes before an id once there is text: "a" and "b" give "a, b", with no comma at
// the end. An empty list gives a placeholder, so its heading never stands alone.
std::string JoinedOrNone(const std::vector<std::string>& ids) {
    if (ids.empty())
        return "(none yet)";
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ", ") + id;
    return text;
}

} // namespace

void CodexWindowBehavior::OnCreate() {
    if (Core::Save::ISaveManager* saves = Core::GameController::SaveManager())
        codexSave = saves->GetSave<Records::CodexSave>(Records::CodexSave::SAVE_NAME);
}

void CodexWindowBehavior::Open() {
    gameObject().SetActive(true);
    Refresh();
}

void CodexWindowBehavior::Close() {
    gameObject().SetActive(false);
}

void CodexWindowBehavior::Refresh() {
    Engine::Label* body = bodyText.Get();
    if (!body)
        return;
    if (!codexSave) {
        body->SetText("Codex data loading...");
        return;
    }
    body->SetText("Discovered:\n" + JoinedOrNone(codexSave->DiscoveredRelicIds()) + "\n\nEvolutions:\n" +
                  JoinedOrNone(codexSave->DiscoveredEvolutionIds()) +
                  "\n\nFirst combo discovered: " + (codexSave->HasDiscoveredFirstCombo() ? "Yes" : "No"));
}

} // namespace Quellhorn::Meta::Windows
