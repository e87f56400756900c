#pragma once

#include "enemies/enemy/DissolveSettings.h"
#include "enemies/enemy/EnemyData.h"
#include "engine/Json.h"

#include <map>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Enemy {

// The catalogue of enemy kinds: which template object and which drop list belong to each kind,
// and the dissolve every enemy dies with. Read once from `FILE`; records that could not make a
// working enemy (an unnamed kind, no template name, no health) are refused at load with a logged
// error naming the file and the entry, so the spawner never meets them.
struct EnemiesDatabase {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "enemies.json";

    // The kinds, in catalogue order; a kind may appear twice, the first entry counting.
    std::vector<EnemyData> enemies;
    // The death dissolve of every enemy.
    DissolveSettings dissolveSettings;

    // The number of entries.
    int EnemiesCount() const { return static_cast<int>(enemies.size()); }
    // The entry at `index`, or null past either end.
    const EnemyData* GetEnemyData(int index) const;
    // The first entry of `type`, or null.
    const EnemyData* GetEnemyData(EnemyType type) const;
    // A new map from kind to entry, in list order with the first entry of a kind kept. The
    // entries belong to this catalogue, which must outlive the map.
    std::map<EnemyType, const EnemyData*> GetEnemyDataDictionary() const;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);

    // The catalogue from `path` (relative to the data folder), its unusable entries refused.
    static EnemiesDatabase Load(std::string_view path = FILE);
    // Drops the entries that can't make a working enemy and a dissolve that would not run,
    // logging each with `source`; returns how many entries were dropped.
    int Validate(std::string_view source);
};

} // namespace Quellhorn::Core::Enemy
