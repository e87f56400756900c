/*
 * Drives the game frame by frame and carries components through their lives. Run reads the
 * backend's clock and calls Step, whose fixed order the callbacks rely on. Activation, enabling
 * and destruction meet in RefreshLiveness, which goes through SetLive to raise OnEnable or
 * OnDisable and to keep the callback lists in step. A component live for the first time waits in
 * the start queue before it is updated. Destroy only queues its target; the queue is emptied late
 * in the frame and at shutdown.
 */
#include "engine/Engine.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>

namespace Quellhorn::Engine {

namespace {
// The one ordering for sorting, merging and searching. Order 0 with sequence 9 comes before order
// 5 with sequence 2; the sequence decides only between equal orders.
bool Before(int order, uint64_t sequence, int otherOrder, uint64_t otherSequence) {
    return order != otherOrder ? order < otherOrder : sequence < otherSequence;
}
// The lines of a component that the lifecycle reads and writes (its flags, order, routines).
constexpr size_t PrefetchedComponentLines = 2;
void SortByExecution(std::vector<Component*>& components) {
    std::sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        return Before(a->executionOrder(), a->creationIndex(), b->executionOrder(), b->creationIndex());
    });
}
} // namespace

// ---- ComponentList ----

void ComponentList::Add(Component& component) {
    // Newcomers wait for the next walk, which merges them in at once: a wave of spawns then costs
    // one pass over the list, not one shift of the list per spawn.
    pending.push_back({component.executionOrder(), component.creationIndex(), &component, &component.transform()});
}

// A component still pending is erased outright. One already merged is found by binary search, so
// its order and sequence must not change while it is listed.
void ComponentList::Remove(Component& component) {
    auto samePlace = [&](const Entry& e) { return e.component == &component; };
    auto pendingAt = std::find_if(pending.begin(), pending.end(), samePlace);
    if (pendingAt != pending.end()) {
        pending.erase(pendingAt);
        return;
    }
    Entry key{component.executionOrder(), component.creationIndex(), nullptr, nullptr};
    auto at = std::lower_bound(entries.begin(), entries.end(), key, [](const Entry& a, const Entry& b) {
        return Before(a.order, a.sequence, b.order, b.sequence);
    });
    // The entry is blanked, not erased, so the others keep their places for a walk under way. A
    // component that isn't listed, or is already blanked, fails this test, and `holes` isn't
    // counted twice.
    if (at != entries.end() && at->component == &component) {
        at->component = nullptr;
        ++holes;
    }
}

void ComponentList::Settle() {
    // During a walk nothing may be moved or dropped; newcomers and holes stay as they are for a
    // later call.
    if (walking > 0)
        return;
    if (!pending.empty()) {
        // One pass merges the newcomers in and drops the holes.
        auto less = [](const Entry& a, const Entry& b) {
            return Before(a.order, a.sequence, b.order, b.sequence);
        };
        std::sort(pending.begin(), pending.end(), less);
        merged.clear();
        // Grown by doubling, like the lists it trades places with, so a growing crowd reallocates
        // a few times, not at every settle that brings newcomers.
        const size_t needed = entries.size() - holes + pending.size();
        // 60 entries with 10 holes and 20 newcomers need 70 places. A buffer with room for 64 then
        // grows to 128, one with room for 20 to 70.
        if (merged.capacity() < needed)
            merged.reserve(std::max(needed, 2 * merged.capacity()));
        auto next = pending.begin();
        for (const Entry& entry : entries) {
            if (!entry.component)
                continue;
            // Both lists are sorted, so `next` only moves forward: newcomers that belong before
            // this entry go in first, and those left after the last entry are appended below.
            while (next != pending.end() && less(*next, entry))
                merged.push_back(*next++);
            merged.push_back(entry);
        }
        merged.insert(merged.end(), next, pending.end());
        // The old array becomes the buffer for the next merge, so its memory is used again.
        entries.swap(merged);
        pending.clear();
        holes = 0;
    } else if (holes > 0 && holes * HoleShare >= entries.size()) {
        // Holes cost the walk a test each; they are swept once they are a share of the list, so
        // a few removals a frame don't make every frame pass over the whole list.
        std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
        holes = 0;
    }
}

// ---- Engine ----

Engine& Engine::Current() {
    // An engine must exist. The destructor of the current one clears this pointer, so nothing may
    // call here after that.
    return *current;
}

Engine::Engine(std::unique_ptr<Backend> backend) : platform(std::move(backend)) {
    if (current)
        Log::Error("A second engine was made while one is running");
    // Set before the scene is made and the hooks run, so that code called from them can already
    // reach this engine through Current.
    current = this;
    Time::Reset();
    // These events are reached without an engine object, so subscribers from an earlier engine
    // would otherwise still be called.
    SceneManager::sceneLoaded().Clear();
    SceneManager::sceneUnloaded().Clear();
    // Gives objects made before the first load a scene to belong to. It counts as loaded, so
    // replacing it raises sceneUnloaded like any other scene.
    auto untitled = std::make_unique<Scene>("Untitled", -1, false);
    untitled->loaded = true;
    active = untitled.get();
    scenes.push_back(std::move(untitled));
    StartupHooks::Run(StartupPhase::ProcessStart);
}

Engine::~Engine() {
    // Runs OnDisable, OnQuit and OnDestroy while the systems still exist; only then are the
    // systems dropped.
    Shutdown();
    systems.clear();
    systemsBySlot.clear();
    // A later engine may have taken over the pointer, which must then stay.
    if (current == this)
        current = nullptr;
}

size_t Engine::NextSystemSlot() {
    // One counter for the whole process, atomic so that two threads can't draw the same slot.
    // Numbers are not handed out again.
    static std::atomic<size_t> next{0};
    return next++;
}

Scene& Engine::persistentScene() {
    if (!persistent) {
        auto made = std::make_unique<Scene>("KeptAcrossLoads", -1, true);
        made->loaded = true;
        persistent = made.get();
        scenes.push_back(std::move(made));
    }
    return *persistent;
}

// An empty name means the first scene in the build. With an empty build nothing is loaded, the
// untitled scene stays active and the result is still true. An unknown name gives false, yet the
// AfterFirstScene hooks run all the same.
bool Engine::Start(const std::string& sceneName) {
    StartupHooks::Run(StartupPhase::BeforeFirstScene);
    std::vector<std::string> build = SceneManager::ScenesInBuild();
    std::string first = sceneName.empty() ? (build.empty() ? std::string() : build.front()) : sceneName;
    bool loaded = true;
    if (!first.empty()) {
        if (SceneManager::SceneExistsInBuild(first)) {
            ActivateScene(first, LoadSceneMode::Single);
        } else {
            Log::Error("Scene '{}' is not in the build", first);
            loaded = false;
        }
    }
    StartupHooks::Run(StartupPhase::AfterFirstScene);
    return loaded;
}

const char* FrameStepName(FrameStep step) {
    // Indexed by the value of FrameStep, so the names must stay in the order of the enum.
    static constexpr const char* names[] = {"events",   "fixed",   "input", "start",   "update",
                                            "routines", "animate", "late",  "destroy", "render"};
    size_t index = static_cast<size_t>(step);
    return index < std::size(names) ? names[index] : "?";
}

void Engine::Step(double realDelta) {
    // The clock is read between steps only when asked, so an unmeasured frame pays nothing.
    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = measureSteps ? Clock::now() : Clock::time_point{};
    // Stores the time since the previous lap and moves the mark, so each part of the frame is
    // counted under one step.
    auto lap = [&](FrameStep step) {
        if (!measureSteps)
            return;
        Clock::time_point now = Clock::now();
        lastStepSeconds[static_cast<size_t>(step)] = std::chrono::duration<double>(now - mark).count();
        mark = now;
    };
    // 1. Platform events.
    platform->PollEvents(*this);
    ForEachSystem([](EngineSystem& s) { s.OnPlatformEvents(); });
    // 2. Clocks.
    Time::BeginFrame(realDelta);
    lap(FrameStep::Events);
    // 3. Fixed steps, none while time is stopped.
    if (Time::timeScale() > 0) {
        fixedAccumulator += Time::scaledDelta;
        // With a fixed step of 0.02 s, a frame of 0.05 s runs two steps and leaves 0.01 s for the
        // next frame. The small tolerance lets a step run when rounding leaves the sum a hair
        // short of it.
        while (fixedAccumulator + 1e-9 >= Time::fixedDelta) {
            fixedAccumulator -= Time::fixedDelta;
            Time::fixedClock += Time::fixedDelta;
            Time::fixedStepping = true;
            ForEachSystem([](EngineSystem& s) { s.OnFixedStep(); });
            // After the systems, so routines waiting for a fixed step see what this step did.
            scheduler.ResumeFixedStep();
            Time::fixedStepping = false;
        }
    }
    lap(FrameStep::FixedSteps);
    // 4. Input actions and UI.
    ForEachSystem([](EngineSystem& s) { s.OnInput(); });
    lap(FrameStep::Input);
    // 5. Scene activations, then the start pass.
    ProcessSceneOperations();
    // Comes after the activations, so components of a scene activated in this frame are started
    // and can be updated in the same frame.
    RunStartPass();
    lap(FrameStep::Start);
    // 6. Update.
    updateList.ForEach([](Component& c) { c.OnUpdate(); });
    lap(FrameStep::Update);
    // 7. Routines.
    scheduler.ResumeFrame();
    lap(FrameStep::Routines);
    // 8. Timelines, animators, particles, trails.
    ForEachSystem([](EngineSystem& s) { s.OnAnimate(); });
    lap(FrameStep::Animate);
    // 9. After the frame.
    lateUpdateList.ForEach([](Component& c) { c.OnLateUpdate(); });
    lap(FrameStep::LateUpdate);
    // 10. Deferred destruction.
    ProcessDestroyQueue();
    lap(FrameStep::Destroy);
    // 11. Render and present.
    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    platform->Present(*this);
    lap(FrameStep::Render);
}

void Engine::StepFrames(int count, double realDelta) {
    for (int i = 0; i < count; ++i)
        Step(realDelta);
}

int Engine::Run(const EngineOptions& options) {
    double last = platform->RealSeconds();
    // A negative frame count runs until a quit is requested; 0 runs no frame at all.
    for (int64_t frame = 0; !quitRequested && (options.frames < 0 || frame < options.frames); ++frame) {
        double frameStart = platform->RealSeconds();
        // In real time frame 0 advances by 0 s; after that, frames starting at 10.000 s and 10.016
        // s give 0.016 s. A fixed delta applies from frame 0 on.
        double delta = options.fixedDelta > 0 ? options.fixedDelta : (frame == 0 ? 0.0 : frameStart - last);
        last = frameStart;
        Step(delta);
        if (!platform->IsHeadless())
            platform->Pace(frameStart, Time::targetFrameRate());
    }
    // Must come before Shutdown, which destroys the scenes the picture shows. No path asked for
    // counts as success.
    bool pictureWritten = options.screenshot.empty() || platform->Screenshot(*this, options.screenshot);
    if (!pictureWritten)
        Log::Error("The picture {} was not written", options.screenshot);
    Shutdown();
    return pictureWritten ? 0 : 1;
}

void Engine::Shutdown() {
    // Run and the destructor both come here. The flag is set before any callback, so a call from
    // inside one returns at once as well.
    if (shutDown)
        return;
    shutDown = true;
    if (focused)
        NotifyFocus(false);
    quitList.ForEach([](Component& c) { c.OnQuit(); });
    // Loaded scenes first, in load order, then the persistent one.
    std::vector<Scene*> order;
    // A separate list is needed because DestroyScene erases from `scenes` and may add a new
    // untitled scene to it.
    for (const auto& scene : scenes)
        if (!scene->isPersistent())
            order.push_back(scene.get());
    if (persistent)
        order.push_back(persistent);
    for (Scene* scene : order)
        DestroyScene(*scene);
    // Carries out destruction that callbacks asked for during the teardown, as no further frame
    // will do it.
    ProcessDestroyQueue();
    scheduler.StopEverything();
}

void Engine::NotifyFocus(bool focus) {
    focused = focus;
    focusList.ForEach([focus](Component& c) { c.OnFocusChanged(focus); });
}

// ---- Lifecycle ----

void Engine::RunCreationPass(Component& component) {
    ScratchLists<Component*>::Lease components(componentScratch);
    components->push_back(&component);
    RunCreationPass(*components);
}

// Each component gets OnCreate and then OnEnable before the next one has its turn. The checks are
// made at that turn, because an earlier callback may have deactivated or begun to destroy a later
// component.
void Engine::RunCreationPass(std::vector<Component*>& components) {
    SortByExecution(components);
    for (Component* component : components) {
        if (!component->owner->activeInHierarchy() || component->dying)
            continue;
        if (!component->created) {
            // Set before the call so that a nested pass can't create it twice. A component that
            // disables itself in OnCreate is then found not live below and gets no OnEnable.
            component->created = true;
            component->OnCreate();
        }
        RefreshLiveness(*component);
    }
}

void Engine::ActivateObjects(const std::vector<GameObject*>& objects) {
    ScratchLists<Component*>::Lease components(componentScratch);
    for (GameObject* object : objects)
        for (const auto& component : object->components) {
            // A subtree's components lie apart on the heap (a pooled enemy's eight or so): asking
            // for them all before the sort reads them overlaps the waits.
            PrefetchLinesForWrite(component.get(), PrefetchedComponentLines);
            components->push_back(component.get());
        }
    // One pass over all the objects together, so execution order holds across the whole batch and
    // not just within each object.
    RunCreationPass(*components);
}

// The objects must already read as inactive, since RefreshLiveness asks the owner again and would
// otherwise leave their components live.
void Engine::DeactivateObjects(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects)
        for (const auto& component : object->components)
            PrefetchLinesForWrite(component.get(), PrefetchedComponentLines);
    // Routines end before OnDisable is raised. The loop goes by index because a callback may add a
    // component and move the array.
    for (GameObject* object : objects)
        for (size_t i = 0; i < object->components.size(); ++i) {
            Component& component = *object->components[i];
            component.StopAllRoutines();
            RefreshLiveness(component);
        }
}

// Works liveness out afresh from all its conditions, so it may be called after any change to them;
// SetLive ignores a result that is the same as before.
void Engine::RefreshLiveness(Component& component) {
    SetLive(component, component.created && component.enabledSelf && !component.dying &&
                           component.owner->activeInHierarchy());
}

void Engine::SetLive(Component& component, bool live) {
    if (component.live == live)
        return;
    // Stored before the lists and callbacks, so OnEnable already sees the component as live, and
    // one that disables itself there goes through the whole way back.
    component.live = live;
    uint32_t bits = component.callbacks;
    if (live) {
        if (bits & CallsFocusChanged)
            focusList.Add(component);
        if (bits & CallsQuit)
            quitList.Add(component);
        // One started earlier returns to the update lists directly. The others queue once: if a
        // component goes off and on again before the start pass, `startQueued` is still set and no
        // second entry is made.
        if (component.started) {
            SetInUpdateLists(component, true);
        } else if (!component.startQueued) {
            component.startQueued = true;
            startQueue.push_back(&component);
        }
        component.OnEnable();
    } else {
        if (bits & CallsFocusChanged)
            focusList.Remove(component);
        if (bits & CallsQuit)
            quitList.Remove(component);
        if (component.inUpdateLists)
            SetInUpdateLists(component, false);
        component.OnDisable();
    }
}

void Engine::SetInUpdateLists(Component& component, bool in) {
    // With both passes overridden and late update resting, 3 & ~2 leaves 1, the update pass alone.
    // A resting pass has already left its list through SetResting, so it is skipped on removal
    // too.
    const uint32_t passes = component.callbacks & ~component.resting;
    for (uint32_t pass : {CallsUpdate, CallsLateUpdate})
        if (passes & pass)
            SetListed(component, pass, in);
    component.inUpdateLists = in;
}

void Engine::SetListed(Component& component, uint32_t pass, bool listed) {
    ComponentList& list = pass == CallsUpdate ? updateList : lateUpdateList;
    if (listed)
        list.Add(component);
    else
        list.Remove(component);
}

// Components join the update lists only once started, so no update ever precedes a start.
void Engine::RunStartPass() {
    // An OnStart may bring new components to life; they are queued and started in a further round
    // of this same pass. The order is sorted within each round only.
    while (!startQueue.empty()) {
        // The two lists trade places, so both keep their room from frame to frame.
        std::vector<Component*> batch = std::move(startBatch);
        batch.clear();
        std::swap(batch, startQueue);
        SortByExecution(batch);
        for (Component* component : batch) {
            if (!component->startQueued)
                continue; // destroyed since it was queued
            component->startQueued = false;
            // One that went off while waiting drops out here with its flag cleared, so SetLive
            // queues it again when it comes back.
            if (!component->live || component->started)
                continue;
            // Set before OnStart: if that call disables and re-enables the component, SetLive puts
            // it on the lists itself, and the `inUpdateLists` test below keeps it from being added
            // twice.
            component->started = true;
            component->OnStart();
            if (component->live && !component->inUpdateLists)
                SetInUpdateLists(*component, true);
        }
        startBatch = std::move(batch);
    }
}

// ---- Scenes ----

bool Engine::ActivateScene(const std::string& name, LoadSceneMode mode) {
    SceneBuilder builder;
    int buildIndex = 0;
    for (const std::string& entry : SceneManager::ScenesInBuild()) {
        if (entry == name)
            break;
        ++buildIndex;
    }
    auto made = std::make_unique<Scene>(name, buildIndex, false);
    Scene& scene = *made;
    std::vector<Scene*> old;
    if (mode == LoadSceneMode::Single)
        for (const auto& loaded : scenes)
            if (!loaded->isPersistent())
                old.push_back(loaded.get());
    // The new scene is listed and, in Single mode, active before the old ones go. Their OnDestroy
    // therefore sees it as the active scene, and DestroyScene has no need to make an untitled one.
    // `old` was gathered earlier so that it doesn't include the new scene.
    scenes.push_back(std::move(made));
    if (mode == LoadSceneMode::Single || !active)
        active = &scene;
    for (Scene* replaced : old)
        DestroyScene(*replaced);

    scene.building = true;
    // The outer scene is remembered and put back afterwards, so a build started inside another
    // returns to the right one.
    Scene* outerBuild = std::exchange(buildingScene, &scene);
    SceneManager::Builder(name)(scene);
    buildingScene = outerBuild;
    scene.building = false;

    std::vector<GameObject*> changed;
    // Goes over a copy of the roots and only gathers the objects that changed. Callbacks wait for
    // ActivateObjects, so an OnCreate finds the whole scene built.
    for (Transform* root : TransformList(scene.roots)) {
        root->gameObject().held = false;
        root->gameObject().RefreshActiveTree(changed);
    }
    ActivateObjects(changed);
    scene.loaded = true;
    // Subscribers are called after OnCreate and OnEnable, but OnStart still waits for the start
    // pass.
    SceneManager::sceneLoaded().Invoke(scene, mode);
    return true;
}

void Engine::DestroyScene(Scene& scene) {
    // Take the roots out first: detaching each from the list as it goes would be quadratic.
    TransformList roots = std::move(scene.roots);
    scene.roots.clear();
    for (Transform* root : roots)
        DestroyNow(root->gameObject());
    // Read before the flag is cleared. The event comes once the objects are gone but while the
    // scene is still listed; the persistent scene raises none.
    bool wasLoaded = scene.loaded && !scene.isPersistent();
    scene.loaded = false;
    if (wasLoaded)
        SceneManager::sceneUnloaded().Invoke(scene);
    auto found = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    // Keeps the scene alive to the end of the function, since it is still compared with
    // `persistent` and `active` below.
    std::unique_ptr<Scene> gone = std::move(*found);
    scenes.erase(found);
    if (persistent == &scene)
        persistent = nullptr;
    // The first remaining scene in load order takes over, or a fresh untitled one, so there is an
    // active scene afterwards.
    if (active == &scene) {
        active = nullptr;
        for (const auto& other : scenes)
            if (!other->isPersistent()) {
                active = other.get();
                break;
            }
        if (!active) {
            auto untitled = std::make_unique<Scene>("Untitled", -1, false);
            untitled->loaded = true;
            active = untitled.get();
            scenes.push_back(std::move(untitled));
        }
    }
}

// ---- Destruction ----

void Engine::Destroy(GameObject& object) {
    // A repeated request adds nothing. The queue holds a Ref because the object may be destroyed
    // some other way first, and the entry is then skipped.
    if (object.destroyQueued)
        return;
    object.destroyQueued = true;
    objectDestroyQueue.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyQueued)
        return;
    component.destroyQueued = true;
    componentDestroyQueue.emplace_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
}

void Engine::ProcessDestroyQueue() {
    // Repeats until both queues are empty, because an OnDestroy may queue more. Each queue is
    // moved to a local list first, so that such additions don't disturb the loop over it.
    while (!objectDestroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> components = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (const Ref<Component>& component : components)
            if (component)
                DestroyNow(*component);
        std::vector<Ref<GameObject>> objects = std::move(objectDestroyQueue);
        objectDestroyQueue.clear();
        for (const Ref<GameObject>& object : objects)
            if (object)
                DestroyNow(*object);
    }
}

void Engine::DestroyNow(Component& component) {
    if (component.dying)
        return;
    // Set first, so RefreshLiveness finds the component not live and raises OnDisable, and a
    // callback can neither start a routine on it nor destroy it again.
    component.dying = true;
    component.StopAllRoutines();
    RefreshLiveness(component);
    if (component.created)
        component.OnDestroy();
    if (component.startQueued) {
        component.startQueued = false;
        std::erase(startQueue, &component);
    }
    auto& owned = component.owner->components;
    auto found =
        std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    // Holds the component until the function ends, as its owner is still read through it for the
    // recount.
    std::unique_ptr<Component> gone = std::move(*found);
    owned.erase(found);
    component.owner->RecountTriggerListeners();
}

void Engine::DestroyNow(GameObject& object) {
    if (object.dying)
        return;
    std::vector<GameObject*> tree{&object};
    // The list grows while it is walked, so it is indexed. Parents come before their children.
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->transform().children())
            tree.push_back(&child->gameObject());
    // The whole tree is marked before any callback, so destroying a member again from one of them
    // returns at once.
    for (GameObject* member : tree)
        member->dying = true;
    for (GameObject* member : tree)
        for (size_t i = 0; i < member->components.size(); ++i) {
            Component& component = *member->components[i];
            component.dying = true;
            component.StopAllRoutines();
            RefreshLiveness(component);
        }
    // A separate loop, so that every component of the tree has been taken out of play before the
    // first OnDestroy.
    for (GameObject* member : tree)
        for (size_t i = 0; i < member->components.size(); ++i) {
            Component& component = *member->components[i];
            if (component.created)
                component.OnDestroy();
            if (component.startQueued) {
                component.startQueued = false;
                std::erase(startQueue, &component);
            }
        }
    // Detach the subtree, then delete it deepest first.
    TransformList& siblings =
        object.transform().parent() ? object.transform().parent()->childList : object.owningScene->roots;
    std::erase(siblings, &object.transform());
    object.transform().parentTransform = nullptr;
    // Backwards, children go before parents: A with children B and C, and D under B, is listed A,
    // B, C, D and deleted D, C, B, A.
    for (auto member = tree.rbegin(); member != tree.rend(); ++member) {
        std::unique_ptr<GameObject> gone = (*member)->owningScene->Release(**member);
        gone.reset();
    }
}

void Engine::KeepAcrossSceneLoads(GameObject& object) {
    // The whole tree under the root moves, not just the object asked for. A root already in the
    // persistent scene is left alone.
    GameObject& root = object.transform().root()->gameObject();
    Scene& target = persistentScene();
    if (&root.scene() == &target)
        return;
    // Done before the move because `owningScene` is what leads to the old list of roots.
    std::erase(root.owningScene->roots, &root.transform());
    root.MoveToScene(target);
    target.roots.push_back(&root.transform());
}

// Needs a current engine, as do the two functions below.
void Destroy(GameObject& object) {
    Engine::Current().Destroy(object);
}
void Destroy(Component& component) {
    Engine::Current().Destroy(component);
}
void KeepAcrossSceneLoads(GameObject& object) {
    Engine::Current().KeepAcrossSceneLoads(object);
}

} // namespace Quellhorn::Engine
