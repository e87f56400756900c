#include "run/ui/WorldSpaceTextManager.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "run/ui/IndicatorJob.h"
#include "run/ui/TextIndicatorBehavior.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::UI::IndicatorData;
using Core::UI::IndicatorJob;
using Core::UI::TextIndicatorBehavior;
using Core::UI::WorldSpaceTextManager;
using Core::UI::WorldSpaceTextSettings;

// Spawns a number from inside the frame update, after the manager's own update, and notes what
// it saw there.
class SpawnDuringUpdate : public Component {
public:
    WorldSpaceTextManager* numbers = nullptr;
    bool armed = false;
    bool sawJobRunning = false;
    void OnUpdate() override {
        sawJobRunning = numbers->IsJobRunning();
        if (armed)
            numbers->SpawnText({0, 0}, "late");
        armed = false;
    }
};

// A camera at the origin and the manager with straight-line curves: at age a (in lifetimes) a
// number has scale 2a and rises 100a canvas units. Time starts at 0.25 s so that sums of the
// steps below stay exact.
class WorldSpaceTextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        GameObject& eye = GameObject::Create("Main Camera");
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        RectTransform& canvas = RectTransform::Create("Canvas");
        canvas.gameObject().AddComponent<Canvas>();
        WorldSpaceTextSettings settings;
        settings.scaleCurve = Core::Easing::EasingCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
        settings.positionCurve = Core::Easing::EasingCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
        settings.maxScale = 2;
        settings.maxY = 100;
        settings.duration = 1;
        GameObject& holder = GameObject::Create("Numbers");
        holder.SetActive(false);
        numbers = &holder.AddComponent<WorldSpaceTextManager>();
        numbers->Configure(settings);
        numbers->canvasRect = &canvas;
        holder.SetActive(true);
        Step(0.25);
    }

    static RectTransform& Rect(const IndicatorData& shown) { return *shown.indicator->rectTransform; }

    Camera* camera = nullptr;
    WorldSpaceTextManager* numbers = nullptr;
};

// Past the arrays' first capacity, every number still sits over its world point as the camera
// moves, grown and risen by its age.
TEST_F(WorldSpaceTextTest, NumbersStayOverTheirWorldPointsWhileTheCameraMoves) {
    for (int i = 0; i < 150; ++i)
        numbers->SpawnText({-4 + 0.05f * i, std::sin(0.1f * i) * 3}, std::to_string(i));
    for (Vector3 cameraAt : {Vector3{0, 0, -10}, Vector3{2.5f, -1, -10}, Vector3{-3, 4, -10}}) {
        camera->transform().SetPosition(cameraAt);
        Step(0.25);
        ASSERT_EQ(numbers->ActiveCount(), 150);
        const float age = Time::time() - 0.25f;
        for (const IndicatorData& shown : numbers->Indicators()) {
            const Vector2 expected = Vector2(camera->WorldToViewportPoint(shown.worldPosition));
            EXPECT_NEAR(Rect(shown).anchorMin().x, expected.x, 1e-4f);
            EXPECT_NEAR(Rect(shown).anchorMax().y, expected.y, 1e-4f);
            EXPECT_NEAR(Rect(shown).anchoredPosition().y, 100 * age, 1e-3f);
            EXPECT_NEAR(shown.indicator->transform().localScale().x, 2 * age, 1e-4f);
        }
    }
}

// A number whose lifetime is exactly over ends in that frame and gives its label back, which
// the next number reuses.
TEST_F(WorldSpaceTextTest, AFinishedNumberEndsInItsLastFrameAndItsLabelIsReused) {
    numbers->SpawnText({1, 1}, "12");
    TextIndicatorBehavior* label = numbers->Indicators()[0].indicator.Get();
    Steps(3, 0.25);
    EXPECT_EQ(numbers->ActiveCount(), 1);
    Step(0.25);
    EXPECT_EQ(numbers->ActiveCount(), 0);
    EXPECT_FALSE(label->gameObject().activeSelf());
    numbers->SpawnText({1, 1}, "7");
    EXPECT_EQ(numbers->Indicators()[0].indicator.Get(), label);
    EXPECT_EQ(label->textComponent->text(), "7");
}

// A label destroyed while it shows a number is dropped when the number ends, and labels that
// outlive the manager go without calling back into it.
TEST_F(WorldSpaceTextTest, LabelsAndTheManagerMayGoInEitherOrder) {
    numbers->SpawnText({0, 0}, "1");
    numbers->SpawnText({1, 0}, "2");
    Step(0.25);
    TextIndicatorBehavior& gone = *numbers->Indicators()[0].indicator;
    TextIndicatorBehavior& kept = *numbers->Indicators()[1].indicator;
    Destroy(gone.gameObject());
    Step(0.25);
    EXPECT_EQ(numbers->ActiveCount(), 2);
    EXPECT_NEAR(kept.transform().localScale().x, 2 * 0.5f, 1e-4f);
    Steps(2, 0.25);
    EXPECT_EQ(numbers->ActiveCount(), 0);

    numbers->SpawnText({0, 0}, "3");
    Step(0.25);
    TextIndicatorBehavior& shown = *numbers->Indicators()[0].indicator;
    Destroy(numbers->gameObject());
    Step(0.25);
    Destroy(shown.gameObject());
    Step(0.25);
}

// A label destroyed after the list moved it (a number listed before it ended) is dropped where
// it now is, and the others go on.
TEST_F(WorldSpaceTextTest, ALabelMovedUpTheListIsDroppedWhereItNowIs) {
    numbers->SpawnText({0, 0}, "1");
    Steps(2, 0.25);
    numbers->SpawnText({1, 0}, "2");
    numbers->SpawnText({2, 0}, "3");
    Step(0.25);
    TextIndicatorBehavior& second = *numbers->Indicators()[1].indicator;
    TextIndicatorBehavior& third = *numbers->Indicators()[2].indicator;
    Step(0.25);
    ASSERT_EQ(numbers->ActiveCount(), 2);
    ASSERT_EQ(numbers->Indicators()[0].indicator.Get(), &third);
    Destroy(third.gameObject());
    Step(0.25);
    EXPECT_NEAR(second.transform().localScale().x, 2 * 0.75f, 1e-4f);
    Steps(2, 0.25);
    EXPECT_EQ(numbers->ActiveCount(), 0);
}

// No job runs without numbers; a number spawned while the job runs waits, joins after the job
// completes and is first animated in the next frame.
TEST_F(WorldSpaceTextTest, ANumberSpawnedWhileTheJobRunsJoinsTheNextFrame) {
    auto& probe = GameObject::Create("Probe").AddComponent<SpawnDuringUpdate>();
    probe.numbers = numbers;
    Step(0.25);
    EXPECT_FALSE(probe.sawJobRunning);

    numbers->SpawnText({0, 0}, "early");
    probe.armed = true;
    Step(0.25);
    EXPECT_TRUE(probe.sawJobRunning);
    EXPECT_EQ(numbers->WaitingCount(), 0);
    ASSERT_EQ(numbers->ActiveCount(), 2);
    TextIndicatorBehavior& late = *numbers->Indicators()[1].indicator;
    EXPECT_EQ(late.textComponent->text(), "late");
    EXPECT_FLOAT_EQ(late.transform().localScale().x, 1) << "not animated in the frame it joined";
    Step(0.25);
    EXPECT_NEAR(late.transform().localScale().x, 2 * 0.25f, 1e-4f);
}

// The curve table is read clamped to its ends, a NaN age counting as the end, and blended
// between samples.
TEST(IndicatorJobTest, CurveReadsAreClampedAndBlended) {
    std::array<Vector2, IndicatorJob::CURVE_SAMPLES> table;
    for (int i = 0; i < IndicatorJob::CURVE_SAMPLES; ++i)
        table[static_cast<size_t>(i)] = {i / 49.0f, 2 * i / 49.0f};
    IndicatorJob job;
    job.scalePositionCurve = table.data();
    struct Case {
        float t;
        Vector2 expected;
    };
    for (const Case& c : {Case{-1, {0, 0}}, Case{0, {0, 0}}, Case{0.5f, {0.5f, 1}}, Case{1, {1, 2}},
                          Case{3, {1, 2}}, Case{std::numeric_limits<float>::quiet_NaN(), {1, 2}}}) {
        const Vector2 value = job.EvaluateCurve(c.t);
        EXPECT_NEAR(value.x, c.expected.x, 1e-5f) << c.t;
        EXPECT_NEAR(value.y, c.expected.y, 1e-5f) << c.t;
    }
}

} // namespace
} // namespace Quellhorn::Testing
