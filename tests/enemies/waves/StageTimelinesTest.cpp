/*
 * Reads the stage and enemy catalogues, then loads each stage's timeline and walks it from wave
 * tracks to clips to their records. Boss clips are gathered first, since every wave clip is
 * compared with them. Counts and peak spawn rates build up during the walk and are judged per
 * stage after it.
 */
#include "enemies/bosses/Boss.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/waves/CameraControl.h"
#include "enemies/waves/WaveClips.h"
#include "engine/DataRecords.h"
#include "engine/Log.h"
#include "engine/timeline/TimelineAsset.h"
#include "run/stage/StagesDatabase.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Core::Enemy;

using StageTimelinesTest = EngineTest;

// The shipped stages' timelines, as a run reads them: every wave clip plays, brings a kind the
// catalogue has, and keeps out of the boss fights, which still end the stage at 10 minutes.
TEST_F(StageTimelinesTest, EveryStageTimelineIsPlayableAndEscalatesAroundItsBossFights) {
    // Set up before the loads so that errors they log are counted by the final check too.
    Engine::LogCapture log;
    const Core::StagesDatabase stages = Core::StagesDatabase::Load();
    const EnemiesDatabase enemies = EnemiesDatabase::Load();
    ASSERT_EQ(stages.StagesCount(), 4);
    for (const Core::StageData& stage : stages.stages) {
        SCOPED_TRACE(stage.timeline);
        Engine::TimelineAsset timeline;
        ASSERT_TRUE(Engine::DataRecords::Load(stage.timeline, timeline));
        EXPECT_DOUBLE_EQ(timeline.duration(), 600);
        EXPECT_EQ(RefuseUnplayableClips(timeline, stage.timeline), 0);

        const std::vector<Engine::TimelineClip*> bosses = timeline.ClipsOf<BossTrack, Boss>();
        // An assertion, not an expectation: `back()` below would be undefined on an empty list.
        ASSERT_GE(bosses.size(), size_t(2));
        EXPECT_DOUBLE_EQ(bosses.back()->end(), 600);
        int waveClips = 0, rushClips = 0;
        double earlyRate = 0, lateRate = 0;
        for (Engine::TimelineTrack* track : timeline.Tracks(WaveTrack::KIND)) {
            auto* waves = dynamic_cast<WaveTrack*>(track->record.get());
            ASSERT_NE(waves, nullptr);
            EXPECT_NE(enemies.GetEnemyData(waves->enemyType), nullptr) << track->name;
            for (const Engine::TimelineClip& clip : track->clips) {
                auto* wave = dynamic_cast<WaveAsset*>(clip.record.get());
                ASSERT_NE(wave, nullptr) << track->name << " at " << clip.start;
                ++waveClips;
                rushClips += dynamic_cast<RushWave*>(wave) != nullptr;
                EXPECT_LE(wave->EnemiesCount(clip.duration), 300) << track->name << " at " << clip.start;
                // Touching is allowed: with a fight from 300 to 360, a wave may end at 300 or
                // start at 360.
                for (const Engine::TimelineClip* boss : bosses)
                    EXPECT_TRUE(clip.end() <= boss->start || clip.start >= boss->end())
                        << track->name << " at " << clip.start << " s plays into the boss fight at "
                        << boss->start;
                if (auto* stream = dynamic_cast<ContinuousWave*>(wave)) {
                    const double rate = stream->continuousSpawnPerSecond;
                    // Sorted by start alone: a stream from 100 to 200 s counts as early, and one
                    // starting at 300 s counts for neither side.
                    if (clip.start < 120)
                        earlyRate = std::max(earlyRate, rate);
                    if (clip.start >= 450)
                        lateRate = std::max(lateRate, rate);
                }
            }
        }
        EXPECT_GE(waveClips, 20);
        EXPECT_GE(rushClips, 2);
        // Compares the fastest single streams, not sums of overlapping ones: an early peak of 3
        // per second needs a late one above 6. Without late streams the rate stays 0 and this
        // fails.
        EXPECT_GT(lateRate, 2 * earlyRate);
        EXPECT_EQ(timeline.Clips(CameraTrack::KIND, CameraControl::KIND).size(), size_t(1));
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

} // namespace
} // namespace Quellhorn::Testing
