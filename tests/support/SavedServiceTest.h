#pragma once

#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Storage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <functional>

namespace Quellhorn::Testing {

// A started headless engine whose data folder is a throwaway folder of its own.
class DataFolderTest : public EngineTest {
protected:
    void SetUp() override {
        Engine::Storage::SetDataFolder(folder.Path());
        Engine::Preferences::Reload();
        EngineTest::SetUp();
        Start();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Storage::SetDataFolder({});
        Engine::Preferences::Reload();
    }

    TempFolder folder;
};

// A headless engine with a save service on a throwaway data folder, for tests of the services
// that keep their state in save records. `Restart` ends the engine the way the game quits (the
// save is written) and starts a new one on the same folder.
class SavedServiceTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        saves = &AddService<Core::Save::SaveManager>("Save Manager");
    }

    void Restart() {
        engine.reset();
        Engine::Preferences::Reload();
        EngineTest::SetUp();
        Start();
        saves = &AddService<Core::Save::SaveManager>("Save Manager");
    }

    // A new object holding a T, set up by `configure` before it wakes, as a scene would wake it.
    template <class T> T& AddService(const char* name, const std::function<void(T&)>& configure = {}) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.SetActive(false);
        T& service = object.AddComponent<T>();
        if (configure)
            configure(service);
        object.SetActive(true);
        return service;
    }

    Core::Save::SaveManager* saves = nullptr;
};

} // namespace Quellhorn::Testing
