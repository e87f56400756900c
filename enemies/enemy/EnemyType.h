#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quellhorn::Core::Enemy {

// The enemy kinds. Stored in timeline clips and enemy records, so the values never change; 6 and
// 7 were given up and stay unused.
enum class EnemyType : int32_t {
    Pumpkin = 0,
    Bat = 1,
    Slime = 2,
    Vampire = 3,
    Plant = 4,
    Jellyfish = 5,
    Bug = 8,
    Wasp = 9,
    Hand = 10,
    Eye = 11,
    FireSlime = 12,
    PurpleJellyfish = 13,
    StagBeetle = 14,
    Shade = 15,
    ShadeJellyfish = 16,
    ShadeBat = 17,
    ShadeVampire = 18,
};

// The enumerator's own name ("FireSlime"), as pool names use it; empty for an unnamed value.
std::string_view EnemyTypeName(EnemyType type);
// The same name in snake case ("fire_slime"), as the enemies' art is named; empty when unnamed.
std::string_view EnemyTypeArtName(EnemyType type);
// True for the values that name a kind (not 6, 7 or anything out of the list).
inline bool IsNamedEnemyType(EnemyType type) {
    return !EnemyTypeName(type).empty();
}

} // namespace Quellhorn::Core::Enemy
