/*
 * Checks that tweens started through EasingExtensions carry a property from its current value to
 * the target as the engine steps. The fixture starts a headless engine and creates an
 * EasingManager before any tween is made. Tests advance in steps of a quarter, so a tween of
 * duration 1 is halfway after two steps and complete after four. Completion runs the finish
 * action, while stopping a tween or losing its object ends it without one. Some tests change the
 * property or the target between steps to see which parts a tween rewrites.
 */
#include "core/easing/EasingExtensions.h"

#include "core/easing/EasingManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Quellhorn::Core::Easing;
using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

// A headless engine with a live host and one tweened object with a sprite and a sound source.
class EasingExtensionsTest : public EngineTest {
protected:
    // A quarter is exact in binary, so two steps sum to exactly 0.5 and four to exactly 1. That
    // lets several tests compare results with plain equality.
    static constexpr double quarter = 0.25;

    void SetUp() override {
        EngineTest::SetUp();
        Start();
        // Created here so that the host exists before any test starts a tween.
        GameObject::Create("Easing Host").AddComponent<EasingManager>();
        object = &GameObject::Create("Tweened");
        sprite = &object->AddComponent<SpriteRenderer>();
        source = &object->AddComponent<AudioSource>();
    }

    GameObject* object = nullptr;
    SpriteRenderer* sprite = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(EasingExtensionsTest, EveryTweenWritesItsPropertyAndEndsOnTheTarget) {
    using Values = std::vector<float>;
    // One tween reduced to callbacks: `prepare` sets the starting value, `start` launches the
    // tween and `read` flattens the property into floats. That way vectors, colours and single
    // numbers share one loop.
    struct Case {
        std::string name;
        std::function<void()> prepare;
        std::function<std::shared_ptr<IEasingCoroutine>()> start;
        std::function<Values()> read;
        Values half;
        Values end;
    };
    auto position = [this] {
        Vector3 p = object->transform().position();
        return Values{p.x, p.y, p.z};
    };
    auto overlay = [this] {
        Color c = sprite->overlay();
        return Values{c.r, c.g, c.b, c.a};
    };
    auto tint = [this] {
        Color c = sprite->color();
        return Values{c.r, c.g, c.b, c.a};
    };
    // The `half` values are midpoints between the prepared value and the target. For the position,
    // x goes from 2 to 4 and passes 3, y from 4 to 0 passes 2, and z from 6 to 2 passes 4.
    const Case cases[] = {
        {"position",
         [this] {
             object->transform().SetPosition({2, 4, 6});
         },
         [this] {
             return EasingExtensions::DoPosition(object->transform(), Vector3{4, 0, 2}, 1);
         },
         position,
         {3, 2, 4},
         {4, 0, 2}},
        {"local scale",
         [this] {
             object->transform().SetLocalScale({1, 1, 1});
         },
         [this] {
             return EasingExtensions::DoLocalScale(object->transform(), Vector3{3, 0, 1}, 1);
         },
         [this] {
             Vector3 s = object->transform().localScale();
             return Values{s.x, s.y, s.z};
         },
         {2, 0.5f, 1},
         {3, 0, 1}},
        {"overlay by name",
         [this] { sprite->SetColor("_Overlay", Color::Clear()); },
         [this] {
             // Reaches by name the same property that the next case reaches by id; both are read
             // back through overlay().
             return EasingExtensions::DoColor(*sprite, "_Overlay", Color{1, 0.5f, 0, 1}, 1);
         },
         overlay,
         {0.5f, 0.25f, 0, 0.5f},
         {1, 0.5f, 0, 1}},
        {"overlay by id",
         [this] {
             sprite->SetColor(SpriteRenderer::overlayId, Color{1, 1, 1, 1});
         },
         [this] { return EasingExtensions::DoColor(*sprite, SpriteRenderer::overlayId, Color::Clear(), 1); },
         overlay,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {0, 0, 0, 0}},
        {"dissolve by name",
         [this] { sprite->SetFloat("_Disolve", 0); },
         [this] { return EasingExtensions::DoFloat(*sprite, "_Disolve", 1, 1); },
         [this] { return Values{sprite->dissolve()}; },
         {0.5f},
         {1}},
        {"dissolve by id",
         [this] { sprite->SetFloat(SpriteRenderer::dissolveId, 1); },
         [this] { return EasingExtensions::DoFloat(*sprite, SpriteRenderer::dissolveId, 0, 1); },
         [this] { return Values{sprite->dissolve()}; },
         {0.5f},
         {0}},
        {"sprite alpha",
         [this] {
             // Three different colour channels, so a fade that disturbed or swapped any of them
             // would show in the four values read back.
             sprite->SetColor(Color{0.2f, 0.4f, 0.6f, 1});
         },
         [this] { return EasingExtensions::DoAlpha(*sprite, 0, 1); },
         tint,
         {0.2f, 0.4f, 0.6f, 0.5f},
         {0.2f, 0.4f, 0.6f, 0}},
        {"volume",
         [this] { source->SetVolume(1); },
         [this] { return EasingExtensions::DoVolume(*source, 0.5f, 1); },
         [this] { return Values{source->volume()}; },
         {0.75f},
         {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before `start`, because the tween sets out from the value the property
        // holds.
        c.prepare();
        int finished = 0;
        std::shared_ptr<IEasingCoroutine> tween = c.start();
        // Counts calls instead of setting a flag, so a finish action that ran twice would be
        // caught.
        tween->SetOnFinish([&] { ++finished; });
        Steps(2, quarter);
        Values half = c.read();
        // The loop below indexes c.half by the size of `half`, so a mismatch must end the test
        // here.
        ASSERT_EQ(half.size(), c.half.size());
        for (size_t i = 0; i < half.size(); ++i)
            EXPECT_NEAR(half[i], c.half[i], 1e-6f) << i;
        // Five steps in all, one more than the tween needs. The extra one shows that the value
        // stays put and the finish action is not repeated.
        Steps(3, quarter);
        // Exact equality on purpose: the last write must be the target itself, not an interpolated
        // value close to it.
        EXPECT_EQ(c.read(), c.end);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(EasingExtensionsTest, UiTweensWriteRectanglesGroupsAndGraphics) {
    RectTransform& rect = RectTransform::Create("Panel");
    rect.SetAnchoredPosition({-2, 4});
    Vector3 local = rect.gameObject().transform().localPosition();
    // Anchored position has just x and y, so a depth of 5 is set to show that the tween leaves z
    // alone.
    rect.gameObject().transform().SetLocalPosition({local.x, local.y, 5});
    rect.SetSizeDelta({100, 50});
    auto& group = rect.gameObject().AddComponent<CanvasGroup>();
    auto& image = rect.gameObject().AddComponent<UiImage>();
    image.SetColor({0.3f, 0.6f, 0.9f, 1});
    group.SetAlpha(1);

    // Four tweens run at once on one object, two of them on the same rectangle, and none may
    // overwrite what another drives.
    EasingExtensions::DoAnchorPosition(rect, Vector2{10, 20}, 1);
    EasingExtensions::DoSizeDelta(rect, Vector2{200, 0}, 1);
    EasingExtensions::DoAlpha(group, 0, 1);
    EasingExtensions::DoAlpha(image, 0.5f, 1);
    Steps(2, quarter);
    // Halfway from -2 to 10 is 4, and from 4 to 20 is 12. The size goes from 100 to 150 and from
    // 50 to 25 in the same way.
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{4, 12}));
    EXPECT_EQ(rect.gameObject().transform().localPosition().z, 5);
    EXPECT_EQ(rect.sizeDelta(), (Vector2{150, 25}));
    EXPECT_EQ(group.alpha(), 0.5f);
    // Another routine recolours the graphic meanwhile; only its opacity is driven.
    image.SetColor({1, 0, 0, image.color().a});
    Steps(3, quarter);
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{10, 20}));
    EXPECT_EQ(rect.gameObject().transform().localPosition().z, 5);
    EXPECT_EQ(rect.sizeDelta(), (Vector2{200, 0}));
    EXPECT_EQ(group.alpha(), 0.0f);
    // Red is the colour set during the fade. A tween that had kept the whole starting colour would
    // have put 0.3, 0.6, 0.9 back.
    EXPECT_EQ(image.color(), (Color{1, 0, 0, 0.5f}));
}

TEST_F(EasingExtensionsTest, SpriteAlphaKeepsTheColourAnotherRoutineSets) {
    sprite->SetColor(Color{1, 1, 1, 1});
    EasingExtensions::DoAlpha(*sprite, 0, 1);
    Step(quarter);
    // Passes the current alpha back in, so this write changes the colour channels without
    // disturbing the fade.
    sprite->SetColor(Color{1, 0, 0, sprite->color().a});
    Step(quarter);
    EXPECT_EQ(sprite->color(), (Color{1, 0, 0, 0.5f}));
    Steps(2, quarter);
    EXPECT_EQ(sprite->color(), (Color{1, 0, 0, 0}));
}

TEST_F(EasingExtensionsTest, MovingTargetTweenEndsExactlyOnTheTargetsLastPosition) {
    GameObject& target = GameObject::Create("Target");
    target.transform().SetPosition({10, 0, 0});
    // Fractions that floats can't hold exactly, so that interpolating to the end could miss the
    // target by a rounding error.
    object->transform().SetPosition({0.1f, 0.3f, 0.7f});
    bool finished = false;
    EasingExtensions::DoPosition(object->transform(), target.transform(), 1)->SetOnFinish([&] {
        finished = true;
    });
    Step(quarter);
    target.transform().SetPosition({-4.2f, 9.9f, 1.3f});
    Step(quarter);
    const Vector3 halfway = object->transform().position();
    // The start stays fixed while the target is read anew: halfway between 0.1 and the new -4.2 is
    // -2.05. The target's first x of 10 no longer plays a part.
    EXPECT_NEAR(halfway.x, (0.1f - 4.2f) / 2, 1e-5f);
    EXPECT_NEAR(halfway.y, (0.3f + 9.9f) / 2, 1e-5f);
    // Moved again for the last two steps. The final check then demands exactly this position, so
    // the end must be taken from the target as it stands at that moment.
    target.transform().SetPosition({3.3f, -0.07f, 0.11f});
    Steps(2, quarter);
    EXPECT_TRUE(finished);
    EXPECT_EQ(object->transform().position(), (Vector3{3.3f, -0.07f, 0.11f}));
}

TEST_F(EasingExtensionsTest, TweenEndsWithoutItsFinishActionWhenItsObjectIsDestroyed) {
    // `other` serves as the moving target and is ignored by the cases with a fixed goal. Both
    // callbacks get both objects, so a case can destroy either side of the tween.
    struct Case {
        std::string name;
        std::function<std::shared_ptr<IEasingCoroutine>(GameObject& moved, GameObject& other)> start;
        std::function<void(GameObject& moved, GameObject& other)> destroy;
    };
    const Case cases[] = {
        {"position",
         [](GameObject& moved, GameObject&) {
             return EasingExtensions::DoPosition(moved.transform(), Vector3{}, 1);
         },
         [](GameObject& moved, GameObject&) { Destroy(moved); }},
        {"sprite component",
         [](GameObject& moved, GameObject&) {
             return EasingExtensions::DoAlpha(*moved.GetComponent<SpriteRenderer>(), 0, 1);
         },
         [](GameObject& moved, GameObject&) { Destroy(*moved.GetComponent<SpriteRenderer>()); }},
        {"volume of a destroyed object",
         [](GameObject& moved, GameObject&) {
             return EasingExtensions::DoVolume(*moved.GetComponent<AudioSource>(), 0, 1);
         },
         [](GameObject& moved, GameObject&) { Destroy(moved); }},
        {"moving target, mover lost",
         [](GameObject& moved, GameObject& other) {
             return EasingExtensions::DoPosition(moved.transform(), other.transform(), 1);
         },
         [](GameObject& moved, GameObject&) { Destroy(moved); }},
        {"moving target, target lost",
         [](GameObject& moved, GameObject& other) {
             // Here the mover survives and the target goes, which must end the tween too, as there
             // is nowhere left to head for.
             return EasingExtensions::DoPosition(moved.transform(), other.transform(), 1);
         },
         [](GameObject&, GameObject& other) { Destroy(other); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& moved = GameObject::Create("Moved");
        moved.AddComponent<SpriteRenderer>();
        moved.AddComponent<AudioSource>();
        GameObject& other = GameObject::Create("Other");
        other.transform().SetPosition({8, 8, 0});
        // Tells later whether the object survived its case; the plain reference `moved` must not
        // be used once it may have been destroyed.
        Ref<GameObject> movedRef(&moved);
        bool finished = false;
        std::shared_ptr<IEasingCoroutine> tween =
            c.start(moved, other)->SetOnFinish([&] { finished = true; });
        Step(quarter);
        c.destroy(moved, other);
        // The destruction lands at the end of this frame; the tween ends at its next step.
        Step(quarter);
        // Taken after the tween should have ended. For a destroyed mover the zero vector is a mere
        // filler, since the comparison below is skipped.
        const Vector3 before = movedRef ? movedRef->transform().position() : Vector3{};
        // Longer than the whole duration, so a tween that was still running would reach its end
        // and set `finished`.
        Steps(6, quarter);
        EXPECT_FALSE(finished);
        EXPECT_FALSE(tween->IsActive());
        if (movedRef) {
            EXPECT_EQ(movedRef->transform().position(), before);
            // Removes a survivor before the next case; the step below lets that destruction take
            // effect.
            Destroy(*movedRef);
        }
        Step(quarter);
    }
}

TEST_F(EasingExtensionsTest, HandleTestsAcceptEmptyActiveAndEndedHandles) {
    std::shared_ptr<IEasingCoroutine> empty;
    EXPECT_FALSE(EasingExtensions::ExistsAndActive(empty));
    // An empty handle is allowed, so callers need no null check before stopping a tween.
    EasingExtensions::StopIfExists(empty);

    bool finished = false;
    auto tween = EasingExtensions::DoPosition(object->transform(), Vector3{1, 1, 1}, 1)->SetOnFinish([&] {
        finished = true;
    });
    EXPECT_TRUE(EasingExtensions::ExistsAndActive(tween));
    EasingExtensions::StopIfExists(tween);
    EXPECT_FALSE(EasingExtensions::ExistsAndActive(tween));
    // Stops a handle that has already ended, which must be harmless.
    EasingExtensions::StopIfExists(tween);
    Steps(6, quarter);
    EXPECT_FALSE(finished);
    // No step ran between the start and the stop, so the object must still be where it was
    // created.
    EXPECT_EQ(object->transform().position(), Vector3::Zero());
}

TEST_F(EasingExtensionsTest, UnknownMaterialPropertyLogsAndWritesNothing) {
    LogCapture log;
    // A value different from the tween's goal of 1, so a write that landed on the wrong property
    // would be noticed.
    sprite->SetFloat("_Disolve", 0.25f);
    EasingExtensions::DoFloat(*sprite, "_Glow", 1, 0.5f);
    Steps(3, quarter);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "_Glow"));
    EXPECT_EQ(sprite->dissolve(), 0.25f);
}

} // namespace
