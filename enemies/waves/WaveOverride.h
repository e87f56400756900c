#pragma once

#include "enemies/enemy/EnemyDropData.h"
#include "engine/Json.h"

#include <vector>

namespace Quellhorn::Core::Enemy {

// What one wave changes on all of its enemies: their damage factor, their maximum health, their
// speed, their drops and whether they may be moved ahead of the hero. Each change has its own
// switch; a switched-off change leaves the enemy's own value. Shared by a wave's enemies for as
// long as they live.
struct WaveOverride {
    // Replaces the enemy's damage factor, which is still scaled by the stage.
    bool useDamageOverride = false;
    float damageOverride = 0;
    // Replaces the enemy's maximum health outright, health points, not scaled.
    bool useHPOverride = false;
    float hpOverride = 0;
    // Replaces the enemy's speed, world units per second.
    bool useSpeedOverride = false;
    float speedOverride = 0;
    // Replaces the enemy's drop list.
    bool useDropOverride = false;
    std::vector<EnemyDropData> dropOverride;
    // Keeps the wave's enemies where they are when the hero leaves them behind.
    bool disableOffscreenTeleport = false;

    // The override when its switch is on, else the value given.
    float ApplyDamageOverride(float damage) const { return useDamageOverride ? damageOverride : damage; }
    float ApplyHPOverride(float hp) const { return useHPOverride ? hpOverride : hp; }
    float ApplySpeedOverride(float speed) const { return useSpeedOverride ? speedOverride : speed; }
    const std::vector<EnemyDropData>& ApplyDropOverride(const std::vector<EnemyDropData>& drops) const {
        return useDropOverride ? dropOverride : drops;
    }
    // Whether the wave's enemies stay behind.
    bool DisableOffscreenTeleport() const { return disableOffscreenTeleport; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("useDamageOverride", useDamageOverride);
        visitor.Field("damageOverride", damageOverride);
        visitor.Field("useHPOverride", useHPOverride);
        visitor.Field("hpOverride", hpOverride);
        visitor.Field("useSpeedOverride", useSpeedOverride);
        visitor.Field("speedOverride", speedOverride);
        visitor.Field("useDropOverride", useDropOverride);
        visitor.Field("dropOverride", dropOverride);
        visitor.Field("disableOffscreenTeleport", disableOffscreenTeleport);
    }
};

} // namespace Quellhorn::Core::Enemy
