#pragma once

#include "enemies/bosses/BossType.h"
#include "engine/Math.h"
#include "engine/timeline/TimelineAsset.h"

namespace Quellhorn::Core::Enemy {

// The boss clip of a stage's timeline: which boss fights while the clip plays and how the fight
// is staged (warning, landing circle, chest). The run reads these clips to move a resumed run
// back to the start of the fight it was in; the field reads them to know which fences to build.
// Its behaviour plays the fight. The clip kind is "Boss" and it lives on tracks of the kind "BossTrack".
class Boss : public Engine::TimelineClipAsset {
public:
    // The clip kind in timeline records.
    static constexpr const char* KIND = "Boss";

    // Which boss fights.
    BossType bossType = BossType::Mask;
    // Game seconds of warning banner before the fight starts.
    float bossUIWarningDuration = 2;
    // Game seconds the landing circle takes to grow.
    float bossRedCircleSpawnDuration = 1;
    // Game seconds the full circle stays before the boss lands.
    float bossRedCircleStayDuration = 2;
    // Handed to the field, which picks the arena's centre from the hero's position and this.
    Engine::Vector2 bossSpawnOffsetFromPlayer{0, 1.5f};
    // Whether the boss drops a chest when it dies.
    bool shouldSpawnChest = false;

    // Lists the stored fields; values below the editor's minimum of 1 s read as 1.
    void Visit(Engine::RecordVisitor& visitor) override;
    // The clip's fight, with the settings copied in.
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelinePlayer& player) override;
};

// The track that holds a stage's boss clips; it has no settings of its own. Its kind in timeline
// records is "BossTrack".
class BossTrack : public Engine::TimelineTrackAsset {
public:
    // The track kind in timeline records.
    static constexpr const char* KIND = "BossTrack";
};

} // namespace Quellhorn::Core::Enemy
