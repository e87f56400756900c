/*
 * Plays timelines made of recording clips and compares the calls those clips received with an
 * expected list of lines. The player creates a behaviour from each clip's record when it builds
 * its graph, and every behaviour writes to one shared journal, so the order of lines across clips
 * is tested as well as their content. Most tests use the same two clips, A and B, which touch at 2
 * s. Times in the journal are local to the clip, while SetTime and time() use the timeline's own
 * clock.
 */
#include "engine/timeline/TimelinePlayer.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/timeline/TimelineKinds.h"
#include "tests/support/EngineFixture.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;
using Quellhorn::Testing::Journal;

namespace {

// The player creates the behaviours, so they have no way to reach the fixture; this pointer leads
// them to its log. It is valid only between the fixture's SetUp and TearDown, and Write does not
// check it.
Journal* journal = nullptr;
int behavioursMade = 0;

// Writes "<tag> started|frame|left <local time>" for every call it gets.
class RecordingBehaviour : public TimelineClipBehaviour {
public:
    explicit RecordingBehaviour(std::string name) : tag(std::move(name)) {}
    void OnPlayStarted(const ClipFrame& f) override { Write("started", f); }
    void OnFrame(const ClipFrame& f) override {
        // The line is written before the hook runs, so that whatever the hook causes, such as a
        // stop, is logged after the frame it happened in.
        Write("frame", f);
        // The hook is empty unless a test sets it, and calling an empty std::function throws.
        if (onFrame)
            onFrame(f);
    }
    void OnPlayLeft(const ClipFrame& f) override { Write("left", f); }
    void Write(const char* what, const ClipFrame& f) {
        journal->Add(fmt::format("{} {} {:.2f}", tag, what, f.time));
    }
    std::string tag;
    std::function<void(const ClipFrame&)> onFrame;
};

// A clip record with one setting of its own and one its track hands it.
class RecordingClip : public TimelineClipAsset {
public:
    void Visit(RecordVisitor& v) override {
        v.Field("tag", tag);
        v.Field("level", level);
    }
    std::unique_ptr<TimelineClipBehaviour> CreateBehaviour(TimelinePlayer&) override {
        ++behavioursMade;
        // The tag is fixed when the behaviour is made, so later changes to the record do not show
        // in the journal. A level of 0 adds no suffix; tag "W" with level 3 gives "W@3".
        return std::make_unique<RecordingBehaviour>(level ? tag + "@" + std::to_string(level) : tag);
    }
    std::string tag;
    int level = 0;
};

class MarkerClip : public TimelineClipAsset {
public:
    // The tests use this clip as data for listing and reading, so it has no behaviour to offer.
    std::unique_ptr<TimelineClipBehaviour> CreateBehaviour(TimelinePlayer&) override { return nullptr; }
};

class PlainTrack : public TimelineTrackAsset {};

// Hands its level to every recording clip on it when a graph is built.
class LevelTrack : public TimelineTrackAsset {
public:
    void Visit(RecordVisitor& v) override { v.Field("level", level); }
    void OnGraphBuilding(TimelineTrack& track) override {
        // Clips of other types are passed over, because the cast gives null for them and for a
        // missing record.
        for (TimelineClip& clip : track.clips)
            if (auto* recording = dynamic_cast<RecordingClip*>(clip.record.get()))
                recording->level = level;
    }
    int level = 0;
};

TimelineClip MakeClip(const std::string& tag, double start, double duration) {
    auto record = std::make_unique<RecordingClip>();
    record->tag = tag;
    // The kind is written by hand and not taken from the record's type, so it has to match the
    // name registered in SetUp. Listing by kind and writing to JSON depend on it.
    return {"Recording", start, duration, std::move(record)};
}

TimelineTrack MakeTrack(std::vector<TimelineClip> clips) {
    TimelineTrack track{"Plain", "track", std::make_unique<PlainTrack>(), {}};
    track.clips = std::move(clips);
    return track;
}

class TimelineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal = &log;
        behavioursMade = 0;
        // Reading an asset from JSON turns its kind strings into records through these names.
        TimelineKinds::RegisterClip<RecordingClip>("Recording");
        TimelineKinds::RegisterClip<MarkerClip>("Marker");
        TimelineKinds::RegisterTrack<PlainTrack>("Plain");
        TimelineKinds::RegisterTrack<LevelTrack>("Level");
        Start();
        player = &GameObject::Create("director").AddComponent<TimelinePlayer>();
    }
    void TearDown() override {
        // The engine is shut down first, because behaviours still alive then may write to the
        // journal, which must not be null yet.
        EngineTest::TearDown();
        journal = nullptr;
    }
    // One track holding "A" over [1, 2) and "B" over [2, 3.5).
    void UseTwoClips() {
        auto asset = std::make_shared<TimelineAsset>();
        std::vector<TimelineClip> clips;
        clips.push_back(MakeClip("A", 1, 1));
        clips.push_back(MakeClip("B", 2, 1.5));
        asset->tracks.push_back(MakeTrack(std::move(clips)));
        player->SetAsset(asset);
    }
    Journal log;
    TimelinePlayer* player = nullptr;
};

using Lines = std::vector<std::string>;

// Each case plays the two-clip timeline through a short script of frames of 0.25 s and lists
// what the clips were told.
struct NotificationCase {
    const char* name;
    // The second argument runs the given number of frames; the test supplies it because Steps
    // belongs to the fixture.
    std::function<void(TimelinePlayer&, std::function<void(int)> frames)> script;
    Lines expected;
    // Test listings show the case by its name rather than as raw bytes.
    friend void PrintTo(const NotificationCase& c, std::ostream* out) { *out << c.name; }
};

class NotificationTest : public TimelineTest, public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(NotificationTest, TellsTheClipsWhatPlayDid) {
    UseTwoClips();
    GetParam().script(*player, [this](int count) { Steps(count, 0.25); });
    EXPECT_EQ(log.lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationTest,
    ::testing::Values(NotificationCase{"AtTheClipStartThenEveryFrameThenLeft",
                                       [](TimelinePlayer& p, auto frames) {
                                           // The sixth frame lands on 2 s, where A ends and B
                                           // begins. A still gets a frame at its full length of
                                           // 1.00 and is left before B starts, and B has its first
                                           // frame in that same step.
                                           p.SetTime(0.5);
                                           p.Play();
                                           frames(6);
                                       },
                                       {"A started 0.00", "A frame 0.00", "A frame 0.25", "A frame 0.50",
                                        "A frame 0.75", "A frame 1.00", "A left 1.00", "B started 0.00",
                                        "B frame 0.00"}},
                      NotificationCase{"TimeSetInsideAClipBeforePlay",
                                       [](TimelinePlayer& p, auto frames) {
                                           // Play itself starts the clip under the current time,
                                           // at 2.5 - 2 = 0.50. The first frame comes after the
                                           // clock has advanced, hence 0.75.
                                           p.SetTime(2.5);
                                           p.Play();
                                           frames(1);
                                       },
                                       {"B started 0.50", "B frame 0.75"}},
                      NotificationCase{"TimeSetWhilePlayingLeavesOneAndStartsTheOther",
                                       [](TimelinePlayer& p, auto frames) {
                                           // A jump while playing leaves and starts clips at once
                                           // but gives them no frame. A is left at 0.50, where it
                                           // was, not at its end. The last SetTime repeats the
                                           // current time of 3.25, and B is still left and started
                                           // again.
                                           p.SetTime(1.5);
                                           p.Play();
                                           p.SetTime(3);
                                           frames(1);
                                           p.SetTime(3.25);
                                       },
                                       {"A started 0.50", "A left 0.50", "B started 1.00", "B frame 1.25",
                                        "B left 1.25", "B started 1.25"}},
                      NotificationCase{"PauseLeavesAndResumeInsideStartsAgain",
                                       [](TimelinePlayer& p, auto frames) {
                                           // The two frames during the pause neither advance the
                                           // clock nor reach the clip, so A starts again at the
                                           // same 0.25.
                                           p.SetTime(1.25);
                                           p.Play();
                                           p.Pause();
                                           frames(2);
                                           p.Resume();
                                           frames(1);
                                       },
                                       {"A started 0.25", "A left 0.25", "A started 0.25", "A frame 0.50"}},
                      NotificationCase{"ResumeOutsideEveryClipStartsNothing",
                                       [](TimelinePlayer& p, auto frames) {
                                           // Time goes from 0 to 0.25, still short of A's start at
                                           // 1.
                                           p.Play();
                                           p.Pause();
                                           p.Resume();
                                           frames(1);
                                       },
                                       {}},
                      NotificationCase{"PlayOnAPausedPlayerResumes",
                                       [](TimelinePlayer& p, auto frames) {
                                           // The second Play carries on from 2 s, where the pause
                                           // left the clock, and does not go back to the
                                           // beginning.
                                           p.SetTime(2);
                                           p.Play();
                                           p.Pause();
                                           p.Play();
                                           frames(1);
                                       },
                                       {"B started 0.00", "B left 0.00", "B started 0.00", "B frame 0.25"}},
                      NotificationCase{"StopLeavesWithoutRaisingStopped",
                                       [](TimelinePlayer& p, auto frames) {
                                           // The handler writes to the same journal, so a raised
                                           // event would show up as an extra line and fail the
                                           // comparison.
                                           p.stopped.Add([](TimelinePlayer&) { journal->Add("stopped"); });
                                           p.SetTime(3);
                                           p.Play();
                                           p.Stop();
                                           frames(1);
                                       },
                                       {"B started 1.00", "B left 1.00"}}),
    [](const ::testing::TestParamInfo<NotificationCase>& entry) { return std::string(entry.param.name); });

TEST_F(TimelineTest, AFrameThatJumpsAShortClipStillPlaysIt) {
    auto asset = std::make_shared<TimelineAsset>();
    std::vector<TimelineClip> clips;
    clips.push_back(MakeClip("Blip", 0.1, 0.05));
    clips.push_back(MakeClip("Long", 0, 5));
    asset->tracks.push_back(MakeTrack(std::move(clips)));
    player->SetAsset(asset);
    player->Play();
    // The step goes from 0 to 0.3, right over Blip's span of 0.1 to 0.15. Blip gets its whole life
    // in one step, with its frame held at its length of 0.05. Its lines come before Long's frame
    // because it is first on the track.
    Step(0.3);
    EXPECT_EQ(log.lines, (Lines{"Long started 0.00", "Blip started 0.00", "Blip frame 0.05", "Blip left 0.05",
                                "Long frame 0.30"}));
}

TEST_F(TimelineTest, AdvancesInGameTimeOnly) {
    UseTwoClips();
    player->Play();
    Step(0.25);
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    Time::SetTimeScale(0);
    Steps(3, 0.25);
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    Time::SetTimeScale(2);
    Step(0.25);
    EXPECT_DOUBLE_EQ(player->time(), 0.75);
    Step(1); // the frame's delta is capped at a third of a second
    // The capped third of a second is doubled by the time scale, which adds two thirds.
    EXPECT_NEAR(player->time(), 0.75 + 2.0 / 3.0, 1e-6);
}

TEST_F(TimelineTest, StoppedAtTheEndAndAHandlerMayPlayAgain) {
    UseTwoClips();
    int loops = 0;
    player->stopped.Add([&](TimelinePlayer& p) {
        journal->Add(fmt::format("stopped at {:.2f}", p.time()));
        EXPECT_EQ(p.state(), PlayState::Stopped);
        // The player is already stopped when handlers run, so Play here begins a new run and not a
        // resume. The limit of two keeps the second ending final. The replay from 1.75 starts A at
        // 0.75, and the next frame reaches 2 s, where B takes over.
        if (++loops < 2) {
            p.SetTime(1.75);
            p.Play();
        }
    });
    player->SetTime(3.25);
    player->Play();
    Steps(2, 0.25);
    EXPECT_EQ(log.lines,
              (Lines{"B started 1.25", "B frame 1.50", "B left 1.50", "stopped at 3.50", "A started 0.75",
                     "A frame 1.00", "A left 1.00", "B started 0.00", "B frame 0.00"}));
    EXPECT_EQ(player->state(), PlayState::Playing);
    EXPECT_EQ(behavioursMade, 4) << "the replay builds a fresh graph";
    // Six frames of 0.25 s lead from 2 to 3.5, the end. The handler does not replay this time, so
    // the clock stays there.
    Steps(6, 0.25);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(player->state(), PlayState::Stopped);
    EXPECT_DOUBLE_EQ(player->time(), 3.5);
}

TEST_F(TimelineTest, BehaviourThatStopsItsOwnPlayerIsLeftAndFreedSafely) {
    UseTwoClips();
    player->SetTime(1);
    player->Play();
    // The pointer is good only while the graph lives; the stop below frees the behaviour, so it
    // must not be used after the step.
    auto* a = static_cast<RecordingBehaviour*>(player->BehaviourOf(player->asset()->tracks[0].clips[0]));
    ASSERT_NE(a, nullptr);
    // The stop comes while OnFrame and this function are still running inside the behaviour. The
    // player must leave it straight away but may free it only once the call has returned.
    a->onFrame = [](const ClipFrame& f) {
        EXPECT_EQ(f.duration, 1);
        EXPECT_EQ(f.clip.start, 1);
        f.player.Stop();
    };
    Step(0.25);
    EXPECT_EQ(log.lines, (Lines{"A started 0.00", "A frame 0.25", "A left 0.25"}));
    EXPECT_EQ(player->BehaviourOf(player->asset()->tracks[0].clips[0]), nullptr);
    Step(0.25);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(TimelineTest, SetTimeIsClampedToTheTimeline) {
    UseTwoClips();
    // The upper limit is the end of B, 2 + 1.5 = 3.5. A time that is not a number becomes 0.
    const std::pair<double, double> cases[] = {{-4, 0}, {9, 3.5}, {std::nan(""), 0}, {2.25, 2.25}};
    for (auto [given, expected] : cases) {
        player->SetTime(given);
        EXPECT_DOUBLE_EQ(player->time(), expected) << given;
    }
    EXPECT_DOUBLE_EQ(player->duration(), 3.5);
}

TEST_F(TimelineTest, TracksHandTheirSettingsToTheirClipsWhenTheGraphIsBuilt) {
    auto asset = std::make_shared<TimelineAsset>();
    TimelineTrack track{"Level", "levelled", std::make_unique<LevelTrack>(), {}};
    static_cast<LevelTrack&>(*track.record).level = 3;
    track.clips.push_back(MakeClip("W", 0, 1));
    asset->tracks.push_back(std::move(track));
    player->SetAsset(asset);
    // The track passes its level on before the behaviours are made. If that order were reversed,
    // the tag would lack the "@3".
    player->Play();
    EXPECT_EQ(log.lines, (Lines{"W@3 started 0.00"}));
}

TEST_F(TimelineTest, ListsTracksAndClipsByKind) {
    auto asset = std::make_shared<TimelineAsset>();
    std::vector<TimelineClip> clips;
    clips.push_back(MakeClip("A", 0, 2));
    clips.push_back({"Marker", 2, 1, std::make_unique<MarkerClip>()});
    asset->tracks.push_back(MakeTrack(std::move(clips)));
    TimelineTrack levelled{"Level", "levelled", std::make_unique<LevelTrack>(), {}};
    levelled.clips.push_back(MakeClip("B", 5, 1));
    asset->tracks.push_back(std::move(levelled));
    asset->tracks.push_back(MakeTrack({}));

    EXPECT_EQ(asset->Tracks().size(), 3u);
    EXPECT_EQ(asset->Tracks("Plain").size(), 2u);
    // An empty track kind matches every track, and results follow track order, so B on the second
    // track comes after A.
    std::vector<TimelineClip*> recordings = asset->Clips({}, "Recording");
    ASSERT_EQ(recordings.size(), 2u);
    EXPECT_EQ(recordings[1]->start, 5);
    EXPECT_EQ(recordings[1]->end(), 6);
    EXPECT_EQ(asset->Clips("Plain").size(), 2u);
    EXPECT_EQ(asset->Clips("Plain", "Marker").front()->end(), 3);
    std::vector<RecordingClip*> levelledRecords = asset->RecordsOf<LevelTrack, RecordingClip>();
    ASSERT_EQ(levelledRecords.size(), 1u);
    EXPECT_EQ(levelledRecords[0]->tag, "B");
    // Asking by the base type of tracks takes in all of them, whatever their kind.
    EXPECT_EQ((asset->ClipsOf<TimelineTrackAsset, MarkerClip>().size()), 1u);
    EXPECT_DOUBLE_EQ(asset->duration(), 6);
}

TEST_F(TimelineTest, AssetReadsFromItsRecordThroughTheRegisteredKinds) {
    const char* text = R"({"name": "stage", "tracks": [
        {"kind": "Level", "name": "waves", "record": {"level": 2}, "clips": [
            {"kind": "Recording", "start": 1.5, "duration": 2, "record": {"tag": "W"}},
            {"kind": "Unknown", "start": -3, "duration": 1},
            {"kind": "Marker", "start": 4, "duration": -1}]},
        {"kind": "Mystery", "name": "lost", "clips": [{"kind": "Recording", "start": 0, "duration": 1}]}]})";
    LogCapture capture;
    TimelineAsset asset;
    // A failed read still fills the asset: bad entries keep their place in the lists, so the
    // indices in the error messages match those in the text.
    EXPECT_FALSE(Json::FromText(text, asset, "stage.json")) << "unknown kinds and negative times are errors";
    ASSERT_EQ(asset.tracks.size(), 2u);
    const TimelineTrack& waves = asset.tracks[0];
    EXPECT_EQ(static_cast<LevelTrack&>(*waves.record).level, 2);
    ASSERT_EQ(waves.clips.size(), 3u);
    EXPECT_EQ(static_cast<RecordingClip&>(*waves.clips[0].record).tag, "W");
    EXPECT_EQ(waves.clips[0].end(), 3.5);
    EXPECT_EQ(waves.clips[1].record, nullptr) << "an unknown kind keeps its timing only";
    EXPECT_EQ(waves.clips[1].start, 0) << "a negative start reads as 0";
    EXPECT_EQ(waves.clips[2].duration, 0);
    EXPECT_EQ(asset.tracks[1].record, nullptr);
    EXPECT_EQ(asset.tracks[1].clips.size(), 1u);
    // Two errors come from the second clip, for its kind and its start, one from the third clip's
    // duration and one from the second track's kind.
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    for (const char* key : {"'tracks[0].clips[1].kind'", "'tracks[0].clips[1].start'",
                            "'tracks[0].clips[2].duration'", "'tracks[1].kind'"})
        EXPECT_TRUE(capture.Contains(LogLevel::Error, std::string("stage.json: ") + key)) << key;

    TimelineAsset copy;
    // The texts are compared because they also cover the entries whose kind is unknown and which
    // have no record.
    Json::FromText(Json::ToText(asset), copy);
    EXPECT_EQ(Json::ToText(copy), Json::ToText(asset));
}

} // namespace
