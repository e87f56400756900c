/*
 * Checks the lobby's mode panel: the layout and captions of its buttons, the cycle of difficulty
 * tiers, and which kind of run a click asks for. The panel is built on a bare lobby whose start
 * methods only log the request, so no run has to be loaded. The test sets the clock, because
 * whether a daily run counts depends on the UTC date. The last test opens the difficulty window in
 * the real main menu and follows a pick back to the panel's label.
 */
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/QHLobbyModePanel.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/session/DifficultyTier.h"
#include "meta/windows/DifficultyModalWindowBehavior.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameScenesTest.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace Quellhorn;
using Meta::Lobby::LobbyWindowBehavior;
using Meta::Lobby::QHLobbyModePanel;
using Meta::Session::DifficultyTier;
using Meta::Session::QHDifficultySelection;
using Meta::Windows::DifficultyModalWindowBehavior;

namespace {

// A lobby that only notes the runs it is asked to start.
class RecordingLobby : public LobbyWindowBehavior {
public:
    std::vector<std::string> starts;
    // The base class's start is left out, as this bare lobby has none of the menu's widgets around
    // it.
    void OnStart() override {}
    void StartDailyChallenge(bool scored) override {
        starts.push_back(scored ? "daily scored" : "daily unscored");
    }
    void StartEndlessRun(DifficultyTier tier) override {
        starts.push_back("endless " + Meta::Session::DifficultyTierExtensions::DisplayLabel(tier));
    }
};

// A lobby 720 wide with a play button and its caption, and the mode panel built on it.
class ModePanelTest : public Testing::EngineTest {
protected:
    // The order matters: the sprites are loaded before one is looked up, and the play button with
    // its bold caption exists before the mode panel, which copies its style. The step lets the
    // panel build its buttons, and after it the test puts in its own daily record.
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        Engine::SpriteLibrary::LoadDefaultSheet();
        Engine::RectTransform& rect = Engine::RectTransform::Create("Lobby Window");
        rect.SetSizeDelta({720, 1280});
        Engine::RectTransform& play = Engine::RectTransform::Create("Play Button", rect);
        play.SetSizeDelta({400, 120});
        play.gameObject().AddComponent<Engine::UiImage>().SetSprite(Engine::SpriteLibrary::Find("panel"));
        play.gameObject().AddComponent<Engine::Button>();
        Engine::RectTransform& caption = Engine::RectTransform::Create("Text", play);
        caption.gameObject().AddComponent<Engine::Label>().SetBold(true);
        lobby = &rect.gameObject().AddComponent<RecordingLobby>();
        panel = &rect.gameObject().AddComponent<QHLobbyModePanel>();
        Step();
        daily = std::make_shared<Meta::Records::DailyChallengeSave>();
        panel->dailySave = daily;
    }
    void TearDown() override {
        // The clock source is shared by the whole process; without the reset a fixed day would
        // leak into later tests.
        Engine::Clock::ResetSources();
        EngineTest::TearDown();
    }
    // Usable only once the panel has built its buttons, and only with the name of one of them,
    // since the results of both lookups are followed directly.
    Engine::RectTransform& Button(const char* name) const {
        Engine::Transform* found = lobby->transform().Find(QHLobbyModePanel::RootName)->Find(name);
        return *found->gameObject().GetComponent<Engine::RectTransform>();
    }
    static void Today(std::chrono::sys_days day) {
        // The day is captured by value because the clock keeps the function after this call has
        // returned. The time reported is 13:00 UTC on that day.
        Engine::Clock::SetUtcNowSource(
            [day] { return Engine::Clock::TimePoint(day) + std::chrono::hours(13); });
    }

    RecordingLobby* lobby = nullptr;
    QHLobbyModePanel* panel = nullptr;
    std::shared_ptr<Meta::Records::DailyChallengeSave> daily;
};

TEST(ModePanelWidthTest, TheStartButtonsShareTheLobbysWidthWithinTheirLimits) {
    // Widths of 720 and 1080 both give 190, the upper limit, while 560 gives 166 and 400 gives
    // 120. A width of zero or less is no usable measure and yields the full 190, not the smallest
    // width.
    const std::pair<float, float> cases[] = {{720, 190}, {1080, 190}, {560, 166},
                                             {400, 120}, {0, 190},    {-50, 190}};
    for (auto [lobbyWidth, expected] : cases)
        EXPECT_EQ(QHLobbyModePanel::ButtonWidth(lobbyWidth), expected) << lobbyWidth;
}

TEST_F(ModePanelTest, FourButtonsSitInTwoRowsUnderTheLobbysCentre) {
    ASSERT_TRUE(panel->uiBuilt);
    struct Expected {
        const char* name;
        Engine::Vector2 position;
        Engine::Vector2 size;
        const char* label;
    };
    // In the lower row the centres lie 200 apart and the buttons are 190 wide, which leaves gaps
    // of 10. The rows lie 50 apart with a height of 42, which leaves 8 between them. The 190 is
    // what ButtonWidth gives for this lobby's 720.
    const Expected buttons[] = {
        {"Difficulty Button", {0, -383}, {220, 42}, "Normal"},
        {"Daily Challenge", {-200, -433}, {190, 42}, "Daily"},
        {"Practice", {0, -433}, {190, 42}, "Practice"},
        {"Endless", {200, -433}, {190, 42}, "Endless"},
    };
    for (const Expected& e : buttons) {
        Engine::RectTransform& rect = Button(e.name);
        EXPECT_EQ(rect.anchoredPosition(), e.position) << e.name;
        EXPECT_EQ(rect.sizeDelta(), e.size) << e.name;
        const Engine::Label* label = rect.gameObject().GetComponentInChildren<Engine::Label>();
        ASSERT_NE(label, nullptr) << e.name;
        EXPECT_EQ(label->text(), e.label) << e.name;
        EXPECT_TRUE(label->bold()) << e.name << ": the caption copies the play button's style";
        EXPECT_NE(rect.gameObject().GetComponent<Engine::UiImage>()->sprite(), nullptr) << e.name;
    }
    // Building again changes nothing.
    panel->BuildModeButtons();
    // A second set of buttons under the same root would make this eight.
    EXPECT_EQ(lobby->transform().Find(QHLobbyModePanel::RootName)->childCount(), 4);
}

TEST_F(ModePanelTest, WithoutADifficultyWindowTheButtonStepsThroughTheTiers) {
    Engine::Button& difficulty = *Button("Difficulty Button").gameObject().GetComponent<Engine::Button>();
    // The cycle starts at Normal, so the first click gives Hard; after Nightmare it wraps round to
    // Easy, and the fourth click is back at Normal.
    const char* expected[] = {"Hard", "Nightmare", "Easy", "Normal"};
    for (const char* label : expected) {
        difficulty.onClick();
        EXPECT_EQ(panel->difficultyLabel->text(), label);
        EXPECT_EQ(Meta::Session::DifficultyTierExtensions::DisplayLabel(QHDifficultySelection::Selected()),
                  label);
    }
}

TEST_F(ModePanelTest, DailyCountsOncePerUtcDayAndPracticeNever) {
    using namespace std::chrono;
    struct Case {
        sys_days today;
        const char* lastScored;
        const char* expected;
    };
    // The record keeps the day of the last scored run as year, month and day in digits. On 5
    // January 2027 a stored 20270104 is an earlier day, so the run counts; 20270105 is today, so
    // it does not; one day later the same entry no longer blocks it.
    const Case cases[] = {
        {sys_days{2027y / January / 5}, "", "daily scored"},
        {sys_days{2027y / January / 5}, "20270104", "daily scored"},
        {sys_days{2027y / January / 5}, "20270105", "daily unscored"},
        {sys_days{2027y / January / 6}, "20270105", "daily scored"},
    };
    for (const Case& c : cases) {
        Today(c.today);
        daily->SetLastScoredDate(c.lastScored);
        // Emptied for each case, so that the log holds just the one start being checked.
        lobby->starts.clear();
        panel->OnDailyScoredClicked();
        EXPECT_EQ(lobby->starts, std::vector<std::string>{c.expected}) << c.lastScored;
    }
    // Without the record every daily run counts.
    panel->dailySave = nullptr;
    lobby->starts.clear();
    panel->OnDailyScoredClicked();
    panel->OnDailyPracticeClicked();
    // The endless run takes the tier that is selected at the moment of the click, so the tier is
    // set first.
    QHDifficultySelection::Set(DifficultyTier::Nightmare);
    panel->OnEndlessClicked();
    EXPECT_EQ(lobby->starts,
              (std::vector<std::string>{"daily scored", "daily unscored", "endless Nightmare"}));
}

TEST(DifficultyPreviewTest, ThePreviewShowsTheTiersFactors) {
    // Factors are printed without trailing zeros, so 1 stays 1x and 1.5 is 1.5x. The value 9 is no
    // tier: its number serves as the name, and the factors are those of Normal.
    const std::pair<DifficultyTier, const char*> cases[] = {
        {DifficultyTier::Easy, "Easy\nEnemy HP: 0.75x  Damage: 0.75x\nRewards: 0.75x  Boss talent: +1"},
        {DifficultyTier::Normal, "Normal\nEnemy HP: 1x  Damage: 1x\nRewards: 1x  Boss talent: +2"},
        {DifficultyTier::Hard, "Hard\nEnemy HP: 1.35x  Damage: 1.25x\nRewards: 1.25x  Boss talent: +4"},
        {DifficultyTier::Nightmare,
         "Nightmare\nEnemy HP: 1.75x  Damage: 1.5x\nRewards: 1.5x  Boss talent: +7"},
        {static_cast<DifficultyTier>(9), "9\nEnemy HP: 1x  Damage: 1x\nRewards: 1x  Boss talent: +2"},
    };
    for (auto [tier, text] : cases)
        EXPECT_EQ(DifficultyModalWindowBehavior::PreviewText(tier), text);
}

// The difficulty window of the real main menu.
class DifficultyWindowTest : public Testing::GameScenesTest {};

TEST_F(DifficultyWindowTest, TheDifficultyButtonOpensTheWindowWhichSelectsATierAndClosesOnce) {
    auto* lobby = Engine::FindObjectOfType<LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    // The window starts out inactive, so the search has to be told to include inactive objects.
    auto* window = Engine::FindObjectOfType<DifficultyModalWindowBehavior>(true);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->gameObject().activeSelf());
    Engine::Transform* root = lobby->transform().Find(QHLobbyModePanel::RootName);
    ASSERT_NE(root, nullptr);
    Engine::Button& difficulty =
        *root->Find("Difficulty Button")->gameObject().GetComponent<Engine::Button>();
    EXPECT_EQ(root->Find("Endless")->gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition(),
              (Engine::Vector2{200, -433}));

    difficulty.onClick();
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_EQ(window->previewLabel->text(),
              DifficultyModalWindowBehavior::PreviewText(DifficultyTier::Normal));
    int closed = 0;
    // Set after the window has opened, so it replaces whatever callback the opening put there.
    window->onClosed = [&closed] { ++closed; };
    window->hardButton->onClick();
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(QHDifficultySelection::Selected(), DifficultyTier::Hard);
    EXPECT_EQ(window->previewLabel->text(), DifficultyModalWindowBehavior::PreviewText(DifficultyTier::Hard));
    // The pick has already closed the window, so this second close must not fire the callback
    // again.
    window->Close();
    EXPECT_EQ(closed, 1) << "the closed callback fires once";

    // Through the panel the button's label follows the pick.
    difficulty.onClick();
    window->easyButton->onClick();
    // The label is read from the panel, which has to update it after the window's pick: the tier
    // goes from Hard to Easy.
    auto* panel = lobby->gameObject().GetComponent<QHLobbyModePanel>();
    EXPECT_EQ(panel->difficultyLabel->text(), "Easy");
}

} // namespace
