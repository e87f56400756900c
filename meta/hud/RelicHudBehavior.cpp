/*
 * Polls the run's relic ids on a timer and paints them into the slots in held order, slot i
 * showing id i. Ids beyond the last slot are not shown, and slots beyond the last id are faded.
 */
#include "meta/hud/RelicHudBehavior.h"

#include "engine/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "meta/records/RunSessionSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"

namespace Quellhorn::Meta::Hud {

namespace {

constexpr float EMPTY_SLOT_ALPHA = 0.35f;

} // namespace

void RelicHudBehavior::OnUpdate() {
    refreshTimer -= Engine::Time::deltaTime();
    if (refreshTimer > 0)
        return;
    // Restarts from the full interval without carrying the overshoot: at 0.1 s a frame the timer
    // goes 0.15, 0.05, -0.05, so a look comes every 0.3 s.
    refreshTimer = RefreshInterval;
    Refresh();
}

void RelicHudBehavior::Refresh() {
    const Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    const Records::RunSessionSave* run = session ? session->RunSession() : nullptr;
    const Relics::RelicsManager* relics = Relics::RelicsManager::Instance();
    // Leaves the slots as they were last painted.
    if (!run || !relics)
        return;
    const std::vector<std::string>& held = run->ActiveRelicIds();
    for (size_t i = 0; i < slotIcons.size(); ++i) {
        Engine::UiImage* icon = slotIcons[i].Get();
        if (!icon)
            continue;
        Engine::Label* label = i < slotLabels.size() ? slotLabels[i].Get() : nullptr;
        if (i < held.size()) {
            const Relics::RelicData* relic = relics->GetRelicById(held[i]);
            const Engine::Sprite* sprite =
                relic && !relic->Icon().empty() ? Engine::SpriteLibrary::Find(relic->Icon()) : nullptr;
            // An id without a relic or a picture still fills its slot, with the empty sprite at
            // full strength.
            icon->SetSprite(sprite ? sprite : emptySlotSprite);
            // Undoes the fade left from when the slot was empty.
            icon->SetColor(Engine::Color::White());
            if (label)
                label->SetText(relic ? relic->DisplayName() : held[i]);
        } else {
            if (emptySlotSprite)
                icon->SetSprite(emptySlotSprite);
            Engine::Color faded = Engine::Color::White();
            faded.a = EMPTY_SLOT_ALPHA;
            icon->SetColor(faded);
            if (label)
                label->SetText("");
        }
    }
}

} // namespace Quellhorn::Meta::Hud
