/*
 * Checks the static channel that carries loading progress and status text, and the screen that
 * shows it. The fixture listens to both events and journals them, so a test can tell what was
 * raised, in which order, and what was left out. Reports go in through LoadingProgressReporter;
 * the screen picks them up while enabled and turns the fraction into a bar value and a percentage.
 */
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/shell/LoadingScreenBehavior.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using UI::LoadingProgressReporter;
using UI::LoadingScreenBehavior;

namespace {

// A started engine, so that every test begins with the channel at 0 and "Loading..." and no
// listeners, and a journal of the channel's events in the order they were raised.
class LoadingProgressTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        LoadingProgressReporter::OnProgressChanged().Add(
            [this](float progress) { journal.Add("progress " + std::to_string(progress)); });
        LoadingProgressReporter::OnStatusChanged().Add(
            [this](const std::string& status) { journal.Add("status " + status); });
    }
    void TearDown() override {
        // The listeners capture this fixture while the channel is static, so they must go before
        // the fixture does.
        LoadingProgressReporter::OnProgressChanged().Clear();
        LoadingProgressReporter::OnStatusChanged().Clear();
        EngineTest::TearDown();
    }

    Testing::Journal journal;
};

} // namespace

TEST_F(LoadingProgressTest, ReportClampsTheProgressAndKeepsTheStatusWhenGivenNone) {
    EXPECT_EQ(LoadingProgressReporter::Progress(), 0);
    EXPECT_EQ(LoadingProgressReporter::Status(), "Loading...");

    const struct {
        float given;
        float stored;
    } cases[] = {{1.7f, 1}, {-0.2f, 0}, {0.35f, 0.35f}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        // A report outside 0 to 1 is pulled to the nearer end: 1.7 is stored as 1 and -0.2 as 0.
        LoadingProgressReporter::Report(c.given, "Working");
        EXPECT_EQ(LoadingProgressReporter::Progress(), c.stored) << c.given;
    }

    journal.lines.clear();
    // An empty status means no change: "Working" stays and the journal gets a progress line
    // without a status line.
    LoadingProgressReporter::Report(0.5f, "");
    EXPECT_EQ(LoadingProgressReporter::Status(), "Working");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"progress 0.500000"}));

    journal.lines.clear();
    LoadingProgressReporter::Reset();
    // Reset raises both events, progress first; std::to_string gives the six decimals.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"progress 0.000000", "status Loading..."}));
    EXPECT_EQ(LoadingProgressReporter::Status(), "Loading...");
}

TEST_F(LoadingProgressTest, EveryEngineStartBeginsTheChannelAfresh) {
    LoadingProgressReporter::Report(0.8f, "Halfway");
    engine.reset();
    // The base set-up alone is run, so no listeners are added to the new channel. The journal
    // staying empty after the next report shows that the old ones are gone too.
    EngineTest::SetUp();
    journal.lines.clear();
    EXPECT_EQ(LoadingProgressReporter::Progress(), 0);
    EXPECT_EQ(LoadingProgressReporter::Status(), "Loading...");
    LoadingProgressReporter::Report(0.1f, "Again");
    EXPECT_TRUE(journal.lines.empty());
}

TEST(LoadingScreenPercentTest, ProgressIsShownInWholePerCentWithTiesToEven) {
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: the first goes down to
    // 12 and the second up to 38, each to its even neighbour. 0.999 gives 99.9 and rounds to 100%
    // before the load has ended.
    const struct {
        float progress;
        const char* shown;
    } cases[] = {{0, "0%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.35f, "35%"}, {0.999f, "100%"}, {1, "100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(LoadingScreenBehavior::PercentText(c.progress), c.shown) << c.progress;
}

TEST_F(LoadingProgressTest, TheScreenFollowsTheChannelOnlyWhileEnabled) {
    Engine::RectTransform& root = Engine::RectTransform::Create("Canvas");
    root.gameObject().AddComponent<Engine::Canvas>();
    auto& bar = Engine::RectTransform::Create("Bar", root).gameObject().AddComponent<Engine::Slider>();
    auto& status = Engine::RectTransform::Create("Status", root).gameObject().AddComponent<Engine::Label>();
    auto& percent = Engine::RectTransform::Create("Percent", root).gameObject().AddComponent<Engine::Label>();
    LoadingProgressReporter::Report(0.375f, "Preparing stage...");

    Engine::GameObject& holder = Engine::GameObject::Create("Loading Screen");
    // Kept inactive while the parts are set, so that the screen already has its labels and bar
    // when it is first enabled.
    holder.SetActive(false);
    auto& screen = holder.AddComponent<LoadingScreenBehavior>();
    screen.progressBar = &bar;
    screen.statusLabel = &status;
    screen.percentLabel = &percent;
    holder.SetActive(true);
    // Enabled mid-change, it shows where the change is at once.
    EXPECT_FLOAT_EQ(bar.value(), 0.375f);
    EXPECT_EQ(percent.text(), "38%");
    EXPECT_EQ(status.text(), "Preparing stage...");

    LoadingProgressReporter::Report(0.125f, "");
    EXPECT_EQ(percent.text(), "12%");
    EXPECT_EQ(status.text(), "Preparing stage...");
    LoadingProgressReporter::Report(1, "Ready");
    EXPECT_FLOAT_EQ(bar.value(), 1);
    EXPECT_EQ(percent.text(), "100%");
    EXPECT_EQ(status.text(), "Ready");

    // A disabled screen keeps its last text; the report below changes the channel alone.
    screen.SetEnabled(false);
    LoadingProgressReporter::Report(0, "Loading...");
    EXPECT_EQ(percent.text(), "100%");
    EXPECT_EQ(status.text(), "Ready");

    // A screen with no parts set takes every report without harm.
    Engine::GameObject::Create("Bare Screen").AddComponent<LoadingScreenBehavior>();
    LoadingProgressReporter::Report(0.5f, "Still fine");
    // Enabling again catches up with the channel, including the report made while the screen was
    // off.
    screen.SetEnabled(true);
    EXPECT_EQ(status.text(), "Still fine");
    EXPECT_EQ(percent.text(), "50%");
}
