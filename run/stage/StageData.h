#pragma once

#include "engine/Json.h"
#include "engine/Math.h"
#include "run/stage/Id.h"
#include "run/stage/StageFieldData.h"
#include "run/stage/StageType.h"
#include "run/stage/StageUnlockData.h"

#include <string>

namespace Quellhorn::Core {

// The design record of one stage: its id (the key its progress is saved under), how it looks in
// the lobby, the timeline of waves and bosses it plays, the kind and look of its ground, the scales
// of enemy strength, its music and how it is unlocked. Read from the stage list, never written.
struct StageData {
    // The id the stage's progress is saved under.
    Core::Id id;
    // The sprite shown in the lobby.
    std::string icon;
    // The name shown in the lobby.
    std::string displayName;
    // The data file of the stage's timeline of wave and boss clips, relative to the data folder.
    std::string timeline;
    // The kind of ground, which picks the field.
    Core::StageType stageType = Core::StageType::Endless;
    // The look of the ground.
    Core::StageFieldData stageFieldData;
    // Whether props are strewn on the ground.
    bool spawnProp = false;
    // Whether props are cleared away for a boss fight.
    bool removePropFromBossfight = false;
    // The colours of the camera's spotlight sprites.
    Engine::Color spotlightColor = Engine::Color::White();
    Engine::Color spotlightShadowColor = Engine::Color::Black();
    // The stage's scales of enemy damage and enemy health (factors, 1 plays the editor values).
    float enemyDamage = 1;
    float enemyHP = 1;
    // Whether the stage plays `musicName` during the run instead of the menu music.
    bool useCustomMusic = false;
    // The sound name of the stage's music.
    std::string musicName;
    // How the stage is opened.
    Core::StageUnlockData stageUnlockData;

    // The stage's id.
    const std::string& Id() const { return id.value; }
    const std::string& Icon() const { return icon; }
    const std::string& DisplayName() const { return displayName; }
    const std::string& Timeline() const { return timeline; }
    Core::StageType StageType() const { return stageType; }
    const Core::StageFieldData& StageFieldData() const { return stageFieldData; }
    bool SpawnProp() const { return spawnProp; }
    bool RemovePropFromBossfight() const { return removePropFromBossfight; }
    Engine::Color SpotlightColor() const { return spotlightColor; }
    Engine::Color SpotlightShadowColor() const { return spotlightShadowColor; }
    float EnemyDamage() const { return enemyDamage; }
    float EnemyHP() const { return enemyHP; }
    bool UseCustomMusic() const { return useCustomMusic; }
    const std::string& MusicName() const { return musicName; }
    const Core::StageUnlockData& StageUnlockData() const { return stageUnlockData; }
    // The first purchase rule of the stage, or null.
    const PurchasedCondition* GetPurchaseUnlockCondition() const {
        return stageUnlockData.GetPurchaseUnlockCondition();
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("id", id);
        visitor.Field("icon", icon);
        visitor.Field("displayName", displayName);
        visitor.Field("timeline", timeline);
        visitor.Field("stageType", stageType);
        visitor.Field("stageFieldData", stageFieldData);
        visitor.Field("spawnProp", spawnProp);
        visitor.Field("removePropFromBossfight", removePropFromBossfight);
        visitor.Field("spotlightColor", spotlightColor);
        visitor.Field("spotlightShadowColor", spotlightShadowColor);
        visitor.Field("enemyDamage", enemyDamage);
        visitor.Field("enemyHP", enemyHP);
        visitor.Field("useCustomMusic", useCustomMusic);
        visitor.Field("musicName", musicName);
        visitor.Field("stageUnlockData", stageUnlockData);
    }
};

} // namespace Quellhorn::Core
