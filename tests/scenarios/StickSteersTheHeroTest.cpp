#include "core/input/IInputManager.h"
#include "core/input/JoystickBehavior.h"
#include "engine/GameObject.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/ui/CanvasGroup.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Quellhorn;
using Core::Input::InputType;
using Engine::Vector2;

namespace {

// A run on the first stage from the real main menu, steered as a phone player steers it: by the
// floating stick of the run screen, with the desktop's mouse and with fingers on a touchscreen.
class StickSteersTheHeroTest : public Testing::GameBuildTest {
protected:
    void SetUp() override {
        GameBuildTest::SetUp();
        devices = std::make_unique<Engine::VirtualDevices>();
        engine->StepFrames(10, 1.0 / 60);
        StartRun();
        ASSERT_TRUE(StepUntil(&Ready));
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
        // No level-up window stops the walk: the gems the weapon wins never fill the bar.
        Core::StageController::ExperienceManager()->SetTargetXP(1e9f);
        stick = Core::Input::JoystickBehavior::Instance();
        ASSERT_NE(stick, nullptr) << "the run screen has no stick";
        ASSERT_EQ(Core::GameController::InputManager()->Joystick(), stick);
    }
    static Vector2 Hero() { return Vector2(Core::PlayerBehavior::Player()->transform().position()); }
    static InputType Active() { return Core::GameController::InputManager()->ActiveInput(); }
    float StickAlpha() const { return stick->canvasGroup->alpha(); }

    // Presses at `from`, drags by `offset` in a few frames and holds there for a second of play;
    // returns how far the hero went meanwhile. The pointer is let go afterwards.
    Vector2 Drag(Vector2 from, Vector2 offset, const std::function<void(Vector2, int)>& pointer) {
        pointer(from, 0);
        engine->Step(1.0 / 60);
        EXPECT_TRUE(stick->IsBeingUsed());
        const Vector2 start = Hero();
        for (int i = 1; i <= 4; ++i) {
            pointer(from + offset * (i / 4.0f), 1);
            engine->Step(1.0 / 60);
        }
        engine->StepFrames(60, 1.0 / 60);
        const Vector2 moved = Hero() - start;
        pointer(from + offset, 2);
        engine->Step(1.0 / 60);
        EXPECT_FALSE(stick->IsBeingUsed());
        EXPECT_EQ(stick->Value(), Vector2{});
        return moved;
    }

    Core::Input::JoystickBehavior* stick = nullptr;
};

} // namespace

TEST_F(StickSteersTheHeroTest, TheMouseAndAFingerDragTheHeroAndLettingGoStopsIt) {
    ASSERT_EQ(Active(), InputType::UIJoystick);
    EXPECT_TRUE(stick->IsEnabled());
    EXPECT_FLOAT_EQ(StickAlpha(), 1);

    // The mouse on the desktop: a press low on the left, a drag to the right.
    Engine::Mouse& mouse = devices->mouse;
    const Vector2 right = Drag({150, 250}, {120, 0}, [&](Vector2 at, int phase) {
        mouse.MoveTo(at);
        if (phase != 1)
            mouse.SetButton(Engine::MouseButton::Left, phase == 0);
    });
    EXPECT_GT(right.x, 1) << "the hero walks right";
    EXPECT_NEAR(right.y, 0, 0.05f);

    // A finger anywhere else on the field: up.
    Engine::Touchscreen& screen = devices->touchscreen;
    const Vector2 up = Drag({400, 500}, {0, 120}, [&](Vector2 at, int phase) {
        if (phase == 0)
            screen.BeginTouch(7, at);
        else if (phase == 1)
            screen.MoveTouch(7, at);
        else
            screen.EndTouch(7, at);
    });
    EXPECT_GT(up.y, 1) << "the hero walks up";
    EXPECT_NEAR(up.x, 0, 0.05f);

    // Let go, the hero stands.
    const Vector2 still = Hero();
    engine->StepFrames(30, 1.0 / 60);
    EXPECT_EQ(Hero(), still);
}

TEST_F(StickSteersTheHeroTest, AKeyHidesTheStickAndAClickOrATouchBringsItBack) {
    Tap(Engine::Key::D);
    EXPECT_EQ(Active(), InputType::Keyboard);
    EXPECT_FALSE(stick->IsEnabled());
    EXPECT_FLOAT_EQ(StickAlpha(), 0);

    devices->mouse.MoveTo({200, 300});
    devices->mouse.SetButton(Engine::MouseButton::Left, true);
    engine->Step(1.0 / 60);
    devices->mouse.SetButton(Engine::MouseButton::Left, false);
    engine->Step(1.0 / 60);
    EXPECT_EQ(Active(), InputType::UIJoystick);
    EXPECT_FLOAT_EQ(StickAlpha(), 1);

    Tap(Engine::Key::W);
    ASSERT_EQ(Active(), InputType::Keyboard);
    devices->touchscreen.BeginTouch(3, {300, 300});
    engine->Step(1.0 / 60);
    EXPECT_EQ(Active(), InputType::UIJoystick);
    EXPECT_TRUE(stick->IsEnabled());
    devices->touchscreen.EndTouch(3, {300, 300});
    engine->Step(1.0 / 60);
}
