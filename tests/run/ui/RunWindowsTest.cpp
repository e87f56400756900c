/*
 * Drives the windows of a run (pause, failed, complete) with scripted keys and direct button
 * clicks, and checks the time scale, the selection and the stage record they leave behind. Each
 * test starts in a freshly loaded run, and StartRun can be called again for another one. The
 * windows fade on real time while the time scale is 0, so the tests step frames through Wait and
 * look both before and after a fade should end. Changes of scene are followed to their end with
 * StepUntilReady, and the recorded progress lines show how often one was started.
 */
#include "core/audio/AudioManager.h"
#include "core/ui/ToggleBehavior.h"
#include "core/upgrades/UpgradeType.h"
#include "core/upgrades/UpgradesManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "meta/session/GameSessionManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/PauseKeyBehavior.h"
#include "run/ui/PauseWindowBehavior.h"
#include "run/ui/RunResultsFormatter.h"
#include "run/ui/StageCompleteScreen.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/GameScenesTest.h"
#include "tests/support/RecordingServices.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using namespace Quellhorn::Core;
using Engine::Key;

namespace {

// A run scene entered from the real main menu as the lobby enters it, with scripted devices and
// the windows the run scene built.
class RunWindowsTest : public Testing::GameScenesTest {
protected:
    // The base fixture comes up first, and the devices are there before the run scene loads.
    void SetUp() override {
        GameScenesTest::SetUp();
        devices = std::make_unique<Engine::VirtualDevices>();
        StartRun();
    }
    // Undoes SetUp in reverse. The time scale is put back because a test may end with a window
    // still open and time at 0.
    void TearDown() override {
        devices.reset();
        Engine::Time::SetTimeScale(1);
        GameScenesTest::TearDown();
    }

    // Writes the record and the session before LoadStage, so the stage loads with them in place.
    // Tests call it again for a second run, which also replaces the window pointers.
    void StartRun() {
        std::shared_ptr<StageSave> stage = Record();
        stage->isPlaying = true;
        stage->resetAbilities = true;
        stage->time = 0;
        stage->enemiesKilled = 0;
        // A new campaign run, as the lobby configures one.
        Meta::Session::GameSessionManager::Instance()->ConfigureCampaign(
            Meta::Session::DifficultyTier::Normal);
        GameController::LoadStage();
        ASSERT_TRUE(StepUntilReady());
        ASSERT_TRUE(StageController::IsLoaded());
        // Looked up after each load, since a new run scene brings its own windows.
        pause = Engine::FindObjectOfType<Core::UI::PauseWindowBehavior>(true);
        key = Engine::FindObjectOfType<Core::UI::PauseKeyBehavior>(true);
        failed = Engine::FindObjectOfType<Core::UI::StageFailedScreen>(true);
        complete = Engine::FindObjectOfType<Core::UI::StageCompleteScreen>(true);
        ASSERT_TRUE(pause && key && failed && complete);
    }

    static std::shared_ptr<StageSave> Record() {
        return GameController::SaveManager()->GetSave<StageSave>(StageSave::SAVE_NAME);
    }
    static Engine::GameObject* Selected() {
        return Engine::UiSystem::Current().events().currentSelectedGameObject();
    }
    // The frame between press and release lets the game see the control held down. The two frames
    // also count towards any fade that is running.
    template <class Device, class Control> void Tap(Device& device, Control control) {
        device.Press(control);
        Step();
        device.Release(control);
        Step();
    }
    // Frames of `seconds` of real time, whatever the time scale.
    void Wait(double seconds) {
        // Counts each frame as 0.02 s, so Wait(0.4) runs 20 frames. The 1e-9 keeps rounding in the
        // sum from adding one more.
        for (double waited = 0; waited < seconds - 1e-9; waited += 0.02)
            Step();
    }
    static Engine::GameObject& ObjectOf(const Engine::Ref<Engine::Button>& button) {
        return button.Get()->gameObject();
    }
    // What a click or a submit on the button does.
    static void Click(const Engine::Ref<Engine::Button>& button) { button.Get()->onClick(); }
    // Raises the death callback directly, without wearing the hero's health down, and runs one
    // frame before the failed screen is looked at.
    void Defeat() {
        PlayerBehavior::Player()->onPlayerDied();
        Step();
    }

    std::unique_ptr<Engine::VirtualDevices> devices;
    // The scene owns these four objects, so the pointers must not be used once that run has been
    // left or replaced.
    Core::UI::PauseWindowBehavior* pause = nullptr;
    Core::UI::PauseKeyBehavior* key = nullptr;
    Core::UI::StageFailedScreen* failed = nullptr;
    Core::UI::StageCompleteScreen* complete = nullptr;
};

TEST_F(RunWindowsTest, EscapePausesAtOnceAndBackResumesOnlyOnceTheRealTimeFadeHasEnded) {
    ASSERT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(key->IsConnected());
    devices->keyboard.Press(Key::Escape);
    Step();
    EXPECT_TRUE(pause->IsOpen());
    EXPECT_TRUE(pause->gameObject().activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "time stops at once";
    EXPECT_FALSE(key->IsConnected()) << "the pause key is let go while the window is open";
    devices->keyboard.Release(Key::Escape);
    Step();
    EXPECT_TRUE(pause->IsOpen()) << "the press that opened the window does not close it";
    EXPECT_EQ(Selected(), &ObjectOf(pause->soundToggle->toggleButton)) << "the sound switch is selected";

    // The opening fade runs on real time while the game's clock stands still.
    Wait(0.1);
    EXPECT_GT(pause->canvasGroup->alpha(), 0);
    EXPECT_LT(pause->canvasGroup->alpha(), 1);
    Wait(0.3);
    EXPECT_FLOAT_EQ(pause->canvasGroup->alpha(), 1);

    // The gamepad's east button is "Back" alone: it continues the run.
    Engine::Gamepad& pad = devices->ConnectGamepad();
    Tap(pad, Engine::GamepadButton::East);
    EXPECT_TRUE(pause->IsOpen()) << "the closing fade takes 0.3 s of real time";
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    // The tap took 0.04 s, so this wait ends at 0.24 s, inside the 0.3 s fade. The next one ends
    // at 0.44 s, well past it.
    Wait(0.2);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    Wait(0.2);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_FALSE(pause->gameObject().activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(key->IsConnected()) << "the pause key is taken again once the window has closed";

    // "Back" after the window has closed does nothing here; the pause key opens it again.
    Tap(pad, Engine::GamepadButton::East);
    EXPECT_FALSE(pause->IsOpen());
    Tap(pad, Engine::GamepadButton::Start);
    EXPECT_TRUE(pause->IsOpen());
    // Escape is both keys: with the window open it is "Back" alone.
    Wait(0.1);
    // Only about 0.14 s after the window opened, a moment at which the first opening was still
    // fading in, so closing has to work from a half-shown window too.
    Tap(devices->keyboard, Key::Escape);
    Wait(0.4);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(RunWindowsTest, TheSwitchesShowTheServicesAndSetVolumesToFullOrNothing) {
    Audio::IAudioManager& audio = *GameController::AudioManager();
    // Half volume is neither of the two values a switch can set, so a window that wrote its own
    // state back on opening would be noticed.
    audio.SetSoundVolume(0.5f);
    audio.SetMusicVolume(0);
    pause->Open();
    Step();
    EXPECT_TRUE(pause->soundToggle->IsOn());
    EXPECT_FALSE(pause->musicToggle->IsOn());
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 0.5f) << "showing the window changes no setting";

    Click(pause->soundToggle->toggleButton);
    EXPECT_EQ(audio.SoundVolume(), 0);
    Click(pause->soundToggle->toggleButton);
    EXPECT_EQ(audio.SoundVolume(), 1) << "switched on again it is full, not what it was";
    Click(pause->musicToggle->toggleButton);
    EXPECT_EQ(audio.MusicVolume(), 1);

    Vibration::IVibrationManager& vibration = *GameController::VibrationManager();
    // Read rather than assumed, so the check holds whichever way the setting starts.
    const bool wasEnabled = vibration.IsVibrationEnabled();
    EXPECT_EQ(pause->vibrationToggle->IsOn(), wasEnabled);
    Click(pause->vibrationToggle->toggleButton);
    EXPECT_EQ(vibration.IsVibrationEnabled(), !wasEnabled);
}

TEST_F(RunWindowsTest, AbandoningTheRunRestartsTimeAndTakesTheLoadingRoadToTheMenu) {
    pause->Open();
    Step();
    Click(pause->exitButton);
    // Checked before another frame runs: the click itself restarts time and ends the run in the
    // record.
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_FALSE(Record()->isPlaying);
    Step();
    Click(pause->exitButton);
    ASSERT_TRUE(StepUntilReady());
    EXPECT_FALSE(StageController::IsLoaded());
    EXPECT_EQ(progress.With("0.400 Leaving stage").size(), 1u) << "a second press starts no second change";
}

// Which revives a defeat offers, and which control it selects, as the run spends them.
TEST_F(RunWindowsTest, EachDefeatOffersTheRevivesLeftAndSelectsTheFirstOfThem) {
    struct Case {
        bool upgradeOwned;
        // The button pressed at each defeat: 'u' upgrade revive, 'f' free revive, 0 none left.
        const char* presses;
    };
    // Each string lists the revives in the order they are spent, and its closing zero stands for
    // the last defeat. "uf" gives three defeats: both revives offered, then the free one alone,
    // then none with the exit button selected.
    for (Case c : {Case{false, "f"}, Case{true, "uf"}}) {
        SCOPED_TRACE(c.upgradeOwned ? "with the Revive upgrade" : "without the Revive upgrade");
        if (c.upgradeOwned) {
            GameController::UpgradesManager()->IncrementUpgradeLevel(Upgrades::UpgradeType::Revive);
            ASSERT_TRUE(GameController::UpgradesManager()->IsUpgradeAquired(Upgrades::UpgradeType::Revive));
            // The upgrade is followed by a new run, which also brings back the free revive that
            // the first case spent.
            StartRun();
        }
        // The loop has no end condition of its own; it leaves at the string's closing zero, after
        // that last defeat has been checked.
        for (const char* press = c.presses;; ++press) {
            Defeat();
            ASSERT_TRUE(failed->gameObject().activeSelf());
            EXPECT_EQ(Engine::Time::timeScale(), 0);
            EXPECT_FALSE(Record()->isPlaying);
            // The free revive comes last in both strings, so it is still left as long as there is
            // a press to come.
            const bool upgradeLeft = *press == 'u', freeLeft = *press != 0;
            EXPECT_EQ(ObjectOf(failed->reviveButton).activeSelf(), upgradeLeft);
            EXPECT_EQ(ObjectOf(failed->freeReviveButton).activeSelf(), freeLeft);
            EXPECT_EQ(failed->freeReviveLabel()->text(), "Free Revive");
            Engine::Ref<Engine::Button> expected = upgradeLeft ? failed->reviveButton
                                                   : freeLeft  ? failed->freeReviveButton
                                                               : failed->exitButton;
            EXPECT_EQ(Selected(), &ObjectOf(expected));
            if (!*press)
                break;
            Click(expected);
            Wait(0.2);
            EXPECT_EQ(Engine::Time::timeScale(), 0) << "the hero rises once the screen has faded out";
            Wait(0.2);
            EXPECT_FALSE(failed->gameObject().activeSelf());
            EXPECT_EQ(Engine::Time::timeScale(), 1);
            EXPECT_TRUE(Record()->isPlaying);
        }
    }
}

// Both clicks come before another frame runs, while the screen is still up. The run must resume
// just as after one click, and the next defeat must not offer the free revive again.
TEST_F(RunWindowsTest, TheFreeReviveIsSpentOnceEvenWhenPressedTwice) {
    Defeat();
    Click(failed->freeReviveButton);
    Click(failed->freeReviveButton);
    EXPECT_TRUE(failed->FreeReviveUsed());
    Wait(0.4);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    Defeat();
    EXPECT_FALSE(ObjectOf(failed->freeReviveButton).activeSelf());
}

// The failed screen already holds time at 0, so the time scale alone would not show whether Escape
// was ignored; the pause window's state does.
TEST_F(RunWindowsTest, NoPauseBehindAResultScreen) {
    Defeat();
    Tap(devices->keyboard, Key::Escape);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    Click(failed->freeReviveButton);
    Wait(0.4);
    Tap(devices->keyboard, Key::Escape);
    EXPECT_TRUE(pause->IsOpen()) << "the revived run pauses again";
}

// Both windows stop time. When the pause window's closing fade ends it would normally set the
// scale back to 1, which here would let the run go on behind the failed screen.
TEST_F(RunWindowsTest, ADefeatWhileThePauseWindowIsOpenKeepsTimeStoppedForTheFailedScreen) {
    pause->Open();
    Steps(5);
    Defeat();
    ASSERT_TRUE(failed->gameObject().activeSelf());
    pause->Close();
    Wait(0.4);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_TRUE(failed->gameObject().activeSelf());
}

TEST_F(RunWindowsTest, RetryStartsTheStageAfreshAndExitGoesToTheMenu) {
    Record()->time = 42;
    Record()->enemiesKilled = 7;
    Defeat();
    // The two escaped bytes are the middle dot in UTF-8. The space after them matters, because a
    // hex escape would take in any hex digit that followed directly.
    EXPECT_EQ(failed->statsText->text(), "Campaign \xC2\xB7 Normal\nKills: 7  Time: 00:42\nCombos: 0");
    // Taken before the retry, so that it still refers to the old controller and turns false once
    // that one is destroyed.
    Engine::Ref<StageController> lost = StageController::instance();
    Click(failed->retryButton);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(Record()->isPlaying);
    EXPECT_TRUE(Record()->resetAbilities);
    EXPECT_EQ(Record()->enemiesKilled, 0);
    // Drops the lines recorded so far, so that a "Loading game" line found below can only come
    // from the retry.
    progress.lines.clear();
    ASSERT_TRUE(StepUntilReady());
    EXPECT_NE(progress.With("0.550 Loading game").size(), 0u);
    ASSERT_TRUE(StageController::IsLoaded());
    EXPECT_FALSE(lost) << "a new run scene replaced the lost one";

    StartRun();
    Defeat();
    Click(failed->exitButton);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    // Has to be read before the frames below, which take the run scene away together with this
    // screen.
    EXPECT_FALSE(failed->gameObject().activeSelf());
    ASSERT_TRUE(StepUntilReady());
    EXPECT_FALSE(StageController::IsLoaded());
}

TEST_F(RunWindowsTest, TheCompleteScreenFadesInOnRealTimePlaysItsSoundAndKeepsItsButtonSelected) {
    auto& sounds = Engine::GameObject::Create("Recording Audio").AddComponent<Testing::RecordingAudio>();
    // Swapped in before Show, because the sound is played within that call and counted without a
    // frame in between.
    GameController::SetAudioManager(&sounds);
    Record()->enemiesKilled = 3;
    // The fraction is cut off, not rounded: 125 whole seconds are 2 minutes and 5 seconds, shown
    // as 02:05.
    Record()->time = 125.7f;
    // With the game's clock stopped, the fade can finish only if it runs on real time.
    Engine::Time::SetTimeScale(0);
    bool finished = false;
    complete->Show([&finished] { finished = true; });
    EXPECT_EQ(sounds.Count(Core::UI::StageCompleteScreen::STAGE_COMPLETE_HASH), 1);
    EXPECT_EQ(complete->statsText->text(), "Campaign \xC2\xB7 Normal\nKills: 3  Time: 02:05\nCombos: 0");
    EXPECT_EQ(Selected(), &ObjectOf(complete->button));
    Wait(0.2);
    EXPECT_FALSE(finished);
    Wait(0.2);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(complete->canvasGroup->alpha(), 1);

    // Switching to the keyboard selects the button again.
    Engine::UiSystem::Current().events().SetSelectedGameObject(nullptr);
    Tap(devices->keyboard, Key::A);
    EXPECT_EQ(Selected(), &ObjectOf(complete->button));

    bool hidden = false;
    complete->Hide([&hidden] { hidden = true; });
    Wait(0.4);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(complete->gameObject().activeSelf());

    // Back to the lobby, once however often the button is pressed.
    complete->Show();
    Click(complete->button);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    // A frame passes between the two clicks, so the second one comes when the change of scene has
    // already been asked for.
    Step();
    Click(complete->button);
    ASSERT_TRUE(StepUntilReady());
    EXPECT_FALSE(StageController::IsLoaded());
    EXPECT_EQ(progress.With("0.400 Leaving stage").size(), 1u);
}

TEST(RunResultsFormatter, FormatsWholeSecondsAsMinutesAndSeconds) {
    // Negative time counts as zero and fractions are dropped. Minutes do not roll over into hours:
    // 3725 s is 62 times 60 plus 5, so it reads 62:05.
    const struct {
        float seconds;
        const char* expected;
    } cases[] = {{-3, "00:00"}, {0, "00:00"}, {59.9f, "00:59"}, {65.4f, "01:05"}, {3725.9f, "62:05"}};
    for (const auto& c : cases)
        EXPECT_EQ(Core::UI::RunResultsFormatter::FormatTime(c.seconds), c.expected) << c.seconds;
}

} // namespace
