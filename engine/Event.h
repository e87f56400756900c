#pragma once

#include "engine/InlineFunction.h"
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
// A handler removed during a call is only marked, and swept once the calls end, so the common
// case (a handler that unsubscribes itself, as every death does) copies nothing; a handler
// added during a call makes the list copy itself, leaving the call its own.
template <class... Args> class Event {
    struct Handler;
    struct List;

public:
    // The handler list as it stood when taken. Calling it later reaches exactly those handlers
    // (still skipping destroyed owners), so several events raised for one cause can all be
    // called with the lists from before any of their handlers ran.
    using Snapshot = std::shared_ptr<const List>;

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
        return Insert(Call(std::forward<F>(handler)), LifeOf(target), target, {});
    }
    // Subscribes a plain function; `Remove(function)` finds it again.
    EventToken Add(void (*function)(Args...)) { return Insert(function, nullptr, nullptr, KeyOf(function)); }
    // Subscribes a callable with no owner; remove it by its token.
    template <class F>
    requires std::is_invocable_v<F, Args...> EventToken Add(F&& handler) {
        return Insert(Call(std::forward<F>(handler)), nullptr, nullptr, {});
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
    // Makes room for `count` subscriptions up front, so that adding up to that many later
    // allocates nothing (for an event of a pooled object, prepared when its copy is made).
    void Reserve(int count) {
        if (count > 0)
            Writable().reserve(static_cast<size_t>(count));
    }
    // The number of subscriptions, those of destroyed owners included.
    int Count() const { return handlers ? static_cast<int>(handlers->items.size() - handlers->marked) : 0; }

    // Calls every handler in order, as the list stood when the call began.
    void Invoke(Args... args) const {
        if (!handlers)
            return;
        // Held for the call: a handler that clears the event or adds to it leaves this list be.
        std::shared_ptr<List> list = handlers;
        const uint64_t call = ++list->lastCall;
        ++list->calls;
        const size_t count = list->items.size();
        for (size_t i = 0; i < count; ++i) {
            const Handler& handler = list->items[i];
            // Removed during an earlier call that is still running: this call began after.
            if (handler.removedIn != 0 && call > handler.removedIn)
                continue;
            if (handler.ownerLife && !handler.ownerLife->target)
                continue;
            handler.call(args...);
        }
        if (--list->calls == 0 && list->marked > 0 && list == handlers && list.use_count() == 2) {
            std::erase_if(list->items, [](const Handler& h) { return h.removedIn != 0; });
            list->marked = 0;
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    // The current handler list, for a later `InvokeSnapshot`.
    Snapshot TakeSnapshot() const {
        if (handlers && handlers->marked > 0)
            return std::make_shared<const List>(LiveCopy(*handlers));
        return handlers;
    }
    // Calls the handlers of an earlier snapshot in order.
    static void InvokeSnapshot(const Snapshot& snapshot, Args... args) {
        if (!snapshot)
            return;
        for (const Handler& handler : snapshot->items) {
            if (handler.ownerLife && !handler.ownerLife->target)
                continue;
            handler.call(args...);
        }
    }

private:
    using Key = std::array<unsigned char, 16>;
    // Room in place for an owner and a member function, or a lambda capturing a reference.
    using Call = InlineFunction<void(Args...), 48>;
    struct Handler {
        Call call;
        std::shared_ptr<ObjectLife> ownerLife;
        const void* owner = nullptr;
        Key key{};
        bool hasKey = false;
        EventToken token = 0;
        uint64_t removedIn = 0; // the latest call running when it was removed; 0 while listed
    };
    struct List {
        std::vector<Handler> items;
        uint64_t lastCall = 0; // numbers the calls, so a mark tells which calls still see it
        int calls = 0;         // calls walking this list now
        size_t marked = 0;     // handlers removed during calls, swept when they end
    };

    static List LiveCopy(const List& from) {
        List copy;
        copy.items.reserve(from.items.size());
        for (const Handler& handler : from.items)
            if (handler.removedIn == 0)
                copy.items.push_back(handler);
        return copy;
    }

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

    // Copy-on-write: a call in progress or a snapshot keeps its list while the event changes.
    std::vector<Handler>& Writable() {
        if (!handlers)
            handlers = std::make_shared<List>();
        else if (handlers.use_count() > 1)
            handlers = std::make_shared<List>(LiveCopy(*handlers));
        return handlers->items;
    }

    EventToken Insert(Call call, std::shared_ptr<ObjectLife> life, const void* owner,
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
        auto listed = [&predicate](const Handler& h) { return h.removedIn == 0 && predicate(h); };
        auto found = std::find_if(handlers->items.begin(), handlers->items.end(), listed);
        if (found == handlers->items.end())
            return;
        // Only calls of this event walk the list: mark instead of copying it from under them.
        if (handlers->calls > 0 && handlers.use_count() == 1 + handlers->calls) {
            for (auto at = found; at != handlers->items.end(); ++at)
                if (listed(*at)) {
                    at->removedIn = handlers->lastCall;
                    ++handlers->marked;
                    if (firstOnly)
                        break;
                }
            return;
        }
        std::vector<Handler>& list = Writable();
        if (firstOnly)
            list.erase(std::find_if(list.begin(), list.end(), listed));
        else
            std::erase_if(list, listed);
    }

    std::shared_ptr<List> handlers;
    EventToken lastToken = 0;
};

} // namespace Quellhorn::Engine
