#pragma once

#include "engine/Component.h"

#include <functional>

namespace Quellhorn::Meta::Platform {

// Runs on the main thread the callbacks that outside services deliver on their own threads. The
// queue is process-wide and guarded by a lock; the one dispatcher object, made before the first
// scene and kept across scene loads, drains it once a frame. Only the main thread ever makes that
// object: a call from a worker only queues.
class MainThreadDispatcher : public Engine::Component {
public:
    static constexpr const char* ObjectName = "QH Main Thread Dispatcher";

    // The live dispatcher, or null.
    static MainThreadDispatcher* Instance();
    // Queues `action` for the main thread's next drain; callable from any thread. An empty action
    // is ignored.
    static void Run(std::function<void()> action);
    // Makes the dispatcher object when none exists; main thread only.
    static void EnsureExists();
    // Callbacks waiting for the next drain.
    static size_t PendingCount();

    void OnCreate() override;
    // Runs every queued callback, those queued meanwhile too; one that throws is logged and the
    // others still run.
    void OnUpdate() override;
    void OnDestroy() override;
};

} // namespace Quellhorn::Meta::Platform
