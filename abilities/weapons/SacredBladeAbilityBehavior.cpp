/*
 * Adds to the slash bursts a wave that leaves the hero's centre along the slash, drawn from a
 * second pool. The list of live waves ties the methods together: OnSlash adds to it,
 * OnWaveFinished takes one wave out, and Disable empties it.
 */
#include "abilities/weapons/SwordWeaponAbilityBehavior.h"
#include "core/easing/EasingType.h"

namespace Quellhorn::Core::Abilities {

void SacredBladeAbilityBehavior::CreateExtraPools() {
    wavePool = std::make_unique<Pool::PoolComponent<SimplePlayerProjectileBehavior>>(
        wavePoolName, waveTemplate, wavePoolSize);
}

void SacredBladeAbilityBehavior::OnSlash(const Engine::Quaternion& rotation) {
    SimplePlayerProjectileBehavior* wave = wavePool->GetEntity();
    if (!wave)
        return;
    wave->SetDamageMultiplier(abilityLevel->waveDamage);
    wave->SetKickBack(false);
    // The slash's own X axis is its heading: a rotation of 90 degrees gives (0, 1), so the wave
    // flies straight up.
    const Engine::Vector3 along = rotation * Engine::Vector3(1, 0, 0);
    const Engine::Vector2 center = PlayerBehavior::CenterPosition();
    wave->Init(center, Engine::Vector2(along.x, along.y));
    // A wave template without a widening part simply flies at full width.
    if (std::shared_ptr<Easing::IEasingCoroutine> widen = wave->ScaleRotatingPart({0, 1, 0}, {1, 1, 0}))
        widen->SetEasing(Easing::EasingType::SineOut);
    // A reused wave may still carry this handler, so removing it first keeps it subscribed once.
    wave->onFinished.Remove(this, &SacredBladeAbilityBehavior::OnWaveFinished);
    wave->onFinished.Add(this, &SacredBladeAbilityBehavior::OnWaveFinished);
    if (std::find(waves.begin(), waves.end(), wave) == waves.end())
        waves.emplace_back(wave);
}

void SacredBladeAbilityBehavior::OnWaveFinished(SimplePlayerProjectileBehavior* wave) {
    wave->onFinished.Remove(this, &SacredBladeAbilityBehavior::OnWaveFinished);
    std::erase_if(
        waves, [wave](const Engine::Ref<SimplePlayerProjectileBehavior>& listed) { return listed == wave; });
}

void SacredBladeAbilityBehavior::Disable() {
    SlashWeaponBehavior::Disable();
    for (const Engine::Ref<SimplePlayerProjectileBehavior>& wave : waves)
        if (wave) {
            // Unsubscribing comes first because OnWaveFinished erases from the list this loop is
            // walking.
            wave->onFinished.Remove(this, &SacredBladeAbilityBehavior::OnWaveFinished);
            wave->Clear();
        }
    waves.clear();
}

void SacredBladeAbilityBehavior::Clear() {
    Disable();
    // Disable has to run before this, as it still calls into the live slashes.
    slashPool->Destroy();
    AbilityBehavior::Clear();
}

} // namespace Quellhorn::Core::Abilities
