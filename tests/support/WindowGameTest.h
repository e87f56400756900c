#pragma once

#include "app/GameBuild.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/sdl/WindowBackend.h"
#include "tests/support/SeededSave.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace Quellhorn::Testing {

// The game's own build in a real window (a virtual X server on machines without a display), on a
// fresh user folder, started on the main menu. `Picture` writes the window's picture beside the
// test program, so it can be looked at after a run, and reads it back.
class WindowGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneManager::ClearBuild();
        options.userDir = folder.Path().string();
        PrepareGame(options);
        if (StartWithTutorialCompleted()) {
            ASSERT_TRUE(WriteTutorialCompletedSave(folder.Path()));
        }
        Engine::Preferences::Reload();
        std::string error;
        std::unique_ptr<Engine::Backend> window = Engine::MakeWindowBackend(error);
        // The virtual X server now and then refuses a connection while the last test's window
        // goes away; a moment later it takes it.
        for (int attempt = 1; !window && attempt < 5; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            window = Engine::MakeWindowBackend(error);
        }
        ASSERT_TRUE(window) << "the window could not be opened: " << error;
        engine = std::make_unique<Engine::Engine>(std::move(window));
        ASSERT_TRUE(engine->Start());
    }
    // Whether the save starts with the first-run tutorial done (a returning player), so that the
    // lobby is not covered by it; a test of the tutorial itself says no.
    virtual bool StartWithTutorialCompleted() const { return true; }

    void TearDown() override {
        engine.reset();
        Engine::SceneManager::ClearBuild();
        Engine::Storage::SetDataFolder({});
        Engine::Preferences::Reload();
    }

    // The window's picture, saved as `fileName`; empty when it could not be taken or read.
    Engine::Image Picture(const std::string& fileName) {
        Engine::Image picture;
        if (engine->backend().Screenshot(*engine, fileName))
            Engine::LoadImageFile(fileName, picture);
        return picture;
    }

    static bool SameColour(Engine::Pixel a, Engine::Pixel b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    Engine::EngineOptions options;
    TempFolder folder;
    std::unique_ptr<Engine::Engine> engine;
};

} // namespace Quellhorn::Testing
