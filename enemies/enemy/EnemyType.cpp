/*
 * Looks up an enemy kind in one constant table and hands back one of its two spellings. Both
 * public lookups share the same search, and a value without a row gives an empty view, which is
 * how IsNamedEnemyType tells real kinds from gaps.
 */
#include "enemies/enemy/EnemyType.h"

#include <array>

namespace Quellhorn::Core::Enemy {

namespace {

struct TypeNames {
    EnemyType type;
    std::string_view name;
    std::string_view art;
};

// The length is written out, so a new kind needs both a row and a larger count.
constexpr std::array<TypeNames, 17> NAMES{{
    {EnemyType::Pumpkin, "Pumpkin", "pumpkin"},
    {EnemyType::Bat, "Bat", "bat"},
    {EnemyType::Slime, "Slime", "slime"},
    {EnemyType::Vampire, "Vampire", "vampire"},
    {EnemyType::Plant, "Plant", "plant"},
    {EnemyType::Jellyfish, "Jellyfish", "jellyfish"},
    {EnemyType::Bug, "Bug", "bug"},
    {EnemyType::Wasp, "Wasp", "wasp"},
    {EnemyType::Hand, "Hand", "hand"},
    {EnemyType::Eye, "Eye", "eye"},
    {EnemyType::FireSlime, "FireSlime", "fire_slime"},
    {EnemyType::PurpleJellyfish, "PurpleJellyfish", "purple_jellyfish"},
    {EnemyType::StagBeetle, "StagBeetle", "stag_beetle"},
    {EnemyType::Shade, "Shade", "shade"},
    {EnemyType::ShadeJellyfish, "ShadeJellyfish", "shade_jellyfish"},
    {EnemyType::ShadeBat, "ShadeBat", "shade_bat"},
    {EnemyType::ShadeVampire, "ShadeVampire", "shade_vampire"},
}};

// Compares values instead of indexing because the numbering has a gap: Bug is 8 but sits at index
// 6.
const TypeNames* Find(EnemyType type) {
    for (const TypeNames& entry : NAMES)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

} // namespace

std::string_view EnemyTypeName(EnemyType type) {
    const TypeNames* found = Find(type);
    return found ? found->name : std::string_view{};
}

std::string_view EnemyTypeArtName(EnemyType type) {
    const TypeNames* found = Find(type);
    return found ? found->art : std::string_view{};
}

} // namespace Quellhorn::Core::Enemy
