#pragma once

#include "abilities/weapons/SlashWeaponBehavior.h"
#include "abilities/weapons/WeaponAbilityData.h"
#include "core/easing/IEasingCoroutine.h"
#include "core/save/NameHash.h"
#include "run/projectiles/SimplePlayerProjectileBehavior.h"

#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The steel sword: a starting weapon of slash bursts from the pool "Sword Slash".
class SwordWeaponAbilityBehavior
    : public SlashWeaponBehavior<SteelSwordWeaponAbilityData, SteelSwordWeaponAbilityLevel> {
public:
    // The hash of the attack sound, played once per slash.
    inline static const int32_t STEEL_SWORD_ATTACK_HASH = Save::NameHash("Steel Sword Attack");

protected:
    int32_t AttackSoundHash() const override { return STEEL_SWORD_ATTACK_HASH; }
};

// The sacred blade: the sword's evolution. Each slash also throws a wave along its direction, a
// straight projectile of its own pool whose front widens as it leaves. When an evolution ever
// consumes the blade, its slash copies go with it; its waves stay pooled in the scene.
class SacredBladeAbilityBehavior
    : public SlashWeaponBehavior<SacredBladeAbilityData, SacredBladeAbilityLevel> {
public:
    // The hash of the attack sound, played once per slash.
    inline static const int32_t SACRED_BLADE_ATTACK_HASH = Save::NameHash("Sacred Blade Attack");

    // Design-time: the wave's template, the name and starting size of its pool.
    Engine::Template waveTemplate;
    std::string wavePoolName;
    int wavePoolSize = 12;

    // The wave template.
    const Engine::Template& WaveTemplate() const { return waveTemplate; }
    // The live waves in launch order.
    const std::vector<Engine::Ref<SimplePlayerProjectileBehavior>>& Waves() const { return waves; }

    // Also returns every live wave to its pool.
    void Disable() override;
    // Stops the blade, destroys its slash copies and its object.
    void Clear() override;
    // Forgets a wave whose flight ended.
    void OnWaveFinished(SimplePlayerProjectileBehavior* wave);

protected:
    int32_t AttackSoundHash() const override { return SACRED_BLADE_ATTACK_HASH; }
    void CreateExtraPools() override;
    void OnSlash(const Engine::Quaternion& rotation) override;

private:
    std::unique_ptr<Pool::PoolComponent<SimplePlayerProjectileBehavior>> wavePool;
    std::vector<Engine::Ref<SimplePlayerProjectileBehavior>> waves;
};

} // namespace Quellhorn::Core::Abilities
