#pragma once

#include "engine/Object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace Quellhorn::Engine {

// Identifies one subscription, for removal when the handler has no identity of its own (a lambda).
using EventToken = uint64_t;

// A multicast callback called in subscription order. A call walks a snapshot of the handlers as
// they stood when the call began: a handler added during the call is not called, one removed
// during it still is. Handlers whose owner (a scene object or component) has been destroyed are
// skipped. The same handler may be added twice; each remove takes one. Main thread only.
template <class... Args> class Event {
    struct Handler;

public:
    // The handler list as it stood when taken. Calling it later reaches exactly those handlers
    // (still skipping destroyed owners), so several events raised for one cause can all be
    // called with the lists from before any of their handlers ran.
    using Snapshot = std::shared_ptr<const std::vector<Handler>>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes `owner->method`; `Remove(owner, method)` finds it again.
    template <class C> EventToken Add(C* owner, void (C::*method)(Args...)) {
        return Insert([owner, method](Args... args) { (owner->*method)(args...); }, LifeOf(owner), owner,
                      KeyOf(method));
    }
    // Subscribes a callable that lives as long as `owner` does; remove it by its token.
    template <class C, class F> EventToken Add(const Ref<C>& owner, F&& handler) {
        C* target = owner.Get();
        return Insert(std::function<void(Args...)>(std::forward<F>(handler)), LifeOf(target), target, {});
    }
    // Subscribes a plain function; `Remove(function)` finds it again.
    EventToken Add(void (*function)(Args...)) { return Insert(function, nullptr, nullptr, KeyOf(function)); }
    // Subscribes a callable with no owner; remove it by its token.
    template <class F>
    requires std::is_invocable_v<F, Args...> EventToken Add(F&& handler) {
        return Insert(std::function<void(Args...)>(std::forward<F>(handler)), nullptr, nullptr, {});
    }

    // Removes one subscription of `owner->method`, the earliest; unknown handlers are ignored.
    template <class C> void Remove(C* owner, void (C::*method)(Args...)) { EraseFirst(owner, KeyOf(method)); }
    void Remove(void (*function)(Args...)) { EraseFirst(nullptr, KeyOf(function)); }
    void Remove(EventToken token) {
        EraseIf([token](const Handler& h) { return h.token == token; }, true);
    }
    // Removes every subscription made with `owner`.
    void RemoveAll(const void* owner) {
        EraseIf([owner](const Handler& h) { return h.owner == owner; }, false);
    }
    void Clear() { handlers.reset(); }
    // The number of subscriptions, those of destroyed owners included.
    int Count() const { return handlers ? static_cast<int>(handlers->size()) : 0; }

    // Calls every handler of the snapshot in order.
    void Invoke(Args... args) const {
        // Held for the call, so a handler that changes the list makes a copy instead of changing
        // the list being walked.
        Snapshot snapshot = handlers;
        InvokeSnapshot(snapshot, args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    // The current handler list, for a later `InvokeSnapshot`.
    Snapshot TakeSnapshot() const { return handlers; }
    // Calls the handlers of an earlier snapshot in order.
    static void InvokeSnapshot(const Snapshot& snapshot, Args... args) {
        if (!snapshot)
            return;
        for (const Handler& handler : *snapshot) {
            if (handler.ownerLife && !handler.ownerLife->target)
                continue;
            handler.call(args...);
        }
    }

private:
    using Key = std::array<unsigned char, 16>;
    struct Handler {
        std::function<void(Args...)> call;
        std::shared_ptr<ObjectLife> ownerLife;
        const void* owner = nullptr;
        Key key{};
        bool hasKey = false;
        EventToken token = 0;
    };

    template <class M> static Key KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }
    template <class C> static std::shared_ptr<ObjectLife> LifeOf(C* owner) {
        if constexpr (std::is_base_of_v<Object, C>)
            return owner ? static_cast<const Object*>(owner)->Life() : nullptr;
        else if constexpr (std::is_polymorphic_v<C>) {
            auto* object = dynamic_cast<const Object*>(owner);
            return object ? object->Life() : nullptr;
        } else
            return nullptr;
    }

    // Copy-on-write: a call in progress keeps its snapshot while the list changes.
    std::vector<Handler>& Writable() {
        if (!handlers)
            handlers = std::make_shared<std::vector<Handler>>();
        else if (handlers.use_count() > 1)
            handlers = std::make_shared<std::vector<Handler>>(*handlers);
        return *handlers;
    }

    EventToken Insert(std::function<void(Args...)> call, std::shared_ptr<ObjectLife> life, const void* owner,
                      std::optional<Key> key) {
        std::vector<Handler>& list = Writable();
        std::erase_if(list, [](const Handler& h) { return h.ownerLife && !h.ownerLife->target; });
        Handler handler{std::move(call),     std::move(life), owner,
                        key.value_or(Key{}), key.has_value(), ++lastToken};
        list.push_back(std::move(handler));
        return lastToken;
    }

    void EraseFirst(const void* owner, const Key& key) {
        EraseIf([&](const Handler& h) { return h.hasKey && h.owner == owner && h.key == key; }, true);
    }

    template <class P> void EraseIf(P predicate, bool firstOnly) {
        if (!handlers)
            return;
        auto found = std::find_if(handlers->begin(), handlers->end(), predicate);
        if (found == handlers->end())
            return;
        std::vector<Handler>& list = Writable();
        if (firstOnly)
            list.erase(std::find_if(list.begin(), list.end(), predicate));
        else
            std::erase_if(list, predicate);
    }

    std::shared_ptr<std::vector<Handler>> handlers;
    EventToken lastToken = 0;
};

} // namespace Quellhorn::Engine
