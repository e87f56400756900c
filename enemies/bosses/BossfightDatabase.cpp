/*
 * Ties each boss type to its display name and the names of its engine templates, in records loaded
 * from a data file and looked up by type.
 */
#include "enemies/bosses/BossfightDatabase.h"

#include "engine/DataRecords.h"
#include "engine/Templates.h"

namespace Quellhorn::Core::Enemy {

void BossfightData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("bossType", bossType);
    visitor.Field("displayName", displayName);
    visitor.Field("bossTemplate", bossTemplate);
    visitor.Field("fenceTemplate", fenceTemplate);
}

// False for an empty name, and for a boss whose template was never registered.
bool BossfightData::CanFight() const {
    return !bossTemplate.empty() && Engine::Template::Exists(bossTemplate);
}

// The first entry of a type wins over later duplicates; null means no entry. The pointer refers
// into `bossfights`, so don't keep it past changes to that list.
const BossfightData* BossfightDatabase::GetBossfight(BossType type) const {
    for (const BossfightData& data : bossfights)
        if (data.bossType == type)
            return &data;
    return nullptr;
}

void BossfightDatabase::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("bossfights", bossfights);
}

BossfightDatabase BossfightDatabase::Load(std::string_view path) {
    return Engine::DataRecords::Load<BossfightDatabase>(path);
}

} // namespace Quellhorn::Core::Enemy
