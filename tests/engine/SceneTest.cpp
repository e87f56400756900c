/*
 * Checks the order in which scene loads and unloads destroy old objects, create new ones and raise
 * the loaded event. Each registered scene builds one object with a Marker, and the markers and the
 * event handler write to a single log through a global pointer. Tests request operations, step
 * frames until they finish, then compare the log.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

// Points at the running test's log. It must be set before any marker is created, since the hooks
// write through it without a null check.
std::vector<std::string>* events = nullptr;

class Marker : public Component {
public:
    explicit Marker(std::string name) : tag(std::move(name)) {}
    void OnCreate() override { events->push_back("create " + tag); }
    void OnDestroy() override { events->push_back("destroy " + tag); }
    std::string tag;
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        events = &log;
        SceneManager::ClearBuild();
        // The builder captures the name by value because it is called after this loop has ended.
        for (std::string name : {"Menu", "Loading", "Game"})
            SceneManager::Register(name, [name](Scene& scene) {
                scene.CreateObject(name + " root").AddComponent<Marker>(name);
            });
        SceneManager::sceneLoaded().Add(
            [](Scene& scene, LoadSceneMode) { events->push_back("loaded " + scene.name()); });
        Start("Menu");
        // Drops what loading Menu has written, so each test sees only its own events.
        log.clear();
    }
    void TearDown() override {
        // Ending the engine may still destroy markers, which write to the log, so the pointer is
        // cleared only afterwards.
        EngineTest::TearDown();
        SceneManager::ClearBuild();
        events = nullptr;
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(SceneTest, SingleLoadHoldsAtNinetyPercentUntilAllowedThenReplacesOldObjects) {
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Single);
    ASSERT_TRUE(load);
    // Set before the first frame, so that the load cannot activate on its own.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Step();
        progress.push_back(load->progress());
    }
    // Loading fills the first 0.9 in two frames of 0.45 and then holds there; the remainder stands
    // for activation.
    EXPECT_EQ(progress, (std::vector<float>{0.45f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->isDone());
    EXPECT_FALSE(SceneManager::IsLoaded("Game")) << "activation waits until it is allowed";
    EXPECT_TRUE(log.empty());
    load->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"destroy Menu", "create Game", "loaded Game"}))
        << "old objects go before the new ones are created; the event follows the creation";
    EXPECT_FALSE(SceneManager::IsLoaded("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(SceneTest, AdditiveLoadAndUnloadKeepOtherScenesAndThePersistentOne) {
    GameObject& kept = GameObject::Create("service");
    kept.AddComponent<Marker>("service");
    KeepAcrossSceneLoads(kept);
    // All three are requested before any frame runs and take effect in the order of the calls.
    // Menu is therefore gone before the single load of Game, which has only Loading left to
    // remove.
    auto loading = SceneManager::LoadSceneAsync("Loading", LoadSceneMode::Additive);
    auto unload = SceneManager::UnloadSceneAsync("Menu");
    auto game = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Single);
    Steps(10);
    EXPECT_TRUE(loading->isDone() && unload->isDone() && game->isDone());
    EXPECT_EQ(log,
              (std::vector<std::string>{"create service", "create Loading", "loaded Loading", "destroy Menu",
                                        "destroy Loading", "create Game", "loaded Game"}));
    Ref<GameObject> keptRef(&kept);
    EXPECT_TRUE(keptRef) << "kept across loads";
    // Only Game is counted, although the kept object is still alive outside it.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    LogCapture capture;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // Game is registered but not loaded, so there is nothing to unload.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Game"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_TRUE(SceneManager::SceneExistsInBuild("Game"));
    EXPECT_FALSE(SceneManager::SceneExistsInBuild("Nowhere"));
}
