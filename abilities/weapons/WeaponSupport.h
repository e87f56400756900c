#pragma once

#include "engine/Math.h"

namespace Quellhorn::Core::Abilities {

// What the weapons read of the hero and the field, each with the value of a run without a hero:
// the cooldown multiplier (1), the look direction ((1, 0)), the closest enemy (none).
namespace WeaponSupport {

// The physics layer of the weapons' projectiles and slashes: it meets only the enemies' layer,
// so a shot launched from the hero's centre does not end on the hero's own trigger.
constexpr int ATTACK_LAYER = 9;

// Makes ATTACK_LAYER meet the enemies' layer and nothing else, in the running engine's world.
void ConfineAttackLayer();
// The live hero's cooldown multiplier, or 1.
float CooldownMultiplier();
// The shortest cooldown, in game seconds, that any ability waits: reductions that add up to the
// whole cooldown would otherwise stop an ability's loop or fire it every frame.
constexpr float MIN_ABILITY_COOLDOWN = 0.01f;
// Game seconds an ability waits for a design cooldown of `seconds`: times the hero's multiplier,
// never below MIN_ABILITY_COOLDOWN.
float Cooldown(float seconds);
// The live hero's look direction, or (1, 0).
Engine::Vector2 LookDirection();
// The centre of the enemy the run's spawner finds closest to `point`; false when there is none
// (or no spawner).
bool FindClosestEnemy(Engine::Vector2 point, Engine::Vector2& center);
// The unit direction from `from` toward the closest enemy, or a random one when there is none
// (zero when the enemy stands on `from` or the draw is too short to have a direction).
Engine::Vector2 AimAtClosestEnemy(Engine::Vector2 from);

} // namespace WeaponSupport

} // namespace Quellhorn::Core::Abilities
