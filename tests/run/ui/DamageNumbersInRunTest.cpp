#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/ui/TextIndicatorBehavior.h"
#include "run/ui/WorldSpaceTextManager.h"
#include "tests/support/GameScenesTest.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

// The run scene's damage numbers are reachable through the stage controller and draw their
// labels on a canvas of their own.
TEST_F(GameScenesTest, TheRunSceneShowsDamageNumbersOnItsCanvas) {
    Core::GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    Core::UI::WorldSpaceTextManager* numbers = Core::StageController::WorldSpaceTextManager();
    ASSERT_NE(numbers, nullptr);
    numbers->SpawnText({0.5f, 0.5f}, "42");
    ASSERT_EQ(numbers->ActiveCount(), 1);
    const Core::UI::TextIndicatorBehavior& label = *numbers->Indicators()[0].indicator;
    EXPECT_EQ(label.textComponent->text(), "42");
    EXPECT_NE(label.gameObject().GetComponentInParent<Engine::Canvas>(), nullptr);
    Step();
    EXPECT_EQ(numbers->ActiveCount(), 1);
}

} // namespace
} // namespace Quellhorn::Testing
