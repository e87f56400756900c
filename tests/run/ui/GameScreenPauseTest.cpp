/*
 * Presses the pause button of the in-run screen and checks that it opens the pause window, stops
 * time and clicks once. The fixture registers recording audio and a still input with
 * GameController, adds a tween host, then builds the real windows and hands the pause window to
 * the screen. Closing the window takes some frames, so the test steps until it is shut and then
 * presses again.
 */
#include "core/audio/AudioManager.h"
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "run/ui/GameScreenBehavior.h"
#include "run/ui/PauseWindowBehavior.h"
#include "run/ui/RunWindowsBuilder.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/SavedServiceTest.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using namespace Quellhorn::Core;

namespace {

// The in-run screen beside the run's real windows, on the save service with recording audio and
// a still input.
class GameScreenPauseTest : public Testing::SavedServiceTest {
protected:
    void SetUp() override {
        SavedServiceTest::SetUp();
        // Pausing sets the global time scale to 0, so it is put back to 1 before and after each
        // test.
        Engine::Time::SetTimeScale(1);
        saves->GetSave<StageSave>(StageSave::SAVE_NAME)->isPlaying = true;
        Engine::GameObject& services = Engine::GameObject::Create("Services");
        audio = &services.AddComponent<Testing::RecordingAudio>();
        GameController::SetAudioManager(audio);
        GameController::SetInputManager(&services.AddComponent<Testing::ScriptedInput>());
        Engine::GameObject::Create("Easing Host").AddComponent<Easing::EasingManager>();
        window = UI::BuildRunWindows().pauseWindow;
        // The callback gives the screen its canvas and window before the first step runs.
        screen = &AddService<GameScreenBehavior>("Game Screen", [&](GameScreenBehavior& s) {
            s.gameObject().AddComponent<Engine::Canvas>();
            s.pauseWindow = window;
        });
        Step();
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        SavedServiceTest::TearDown();
    }

    Engine::LogCapture log;
    Testing::RecordingAudio* audio = nullptr;
    UI::PauseWindowBehavior* window = nullptr;
    GameScreenBehavior* screen = nullptr;
};

TEST_F(GameScreenPauseTest, ThePauseButtonOpensTheWindowOnceWithAClick) {
    screen->OnPauseButtonClicked();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    screen->OnPauseButtonClicked();
    // Two presses have been made by now, but the second met an open window and so added no click.
    EXPECT_EQ(audio->Count(Audio::AudioManager::BUTTON_CLICK_HASH), 1)
        << "an open window is not opened again";

    window->Close();
    // Allows up to 30 steps of 0.02 s, or 0.6 s, for the window to close. The limit turns a window
    // that stays open into a failed check instead of an endless loop.
    for (int i = 0; i < 30 && window->IsOpen(); ++i)
        Step(0.02);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    screen->OnPauseButtonClicked();
    EXPECT_TRUE(window->IsOpen()) << "and opens again once closed";
}

} // namespace
