/*
 * Checks a straight-flying shot from launch to its end by stepping a real engine in quarter-second
 * frames. The fixture builds a camera, an easing host and one shot with its parts, and counts how
 * often the shot announces its finish. A typical test sets the design speed or lifetime, calls
 * Init to launch, steps some frames and reads the shot back. An ending shows in two ways: the
 * object turns inactive, and the finish count rises unless the shot merely left the view.
 */
#include "core/easing/EasingManager.h"
#include "core/easing/IEasingCoroutine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "run/projectiles/SimplePlayerProjectileBehavior.h"
#include "tests/support/EngineFixture.h"

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::SimplePlayerProjectileBehavior;

// Looks the sprite up by name before making it, so a square already in the library is reused. 100
// pixels at 100 pixels per unit give a square one unit wide, and the centred pivot puts its edges
// half a unit either side of the shot's position.
const Sprite& UnitSquare() {
    if (const Sprite* made = Sprite::Find("projectile test square"))
        return *made;
    Image image(100, 100);
    image.Fill({255, 255, 255, 255});
    SpriteSettings settings;
    settings.pixelsPerUnit = 100;
    settings.pivot = {0.5f, 0.5f};
    return *SpriteLibrary::Add("projectile test square", image, settings);
}

// The hero's projectile multipliers, as the hero would publish them.
class HeroStats : public Component, public Core::IPlayerProjectileStats {
public:
    float SizeMultiplier() const override { return size; }
    float ProjectileSpeedMultiplier() const override { return speed; }
    float DurationMultiplier() const override { return duration; }
    // A multiplier of 1 leaves the design value as it is, so a test changes just the ones it is
    // about.
    float size = 1, speed = 1, duration = 1;
};

// A camera of size 5 at the origin over the default 540x960 screen (half width 2.8125), and one
// pooled-style straight shot: a unit square sprite, a trail, a particle system, a rotating part.
// Frames are a quarter second, so the game clock stays exact.
class SimplePlayerProjectileTest : public EngineTest {
protected:
    static constexpr double frame = 0.25;

    void SetUp() override {
        EngineTest::SetUp();
        Start();
        // ScaleRotatingPart runs its tween through the easing system, so the scene needs a host
        // for it.
        GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
        GameObject::Create("Main Camera").AddComponent<Camera>().SetOrthographicSize(5);

        GameObject& object = GameObject::Create("Shot");
        shot = &object.AddComponent<SimplePlayerProjectileBehavior>();
        sprite = &object.AddComponent<SpriteRenderer>();
        sprite->SetSprite(&UnitSquare());
        trail = &object.AddComponent<TrailRenderer>();
        part = &GameObject::Create("Blade", object.transform());
        particles = &GameObject::Create("Sparks", object.transform()).AddComponent<ParticleSystem>();
        shot->SetSpriteRenderer(sprite);
        shot->SetTrail(trail);
        shot->SetRotatingPart(part);
        shot->AddParticles(particles);
        // Two units a second is half a unit a frame. A test that needs another pace sets it before
        // Init, which multiplies the design value.
        shot->SetSpeed(2);
        // Counting, rather than noting that it happened, lets a test show that a shot ending for
        // two reasons at once announces it a single time.
        shot->onFinished.Add([this](SimplePlayerProjectileBehavior* finished) {
            EXPECT_EQ(finished, shot);
            ++finishes;
        });
    }

    bool Active() const { return shot->gameObject().activeSelf(); }

    SimplePlayerProjectileBehavior* shot = nullptr;
    SpriteRenderer* sprite = nullptr;
    TrailRenderer* trail = nullptr;
    GameObject* part = nullptr;
    ParticleSystem* particles = nullptr;
    int finishes = 0;
};

TEST_F(SimplePlayerProjectileTest, InitLaunchesWithTheHerosMultipliers) {
    HeroStats& hero = GameObject::Create("Hero").AddComponent<HeroStats>();
    hero.size = 1.5f;
    hero.speed = 2;
    hero.duration = 3;
    Core::IPlayerProjectileStats::SetCurrent(&hero);
    shot->SetLifetime(0.5f);
    // Leftovers of an earlier flight: Init has to empty the effects and set the part's angle
    // outright instead of adding to these 45 degrees.
    shot->Effects().push_back(std::make_shared<Core::Effect>(Core::EffectType::Speed, 0.5f));
    part->transform().SetRotation(Quaternion::AroundZ(45));

    shot->Init({1, -1}, {1, 0});
    EXPECT_TRUE(shot->Effects().empty());
    EXPECT_EQ(shot->transform().position(), Vector3(1, -1, 0));
    EXPECT_EQ(shot->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
    // Design value times multiplier: speed 2 x 2 = 4 and lifetime 0.5 x 3 = 1.5.
    EXPECT_FLOAT_EQ(shot->Speed(), 4);
    EXPECT_FLOAT_EQ(shot->LifeTime(), 1.5f);
    EXPECT_TRUE(particles->isEmitting());
    // Facing right is up turned 270 degrees counter-clockwise, whatever the last flight left.
    EXPECT_NEAR(part->transform().rotation().ZDegrees(), 270, 1e-3);

    // At speed 4 a quarter-second frame covers one unit, from x = 1 to x = 2.
    Step(frame);
    EXPECT_NEAR(shot->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(shot->transform().position().y, -1, 1e-5);
}

TEST_F(SimplePlayerProjectileTest, WithoutAHeroTheDesignValuesHold) {
    // No stats are published here, so each multiplier counts as 1.
    shot->SetLifetime(0.75f);
    shot->Init({0, 0}, {0, 1});
    EXPECT_EQ(shot->transform().localScale(), Vector3::One());
    EXPECT_FLOAT_EQ(shot->Speed(), 2);
    EXPECT_FLOAT_EQ(shot->LifeTime(), 0.75f);
}

// A flight of exactly its lifetime has not run out; the frame after, it ends once.
TEST_F(SimplePlayerProjectileTest, TheLifetimeMustBeExceededToRunOut) {
    // Standing still keeps the shot in view, so the lifetime alone can end it. Two frames make
    // exactly 0.5 s; the third makes 0.75 s and exceeds it.
    shot->SetSpeed(0);
    shot->SetLifetime(0.5f);
    shot->Init({0, 0}, {0, 1});
    Steps(2, frame);
    EXPECT_TRUE(Active());
    EXPECT_EQ(finishes, 0);
    Step(frame);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_EQ(finishes, 1);
}

TEST_F(SimplePlayerProjectileTest, WithNoLifetimeItFliesOnInsideTheView) {
    shot->SetSpeed(0);
    shot->Init({0, 0}, {0, 1});
    // Ten seconds of flight with no lifetime set, which must not be taken as a lifetime of 0 that
    // runs out at once.
    Steps(40, frame);
    EXPECT_TRUE(Active());
    EXPECT_EQ(finishes, 0);
}

TEST_F(SimplePlayerProjectileTest, LeavingTheViewClearsItQuietly) {
    shot->SetSpeed(4);
    shot->Init({2.5f, 0}, {1, 0});
    Step(frame); // to 3.5: the square's left edge 3 is beyond the view's 2.8125
    EXPECT_TRUE(Active());
    // The view check goes by where the previous frame left the shot, so the frame that carries it
    // out ends with it still active and this one clears it.
    Step(frame);
    EXPECT_FALSE(Active());
    EXPECT_EQ(finishes, 0);
}

TEST_F(SimplePlayerProjectileTest, WithoutASpriteRendererLeavingTheViewDoesNotClear) {
    shot->SetSpriteRenderer(nullptr);
    shot->SetSpeed(40);
    shot->Init({0, 0}, {1, 0});
    // Ten units a frame take it to x = 80, far outside the view, which is judged by the sprite
    // renderer's bounds.
    Steps(8, frame);
    EXPECT_TRUE(Active());
    EXPECT_GT(shot->transform().position().x, 50);
}

TEST_F(SimplePlayerProjectileTest, LeavingTheViewAsTheLifetimeEndsFinishesOnce) {
    shot->SetLifetime(0.5f);
    shot->Init({2.5f, 0}, {1, 0}); // 0.5 units a frame: out of view at the start of frame 3
    Steps(2, frame);
    EXPECT_TRUE(Active());
    // Both endings fall due in this frame: 0.75 s exceeds the lifetime, and the square's left edge
    // at 3 is past 2.8125. The finish is still announced, once.
    Step(frame);
    EXPECT_FALSE(Active());
    EXPECT_EQ(finishes, 1);
}

TEST_F(SimplePlayerProjectileTest, AContactEndsTheFlightOnlyWhenItSelfDestructs) {
    shot->gameObject().AddComponent<CircleCollider2D>().SetIsTrigger(true);
    GameObject& enemy = GameObject::Create("Enemy");
    // The enemy stays inactive until the shot has flown a frame, so the contact begins at a known
    // moment in each pass.
    enemy.SetActive(false);
    enemy.transform().SetPosition({0, 0.5f});
    enemy.AddComponent<CircleCollider2D>();
    for (bool selfDestruct : {false, true}) {
        SCOPED_TRACE(selfDestruct);
        finishes = 0;
        shot->gameObject().SetActive(true);
        shot->SetSpeed(0);
        shot->SetSelfDestructOnHit(selfDestruct);
        shot->Init({0, 0}, {0, 1});
        Step(frame);
        enemy.SetActive(true);
        Step(frame);
        EXPECT_EQ(Active(), !selfDestruct);
        EXPECT_EQ(finishes, selfDestruct ? 1 : 0);
        enemy.SetActive(false);
    }
}

TEST_F(SimplePlayerProjectileTest, ClearStopsTheRotatingPartsTween) {
    // The part takes the start scale at once, before a frame has run. Holding the tween lets the
    // test ask about it after Clear.
    std::shared_ptr<Core::Easing::IEasingCoroutine> tween =
        shot->ScaleRotatingPart(Vector3(0, 0, 1), Vector3::One());
    ASSERT_TRUE(tween);
    EXPECT_EQ(part->transform().localScale(), Vector3(0, 0, 1));
    EXPECT_TRUE(tween->IsActive());
    shot->Clear();
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(Active());

    // With no part to scale there is no tween, so callers must be ready for a null result.
    shot->SetRotatingPart(nullptr);
    EXPECT_EQ(shot->ScaleRotatingPart(Vector3::Zero(), Vector3::One()), nullptr);
}

} // namespace
} // namespace Quellhorn::Testing
