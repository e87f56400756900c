#include "abilities/ui/AbilitiesIndicatorsListBehavior.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/OffscreenRaster.h"
#include "engine/ui/Canvas.h"
#include "run/player/CharacterBehavior.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/ui/GameScreenBehavior.h"
#include "run/ui/PauseWindowBehavior.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace Quellhorn;
using Engine::Vector2;

namespace {

// A run on the first stage from the real main menu, a few seconds in, with enemies about.
class DrawOrderTest : public Testing::GameBuildTest {
protected:
    void SetUp() override {
        GameBuildTest::SetUp();
        engine->StepFrames(10, 1.0 / 60);
        StartRun();
        ASSERT_TRUE(StepUntil(&Ready));
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
        ASSERT_TRUE(StepUntil([] { return Core::StageController::EnemiesSpawner()->AliveCount() >= 6; }));
    }
    // The canvas a component draws on.
    template <class T> static int OrderOf(const T* component) {
        const Engine::Canvas* canvas =
            component->gameObject().template GetComponentInParent<Engine::Canvas>();
        EXPECT_NE(canvas, nullptr);
        return canvas ? canvas->sortingOrder() : 0;
    }
};

} // namespace

// The headless picture of a run in progress, as `--screenshot` writes it: the field all over, the
// hero in the middle.
TEST_F(DrawOrderTest, AHeadlessPictureOfARunShowsTheHeroOnTheField) {
    const std::string file = "run-headless.png";
    ASSERT_TRUE(engine->backend().Screenshot(*engine, file));
    Engine::Image picture;
    ASSERT_TRUE(Engine::LoadImageFile(file, picture));
    ASSERT_EQ(picture.width, 540);
    const Engine::Pixel clear{24, 20, 36, 255};
    auto same = [](Engine::Pixel a, Engine::Pixel b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    };
    for (int y = 0; y < picture.height; y += 60)
        for (int x = 0; x < picture.width; x += 60)
            EXPECT_FALSE(same(picture.At(x, y), clear, 2)) << "bare background at " << x << ", " << y;
    // The hero's body differs from the ground a hero's width to the side.
    const Engine::Vector3 middle =
        Engine::Camera::main()->WorldToScreenPoint(Core::PlayerBehavior::Player()->transform().position());
    const int cx = static_cast<int>(middle.x), cy = picture.height - 1 - static_cast<int>(middle.y) - 30;
    int differing = 0;
    for (int dy = -30; dy <= 30; dy += 5)
        differing += same(picture.At(cx, cy + dy), picture.At(cx + 120, cy + dy), 24) ? 0 : 1;
    EXPECT_GE(differing, 5) << "no hero in the middle of the picture";
}

// A horde standing on the hero leaves the hero in sight: with the hero drawn blue and every enemy
// red, the middle of the hero's body shows blue.
TEST_F(DrawOrderTest, TheHeroIsDrawnOverEnemiesStandingOnIt) {
    Engine::Time::SetTimeScale(0);
    Core::PlayerBehavior* player = Core::PlayerBehavior::Player();
    auto* character = dynamic_cast<Core::CharacterBehavior*>(player->Character());
    ASSERT_NE(character, nullptr);
    Engine::SpriteRenderer* body = character->playerSpriteRenderer.Get();
    ASSERT_NE(body, nullptr);
    body->SetColor({0, 0, 1, 1});
    const Vector2 middle = body->bounds().Center();

    Core::Enemy::EnemiesSpawner* spawner = Core::StageController::EnemiesSpawner();
    for (int i = 0; i < spawner->AliveCount(); ++i) {
        Core::Enemy::EnemyBehavior* enemy = spawner->EnemyAt(i);
        for (Engine::SpriteRenderer* sprite :
             enemy->gameObject().GetComponentsInChildren<Engine::SpriteRenderer>())
            sprite->SetColor({1, 0, 0, 1});
        // Each enemy's own middle on the hero's.
        Engine::SpriteRenderer* look = enemy->gameObject().GetComponentInChildren<Engine::SpriteRenderer>();
        ASSERT_NE(look, nullptr);
        const Vector2 offset = middle - look->bounds().Center();
        enemy->transform().SetPosition(enemy->transform().position() +
                                       Engine::Vector3{offset.x, offset.y, 0});
    }
    engine->Step(1.0 / 60);

    Engine::Image picture;
    ASSERT_TRUE(Engine::RasteriseFrame(engine->System<Engine::RenderSystem>().BuildFrame(), picture));
    const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint({middle.x, middle.y, 0});
    const Engine::Pixel at =
        picture.At(static_cast<int>(screen.x), picture.height - 1 - static_cast<int>(screen.y));
    EXPECT_GT(at.b, at.r + 20) << "the middle of the hero shows " << int(at.r) << ", " << int(at.g) << ", "
                               << int(at.b);
}

// The rows of owned abilities show over the run screen and its dimming, and under every window,
// which draw over them where they meet.
TEST_F(DrawOrderTest, WindowsAreDrawnOverTheRowsOfOwnedAbilities) {
    auto* screen = Engine::FindObjectOfType<Core::GameScreenBehavior>(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->abilitiesLists.empty());
    const int screenOrder = OrderOf(screen);
    const int windows[] = {
        OrderOf(Engine::FindObjectOfType<Core::UI::PauseWindowBehavior>(true)),
        OrderOf(Engine::FindObjectOfType<Core::Abilities::UI::AbilitiesWindowBehavior>(true)),
        OrderOf(Engine::FindObjectOfType<Core::UI::StageFailedScreen>(true))};
    for (const auto& row : screen->abilitiesLists) {
        const int rowOrder = OrderOf(row.Get());
        EXPECT_GT(rowOrder, screenOrder);
        for (int window : windows)
            EXPECT_LT(rowOrder, window);
    }
}
