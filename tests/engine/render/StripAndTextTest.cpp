/*
 * Checks lines, trails and world text by their measured bounds and by the colour of pixels. The
 * fixture starts the engine and adds one camera, so a test has only its own object to create.
 * Picture builds a frame from the render system and rasterises it into an image, which the tests
 * sample at world positions. The trail test counts points instead, because they come and go with
 * stepped game time.
 */
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/sdl/OffscreenRaster.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RenderTestScene.h"

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

// A camera of size 5 at the origin on a black background: 96 pixels per unit.
class StripAndTextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        GameObject::Create("camera").AddComponent<Camera>().SetBackgroundColor(Color::Black());
    }
    Image Picture() {
        Image picture;
        // This is an EXPECT because gtest's ASSERT macros work only in functions that return void.
        EXPECT_TRUE(RasteriseFrame(engine->System<RenderSystem>().BuildFrame(), picture));
        return picture;
    }
};

TEST_F(StripAndTextTest, LineIsDrawnAlongItsPointsWithItsWidth) {
    auto& line = GameObject::Create("line").AddComponent<LineRenderer>();
    line.SetPositions({{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}});
    line.SetWidth(0.2f, 0.2f);
    line.SetColors(Color{1, 0, 0, 1}, Color{1, 0, 0, 1});
    // Half the width of 0.2 is added on each side of the points, so x runs from -1.1 to 1.1.
    Rect b = line.bounds();
    EXPECT_NEAR(b.x, -1.1f, 1e-5f);
    EXPECT_NEAR(b.width, 2.2f, 1e-5f);
    EXPECT_NEAR(b.height, 2.2f, 1e-5f);
    Image picture = Picture();
    EXPECT_TRUE(Near(RenderTestScene::At(picture, {0, 0}), Hex("#ff0000")));
    EXPECT_TRUE(Near(RenderTestScene::At(picture, {1, 1}), Hex("#ff0000")));
    EXPECT_TRUE(Near(RenderTestScene::At(picture, {0, 0.2f}), Hex("#000000"))) << "outside the width";
    EXPECT_TRUE(Near(RenderTestScene::At(picture, {0, 1}), Hex("#000000"))) << "no segment back to the start";
    // The closing segment from (1, 2) to (-1, 0) has its middle at (0, 1), the pixel that was
    // black before.
    line.SetLoop(true);
    EXPECT_TRUE(Near(RenderTestScene::At(Picture(), {0, 1}), Hex("#ff0000"))) << "the loop closes";
}

TEST_F(StripAndTextTest, TrailRecordsMovesAndForgetsOldPoints) {
    GameObject& mover = GameObject::Create("mover");
    auto& trail = mover.AddComponent<TrailRenderer>();
    trail.SetTime(0.35f);
    trail.SetMinVertexDistance(0.1f);
    for (int i = 0; i < 3; ++i) {
        mover.transform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
        Step(0.1);
    }
    EXPECT_EQ(trail.positionCount(), 3);
    Step(0.1); // not moved: no new point
    EXPECT_EQ(trail.positionCount(), 3);
    EXPECT_TRUE(trail.IsVisible());
    // The points date from 0.1, 0.2 and 0.3 s. At 0.6 s their ages are 0.5, 0.4 and 0.3 s, and
    // 0.35 s keeps just the last.
    Steps(2, 0.1);
    EXPECT_EQ(trail.positionCount(), 1) << "points older than the trail's time are gone";

    Time::SetTimeScale(0);
    trail.SetEmitting(false);
    mover.transform().SetPosition({3, 0, 0});
    Steps(5, 0.1);
    EXPECT_EQ(trail.positionCount(), 1) << "game time stopped: nothing ages, nothing recorded";
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_FALSE(trail.IsVisible());
    Time::SetTimeScale(1);
}

TEST_F(StripAndTextTest, WorldTextIsMeasuredAlignedAndDrawn) {
    GameObject& label = GameObject::Create("damage");
    label.transform().SetPosition({0, 1, 0});
    auto& text = label.AddComponent<WorldText>();
    text.SetText("120");
    text.SetCharacterSize(1);
    text.SetColor({1, 1, 0, 1});
    float width = text.preferredWidth();
    EXPECT_GT(width, 1.0f);
    EXPECT_LT(width, 3.0f);
    Rect centred = text.bounds();
    EXPECT_NEAR(centred.x, -width / 2, 1e-4f);
    // A line of height 1 centred on y = 1 starts at 0.5.
    EXPECT_NEAR(centred.y, 0.5f, 1e-4f);
    text.SetAlignment(TextAlignment::Left);
    EXPECT_NEAR(text.bounds().x, 0, 1e-4f);
    label.transform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(text.bounds().width, 2 * width, 1e-4f);
    label.transform().SetLocalScale({1, 1, 1});

    Image picture = Picture();
    int lit = 0;
    // Left alignment still holds, so the text runs from x = 0 to width. A step of 0.02 is about
    // two pixels.
    for (float x = 0; x < width; x += 0.02f)
        lit += Near(RenderTestScene::At(picture, {x, 1}), Hex("#ffff00"), 40);
    EXPECT_GT(lit, 5) << "digits cross the middle of the line";
    text.SetText("");
    EXPECT_FALSE(text.IsVisible());
}

} // namespace
} // namespace Quellhorn::Testing
