/*
 * Runs the real game twice headless on one temporary user folder. The first run must leave a
 * complete, readable save and no other file, and the second must accept that save without a
 * warning.
 */
#include "app/GameBuild.h"
#include "core/save/SaveStream.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// Runs the game's own build headless, as `quellhorn --headless --frames N --user-dir DIR` does.
class GameRunSaveTest : public ::testing::Test {
protected:
    // The scene build and the data folder are global and would otherwise carry over into later
    // tests.
    void TearDown() override {
        Engine::SceneManager::ClearBuild();
        Engine::Storage::SetDataFolder({});
    }

    // The engine is local to this call, so its shutdown is over before the caller looks at the
    // folder. A failed start gives -1, which the callers' check for 0 catches.
    int RunGame(int frames) {
        Engine::EngineOptions options;
        options.headless = true;
        options.frames = frames;
        options.userDir = folder.Path().string();
        PrepareGame(options);
        Engine::Engine engine(Engine::MakeHeadlessBackend());
        if (!engine.Start(options.scene))
            return -1;
        return engine.Run(options);
    }

    Testing::TempFolder folder;
};

} // namespace

TEST_F(GameRunSaveTest, ARunWithoutASaveLeavesAValidSaveInTheUserFolder) {
    LogCapture log;
    ASSERT_EQ(RunGame(10), 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Engine::Storage::ReadFile(folder.Path() / "game_save", bytes));
    std::vector<Core::Save::StoredCell> cells;
    std::string error;
    EXPECT_TRUE(Core::Save::SaveStream::Read(bytes, cells, error)) << error;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"game_save"});

    // The next run reads it without complaint: neither run logs a warning or an error.
    ASSERT_EQ(RunGame(3), 0);
    for (const LogCapture::Entry& entry : log.Entries())
        EXPECT_LT(entry.level, LogLevel::Warning) << entry.message;
}
