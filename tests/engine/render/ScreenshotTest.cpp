#include "engine/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/OffscreenRaster.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RenderTestScene.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <limits>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

// The drawing test scene, built headless, screenshotted to a PNG and read back once for all
// the checks of this suite.
class HeadlessScreenshotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        RenderTestScene::Build();
        Step();
        path = (folder.Path() / "scene.png").string();
        ASSERT_TRUE(engine->backend().Screenshot(*engine, path));
        ASSERT_TRUE(LoadImageFile(path, picture));
        ASSERT_EQ(picture.width, 540);
        ASSERT_EQ(picture.height, 960);
    }
    TempFolder folder;
    std::string path;
    Image picture;
};

TEST_F(HeadlessScreenshotTest, SortingOrderAndLayerDecideWhatIsOnTop) {
    RenderTestScene::ExpectSorting(picture);
}
TEST_F(HeadlessScreenshotTest, FlipMirrorsAboutThePivot) {
    RenderTestScene::ExpectFlip(picture);
}
TEST_F(HeadlessScreenshotTest, SlicedKeepsItsBordersWhenStretched) {
    RenderTestScene::ExpectSliced(picture);
}
TEST_F(HeadlessScreenshotTest, TiledRepeatsTheSpriteAndStopsAtTheSize) {
    RenderTestScene::ExpectTiled(picture);
}
TEST_F(HeadlessScreenshotTest, OverlayFlashesOnlyTheSprite) {
    RenderTestScene::ExpectOverlay(picture);
}
TEST_F(HeadlessScreenshotTest, HalfDissolveRemovesAboutHalf) {
    RenderTestScene::ExpectDissolve(picture);
}

TEST_F(EngineTest, ScreenshotOfAnEmptySceneIsTheBackground) {
    Start();
    Step();
    TempFolder folder;
    std::string path = (folder.Path() / "empty.png").string();
    ASSERT_TRUE(engine->backend().Screenshot(*engine, path));
    Image picture;
    ASSERT_TRUE(LoadImageFile(path, picture));
    EXPECT_EQ(picture.width, 540);
    EXPECT_TRUE(Near(picture.At(270, 480), ToPixel(engine->System<RenderSystem>().frame().background)));
}

TEST_F(EngineTest, ScreenshotToAnUnwritablePathFails) {
    LogCapture log;
    Start();
    Step();
    EXPECT_FALSE(engine->backend().Screenshot(*engine, "/nonexistent-folder/x.png"));
    EXPECT_GT(log.Count(LogLevel::Error), 0);
}

// The software picture takes triangles that reach far past its edges (the field's tiles and the
// camera's shadow do, every frame of a run) and keeps the part inside, without reading or writing
// outside its pixels; a triangle with a corner that is not a number is left out.
TEST(SoftwarePictureTest, TrianglesReachingPastTheEdgesAreCutToThePicture) {
    Image red(4, 4);
    for (Pixel& pixel : red.pixels)
        pixel = {220, 40, 40, 255};
    int x = 0, y = 0;
    const int texture = Atlas::Place(red, false, x, y);
    const Image* page = Atlas::TextureImage(texture);
    ASSERT_NE(page, nullptr);
    const float u = (x + 2.0f) / page->width, v = (y + 2.0f) / page->height;

    DrawFrame frame;
    frame.width = 540;
    frame.height = 960;
    frame.background = {0, 0, 0, 1};
    auto quad = [&](float left, float top, float right, float bottom, int withTexture, uint8_t green) {
        const int first = static_cast<int>(frame.vertices.size());
        for (auto [px, py] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}})
            frame.vertices.push_back({px, py, 255, green, 255, 255, u, v});
        for (int corner : {0, 1, 2, 0, 2, 3})
            frame.indices.push_back(corner);
        frame.batches.push_back({withTexture, BlendMode::Alpha, static_cast<uint32_t>(first), 4,
                                 static_cast<uint32_t>(frame.indices.size() - 6), 6});
    };
    quad(-210, 100, 750, 300, texture, 255); // wider than the picture, as the crash had it
    quad(-1e7f, -1e7f, 1e7f, 50, -1, 0);     // far beyond every edge
    quad(400, 500, std::numeric_limits<float>::quiet_NaN(), 600, -1, 0);
    quad(600, 700, 900, 800, -1, 0); // wholly outside
    frame.passes.push_back({0, 0, 540, 960, {0, 0, 0, 1}, 0, static_cast<uint32_t>(frame.batches.size())});

    Image picture;
    ASSERT_TRUE(RasteriseFrame(frame, picture));
    EXPECT_TRUE(Near(picture.At(2, 200), {220, 40, 40, 255}));
    EXPECT_TRUE(Near(picture.At(537, 200), {220, 40, 40, 255}));
    EXPECT_TRUE(Near(picture.At(270, 20), {255, 0, 255, 255}));
    EXPECT_TRUE(Near(picture.At(450, 550), {0, 0, 0, 255})) << "the triangle with no place is left out";
    EXPECT_TRUE(Near(picture.At(270, 400), {0, 0, 0, 255}));

    // A desktop-sized picture under one textured quad: two triangles of over a thousand pixels.
    frame.vertices.clear();
    frame.indices.clear();
    frame.batches.clear();
    frame.passes.clear();
    frame.width = 1920;
    frame.height = 1080;
    quad(0, 0, 1920, 1080, texture, 255);
    frame.passes.push_back({0, 0, 1920, 1080, {0, 0, 0, 1}, 0, 1});
    ASSERT_TRUE(RasteriseFrame(frame, picture));
    for (auto [px, py] : {std::pair{0, 0}, {960, 540}, {1919, 1079}, {1919, 0}})
        EXPECT_TRUE(Near(picture.At(px, py), {220, 40, 40, 255})) << px << ", " << py;
}

} // namespace
} // namespace Quellhorn::Testing
