#pragma once

#include "engine/Event.h"
#include "engine/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class GameObject;

// One loaded scene: its name and the objects that belong to it. The scene owns its objects;
// its roots are kept in sibling order. The persistent scene holds the objects kept across loads.
class Scene {
public:
    Scene(std::string name, int buildIndex, bool persistent);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    // The index in the build, or -1 for the persistent and untitled scenes.
    int buildIndex() const { return index; }
    bool isPersistent() const { return persistent; }
    // True once the scene's objects exist and their creation pass has run.
    bool isLoaded() const { return loaded; }
    // Makes an empty root object in this scene. While the scene is being built its objects are
    // held: their callbacks wait for the scene's creation pass.
    GameObject& CreateObject(std::string_view name = "GameObject");
    const TransformList& rootTransforms() const { return roots; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int objectCount() const { return static_cast<int>(objects.size()); }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string sceneName;
    int index;
    bool persistent;
    bool loaded = false;
    bool building = false;
    TransformList roots;
    std::vector<std::unique_ptr<GameObject>> objects;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// The progress of a scene load or unload. A load reports 0 to 0.9 while the scene's assets load,
// holds at 0.9 until `allowSceneActivation` is set, and reads 1 with `isDone` once the scene's
// objects exist.
class AsyncOperation {
public:
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    // Set false before the load reaches 0.9 to hold the activation.
    bool allowSceneActivation = true;
    // Raised once when the operation is done.
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    friend class Engine;
    float progressValue = 0;
    bool done = false;
};

// Builds a scene's objects, wires their references and reads their tuning.
using SceneBuilder = std::function<void(Scene&)>;

// The scenes of the build and the loaded ones. Builders are registered once per process, in
// build order (the first is the first scene); loading and unloading happen in the frame's
// activation step, one operation at a time in request order.
class SceneManager {
public:
    // Adds a scene to the build, or replaces the builder of one with the same name.
    static void Register(const std::string& name, SceneBuilder builder);
    // Removes every registered scene (tests).
    static void ClearBuild();
    static bool SceneExistsInBuild(const std::string& name);
    static std::vector<std::string> ScenesInBuild();
    // Starts loading a scene of the build; null (with a logged error) for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Starts unloading a loaded scene; null (with a logged error) when it is not loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static bool IsLoaded(const std::string& name);
    // The loaded scene with `name`, or null.
    static Scene* GetSceneByName(const std::string& name);
    // The scene that new objects go to.
    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);
    static int sceneCount();
    // Raised after a loaded scene's objects were created and their creation pass has run.
    static Event<Scene&, LoadSceneMode>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();
    // Frames a load spends before it reaches 0.9 (tests may change it; at least 1).
    static void SetLoadFrames(int frames);

private:
    friend class Engine;
    static SceneBuilder Builder(const std::string& name);
};

} // namespace Quellhorn::Engine
