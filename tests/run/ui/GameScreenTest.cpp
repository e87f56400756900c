/*
 * Follows the in-run screen through a run: the timer text and the time it saves, hiding at defeat,
 * the boss warning and boss bar, and the timer's fades. The fixture builds the screen by hand with
 * its references set before it is activated. Tests that need stage time or a defeat also call
 * StartRun, which links the screen to a stage controller and returns the timeline player, while
 * the others drive the screen or the timer alone. Fades run over several frames, so their end
 * values are read only after stepping.
 */
#include "core/easing/EasingManager.h"
#include "core/input/InputAsset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/InputAction.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"
#include "run/ui/BossfightHealthbarBehavior.h"
#include "run/ui/GameScreenBehavior.h"
#include "run/ui/UITimer.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/SavedServiceTest.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using namespace Quellhorn::Core;

namespace {

TEST(UITimerFormat, MinutesAndSecondsWithoutHours) {
    // Fractions are cut off, not rounded, so 59.99 stays at 59 seconds. Whole hours are dropped:
    // 3725 s is 1 h 2 min 5 s and shows as "02:05". Negative times show as zero.
    const struct {
        double seconds;
        const char* expected;
    } cases[] = {{0, "00:00"},      {59.99, "00:59"}, {65.4, "01:05"},
                 {3599.5, "59:59"}, {3725, "02:05"},  {-3, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(UITimer::Format(c.seconds), c.expected) << c.seconds;
}

// A run on the shipped first stage with its in-run screen: a canvas holding the top bar, the boss
// warning, the boss bar's place and the timer, on the save service, a still input and a tween host.
class GameScreenTest : public Testing::SavedServiceTest {
protected:
    void SetUp() override {
        SavedServiceTest::SetUp();
        Engine::Time::SetTimeScale(1);
        input = &Engine::GameObject::Create("Input").AddComponent<Testing::ScriptedInput>();
        GameController::SetInputManager(input);
        Engine::GameObject::Create("Easing Host").AddComponent<Easing::EasingManager>();

        Engine::RectTransform& root = Engine::RectTransform::Create("Game Screen");
        // The tree stays inactive while it is put together and is switched on at the end, so the
        // components come to life with their references already set.
        root.gameObject().SetActive(false);
        root.gameObject().AddComponent<Engine::Canvas>();
        top = &Engine::RectTransform::Create("Top", root).gameObject().AddComponent<Engine::CanvasGroup>();
        warning =
            &Engine::RectTransform::Create("Warning", root).gameObject().AddComponent<Engine::CanvasGroup>();
        warning->gameObject().SetActive(false);
        bossBar = &Engine::RectTransform::Create("Boss Bar", root).gameObject();
        bossBar->SetActive(false);
        // The timer hangs under the top bar, so it belongs to that bar's canvas group and fades
        // with it.
        Engine::RectTransform& timerRect = Engine::RectTransform::Create("Timer", top->rectTransform());
        timerLabel = &timerRect.gameObject().AddComponent<Engine::Label>();
        timer = &timerRect.gameObject().AddComponent<UITimer>();
        timer->timerText = timerLabel;
        screen = &root.gameObject().AddComponent<GameScreenBehavior>();
        screen->topUI = top;
        screen->bossfightWarning = warning;
        screen->bossHealthbar = &bossBar->AddComponent<BossfightHealthbarBehavior>();
        root.gameObject().SetActive(true);
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        SavedServiceTest::TearDown();
    }

    StageSave& Record() { return *saves->GetSave<StageSave>(StageSave::SAVE_NAME); }

    // The screen must exist already, since the controller is given it here. The director is
    // returned so that a test can move the stage time itself.
    Engine::TimelinePlayer& StartRun() {
        auto& director = Engine::GameObject::Create("Director").AddComponent<Engine::TimelinePlayer>();
        auto stages = std::make_shared<const StagesDatabase>(StagesDatabase::Load());
        AddService<StageController>("Stage Controller", [&](StageController& controller) {
            controller.database = stages;
            controller.director = &director;
            controller.gameScreen = screen;
        });
        Step();
        return director;
    }

    Engine::InputAction& Settings() { return *input->InputAsset().UI.Settings; }

    Testing::ScriptedInput* input = nullptr;
    Engine::CanvasGroup* top = nullptr;
    Engine::CanvasGroup* warning = nullptr;
    Engine::GameObject* bossBar = nullptr;
    Engine::Label* timerLabel = nullptr;
    UITimer* timer = nullptr;
    GameScreenBehavior* screen = nullptr;
};

TEST_F(GameScreenTest, TheTimerShowsTheStageTimeAndWritesItIntoTheRecordAsTheSecondsChange) {
    Engine::TimelinePlayer& director = StartRun();
    EXPECT_EQ(StageController::GameScreen(), screen);
    // The step of 0.01 s takes the time to about 65.41, which the label cuts to "01:05".
    director.SetTime(65.4);
    Step(0.01);
    EXPECT_EQ(timerLabel->text(), "01:05");
    EXPECT_NEAR(Record().time, 65.41f, 0.02f);

    // The -1 is a marker that any write would replace. Ten steps of 0.02 s reach about 65.61,
    // still within second 65, so it has to survive.
    Record().time = -1;
    Steps(10, 0.02);
    EXPECT_EQ(Record().time, -1) << "written only when the second changes";
    Steps(30, 0.02);
    EXPECT_EQ(timerLabel->text(), "01:06");
    // The 30 steps end near 66.21, yet the record holds about 66, because it was written on the
    // first step past the full second. The tolerance covers one step of 0.02 s.
    EXPECT_NEAR(Record().time, 66, 0.03f);
}

TEST_F(GameScreenTest, TheScreenHidesAtTheDefeatAndShowsAtTheRevive) {
    PlayerBehavior& hero = CreatePlayer(CharactersDatabase::Load());
    StartRun();
    EXPECT_TRUE(screen->IsShown());
    hero.TakeDamage(1e6f);
    // 40 steps are about 0.67 s, long enough for the delayed defeat to arrive and stop time.
    Steps(40, 1.0 / 60);
    ASSERT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_FALSE(screen->IsShown());
    StageController::ResurrectPlayer();
    EXPECT_TRUE(screen->IsShown());

    bool finished = false;
    screen->Hide([&] { finished = true; });
    // No step lies between the call and this check, so Hide has to run its callback before it
    // returns.
    EXPECT_TRUE(finished);
}

TEST_F(GameScreenTest, TheBossWarningFadesInAndOutWithTheTopBarAndTheBarBringsItBack) {
    screen->ShowBossfightWarning();
    EXPECT_TRUE(warning->gameObject().activeSelf());
    // The object is switched on at once but starts out transparent, and the steps below fade it
    // in.
    EXPECT_EQ(warning->alpha(), 0);
    Steps(20);
    EXPECT_EQ(warning->alpha(), 1);

    // The warning leaves and the boss bar arrives in the same frame, so their changes overlap. The
    // warning's object goes inactive once its fade is over, and the top bar stays transparent
    // while the boss bar is up.
    screen->HideBossFightWarning();
    screen->ShowBossHealthBar();
    EXPECT_TRUE(bossBar->activeSelf());
    Steps(20);
    EXPECT_FALSE(warning->gameObject().activeSelf());
    EXPECT_EQ(top->alpha(), 0);

    screen->HideBossHealthbar();
    // The boss bar disappears at once, whereas the top bar needs the steps below to fade back in.
    EXPECT_FALSE(bossBar->activeSelf());
    Steps(20);
    EXPECT_EQ(top->alpha(), 1);
}

TEST_F(GameScreenTest, WithoutAPauseWindowThePauseButtonOpensNothing) {
    Step();
    screen->OnPauseButtonClicked();
    // Time has to keep running, as there is no window whose closing would start it again.
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(GameScreenTest, TheTimerFadesOutThenAwayAndComesBack) {
    timer->Hide();
    EXPECT_TRUE(timer->gameObject().activeSelf()) << "gone only once faded";
    Steps(20);
    EXPECT_FALSE(timer->gameObject().activeSelf());
    EXPECT_EQ(timerLabel->color().a, 0);
    // Showing works in the opposite order to hiding: the object is active straight away and the
    // label fades in afterwards.
    timer->Show();
    EXPECT_TRUE(timer->gameObject().activeSelf());
    Steps(20);
    EXPECT_EQ(timerLabel->color().a, 1);
}

} // namespace
