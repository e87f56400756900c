/*
 * Checks when a sprite counts as visible, what bounds it reports and how cameras convert points.
 * Visibility comes down to whether the sprite's bounds overlap the camera's view, so the tests
 * move or resize one side and ask again, mostly without running a frame in between. The view's
 * half height is the camera size, and its half width is that times the aspect, which comes from
 * the screen unless the camera is given its own.
 */
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

// A 1x1-unit square sprite with its pivot at `pivot`, made once per process.
const Sprite& Square(const char* name, Vector2 pivot) {
    // The name alone decides the lookup: asking for a known name with another pivot returns the
    // sprite first made under it. Each pivot therefore needs a name of its own.
    if (const Sprite* made = Sprite::Find(name))
        return *made;
    Image image(100, 100);
    image.Fill({255, 255, 255, 255});
    SpriteSettings settings;
    settings.pixelsPerUnit = 100;
    settings.pivot = pivot;
    return *SpriteLibrary::Add(name, image, settings);
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// A camera of size 5 at the origin over the default 540x960 screen (half width 2.8125) and a
// unit square sprite.
class VisibilityTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        camera = &GameObject::Create("camera").AddComponent<Camera>();
        sprite = &GameObject::Create("sprite").AddComponent<SpriteRenderer>();
        sprite->SetSprite(&Square("unit square", {0.5f, 0.5f}));
    }
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(VisibilityTest, FollowsCameraMovesAndSizeChanges) {
    struct Case {
        Vector2 spriteAt, cameraAt;
        float size;
        bool visible;
    } cases[] = {
        {{0, 0}, {0, 0}, 5, true},
        {{3.2f, 0}, {0, 0}, 5, true}, // left edge 2.7 inside
        {{3.4f, 0}, {0, 0}, 5, false},
        {{3.4f, 0}, {0, 0}, 6, true}, // half width grows to 3.375
        {{3.4f, 0}, {1, 0}, 5, true},
        {{0, 5.6f}, {0, 0}, 5, false}, // bottom edge 5.1 above 5
        {{0, 5.6f}, {0, 0}, 5.2f, true},
        {{0, 5.6f}, {0, 0.2f}, 5, true},
        {{0, 0}, {100, 0}, 5, false},
        {{-3.4f, -5.6f}, {0, 0}, 5, false},
        {{-3.3f, -5.4f}, {-0.1f, -0.1f}, 5, true},
    };
    // The sprite reaches 0.5 to each side of its centre. At x = 3.4 its left edge is 2.9, outside
    // 2.8125, until the camera moves to x = 1 and the view's right edge to 3.8125. In the last
    // case the sprite's right edge is -2.8 and the view's left edge -2.9125, so they overlap.
    for (const Case& c : cases) {
        sprite->transform().SetPosition(c.spriteAt);
        camera->transform().SetPosition(c.cameraAt);
        camera->SetOrthographicSize(c.size);
        EXPECT_EQ(sprite->IsVisible(), c.visible)
            << "sprite at " << c.spriteAt.x << "," << c.spriteAt.y << " camera at " << c.cameraAt.x << ","
            << c.cameraAt.y << " size " << c.size;
    }
}

TEST_F(VisibilityTest, ScreenShapeChangesTheViewWidth) {
    sprite->transform().SetPosition({4, 0});
    EXPECT_FALSE(sprite->IsVisible());
    Screen::SetSize(1080, 960); // now wider than high: half width 5.625
    EXPECT_TRUE(sprite->IsVisible());
    // The camera's own aspect wins over the screen's: the half width becomes 5 * 0.5 = 2.5, short
    // of the sprite's left edge at 3.5.
    camera->SetAspect(0.5f);
    EXPECT_FALSE(sprite->IsVisible());
}

TEST_F(VisibilityTest, NothingIsVisibleWithoutALiveCameraOrContent) {
    EXPECT_TRUE(sprite->IsVisible());
    camera->SetEnabled(false);
    EXPECT_FALSE(sprite->IsVisible());
    // Each switch is turned back on before the next is tried, so that every failure to show has a
    // single cause.
    camera->SetEnabled(true);
    sprite->gameObject().SetActive(false);
    EXPECT_FALSE(sprite->IsVisible());
    sprite->gameObject().SetActive(true);
    sprite->SetSprite(nullptr);
    EXPECT_FALSE(sprite->IsVisible());
}

TEST_F(VisibilityTest, BoundsFollowTransformDrawModeAndFlip) {
    Transform& place = sprite->transform();
    place.SetPosition({1, 2});
    ExpectRect(sprite->bounds(), {0.5f, 1.5f, 1, 1});
    place.SetLocalScale({2, 3, 1});
    ExpectRect(sprite->bounds(), {0, 0.5f, 2, 3});
    place.SetLocalScale({1, 1, 1});
    place.SetEulerZ(45);
    float diagonal = std::sqrt(2.0f);
    // The box stays aligned to the axes, so a unit square turned by 45 degrees needs its diagonal,
    // about 1.414, on both sides.
    ExpectRect(sprite->bounds(), {1 - diagonal / 2, 2 - diagonal / 2, diagonal, diagonal});
    place.SetEulerZ(0);
    sprite->SetDrawMode(SpriteDrawMode::Sliced);
    sprite->SetSize({4, 0.5f});
    // Sliced mode takes its extent from SetSize instead of the sprite: x starts at 1 - 4 / 2 and y
    // at 2 - 0.5 / 2.
    ExpectRect(sprite->bounds(), {-1, 1.75f, 4, 0.5f});

    // A corner pivot: flipping mirrors the sprite about it, to the other side.
    sprite->SetDrawMode(SpriteDrawMode::Simple);
    sprite->SetSprite(&Square("corner square", {0, 0}));
    ExpectRect(sprite->bounds(), {1, 2, 1, 1});
    sprite->SetFlipX(true);
    ExpectRect(sprite->bounds(), {0, 2, 1, 1});
    sprite->SetFlipY(true);
    ExpectRect(sprite->bounds(), {0, 1, 1, 1});
}

TEST_F(VisibilityTest, CameraConversionsAgree) {
    camera->transform().SetPosition({10, -4, -10});
    camera->SetOrthographicSize(2);
    // The half height is 2 and the half width 2 * 540 / 960 = 1.125, so the corner is at (8.875,
    // -6).
    Vector3 bottomLeft = camera->ViewportToWorldPoint({0, 0, 0});
    EXPECT_NEAR(bottomLeft.x, 10 - 2 * 0.5625f, 1e-4f);
    EXPECT_NEAR(bottomLeft.y, -6, 1e-4f);
    Vector3 screen = camera->WorldToScreenPoint({10.5f, -3, 0});
    EXPECT_NEAR(screen.x, 270 + 0.5f * 240, 1e-3f); // 960 / 4 = 240 pixels per unit
    EXPECT_NEAR(screen.y, 480 + 240, 1e-3f);
    Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, 10.5f, 1e-4f);
    EXPECT_NEAR(back.y, -3, 1e-4f);
    // The view ends at 1 in clip space. The point's y of -2 is exactly the top edge, -4 + 2, while
    // its x is 2 from the centre against a half width of 1.125, about 1.78.
    Vector3 clip =
        camera->projectionMatrix().MultiplyPoint(camera->worldToCameraMatrix().MultiplyPoint({12, -2, 0}));
    EXPECT_NEAR(clip.y, 1, 1e-4f);
    EXPECT_GT(clip.x, 1); // beyond the right edge
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(VisibilityTest, MainCameraIsTheLowestDepth) {
    auto& second = GameObject::Create("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    // The second camera does not displace the first just by existing; it takes over once its depth
    // is lower, and loses the role when its object goes inactive.
    second.SetDepth(-5);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(VisibilityTest, PixelPerfectCameraSizesTheViewFromTheAssetDensity) {
    auto& pixelPerfect = camera->gameObject().AddComponent<PixelPerfectCamera>();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5); // 960 / (2 * 96)
    sprite->transform().SetPosition({0, 5.6f});
    EXPECT_FALSE(sprite->IsVisible());
    pixelPerfect.SetAssetsPPU(80); // a clip easing the density zooms out
    Step();
    // The new size is 960 / (2 * 80) = 6, which brings the sprite's bottom edge at 5.1 into view.
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 6);
    EXPECT_TRUE(sprite->IsVisible());
}

} // namespace
} // namespace Quellhorn::Testing
