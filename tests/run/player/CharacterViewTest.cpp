/*
 * Checks a character's view and a follower in a started engine: the sprite and animator each
 * database character's template brings, the animator states that speed, defeat and revive lead to,
 * the hit flash on the sprite's overlay colour, and the offset a follower holds. The view tests
 * build their view from a named template after the fixture has added the tween host, then advance
 * time with Step and Steps. The follower test runs on PlayerTest instead, which supplies the hero
 * and the scripted input.
 */
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/CharacterBehavior.h"
#include "run/player/FollowPlayerBehavior.h"
#include "tests/run/player/PlayerTestFixture.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::CharacterBehavior;

class CharacterViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
    }

    // The name must be that of a template with a CharacterBehavior on its root, because the
    // component is dereferenced without a check.
    CharacterBehavior& MakeView(const std::string& name) {
        GameObject* made = Instantiate(Template::Named(name));
        EXPECT_NE(made, nullptr) << name;
        return *made->GetComponent<CharacterBehavior>();
    }
};

// Every character the lobby offers can be shown in a run with its own art and animations.
TEST_F(CharacterViewTest, EveryShippedCharacterHasAViewWithItsSpriteAndAnimator) {
    LogCapture log;
    const Core::CharactersDatabase database = Core::CharactersDatabase::Load();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_GT(database.CharactersCount(), 0);
    for (const Core::CharacterDataSO& character : database.characterDatas) {
        ASSERT_TRUE(Template::Exists(character.ViewTemplate())) << character.Id();
        CharacterBehavior& view = MakeView(character.ViewTemplate());
        ASSERT_TRUE(view.playerSpriteRenderer) << character.Id();
        ASSERT_NE(view.playerSpriteRenderer->sprite(), nullptr) << character.Id();
        EXPECT_EQ(view.playerSpriteRenderer->sprite()->name(), character.Id());
        ASSERT_TRUE(view.animator) << character.Id();
        EXPECT_NE(view.animator->controller(), nullptr) << character.Id();
        EXPECT_NE(view.CenterTransform(), nullptr) << character.Id();
    }
    // The capture opened before the database was loaded, so messages logged during loading count
    // here too.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CharacterViewTest, TheAnimationsFollowSpeedDefeatAndRevive) {
    CharacterBehavior& view = MakeView("Wanderer View");
    Animator& animator = *view.animator;
    Step(0.1);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    view.SetSpeed(1);
    Step(0.1);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Run"));
    view.PlayDefeatAnimation();
    Step(0.1);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Defeat"));
    // Speed goes to 0 before the revive so that the animator settles in Idle, not Run, once Revive
    // has played out.
    view.SetSpeed(0);
    view.PlayReviveAnimation();
    Step(0.1);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Revive"));
    Steps(4, 0.25);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

// The flash rises to the hit colour and falls back; a hit during a flash neither restarts it nor
// runs its own finish action.
TEST_F(CharacterViewTest, AHitFlashRunsOnceAtATime) {
    CharacterBehavior& view = MakeView("Wanderer View");
    view.hitColor = {1, 0, 0, 0.8f};
    SpriteRenderer& sprite = *view.playerSpriteRenderer;
    int firstDone = 0, secondDone = 0;
    view.FlashHit([&firstDone] { ++firstDone; });
    // The overlay takes the hit colour's red, green and blue at once with alpha 0, so alpha alone
    // has to rise to 0.8.
    EXPECT_EQ(sprite.GetColor(SpriteRenderer::overlayId), Color(1, 0, 0, 0));
    Step(0.05);
    EXPECT_NEAR(sprite.GetColor(SpriteRenderer::overlayId).a, 0.8f, 1e-5f);
    // This hit lands at the peak, 0.05 s in. The check below comes 0.12 s after the first hit,
    // when a restarted flash would be only 0.07 s old.
    view.FlashHit([&secondDone] { ++secondDone; });
    Step(0.05);
    Step(0.02);
    EXPECT_NEAR(sprite.GetColor(SpriteRenderer::overlayId).a, 0, 1e-5f);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 0);
    // Once it has ended, the next hit flashes again.
    view.FlashHit([&secondDone] { ++secondDone; });
    // Six steps of 0.02 s cover the same 0.12 s as the first flash. A count of 1 also shows that
    // the refused hit's action was dropped, not queued.
    Steps(6, 0.02);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(PlayerTest, AFollowerKeepsItsOffsetFromTheHero) {
    MakePlayer();
    auto& follower = GameObject::Create("Follower").AddComponent<Core::FollowPlayerBehavior>();
    follower.offset = {0, 1, -2};
    input->movement = {1, 0};
    Step(0.25);
    // Exact equality needs the follower to use the position the hero reached in this same frame;
    // one frame of lag would leave it behind by the whole step.
    EXPECT_EQ(follower.transform().position(), player->transform().position() + Vector3(0, 1, -2));
}

} // namespace
} // namespace Quellhorn::Testing
