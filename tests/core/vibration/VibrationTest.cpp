/*
 * Checks where a vibration request ends up and for how long, using recorders in place of the phone
 * vibrator and the gamepad motors. A request passes the saved on/off switch in VibrationManager
 * and then goes to the gamepad while that is the active input or when there is no phone vibrator,
 * otherwise to the phone. Phone calls are compared as recorded, while gamepad rumbles are followed
 * frame by frame, since the manager has to stop the motors itself. The switch outlives Restart, so
 * tests that restart set it again where they depend on it.
 */
#include "core/vibration/AndroidVibrationHandler.h"
#include "core/vibration/DesktopVibratorBridge.h"
#include "core/vibration/VibrationManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "run/shell/GameController.h"
#include "tests/support/RecordingVibrator.h"
#include "tests/support/SavedServiceTest.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Vibration;
using Engine::LogCapture;
using Engine::LogLevel;
using Call = Testing::RecordingVibratorBridge::Call;

namespace {

// The input 0.08f lies slightly below 0.08, so its product with 1000 in double is just under 80
// and would truncate to 79; in float the product rounds to 80. NaN and 1e30 have no int64_t value
// and converting them directly is undefined, so they must come out as 0 and the largest integer.
TEST(AndroidVibrationHandlerTest, MillisecondsAndAmplitudesAreWorkedOutInFloat) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float seconds;
        int64_t milliseconds;
    } durations[] = {{0.08f, 80},  {0.1f, 100}, {0.15f, 150}, {0.001f, 1},
                     {2.5f, 2500}, {0, 0},      {nan, 0},     {1e30f, std::numeric_limits<int64_t>::max()}};
    for (const auto& c : durations)
        EXPECT_EQ(AndroidVibrationHandler::Milliseconds(c.seconds), c.milliseconds) << c.seconds;

    // The amplitude is the intensity times 255, as in 0.4 * 255 = 102, held between 1 and 255.
    // Android's one-shot effect does not accept 0, so zero, negative and NaN intensities all end
    // at 1.
    const struct {
        float intensity;
        int32_t amplitude;
    } intensities[] = {{0.4f, 102}, {0.6f, 153}, {1, 255}, {1.5f, 255}, {0, 1}, {-1, 1}, {nan, 1}};
    for (const auto& c : intensities)
        EXPECT_EQ(AndroidVibrationHandler::Amplitude(c.intensity), c.amplitude) << c.intensity;
}

// A save service and a started vibration service on a recording vibrator and gamepad.
class VibrationManagerTest : public Testing::SavedServiceTest {
protected:
    // The bridge and the gamepad are handed over during set-up, before the manager looks for a
    // vibrator. The Step then lets its start-up finish, so tests can call it at once.
    VibrationManager& MakeManager(std::shared_ptr<IAndroidVibratorBridge> bridge) {
        VibrationManager& made = AddService<VibrationManager>("Vibration", [&](VibrationManager& m) {
            m.androidBridge = std::move(bridge);
            m.gamepadRumble = gamepad;
        });
        Step();
        return made;
    }
    // Reads phone at the time of the call, so a test may put in a new recorder first.
    VibrationManager& MakeManager() { return MakeManager(phone); }

    // The gamepad's motor speeds as the last change left them.
    float Motors() const { return gamepad->changes.empty() ? 0 : gamepad->changes.back().low; }

    std::shared_ptr<Testing::RecordingVibratorBridge> phone =
        std::make_shared<Testing::RecordingVibratorBridge>();
    std::shared_ptr<Testing::RecordingGamepadRumble> gamepad =
        std::make_shared<Testing::RecordingGamepadRumble>();
};

TEST_F(VibrationManagerTest, PhoneVibrationsFollowThePresetsTheApiLevelAndTheSwitch) {
    struct Case {
        const char* name;
        int32_t sdkVersion;
        bool enabled;
        std::function<void(VibrationManager&)> vibrate;
        std::vector<Call> calls;
    };
    // From API level 26 a vibration is a one-shot effect with an amplitude; at 25 only the
    // milliseconds can be passed, and the recorder notes amplitude 0. The light preset, 0.08 s at
    // 0.4, thus gives 80 and 102 on one and 80 alone on the other. A duration of zero or less
    // makes no platform call.
    const Case cases[] = {
        {"light", 26, true, [](VibrationManager& m) { m.LightVibration(); }, {{"oneShot", 80, 102}}},
        {"medium", 26, true, [](VibrationManager& m) { m.MediumVibration(); }, {{"oneShot", 100, 153}}},
        {"strong", 33, true, [](VibrationManager& m) { m.StrongVibration(); }, {{"oneShot", 150, 255}}},
        {"API 25 has no amplitude",
         25,
         true,
         [](VibrationManager& m) { m.LightVibration(); },
         {{"milliseconds", 80, 0}}},
        {"intensity past 1",
         26,
         true,
         [](VibrationManager& m) { m.Vibrate(0.2f, 1.5f); },
         {{"oneShot", 200, 255}}},
        {"no duration", 26, true, [](VibrationManager& m) { m.Vibrate(0, 1); }, {}},
        {"negative duration", 26, true, [](VibrationManager& m) { m.Vibrate(-1, 1); }, {}},
        {"switched off", 26, false, [](VibrationManager& m) { m.StrongVibration(); }, {}},
        {"test vibration ignores the switch",
         26,
         false,
         [](VibrationManager& m) { m.TestVibration(); },
         {{"default", 0, 0}}},
    };
    // With the gamepad not in use, the requests go to the phone.
    gamepad->activeInput = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // A new recorder for each case starts with no calls and carries that case's API level.
        phone = std::make_shared<Testing::RecordingVibratorBridge>();
        phone->sdkVersion = c.sdkVersion;
        VibrationManager& manager = MakeManager();
        // Set even when true, because an earlier case may have saved the switch as off.
        manager.SetIsVibrationEnabled(c.enabled);
        c.vibrate(manager);
        EXPECT_EQ(phone->calls, c.calls);
        EXPECT_TRUE(gamepad->changes.empty());
    }
}

// A desktop has no phone vibrator, which is its normal state and noted once at info level; a
// phone whose vibrator can't be reached is a fault, logged once as an error. Either way every
// phone vibration fails from then on.
TEST_F(VibrationManagerTest, WithoutAVibratorEveryPhoneVibrationFailsAfterOneLoggedLine) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<IAndroidVibratorBridge>()> bridge;
        LogLevel level;
        const char* message;
    };
    const Case cases[] = {
        {"the desktop bridge", [] { return std::make_shared<DesktopVibratorBridge>(); }, LogLevel::Info,
         "no phone vibrator"},
        {"no bridge given", [] { return nullptr; }, LogLevel::Info, "no phone vibrator"},
        {"the service look-up fails",
         [] {
             // The two error cases fail at different stages, the service look-up and the reading
             // of the API level, but must end in the same state.
             auto failing = std::make_shared<Testing::RecordingVibratorBridge>();
             failing->serviceError = "SecurityException: no permission";
             return failing;
         },
         LogLevel::Error, "SecurityException: no permission"},
        {"the API level cannot be read",
         [] {
             auto failing = std::make_shared<Testing::RecordingVibratorBridge>();
             failing->sdkError = "NoSuchFieldError: SDK_INT";
             return failing;
         },
         LogLevel::Error, "NoSuchFieldError: SDK_INT"},
    };
    gamepad->activeInput = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::shared_ptr<IAndroidVibratorBridge> bridge = c.bridge();
        // Opened before the manager is made, so that a line logged during start-up is counted.
        LogCapture capture;
        VibrationManager& manager = MakeManager(bridge);
        ASSERT_NE(manager.Handler(), nullptr);
        // Six attempts in all must still leave a single line, so the failure is remembered and not
        // reported on each try.
        for (int i = 0; i < 3; ++i) {
            manager.StrongVibration();
            EXPECT_FALSE(manager.Handler()->Vibrate(0.1f, 1));
        }
        EXPECT_EQ(capture.Count(c.level), 1);
        EXPECT_TRUE(capture.Contains(c.level, c.message));
        // The count above covers one level only; this one makes sure that the info cases log no
        // fault and the error cases exactly one.
        EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error),
                  c.level == LogLevel::Error ? 1 : 0);
        // The cast gives null for the desktop bridge and for no bridge, so just the recording
        // bridges are checked for calls.
        if (auto recording = std::dynamic_pointer_cast<Testing::RecordingVibratorBridge>(bridge)) {
            EXPECT_TRUE(recording->calls.empty());
        }
    }
}

// Without a phone vibrator the vibration switch still means something: a connected gamepad
// rumbles, whichever kind of input is active, unless the switch is off.
TEST_F(VibrationManagerTest, WithoutAPhoneVibratorAConnectedGamepadRumbles) {
    gamepad->activeInput = false;
    VibrationManager& manager = MakeManager(std::make_shared<DesktopVibratorBridge>());
    manager.MediumVibration();
    ASSERT_EQ(gamepad->changes.size(), 1u);
    EXPECT_EQ(gamepad->changes[0].low, VibrationManager::MEDIUM_INTENSITY);
    // Ten steps make 0.2 s, longer than the medium preset's 0.1 s, so the motors have been stopped
    // by then.
    Steps(10, 0.02);
    EXPECT_EQ(Motors(), 0);

    manager.SetIsVibrationEnabled(false);
    manager.StrongVibration();
    // The two changes are the start and stop of the first rumble; the switched-off request adds
    // none.
    EXPECT_EQ(gamepad->changes.size(), 2u);

    // With a phone vibrator the phone takes the vibration while the gamepad is not in use.
    Restart();
    // The gamepad recorder belongs to the fixture and keeps its changes over Restart.
    gamepad->changes.clear();
    VibrationManager& phoneManager = MakeManager();
    // The switch was saved as off above and would otherwise silence the phone too.
    phoneManager.SetIsVibrationEnabled(true);
    phoneManager.StrongVibration();
    EXPECT_TRUE(gamepad->changes.empty());
    EXPECT_EQ(phone->calls.size(), 1u);
}

TEST_F(VibrationManagerTest, AFailingPlatformCallReportsFalseSilently) {
    // Here the vibrator is found and only the call itself fails, which unlike a failed look-up is
    // reported by the return value alone.
    phone->callsSucceed = false;
    LogCapture capture;
    VibrationManager& manager = MakeManager();
    EXPECT_FALSE(manager.Handler()->Vibrate(0.1f, 1));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(VibrationManagerTest, AGamepadRumbleStopsAfterItsDurationOfRealTime) {
    VibrationManager& manager = MakeManager();
    // Scaled time stands still from here on, so a rumble timed by it would never end.
    Engine::Time::SetTimeScale(0);
    double start = Engine::Time::unscaledTimeAsDouble();
    manager.StrongVibration();
    ASSERT_EQ(gamepad->changes.size(), 1u);
    EXPECT_EQ(gamepad->changes[0].high, 1);
    // The strong preset lasts 0.15 s. Seven steps reach 0.14 s with the motors still on; the
    // eighth, at 0.16 s, is the first past the end, which is why the stop is expected there and
    // not at 0.15 s.
    Steps(7, 0.02);
    EXPECT_EQ(Motors(), 1);
    Steps(2, 0.02);
    ASSERT_EQ(gamepad->changes.size(), 2u);
    EXPECT_EQ(gamepad->changes[1].low, 0);
    EXPECT_EQ(gamepad->changes[1].high, 0);
    EXPECT_NEAR(gamepad->changes[1].at - start, 0.16, 1e-9);
    EXPECT_TRUE(phone->calls.empty());
}

TEST_F(VibrationManagerTest, ASecondRumbleReplacesTheIntensityAndRestartsTheTimer) {
    VibrationManager& manager = MakeManager();
    manager.LightVibration();
    Steps(3, 0.02);
    double second = Engine::Time::unscaledTimeAsDouble();
    manager.Vibrate(0.15f, 1.5f);
    // The gamepad gets the intensity as given, while the phone's amplitude would be held at 255.
    EXPECT_EQ(Motors(), 1.5f);
    // The second rumble began at 0.06 s, so this is 0.14 s into its 0.15 s and 0.2 s after the
    // first began.
    Steps(7, 0.02);
    // The first rumble alone would have ended 0.08 s after it began.
    EXPECT_EQ(Motors(), 1.5f);
    Steps(2, 0.02);
    // First start, new intensity and one stop: the replaced rumble must not add a stop of its own.
    ASSERT_EQ(gamepad->changes.size(), 3u);
    EXPECT_EQ(Motors(), 0);
    EXPECT_NEAR(gamepad->changes[2].at - second, 0.16, 1e-9);
}

TEST_F(VibrationManagerTest, NothingRumblesWhenSwitchedOffOrWithoutAGamepad) {
    VibrationManager& manager = MakeManager();
    manager.SetIsVibrationEnabled(false);
    manager.StrongVibration();
    EXPECT_TRUE(gamepad->changes.empty());

    manager.SetIsVibrationEnabled(true);
    // The gamepad is still the active input, so the request is lost and does not pass to the
    // phone.
    gamepad->connected = false;
    manager.StrongVibration();
    EXPECT_FALSE(manager.Handler()->VibrateGamepad(0.1f, 1));
    EXPECT_TRUE(gamepad->changes.empty());
    EXPECT_TRUE(phone->calls.empty());
}

TEST_F(VibrationManagerTest, TheSwitchLivesInTheVibrationRecordAndSurvivesARestart) {
    VibrationManager& manager = MakeManager();
    EXPECT_TRUE(manager.IsVibrationEnabled());
    EXPECT_EQ(Core::GameController::VibrationManager(), &manager);
    manager.SetIsVibrationEnabled(false);
    // The record is read straight after the switch is set, so the setting has to reach it without
    // a further call.
    auto record = saves->GetSave<VibrationSave>("Vibration");
    EXPECT_EQ(Engine::Json::ToText(*record), "{\"isVibrationEnabled\":false}");

    Restart();
    EXPECT_FALSE(MakeManager().IsVibrationEnabled());
}

TEST_F(VibrationManagerTest, ASecondServiceDestroysItsObjectAndLeavesTheFirstRegistered) {
    VibrationManager& first = MakeManager();
    VibrationManager& second = AddService<VibrationManager>("Vibration 2");
    Engine::Ref<Engine::GameObject> secondObject(&second.gameObject());
    Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(VibrationManager::Instance(), &first);
    // The losing service must not replace the first one here either, not even before it is
    // destroyed.
    EXPECT_EQ(Core::GameController::VibrationManager(), &first);
}

} // namespace
