// The window backend draws the same test scene as the headless one: opened in a real window
// (a virtual X server on machines without a display), screenshotted from the window and checked
// at the same places.

#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/sdl/WindowBackend.h"
#include "tests/support/RenderTestScene.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

TEST(WindowScreenshotTest, TestSceneLooksTheSameAsHeadless) {
    std::string error;
    std::unique_ptr<Backend> window = MakeWindowBackend(error);
    ASSERT_TRUE(window) << "the window could not be opened: " << error;
    Engine::Engine engine(std::move(window));
    ASSERT_TRUE(engine.Start());
    ASSERT_EQ(Screen::width(), 540);
    ASSERT_EQ(Screen::height(), 960);
    RenderTestScene::Build();
    engine.StepFrames(3, 0.02);

    TempFolder folder;
    std::string path = (folder.Path() / "window.png").string();
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    Image picture;
    ASSERT_TRUE(LoadImageFile(path, picture));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    RenderTestScene::ExpectAll(picture);
}

} // namespace
} // namespace Quellhorn::Testing
