#include "engine/Log.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RenderTestScene.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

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

} // namespace
} // namespace Quellhorn::Testing
