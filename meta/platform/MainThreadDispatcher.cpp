#include "meta/platform/MainThreadDispatcher.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/StartupHooks.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace Quellhorn::Meta::Platform {

namespace {

// The game's first scene; the project settings that may rename it are not read before it loads.
constexpr const char* MAIN_MENU_SCENE = "Main Menu";

std::mutex queueLock;
std::deque<std::function<void()>> queue;
Engine::Ref<MainThreadDispatcher> instance;
// The thread that starts the engine; the only one allowed to make scene objects.
std::thread::id mainThread = std::this_thread::get_id();

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] {
                                      instance.Reset();
                                      mainThread = std::this_thread::get_id();
                                      std::lock_guard lock(queueLock);
                                      queue.clear();
                                  }};
// Made up front only for the game's own build; any other engine start gets it on the first `Run`.
Engine::StartupHook makeDispatcher{Engine::StartupPhase::BeforeFirstScene, [] {
                                       if (Engine::SceneManager::SceneExistsInBuild(MAIN_MENU_SCENE))
                                           MainThreadDispatcher::EnsureExists();
                                   }};

} // namespace

MainThreadDispatcher* MainThreadDispatcher::Instance() {
    return instance.Get();
}

void MainThreadDispatcher::EnsureExists() {
    if (instance || std::this_thread::get_id() != mainThread)
        return;
    Engine::GameObject& object = Engine::GameObject::Create(ObjectName);
    object.AddComponent<MainThreadDispatcher>();
    Engine::KeepAcrossSceneLoads(object);
}

void MainThreadDispatcher::Run(std::function<void()> action) {
    if (!action)
        return;
    EnsureExists();
    std::lock_guard lock(queueLock);
    queue.push_back(std::move(action));
}

size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard lock(queueLock);
    return queue.size();
}

void MainThreadDispatcher::OnCreate() {
    if (instance && instance.Get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void MainThreadDispatcher::OnUpdate() {
    if (instance.Get() != this)
        return;
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(queueLock);
            if (queue.empty())
                return;
            action = std::move(queue.front());
            queue.pop_front();
        }
        // Outside the lock: a callback may queue more, which run in this same drain.
        try {
            action();
        } catch (const std::exception& error) {
            Engine::Log::Exception(error);
        } catch (...) {
            Engine::Log::Error("A main-thread callback failed with an unknown error");
        }
    }
}

void MainThreadDispatcher::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

} // namespace Quellhorn::Meta::Platform
