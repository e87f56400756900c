#pragma once

#include "core/input/InputManager.h"
#include "core/input/JoystickBehavior.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/SavedServiceTest.h"

#include <memory>
#include <utility>
#include <vector>

namespace Quellhorn::Testing {

// A save service, the virtual keyboard, mouse and touchscreen, and helpers that make the input
// service and an on-screen stick the way the game's scenes do.
class InputServiceTest : public SavedServiceTest {
protected:
    using InputType = Core::Input::InputType;
    using Change = std::pair<InputType, InputType>;

    void SetUp() override {
        SavedServiceTest::SetUp();
        devices = std::make_unique<Engine::VirtualDevices>();
    }
    void TearDown() override {
        devices.reset();
        SavedServiceTest::TearDown();
    }
    // A fresh engine on the same save folder, with fresh virtual devices.
    void Restart() {
        devices.reset();
        changes.clear();
        SavedServiceTest::Restart();
        devices = std::make_unique<Engine::VirtualDevices>();
    }

    // The input service, past its first frame, with every switch written into `changes`.
    Core::Input::InputManager& MakeInput() {
        auto& made = AddService<Core::Input::InputManager>("Input");
        made.onInputChanged().Add([this](InputType from, InputType to) { changes.emplace_back(from, to); });
        Step();
        return made;
    }

    // A stick filling a canvas drawn at `scaleFactor` screen pixels per unit, with a ring of
    // `ringSize` units centred on the screen.
    Core::Input::JoystickBehavior& MakeStick(float scaleFactor = 2, float ringSize = 200, float deadZone = 0,
                                             float handleRange = 1) {
        Engine::RectTransform& root = Engine::RectTransform::Create("Run Screen");
        auto& canvas = root.gameObject().AddComponent<Engine::Canvas>();
        canvas.SetScaleFactor(scaleFactor);
        Engine::RectTransform& base = Engine::RectTransform::Create("Joystick", root);
        base.Stretch();
        base.gameObject().SetActive(false);
        base.gameObject().AddComponent<Engine::UiImage>().SetAlpha(0);
        auto& group = base.gameObject().AddComponent<Engine::CanvasGroup>();
        Engine::RectTransform& ring = Engine::RectTransform::Create("Background", base);
        ring.SetSizeDelta({ringSize, ringSize});
        auto& ringImage = ring.gameObject().AddComponent<Engine::UiImage>();
        Engine::RectTransform& handle = Engine::RectTransform::Create("Handle", ring);
        handle.SetSizeDelta({ringSize / 2, ringSize / 2});
        auto& handleImage = handle.gameObject().AddComponent<Engine::UiImage>();
        auto& stick = base.gameObject().AddComponent<Core::Input::JoystickBehavior>();
        stick.canvas = &canvas;
        stick.canvasGroup = &group;
        stick.backgroundImage = &ringImage;
        stick.handleImage = &handleImage;
        stick.deadZone = deadZone;
        stick.handleRange = handleRange;
        base.gameObject().SetActive(true);
        return stick;
    }

    std::unique_ptr<Engine::VirtualDevices> devices;
    std::vector<Change> changes;
};

} // namespace Quellhorn::Testing
