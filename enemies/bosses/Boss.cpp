/*
 * Stores a boss clip's settings and turns them into a playable fight. The start-up hook makes the
 * track and clip kinds known by name, Visit then fills a clip from its record and raises stage
 * times that are too short, and CreateBehaviour copies the result into a new BossBehavior.
 */
#include "enemies/bosses/Boss.h"

#include "enemies/bosses/BossBehavior.h"
#include "engine/StartupHooks.h"
#include "engine/timeline/TimelineKinds.h"

#include <algorithm>

namespace Quellhorn::Core::Enemy {

namespace {

// Timelines are read while scenes build, so the kinds are known from the process's start.
Engine::StartupHook registerKinds{Engine::StartupPhase::ProcessStart, [] {
                                      Engine::TimelineKinds::RegisterTrack<BossTrack>(BossTrack::KIND);
                                      Engine::TimelineKinds::RegisterClip<Boss>(Boss::KIND);
                                  }};

// The editor never lets a stage of the fight last less than a second.
void AtLeastOneSecond(float& value) {
    // Written as a negation so that NaN, which fails `>= 1`, becomes 1 too: 0.4 gives 1 and 2.5
    // stays.
    if (!(value >= 1))
        value = 1;
}

} // namespace

void Boss::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("bossType", bossType);
    visitor.Field("bossUIWarningDuration", bossUIWarningDuration);
    visitor.Field("bossRedCircleSpawnDuration", bossRedCircleSpawnDuration);
    visitor.Field("bossRedCircleStayDuration", bossRedCircleStayDuration);
    visitor.Field("bossSpawnOffsetFromPlayer", bossSpawnOffsetFromPlayer);
    visitor.Field("shouldSpawnChest", shouldSpawnChest);
    // Raised after reading only; writing stores the values as they stand.
    if (visitor.IsReading()) {
        AtLeastOneSecond(bossUIWarningDuration);
        AtLeastOneSecond(bossRedCircleSpawnDuration);
        AtLeastOneSecond(bossRedCircleStayDuration);
    }
}

std::unique_ptr<Engine::TimelineClipBehaviour> Boss::CreateBehaviour(Engine::TimelinePlayer&) {
    // The fight gets copies, so changing the clip later doesn't alter a behaviour already made.
    auto behaviour = std::make_unique<BossBehavior>();
    behaviour->BossType = bossType;
    behaviour->ShouldSpawnChest = shouldSpawnChest;
    behaviour->WarningDuration = bossUIWarningDuration;
    behaviour->BossRedCircleSpawnDuration = bossRedCircleSpawnDuration;
    behaviour->BossRedCircleStayDuration = bossRedCircleStayDuration;
    behaviour->BossSpawnOffset = bossSpawnOffsetFromPlayer;
    return behaviour;
}

} // namespace Quellhorn::Core::Enemy
