/*
 * Checks how gathered points turn into levels: first the table of points per level on its own,
 * then the manager that works through it. The manager tests build a small scene with save, audio,
 * mask and label and drive it with `Init`, `AddXP` and frame steps. A gain is then followed
 * through the level event, the saved record, the label, the bar's mask and the level-up sound.
 * `Init` comes before `AddXP` because it settles the starting level from the save, a preset or
 * zero.
 */
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "run/experience/ExperienceData.h"
#include "run/experience/ExperienceManager.h"
#include "run/shell/GameController.h"
#include "run/stage/PresetData.h"
#include "run/stage/StageSave.h"
#include "run/ui/ExperienceUI.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/SavedServiceTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core;

namespace {

// The multiplier of 1 is a filler: `ApplyFillRule` isn't run here, so the points stay exactly as
// passed, zeros included.
ExperienceData Table(std::vector<float> points) {
    ExperienceData table;
    for (float xp : points)
        table.levels.push_back({1, xp});
    return table;
}

// Levels count from 0, so level 2 reads the third row. Numbers outside the rows are clamped: 3 and
// 7 give the last row's 20, -1 the first row's 5.
TEST(ExperienceDataTest, LevelsPastTheEndNeedTheLastRowsPoints) {
    const ExperienceData table = Table({5, 10, 20});
    const struct {
        int level;
        float expected;
    } cases[] = {{0, 5}, {1, 10}, {2, 20}, {3, 20}, {7, 20}, {-1, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(table.GetXP(c.level), c.expected) << c.level;
    EXPECT_TRUE(std::isinf(ExperienceData{}.GetXP(0))) << "an empty table never levels up";
}

// The first row keeps its 5 points and each later row is the one before times its multiplier; a
// zero or negative multiplier reuses the last positive one. So 5 x 2 = 10, x 3 = 30, x 3 again =
// 90, x 0.5 = 45.
TEST(ExperienceDataTest, TheFillRuleRepeatsTheLastPositiveMultiplier) {
    ExperienceData table;
    for (float multiplier : {2.0f, 0.0f, 3.0f, -1.0f, 0.5f})
        table.levels.push_back({multiplier, 1});
    table.levels[0].xp = 5;
    table.ApplyFillRule();
    std::vector<float> points;
    for (const ExperienceDataLevel& row : table.levels)
        points.push_back(row.xp);
    EXPECT_EQ(points, (std::vector<float>{5, 10, 30, 90, 45}));
}

TEST(ExperienceDataTest, TheShippedTableIsPlayableAndFollowsTheFillRule) {
    const ExperienceData shipped = ExperienceData::Load();
    ASSERT_GT(shipped.Count(), 1);
    // Refills a copy so the loaded points stay available for comparison. The tolerance is a
    // thousandth of each row's points, as a fixed one would be too strict for large rows.
    ExperienceData refilled = shipped;
    refilled.ApplyFillRule();
    for (int i = 0; i < shipped.Count(); ++i)
        EXPECT_NEAR(refilled.GetXP(i), shipped.GetXP(i), 1e-3f * shipped.GetXP(i)) << "levels[" << i << "]";
}

TEST(ExperienceDataTest, AnEmptyTableOrARowNeedingNoPointsIsRefusedWithItsKey) {
    Engine::LogCapture log;
    EXPECT_FALSE(ExperienceData{}.Validate("experience.json"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "experience.json: levels: "));

    ExperienceData zero = Table({5, 0, 20});
    EXPECT_FALSE(zero.Validate("experience.json"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "experience.json: levels[1].xp"));

    EXPECT_EQ(ExperienceData::Load("no_such_table.json").Count(), 0) << "a missing file gives an empty table";
    EXPECT_TRUE(Table({5}).Validate("experience.json"));
}

// An experience manager on a table of 5, 10 and 20 points, with its bar on a canvas, the save
// service and recording audio.
class ExperienceManagerTest : public Testing::SavedServiceTest {
protected:
    void SetUp() override {
        SavedServiceTest::SetUp();
        Engine::Time::SetTimeScale(1);
        audio = &Engine::GameObject::Create("Audio").AddComponent<Testing::RecordingAudio>();
        GameController::SetAudioManager(audio);

        Engine::RectTransform& root = Engine::RectTransform::Create("Canvas");
        root.gameObject().AddComponent<Engine::Canvas>();
        Engine::RectTransform& maskRect = Engine::RectTransform::Create("Mask", root);
        maskRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        maskRect.SetSizeDelta({200, 20});
        mask = &maskRect.gameObject().AddComponent<Engine::RectMask>();
        label = &Engine::RectTransform::Create("Level", root).gameObject().AddComponent<Engine::Label>();
        bar = &root.gameObject().AddComponent<ExperienceUI>();
        bar->rectMask = mask;
        bar->levelText = label;

        manager = &AddService<ExperienceManager>("Experience", [&](ExperienceManager& m) {
            m.experienceData = std::make_shared<const ExperienceData>(Table({5, 10, 20}));
            m.experienceUI = bar;
        });
        manager->onXpLevelChanged.Add([this](int level) { levels.push_back(level); });
    }
    // A level-up listener may leave time stopped, and the scale is static, so it would carry over
    // into the next test.
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        SavedServiceTest::TearDown();
    }

    StageSave& Record() { return *saves->GetSave<StageSave>(StageSave::SAVE_NAME); }
    // The bar hides its unfilled part with right padding on the mask: a padding of 160 means 1 -
    // 160 / 200 = 0.2 filled. The 200 must match the width set in `SetUp`.
    float Shown() const { return 1 - mask->padding().right / 200; }

    Testing::RecordingAudio* audio = nullptr;
    Engine::RectMask* mask = nullptr;
    Engine::Label* label = nullptr;
    ExperienceUI* bar = nullptr;
    ExperienceManager* manager = nullptr;
    std::vector<int> levels;
};

// 4 + 3 = 7 points pay the first row's 5 and leave 2 of the next 10, a fill of 0.2. The label
// counts from 1, so level 1 reads "LVL 2".
TEST_F(ExperienceManagerTest, AGemFillingTheBarRaisesOneLevelAndCarriesTheRest) {
    Record().resetAbilities = true;
    Record().xpLevel = 4;
    manager->Init(nullptr);
    EXPECT_EQ(Record().xpLevel, 0) << "a fresh run clears the record";
    manager->AddXP(4);
    EXPECT_TRUE(levels.empty());
    manager->AddXP(3);
    EXPECT_EQ(levels, std::vector<int>{1});
    EXPECT_EQ(manager->Level(), 1);
    EXPECT_FLOAT_EQ(manager->XP(), 2);
    EXPECT_FLOAT_EQ(manager->TargetXP(), 10);
    EXPECT_EQ(label->text(), "LVL 2");
    EXPECT_NEAR(Shown(), 0.2f, 1e-4f);
    EXPECT_EQ(Record().xpLevel, 1);
    EXPECT_FLOAT_EQ(Record().xp, 2);
    EXPECT_EQ(audio->Count(ExperienceManager::LEVEL_UP_HASH), 1);
}

TEST_F(ExperienceManagerTest, ABigGainRaisesEachFurtherLevelOnlyOnceTimeRunsAgain) {
    manager->Init(nullptr);
    // Each level-up window stops time until it is closed.
    manager->onXpLevelChanged.Add([](int) { Engine::Time::SetTimeScale(0); });
    manager->AddXP(40);
    EXPECT_EQ(levels, std::vector<int>{1}) << "the first level at once";
    Steps(5);
    EXPECT_EQ(levels, std::vector<int>{1}) << "no further level while time is stopped";

    // The points left fall from 40 - 5 = 35 to 25 after the second level and 5 after the third,
    // which is below the 20 still asked past the table's end. The remaining windows show that
    // nothing more is raised.
    for (int window = 0; window < 4; ++window) {
        Engine::Time::SetTimeScale(1);
        Steps(2);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3})) << "40 = 5 + 10 + 20 + 5";
    EXPECT_EQ(manager->Level(), 3);
    EXPECT_FLOAT_EQ(manager->XP(), 5);
    EXPECT_EQ(label->text(), "LVL 4");
    EXPECT_NEAR(Shown(), 0.25f, 1e-4f);
    EXPECT_EQ(Record().xpLevel, 3);
    EXPECT_EQ(audio->Count(ExperienceManager::LEVEL_UP_HASH), 3);
}

TEST_F(ExperienceManagerTest, AContinuedRunShowsItsSavedLevelAndFillOnItsFirstFrames) {
    Record().resetAbilities = false;
    Record().xpLevel = 2;
    Record().xp = 5;
    manager->Init(nullptr);
    EXPECT_EQ(manager->Level(), 2);
    EXPECT_FLOAT_EQ(manager->XP(), 5);
    EXPECT_FLOAT_EQ(manager->TargetXP(), 20);
    EXPECT_EQ(label->text(), "LVL 3");
    Step();
    EXPECT_NEAR(Shown(), 0.25f, 1e-4f);
}

// The preset wins over the saved level 1. Level 6 lies past the three rows, so the target is the
// last row's 20.
TEST_F(ExperienceManagerTest, ATestingPresetStartsAtItsLevel) {
    Record().xpLevel = 1;
    PresetData preset;
    preset.xpLevel = 6;
    manager->Init(&preset);
    EXPECT_EQ(manager->Level(), 6);
    EXPECT_FLOAT_EQ(manager->XP(), 0);
    EXPECT_FLOAT_EQ(manager->TargetXP(), 20);
}

// An empty table asks for infinite points, so no sum reaches the target and the fill, 1e9 over
// infinity, is 0.
TEST_F(ExperienceManagerTest, AnEmptyTableGainsNoLevelWhateverThePoints) {
    manager->experienceData = std::make_shared<const ExperienceData>();
    manager->Init(nullptr);
    manager->AddXP(1e9f);
    Steps(3);
    EXPECT_TRUE(levels.empty());
    EXPECT_EQ(manager->Level(), 0);
    EXPECT_NEAR(Shown(), 0, 1e-4f);
}

} // namespace
