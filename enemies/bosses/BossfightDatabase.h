#pragma once

#include "enemies/bosses/BossType.h"
#include "engine/Json.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Enemy {

// One boss of the catalogue: the name its health bar shows, the template of the boss object (a
// fresh copy fights each time) and the template of its arena fence (one per run, built by the
// stage field). A boss whose template does not exist yet has a record all the same, so its name
// and fence are known; its fights are skipped.
struct BossfightData {
    BossType bossType = BossType::Mask;
    std::string displayName;
    // The engine template of the boss; empty for a boss that can't fight yet.
    std::string bossTemplate;
    // The engine template of its fence.
    std::string fenceTemplate;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
    // True when the boss's template exists, so a fight against it can be played.
    bool CanFight() const;
};

// The boss catalogue, read from `FILE`: one record per boss, looked up by boss type.
struct BossfightDatabase {
    static constexpr std::string_view FILE = "bossfights.json";

    std::vector<BossfightData> bossfights;

    // The number of records.
    int BossfightsCount() const { return static_cast<int>(bossfights.size()); }
    // The first record of `type`, or null.
    const BossfightData* GetBossfight(BossType type) const;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
    // Reads the catalogue.
    static BossfightDatabase Load(std::string_view path = FILE);
};

} // namespace Quellhorn::Core::Enemy
