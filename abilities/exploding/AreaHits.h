#pragma once

#include "enemies/elements/ElementType.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Abilities::AreaHits {

// The live hero's damage, or 0 in a run without a hero (as a contact hit would deal).
float HeroDamage();

// Hurts every living enemy the spawner lists within `radius` of `point` by `damage`, laying
// `element` for `duration` game seconds (no element: a plain hit). Nothing without a spawner.
void HitEnemiesInRadius(Engine::Vector2 point, float radius, float damage, Gameplay::ElementType element,
                        float duration);

} // namespace Quellhorn::Core::Abilities::AreaHits
