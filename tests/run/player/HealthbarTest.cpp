/*
 * Checks the health bar's arithmetic and its display: how changes of health are clamped, how the
 * mask's position and scale follow from the share of health, when the bar shows or hides, and how
 * a timed reset refills it. The fixture wires the object tree by hand, with the fill under the
 * mask and the mask under the bar, and then calls Init. Mask values are read right after a change,
 * while most colour checks first step time because the sprites fade.
 */
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "run/player/HealthbarBehavior.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::HealthbarBehavior;

// A bar of 100 HP, shown, whose mask slides half a unit and is twice as wide as its parent at
// full health.
class HealthbarTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
        GameObject& object = GameObject::Create("Healthbar");
        bar = &object.AddComponent<HealthbarBehavior>();
        mask = &GameObject::Create("Mask", object.transform());
        fill = &GameObject::Create("Fill", mask->transform()).AddComponent<SpriteRenderer>();
        background = &GameObject::Create("Background", object.transform()).AddComponent<SpriteRenderer>();
        bar->maskTransform = mask;
        bar->fillImage = fill;
        bar->backgroundImage = background;
        bar->maskMaxPosition = 0.5f;
        bar->maskMaxScale = 2;
        // Init comes after the references and mask limits are assigned, so they are in place when
        // the bar is first set to 100 of 100.
        bar->Init(100);
    }

    // These pointers don't own anything: SetUp creates the objects through the engine, and the
    // fixture never deletes them.
    HealthbarBehavior* bar = nullptr;
    GameObject* mask = nullptr;
    SpriteRenderer* fill = nullptr;
    SpriteRenderer* background = nullptr;
};

// A share is taken of the maximum, not of the current health: 10 percent of 100 takes 50 to 60,
// not 55. Scaling a new maximum keeps the ratio, so 50 of 100 becomes 100 of 200.
TEST_F(HealthbarTest, ChangesOfHealthStayBetweenZeroAndTheMaximum) {
    struct Case {
        const char* name;
        std::function<void(HealthbarBehavior&)> change;
        float expected;
    };
    // Each starts from 50 of 100.
    const Case cases[] = {
        {"add", [](HealthbarBehavior& b) { b.AddHP(20); }, 70},
        {"add a negative", [](HealthbarBehavior& b) { b.AddHP(-20); }, 30},
        {"subtract", [](HealthbarBehavior& b) { b.Subtract(20); }, 30},
        {"subtract a negative", [](HealthbarBehavior& b) { b.Subtract(-20); }, 70},
        {"add past the maximum", [](HealthbarBehavior& b) { b.AddHP(80); }, 100},
        {"subtract past zero", [](HealthbarBehavior& b) { b.Subtract(80); }, 0},
        {"add a share", [](HealthbarBehavior& b) { b.AddPercentage(10); }, 60},
        {"add a negative share", [](HealthbarBehavior& b) { b.AddPercentage(-10); }, 40},
        {"refill at once", [](HealthbarBehavior& b) { b.ResetHP(0); }, 100},
        {"a new maximum, not scaled", [](HealthbarBehavior& b) { b.ChangeMaxHP(200, false); }, 50},
        {"a new maximum, scaled", [](HealthbarBehavior& b) { b.ChangeMaxHP(200, true); }, 100},
    };
    for (const Case& c : cases) {
        // The cases share one bar, and some change its maximum, so Init restores 100 of 100 before
        // each.
        bar->Init(100);
        bar->Subtract(50);
        c.change(*bar);
        EXPECT_FLOAT_EQ(bar->HP(), c.expected) << c.name;
        EXPECT_EQ(bar->IsZero(), c.expected == 0) << c.name;
    }
}

TEST_F(HealthbarTest, TheMaskShowsTheShareOfHealth) {
    struct Case {
        float hp;
        float position;
        float scale;
    };
    // Scale is the share times 2 and position is the share minus 1, times 0.5. At 25 HP that gives
    // 0.25 * 2 = 0.5 and -0.75 * 0.5 = -0.375.
    const Case cases[] = {{100, 0, 2}, {25, -0.375f, 0.5f}, {0, -0.5f, 0}};
    for (const Case& c : cases) {
        bar->Init(100);
        bar->Subtract(100 - c.hp);
        EXPECT_FLOAT_EQ(mask->transform().localPosition().x, c.position) << c.hp;
        EXPECT_FLOAT_EQ(mask->transform().localScale().x, c.scale) << c.hp;
    }
    // The mask keeps its other axes.
    EXPECT_FLOAT_EQ(mask->transform().localScale().y, 1);
}

TEST_F(HealthbarTest, TheBarShowsWhenHurtAndHidesWhenFullOrEmpty) {
    bar->SetAutoShowOnChanged(true);
    bar->SetAutoHideWhenMax(true);
    // A full bar hides at once.
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FLOAT_EQ(fill->color().a, 0);
    EXPECT_FLOAT_EQ(background->color().a, 0);

    bar->Subtract(10);
    // IsShown flips with the change itself, while the alpha needs the following 0.4 s to arrive.
    EXPECT_TRUE(bar->IsShown());
    Steps(2, 0.2);
    EXPECT_FLOAT_EQ(fill->color().a, 1);
    EXPECT_FLOAT_EQ(background->color().a, 1);

    // 90 + 50 is held to 100, which counts as full and hides the bar.
    bar->AddHP(50);
    EXPECT_FALSE(bar->IsShown());
    Steps(2, 0.2);
    EXPECT_FLOAT_EQ(fill->color().a, 0);

    // Brings the bar back into view at 70, so that the hide below is caused by running empty and
    // isn't left over from being full.
    bar->Subtract(30);
    Steps(2, 0.2);
    bar->Subtract(100);
    EXPECT_FALSE(bar->IsShown());
    Steps(2, 0.2);
    EXPECT_FLOAT_EQ(fill->color().a, 0);
}

TEST_F(HealthbarTest, AResetRefillsFromZeroOverItsDuration) {
    bar->Subtract(100);
    bar->ResetHP(1);
    EXPECT_TRUE(bar->IsShown());
    Steps(2, 0.25);
    // Halfway through the one-second refill both health and mask are at half: 50 HP, and a scale
    // of 0.5 * 2 = 1. The tolerance allows for rounding in the tween, whereas the end must land on
    // the full 100.
    EXPECT_NEAR(bar->HP(), 50, 1e-3f);
    EXPECT_NEAR(mask->transform().localScale().x, 1, 1e-4f);
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(bar->HP(), 100);
    EXPECT_TRUE(bar->IsMax());
}

} // namespace
} // namespace Quellhorn::Testing
