/*
 * Loads the enemy catalogue, weeds out entries that can't be used and answers lookups in what is
 * left. `Load` reads the file into records and runs `Validate` on them before anyone sees them.
 * The lookups and the dictionary hand out pointers into the `enemies` vector, so changing that
 * vector afterwards makes them dangle.
 */
#include "enemies/enemy/EnemiesDatabase.h"

#include "engine/DataRecords.h"
#include "engine/Log.h"

#include <cmath>
#include <fmt/format.h>
#include <set>

namespace Quellhorn::Core::Enemy {

void EnemyBuildData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("sprite", sprite);
    visitor.Field("animator", animator);
    visitor.Field("shadowSprite", shadowSprite);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("speed", speed);
    visitor.Field("damage", damage);
    visitor.Field("hp", hp);
    visitor.Field("canBeKickedBack", canBeKickedBack);
    visitor.Field("shouldFadeIn", shouldFadeIn);
    visitor.Field("hitScaleAmount", hitScaleAmount);
    visitor.Field("hitColor", hitColor);
    visitor.Field("ranged", ranged);
    visitor.Field("rangedAttack", rangedAttack);
}

void EnemyData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("type", type);
    // The stored key differs from the field's name because `template` is a reserved word in C++.
    visitor.Field("template", templateName);
    visitor.Field("icon", icon);
    visitor.Field("enemyDrop", enemyDrop);
    visitor.Field("build", build);
}

const EnemyData* EnemiesDatabase::GetEnemyData(int index) const {
    // The negative test has to come before the cast to `size_t`, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= EnemiesCount())
        return nullptr;
    return &enemies[static_cast<size_t>(index)];
}

const EnemyData* EnemiesDatabase::GetEnemyData(EnemyType type) const {
    for (const EnemyData& data : enemies)
        if (data.type == type)
            return &data;
    return nullptr;
}

std::map<EnemyType, const EnemyData*> EnemiesDatabase::GetEnemyDataDictionary() const {
    std::map<EnemyType, const EnemyData*> dictionary;
    // `try_emplace` leaves an existing key alone, so the map agrees with `GetEnemyData(type)` on
    // duplicates.
    for (const EnemyData& data : enemies)
        dictionary.try_emplace(data.type, &data);
    return dictionary;
}

void EnemiesDatabase::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("enemies", enemies);
    visitor.Field("dissolveSettings", dissolveSettings);
}

EnemiesDatabase EnemiesDatabase::Load(std::string_view path) {
    EnemiesDatabase database = Engine::DataRecords::Load<EnemiesDatabase>(path);
    database.Validate(path);
    return database;
}

int EnemiesDatabase::Validate(std::string_view source) {
    int dropped = 0;
    std::set<EnemyType> kinds;
    // `i` moves on only past a kept entry, since an erase brings the next one to the same index.
    // `i + dropped` is the position in the file: with entry 1 refused, entry 2 sits at index 1 and
    // is reported as 1 + 1 = 2.
    for (size_t i = 0; i < enemies.size();) {
        const EnemyData& data = enemies[i];
        const char* fault = nullptr;
        // The first fault found is the one logged. The negated comparisons also catch NaN, which
        // fails every comparison.
        if (!IsNamedEnemyType(data.type))
            fault = "its type names no enemy kind";
        // Only the first entry of a kind is ever looked up; a second one is a mistake in the file.
        else if (kinds.contains(data.type))
            fault = "an earlier entry has the same type, and the first one counts";
        else if (data.templateName.empty())
            fault = "it names no template";
        // An enemy without health would be dead on arrival: never hit, never dying, never pooled.
        else if (!(data.build.hp > 0))
            fault = "its hp factor is not above 0";
        else if (!std::isfinite(data.build.speed) || !(data.build.colliderRadius >= 0))
            fault = "its speed or collider radius is not a usable number";
        if (!fault) {
            // Only kept entries claim their kind, so a good entry after a refused one of the same
            // type still counts.
            kinds.insert(data.type);
            EnemyData& kept = enemies[i];
            if (kept.build.sprite.empty())
                Engine::Log::Error("{}: enemies[{}].build: missing or names no sprite; the enemy is drawn as "
                                   "a slime",
                                   source, i + dropped);
            // A bad ranged attack costs the enemy its shooting, not its place in the catalogue.
            if (kept.build.ranged && !kept.build.rangedAttack.Validate(fmt::format(
                                         "{}: enemies[{}].build.rangedAttack", source, i + dropped))) {
                Engine::Log::Error("{}: enemies[{}] walks without shooting", source, i + dropped);
                kept.build.ranged = false;
            }
            ++i;
            continue;
        }
        // Logged before the erase, because `data` refers to the element about to be removed.
        Engine::Log::Error("{}: enemies[{}] (type {}) is refused: {}", source, i + dropped,
                           static_cast<int>(data.type), fault);
        enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
        ++dropped;
    }
    // Negated so that NaN is replaced as well as zero and negative values.
    if (!(dissolveSettings.duration > 0)) {
        Engine::Log::Error("{}: dissolveSettings.duration must be above 0; using {} s", source,
                           DissolveSettings{}.duration);
        dissolveSettings.duration = DissolveSettings{}.duration;
    }
    return dropped;
}

} // namespace Quellhorn::Core::Enemy
