/*
 * Exercises the helpers for containers, colours, transforms and timelines through their public
 * calls and checks what they return or change. The container and colour tests need no running
 * engine; the transform and timeline tests derive from EngineTest and call Start() before they
 * create any object. Random draws come from one global generator, so a test that compares runs
 * must seed it again before each run.
 */
#include "core/extensions/ColorExtensions.h"
#include "core/extensions/EnumerableExtensions.h"
#include "core/extensions/ToolkitExtensions.h"
#include "core/extensions/TransformExtensions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/timeline/TimelinePlayer.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <forward_list>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <string>
#include <vector>

using namespace Quellhorn::Core::Extensions;
using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

TEST(EnumerableExtensionsTest, RandomDrawsEveryIndexUniformlyFromListsAndSequences) {
    const std::vector<int> vector{10, 20, 30, 40};
    const std::list<int> list(vector.begin(), vector.end());
    // std::forward_list has neither size() nor random access, so a draw from it can only be made
    // by walking forward.
    const std::forward_list<int> sequence(vector.begin(), vector.end());
    constexpr int draws = 4000;
    std::vector<int> fromVector, fromList, fromSequence;
    // The same seed before each loop makes draw number i identical for all three containers.
    // Without it the equality checks below would compare unrelated draws.
    Random::InitState(7);
    for (int i = 0; i < draws; ++i)
        fromVector.push_back(EnumerableExtensions::Random(vector));
    Random::InitState(7);
    for (int i = 0; i < draws; ++i)
        fromList.push_back(EnumerableExtensions::Random(list));
    Random::InitState(7);
    for (int i = 0; i < draws; ++i)
        fromSequence.push_back(EnumerableExtensions::Random(sequence));

    // The walk of a sequence lands on the element the indexed form picks for the same draw.
    EXPECT_EQ(fromList, fromVector);
    EXPECT_EQ(fromSequence, fromVector);
    for (int element : vector) {
        // With 4000 draws over four values each should come up about 1000 times, and the band
        // accepts 851 to 1149. That is more than five standard deviations (about 27) either way,
        // and the fixed seed keeps the counts repeatable.
        const auto count = std::count(fromVector.begin(), fromVector.end(), element);
        EXPECT_GT(count, draws / 4 - 150) << element;
        EXPECT_LT(count, draws / 4 + 150) << element;
    }
}

TEST(EnumerableExtensionsTest, EmptyListsLogAnErrorAndGiveTheEmptyValue) {
    // The capture has to exist before the first call. Each of the four calls on an empty container
    // then logs exactly one error and returns a default value instead of failing.
    LogCapture log;
    std::vector<std::string> empty;
    EXPECT_EQ(EnumerableExtensions::Random(empty), "");
    EXPECT_EQ(EnumerableExtensions::Random(std::list<int>{}), 0);
    EXPECT_EQ(EnumerableExtensions::Random(std::forward_list<int>{}), 0);
    EXPECT_EQ(EnumerableExtensions::PopRandom(empty), "");
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST(EnumerableExtensionsTest, PopRandomRemovesTheDrawnElementAndKeepsTheRestInOrder) {
    // A unique_ptr can't be copied, so this compiles and passes only if the element is moved out
    // before its slot is erased.
    std::vector<std::unique_ptr<int>> single;
    single.push_back(std::make_unique<int>(5));
    std::unique_ptr<int> only = EnumerableExtensions::PopRandom(single);
    ASSERT_TRUE(only);
    EXPECT_EQ(*only, 5);
    EXPECT_TRUE(single.empty());

    Random::InitState(3);
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    std::vector<int> popped;
    // The loop ends because each pop shortens the list. The values are distinct, so a count of
    // zero proves that the returned element is the one removed. The sorted check rules out filling
    // the gap with the last element: taking 2 that way would leave 1, 6, 3, 4, 5.
    while (!list.empty()) {
        popped.push_back(EnumerableExtensions::PopRandom(list));
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        EXPECT_EQ(std::count(list.begin(), list.end(), popped.back()), 0);
    }
    std::sort(popped.begin(), popped.end());
    EXPECT_EQ(popped, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(ColorExtensionsTest, SetAlphaReplacesOnlyTheOpacity) {
    const Color color{0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_EQ(ColorExtensions::SetAlpha(color, 0.25f), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    // The result is a new value; the source keeps its own alpha.
    EXPECT_EQ(color.a, 0.8f);
}

class TransformExtensionsTest : public EngineTest {};

TEST_F(TransformExtensionsTest, ResetLocalClearsThePlaceUnderTheParentAndChains) {
    Start();
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({3, 4, 0});
    GameObject& child = GameObject::Create("Child", parent.transform());
    child.transform().SetLocalPosition({1, 2, 3});
    child.transform().SetLocalEulerZ(45);
    child.transform().SetLocalScale({2, 2, 2});

    // Position, rotation and scale were all moved off their defaults above, so a reset that
    // skipped one would show. With a zero local position the child lands on its parent's place,
    // (3, 4, 0).
    Transform& result = TransformExtensions::ResetLocal(child.transform());
    EXPECT_EQ(&result, &child.transform());
    EXPECT_EQ(child.transform().localPosition(), Vector3::Zero());
    EXPECT_EQ(child.transform().localRotation(), Quaternion::Identity());
    EXPECT_EQ(child.transform().localScale(), Vector3::One());
    EXPECT_EQ(child.transform().position(), (Vector3{3, 4, 0}));
}

// The two track types add no members, so only their type can tell them apart in a query.
struct WaveTrack : TimelineTrackAsset {};
struct OtherTrack : TimelineTrackAsset {};
struct WaveClip : TimelineClipAsset {
    int id = 0;
    std::unique_ptr<TimelineClipBehaviour> CreateBehaviour(TimelinePlayer&) override { return nullptr; }
};
struct MarkClip : TimelineClipAsset {
    std::unique_ptr<TimelineClipBehaviour> CreateBehaviour(TimelinePlayer&) override { return nullptr; }
};

class ToolkitExtensionsTest : public EngineTest {};

TEST_F(ToolkitExtensionsTest, ListsClipsOfAKindOnTracksOfAKindInLayoutOrder) {
    Start();
    auto asset = std::make_shared<TimelineAsset>();
    // Returns a reference into the asset's own track container. The test fills each track before
    // adding the next, so no earlier reference is used after the container has grown.
    auto addTrack = [&](std::unique_ptr<TimelineTrackAsset> record) -> TimelineTrack& {
        TimelineTrack& track = asset->tracks.emplace_back();
        track.record = std::move(record);
        return track;
    };
    auto addClip = [](TimelineTrack& track, std::unique_ptr<TimelineClipAsset> record, double start) {
        TimelineClip& clip = track.clips.emplace_back();
        clip.start = start;
        clip.duration = 1;
        clip.record = std::move(record);
    };
    auto wave = [](int id) {
        auto clip = std::make_unique<WaveClip>();
        clip->id = id;
        return clip;
    };
    // The starts are out of time order on purpose. The MarkClip must be dropped for its clip type
    // and id 99 for its track type, which leaves ids 1, 2, 3.
    TimelineTrack& first = addTrack(std::make_unique<WaveTrack>());
    addClip(first, wave(1), 5);
    addClip(first, std::make_unique<MarkClip>(), 6);
    addClip(first, wave(2), 0);
    TimelineTrack& other = addTrack(std::make_unique<OtherTrack>());
    addClip(other, wave(99), 1);
    TimelineTrack& second = addTrack(std::make_unique<WaveTrack>());
    addClip(second, wave(3), 2);

    TimelinePlayer& player = GameObject::Create("Director").AddComponent<TimelinePlayer>();
    // A player without an asset gives an empty list. The extra parentheses keep the comma between
    // the template arguments from splitting the macro's argument.
    EXPECT_TRUE((ToolkitExtensions::GetAssets<WaveTrack, WaveClip>(player).empty()));
    player.SetAsset(asset);

    std::vector<int> ids;
    for (WaveClip* clip : ToolkitExtensions::GetAssets<WaveTrack, WaveClip>(player))
        ids.push_back(clip->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    std::vector<double> starts;
    // GetClips yields the timeline entries, which hold the start, where GetAssets yields their
    // records. The result 5, 0, 2 shows that nothing is sorted by time.
    for (TimelineClip* clip : ToolkitExtensions::GetClips<WaveTrack, WaveClip>(player))
        starts.push_back(clip->start);
    EXPECT_EQ(starts, (std::vector<double>{5, 0, 2}));
}

} // namespace
