#pragma once

#include "engine/Backend.h"
#include "engine/Prefetch.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/StartupHooks.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

class Component;
class GameObject;
class Collider2D;

// A per-engine service that joins the frame at fixed places (physics, input, animation,
// drawing). Systems are made on first use and run in the order they were made.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame step 1, after the backend's events.
    virtual void OnPlatformEvents() {}
    // Frame step 3, once per fixed step.
    virtual void OnFixedStep() {}
    // Frame step 4: input actions and UI.
    virtual void OnInput() {}
    // Frame step 8: timelines, animators, particles, trails.
    virtual void OnAnimate() {}
    // Frame step 11, before the backend presents.
    virtual void OnRender() {}
};

// The flags of the executable that the engine itself reads.
struct EngineOptions {
    bool headless = false;
    int64_t frames = -1;   // quit after this many frames; -1 runs until quit
    double fixedDelta = 0; // seconds added to both clocks each frame; 0 uses real time
    std::string userDir;   // the per-user data folder; empty keeps the default
    std::string scene;     // the first scene; empty takes the first of the build
    std::string screenshot;
    bool help = false;    // --help or -h: print the usage and run nothing
    bool version = false; // --version: print the version and run nothing
};

// Components sorted by execution order, then creation. Removal leaves a hole that a later
// settle compacts; additions wait until a walk begins or ends and are merged in together, so a
// walk never sees a component that joined during it.
class ComponentList {
public:
    void Add(Component& component);
    void Remove(Component& component);
    template <class F> void ForEach(F&& call) {
        Settle();
        ++walking;
        size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            // Components live wherever their objects were made: asking for one and its transform
            // (which most callbacks read or move) a few places ahead hides most of the wait on
            // memory in lists of thousands. The entry holds both, so asking needs no visit.
            if (i + PrefetchAhead < count) {
                const Entry& ahead = entries[i + PrefetchAhead];
                PrefetchLines(ahead.component, PrefetchedLines);
                PrefetchSpan(ahead.transform, TransformHotBytes);
            }
            if (Component* component = entries[i].component)
                call(*component);
        }
        --walking;
        Settle();
    }
    size_t size() const { return entries.size() + pending.size() - holes; }

private:
    // How far ahead a walk asks for a component, and how many of its first cache lines.
    static constexpr size_t PrefetchAhead = 8;
    static constexpr size_t PrefetchedLines = 3;
    // Holes are swept when at least one entry in this many is one.
    static constexpr size_t HoleShare = 8;
    struct Entry {
        int order;
        uint64_t sequence;
        Component* component;
        const void* transform;
    };
    // The transform's first 84 bytes hold what moving it reads and writes (its links, its local
    // values, its dirty flag).
    static constexpr size_t TransformHotBytes = 84;
    void Settle();

    std::vector<Entry> entries;
    std::vector<Entry> pending;
    // Where `Settle` merges `entries` and `pending`; the two trade places so that both keep
    // their room and a settle allocates nothing once the lists have grown.
    std::vector<Entry> merged;
    size_t holes = 0;
    int walking = 0;
};

// Lists lent for the length of a call and kept for the next, one per depth of nesting (a creation
// callback may activate more objects), so the lifecycle passes allocate nothing once warm.
template <class T> class ScratchLists {
public:
    class Lease {
    public:
        explicit Lease(ScratchLists& from) : owner(from) {
            if (owner.depth == owner.lists.size())
                owner.lists.push_back(std::make_unique<std::vector<T>>());
            list = owner.lists[owner.depth++].get();
            list->clear();
        }
        ~Lease() {
            list->clear();
            --owner.depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return *list; }
        std::vector<T>* operator->() { return list; }

    private:
        ScratchLists& owner;
        std::vector<T>* list;
    };

private:
    std::vector<std::unique_ptr<std::vector<T>>> lists;
    size_t depth = 0;
};

// The frame's steps as `Engine::Step` runs them, for measuring where a frame's time goes.
enum class FrameStep {
    Events,
    FixedSteps,
    Input,
    Start,
    Update,
    Routines,
    Animate,
    LateUpdate,
    Destroy,
    Render,
    Count
};
// The name of a frame step, as benchmarks print it.
const char* FrameStepName(FrameStep step);

// The engine: the scenes, the component lists, the routines, the systems and the frame loop.
// One exists at a time; the window and the tests each make one with their backend.
class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; the game may only ask while one exists.
    static Engine& Current();
    static bool Exists() { return current != nullptr; }

    // Runs the start-up hooks and loads the first scene (or `sceneName`) synchronously.
    bool Start(const std::string& sceneName = {});
    // Runs one frame that advances both clocks by `realDelta` seconds.
    void Step(double realDelta);
    // Runs `count` frames of `realDelta` seconds each.
    void StepFrames(int count, double realDelta);
    // While set, every frame records the seconds each of its steps took (off until asked).
    void SetMeasureSteps(bool measure) { measureSteps = measure; }
    // The seconds each step of the last measured frame took, by `FrameStep`.
    const std::array<double, static_cast<size_t>(FrameStep::Count)>& stepSeconds() const {
        return lastStepSeconds;
    }
    // Runs frames until a quit is requested or `options.frames` have run, then shuts down.
    int Run(const EngineOptions& options);
    // Asks the loop to end after the current frame.
    void RequestQuit() { quitRequested = true; }
    bool quitRequestedFlag() const { return quitRequested; }
    // The quit path: focus lost, the quit callbacks, then every scene destroyed, in that order.
    void Shutdown();

    Backend& backend() { return *platform; }
    RoutineScheduler& routines() { return scheduler; }
    bool hasFocus() const { return focused; }
    // Called by backends (and tests) when the application gains or loses focus.
    void NotifyFocus(bool focus);

    template <class T> T& System() {
        if (T* found = FindSystem<T>())
            return *found;
        auto made = std::make_unique<T>();
        T& system = *made;
        const size_t slot = SystemSlot<T>();
        if (slot >= systemsBySlot.size())
            systemsBySlot.resize(slot + 1);
        systemsBySlot[slot] = &system;
        systems.push_back(std::move(made));
        return system;
    }
    template <class T> T* FindSystem() {
        const size_t slot = SystemSlot<T>();
        return slot < systemsBySlot.size() ? static_cast<T*>(systemsBySlot[slot]) : nullptr;
    }

    // Queues destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys at once (scene unloads, shutdown).
    void DestroyImmediate(GameObject& object);
    // Moves a root object (or the root of `object`) into the persistent scene.
    void KeepAcrossSceneLoads(GameObject& object);

    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes; }
    Scene& activeScene() { return *active; }
    // Where `GameObject::Create` puts a new root: the scene being built, else the active one.
    Scene& SceneForNewObjects() { return buildingScene ? *buildingScene : *active; }
    Scene& persistentScene();

    // Lifecycle hooks used by game objects and components.
    // Creates and brings live `components`, sorted here by execution order.
    void RunCreationPass(std::vector<Component*>& components);
    void RunCreationPass(Component& component);
    void ActivateObjects(const std::vector<GameObject*>& objects);
    void DeactivateObjects(const std::vector<GameObject*>& objects);
    void RefreshLiveness(Component& component);
    // Puts `component` into, or takes it out of, the list of `pass` (`CallsUpdate` or
    // `CallsLateUpdate`), as a listed component's wish to rest from that pass changes.
    void SetListed(Component& component, uint32_t pass, bool listed);
    uint64_t NextSequence() { return ++sequenceCounter; }
    // Lists of objects for a hierarchy change, lent for the length of the change.
    ScratchLists<GameObject*>& objectLists() { return objectScratch; }
    // Lists of components, lent the same way.
    ScratchLists<Component*>& componentLists() { return componentScratch; }
    size_t updatingCount() const { return updateList.size(); }

private:
    friend class SceneManager;
    struct PendingOperation {
        std::shared_ptr<AsyncOperation> operation;
        std::string name;
        LoadSceneMode mode;
        bool unload;
        int framesLeft;
    };

    void SetLive(Component& component, bool live);
    // A started, live component joins (or leaves) the per-frame passes it has callbacks for and
    // has not asked out of.
    void SetInUpdateLists(Component& component, bool in);
    void RunStartPass();
    void ProcessSceneOperations();
    bool ActivateScene(const std::string& name, LoadSceneMode mode);
    void DestroyScene(Scene& scene);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void ProcessDestroyQueue();
    template <class F> void ForEachSystem(F&& call) {
        for (size_t i = 0; i < systems.size(); ++i)
            call(*systems[i]);
    }

    static inline Engine* current = nullptr;

    std::unique_ptr<Backend> platform;
    RoutineScheduler scheduler;
    // Systems in the order they were made (the order of every pass), and by their class's slot.
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<EngineSystem*> systemsBySlot;
    // Each system class's slot, numbered on first use and the same in every engine: systems are
    // asked for in hot paths (a tween started, a collider turned off), where a lookup by type
    // name would cost more than the work.
    static size_t NextSystemSlot();
    template <class T> static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    Scene* buildingScene = nullptr;
    std::vector<PendingOperation> sceneOperations;
    int loadFrames = 2;

    ComponentList updateList, lateUpdateList, focusList, quitList;
    std::vector<Component*> startQueue;
    std::vector<Component*> startBatch;
    ScratchLists<Component*> componentScratch;
    ScratchLists<GameObject*> objectScratch;
    std::vector<Ref<GameObject>> objectDestroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;

    std::array<double, static_cast<size_t>(FrameStep::Count)> lastStepSeconds{};
    bool measureSteps = false;
    double fixedAccumulator = 0;
    uint64_t sequenceCounter = 0;
    bool quitRequested = false;
    bool focused = true;
    bool shutDown = false;
};

// Queues `object` (and its subtree) for destruction at the end of the frame; twice is harmless.
void Destroy(GameObject& object);
// Queues one component for destruction at the end of the frame; its object stays.
void Destroy(Component& component);
void KeepAcrossSceneLoads(GameObject& object);

// The first live (or, on request, any) component of type T in the loaded scenes, walked in
// hierarchy order; base classes and interfaces match.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

} // namespace Quellhorn::Engine

#include "engine/GameObject.h"

namespace Quellhorn::Engine {

template <class T> T* FindObjectOfType(bool includeInactive) {
    for (const auto& scene : Engine::Current().loadedScenes())
        for (Transform* root : scene->rootTransforms())
            if (T* found = root->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
    return nullptr;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (const auto& scene : Engine::Current().loadedScenes())
        for (Transform* root : scene->rootTransforms()) {
            std::vector<T*> more = root->gameObject().GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), more.begin(), more.end());
        }
    return found;
}

} // namespace Quellhorn::Engine
