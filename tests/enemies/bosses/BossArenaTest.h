/*
 * A fixture that puts one boss into a running stage with the things that could disturb a
 * measurement taken away. SetUp readies the run, then a test calls Land to raise the arena's fence
 * and spawn the boss, and moves time on with StepFor or StepUntil. SetUp fills the three pointers,
 * while center gets its value from Land, so a check against it must come after that call.
 */
#pragma once

#include "enemies/bosses/BossType.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/RunSceneTest.h"
#include "tests/support/WeaponChoice.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Quellhorn::Testing {

using Core::StageController;
using Core::Enemy::BossType;
using Engine::Vector2;
using Engine::Vector3;

inline constexpr double FRAME = 0.02;

// Degrees of `v` counter-clockwise from straight up, in [0, 360).
inline float AngleFromUp(Vector2 v) {
    // Passing -x and y instead of the usual y and x puts zero at straight up and turns to the
    // left: (-1, 0) gives 90, and (1, 0) gives -90, which becomes 270 below.
    float degrees = std::atan2(-v.x, v.y) * Engine::Rad2Deg;
    return degrees < 0 ? degrees + 360 : degrees;
}

// A boss in the real run scene on the first stage, in its raised arena, with the timeline held
// and the waves' enemies gone, the hero standing still and untouchable.
class BossArenaTest : public RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        ASSERT_TRUE(TakeFirstOffer([this] { Step(FRAME); }));
        // Seeded after the offer is taken, so draws made during setup don't change what a test
        // sees.
        Engine::Random::InitState(9);
        StageController::Director()->Pause();
        spawner = StageController::EnemiesSpawner();
        spawner->KillEveryEnemy();
        // Land spawns its boss without a timeline clip, so the flag is raised by hand.
        spawner->IsBossfightActive = true;
        hero = Core::PlayerBehavior::Player();
        hero->RecalculateMaxHP(1000);
        hero->RecalculateDamageReduction(100);
        field = StageController::FieldManager();
    }
    // The hero is placed before the boss exists, so a boss that looks for him at once finds him at
    // `heroAt`. The result is null when the spawned boss is no T, so assert it before use.
    template <class T> T* Land(BossType type, Vector2 heroAt = {0, 0}) {
        hero->transform().SetPosition(Vector3(heroAt));
        center = field->SpawnFence(type, {0, 1.5f});
        return dynamic_cast<T*>(spawner->SpawnBoss(type, center, nullptr));
    }
    void StepFor(double seconds) {
        // The 1e-9 absorbs rounding in the summed frames: 0.2 s takes ten steps even if the tenth
        // sum falls a hair short, where a plain comparison would take an eleventh.
        for (double waited = 0; waited < seconds - 1e-9; waited += FRAME)
            Step(FRAME);
    }
    template <class F> bool StepUntil(F done, double seconds) {
        for (double waited = 0; waited < seconds; waited += FRAME) {
            if (done())
                return true;
            Step(FRAME);
        }
        return done();
    }

    Core::Enemy::EnemiesSpawner* spawner = nullptr;
    Core::PlayerBehavior* hero = nullptr;
    Core::StageFieldManager* field = nullptr;
    Vector2 center;
};

} // namespace Quellhorn::Testing
