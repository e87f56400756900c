/*
 * Keeps the process-wide list of scene builders and queues loads and unloads on the current
 * engine. A request returns its AsyncOperation at once; ProcessSceneOperations later advances the
 * front of the queue, then activates or destroys the scene and raises completed. Names are checked
 * at the request, but scenes and builders are looked up by name again later, when the answer may
 * have changed.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>

namespace Quellhorn::Engine {

namespace {
struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};
// Built on first use, so static objects in other files can register scenes during start-up
// whatever the initialisation order.
std::vector<BuildEntry>& Build() {
    static std::vector<BuildEntry> build;
    return build;
}
} // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    for (BuildEntry& entry : Build())
        if (entry.name == name) {
            // Replacing in place keeps the scene's position in the build order.
            entry.builder = std::move(builder);
            return;
        }
    Build().push_back({name, std::move(builder)});
}

SceneBuilder SceneManager::Builder(const std::string& name) {
    for (const BuildEntry& entry : Build())
        if (entry.name == name)
            return entry.builder;
    // An unregistered name yields a builder that adds nothing, so the caller can invoke the result
    // without testing it.
    return [](Scene&) {};
}

void SceneManager::ClearBuild() {
    Build().clear();
}

bool SceneManager::SceneExistsInBuild(const std::string& name) {
    return std::any_of(Build().begin(), Build().end(), [&](const BuildEntry& e) { return e.name == name; });
}

std::vector<std::string> SceneManager::ScenesInBuild() {
    std::vector<std::string> names;
    for (const BuildEntry& entry : Build())
        names.push_back(entry.name);
    return names;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!SceneExistsInBuild(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build", name);
        return nullptr;
    }
    Engine& engine = Engine::Current();
    auto operation = std::make_shared<AsyncOperation>();
    engine.sceneOperations.push_back({operation, name, mode, false, std::max(1, engine.loadFrames)});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!IsLoaded(name)) {
        Log::Error("Scene '{}' couldn't be unloaded because it is not loaded", name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // An unload has no frames to wait and does not use the mode; Additive just fills the field.
    Engine::Current().sceneOperations.push_back({operation, name, LoadSceneMode::Additive, true, 0});
    return operation;
}

bool SceneManager::IsLoaded(const std::string& name) {
    return GetSceneByName(name) != nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // Scenes still being built are passed over, so IsLoaded stays false for them. If two loaded
    // scenes share a name, the first in the engine's list is found.
    for (const auto& scene : Engine::Current().loadedScenes())
        if (!scene->isPersistent() && scene->name() == name && scene->isLoaded())
            return scene.get();
    return nullptr;
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().activeScene();
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.isPersistent())
        Engine::Current().active = &scene;
}

int SceneManager::sceneCount() {
    int count = 0;
    for (const auto& scene : Engine::Current().loadedScenes())
        count += scene->isPersistent() ? 0 : 1;
    return count;
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    static Event<Scene&, LoadSceneMode> event;
    return event;
}

Event<Scene&>& SceneManager::sceneUnloaded() {
    static Event<Scene&> event;
    return event;
}

void SceneManager::SetLoadFrames(int frames) {
    Engine::Current().loadFrames = std::max(1, frames);
}

// One operation advances per frame, in request order; a held load blocks those behind it.
void Engine::ProcessSceneOperations() {
    if (sceneOperations.empty())
        return;
    PendingOperation& front = sceneOperations.front();
    if (!front.unload && front.framesLeft > 0) {
        --front.framesLeft;
        // With loadFrames at 3, successive passes report 0.3, 0.6 and 0.9. The pass that reaches
        // 0.9 goes straight on to activation unless allowSceneActivation is false.
        front.operation->progressValue =
            0.9f * static_cast<float>(loadFrames - front.framesLeft) / loadFrames;
    }
    if (!front.unload && (front.framesLeft > 0 || !front.operation->allowSceneActivation))
        return;
    // Taken off the queue before any scene work, so that code run below can request further
    // operations without disturbing this one; front is invalid after the erase.
    PendingOperation operation = std::move(front);
    sceneOperations.erase(sceneOperations.begin());
    if (operation.unload) {
        // The scene may be gone by now, for instance when its unload was requested twice; the
        // second operation still completes.
        if (Scene* scene = SceneManager::GetSceneByName(operation.name))
            DestroyScene(*scene);
    } else {
        ActivateScene(operation.name, operation.mode);
    }
    // Set before the event, so listeners read a finished operation.
    operation.operation->progressValue = 1;
    operation.operation->done = true;
    operation.operation->completed.Invoke(*operation.operation);
}

} // namespace Quellhorn::Engine
