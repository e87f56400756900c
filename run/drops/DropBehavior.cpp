/*
 * Handles the part of a pick-up that all kinds share. Init fills a file-wide table of effect pools
 * keyed by drop type, OnPickedUp borrows from it by the type given to the last Init, and OnDestroy
 * empties it for all drops at once. The sound does not depend on the table.
 */
#include "run/drops/DropBehavior.h"

#include "core/audio/IAudioManager.h"
#include "core/easing/EasingManager.h"
#include "core/pool/PoolComponent.h"
#include "core/save/NameHash.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "run/shell/GameController.h"

#include <memory>
#include <unordered_map>

namespace Quellhorn::Core::Drop {

namespace {

// Copies of each kind's pick-up effect made in advance.
constexpr int EFFECT_POOL_SIZE = 2;

using EffectPool = Pool::PoolComponent<Engine::ParticleSystem>;
std::unordered_map<int32_t, std::unique_ptr<EffectPool>> effectPools;

Engine::StartupHook clearEffects{Engine::StartupPhase::ProcessStart, [] { effectPools.clear(); }};

} // namespace

void DropBehavior::OnCreate() {
    // 0 stands for no sound, and OnPickedUp tests for it.
    pickUpSoundHash = pickUpSoundName.empty() ? 0 : Save::NameHash(pickUpSoundName);
}

void DropBehavior::Init(const Drop::DropData& data) {
    dropData = data;
    const auto key = static_cast<int32_t>(data.dropType);
    // The first copy of a kind with an effect template decides the pool; later copies use that
    // pool whatever their own template.
    if (pickUpParticle && !effectPools.contains(key))
        effectPools.emplace(key, std::make_unique<EffectPool>(pickUpParticle, EFFECT_POOL_SIZE));
}

void DropBehavior::OnPickedUp() {
    auto found = effectPools.find(static_cast<int32_t>(dropData.dropType));
    if (found != effectPools.end()) {
        if (Engine::ParticleSystem* effect = found->second->GetEntity()) {
            effect->transform().SetPosition(transform().position());
            effect->Play();
            // The delayed call keeps a Ref and tests it, since the effect may be destroyed before
            // the delay ends.
            Engine::Ref<Engine::GameObject> shown = &effect->gameObject();
            if (Easing::EasingManager::instance())
                Easing::EasingManager::DoAfter(particleDisableDelay, [shown] {
                    if (shown)
                        shown->SetActive(false);
                });
        }
    }
    if (pickUpSoundHash != 0)
        if (Audio::IAudioManager* audio = GameController::AudioManager())
            audio->PlaySound(pickUpSoundHash, 1, 1);
}

void DropBehavior::OnDestroy() {
    for (auto& [type, pool] : effectPools)
        pool->Destroy();
    // Without this, the next drop destroyed would call Destroy on the same pools again.
    effectPools.clear();
}

} // namespace Quellhorn::Core::Drop
