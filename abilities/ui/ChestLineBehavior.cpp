#include "abilities/ui/ChestLineBehavior.h"

#include "abilities/AbilityData.h"
#include "core/audio/IAudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/save/NameHash.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Core::UI::Chest {

namespace {

const int32_t ABILITY_POPUP_HASH = Save::NameHash("Chest Ability Popup");

} // namespace

void ChestLineBehavior::Launch(const Abilities::AbilityData& selectedAbility, float animationDuration,
                               float linePitch) {
    Easing::EasingExtensions::StopIfExists(stopTimer);
    gameObject().SetActive(true);
    reward = &selectedAbility;
    pitch = linePitch;
    running = true;
    if (abilityIcon)
        abilityIcon->SetSprite(Engine::SpriteLibrary::Find(selectedAbility.Icon()));
    if (abilityDescription)
        abilityDescription->SetText(selectedAbility.Title());
    if (abilityPreview)
        abilityPreview->SetActive(false);
    Engine::Ref<ChestLineBehavior> self = this;
    stopTimer = Easing::EasingManager::DoAfter(
        animationDuration,
        [self] {
            if (ChestLineBehavior* line = self.Get())
                line->StopScrolling();
        },
        true);
}

void ChestLineBehavior::ForceFinish() {
    if (running)
        StopScrolling();
}

void ChestLineBehavior::StopScrolling() {
    Easing::EasingExtensions::StopIfExists(stopTimer);
    running = false;
    if (abilityPreview)
        abilityPreview->SetActive(true);
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(ABILITY_POPUP_HASH, 1, pitch);
}

bool ChestLineBehavior::IsRewardShown() const {
    return reward && !running && (!abilityPreview || abilityPreview->activeSelf());
}

void ChestLineBehavior::OnDestroy() {
    Easing::EasingExtensions::StopIfExists(stopTimer);
}

} // namespace Quellhorn::Core::UI::Chest
