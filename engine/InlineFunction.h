#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Quellhorn::Engine {

template <class Signature, std::size_t Size = 64> class InlineFunction;

// A copyable callable like `std::function`, kept inside the object itself when it fits in `Size`
// bytes and on the heap otherwise. The standard one keeps only two pointers' worth in place, so
// an action capturing a reference and a colour allocates; the tweens a hit starts by the
// thousand each carry two such actions. An empty function pointer or `std::function` makes an
// empty one; calling an empty one does nothing (and returns a value-initialised result).
template <class R, class... Args, std::size_t Size> class InlineFunction<R(Args...), Size> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& callable) {
        using Stored = std::decay_t<F>;
        if constexpr (requires(const Stored& f) { static_cast<bool>(f); })
            if (!static_cast<bool>(callable))
                return;
        if constexpr (FitsInPlace<Stored>()) {
            new (storage) Stored(std::forward<F>(callable));
            ops = &InPlace<Stored>;
        } else {
            *reinterpret_cast<Stored**>(storage) = new Stored(std::forward<F>(callable));
            ops = &OnHeap<Stored>;
        }
    }
    InlineFunction(const InlineFunction& other) {
        if (other.ops) {
            other.ops->copy(storage, other.storage);
            ops = other.ops;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.ops) {
            other.ops->move(storage, other.storage);
            ops = std::exchange(other.ops, nullptr);
        }
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops) {
                other.ops->move(storage, other.storage);
                ops = std::exchange(other.ops, nullptr);
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops != nullptr; }
    R operator()(Args... args) const {
        if (!ops) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return ops->call(const_cast<unsigned char*>(storage), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void*) noexcept;
    };

    template <class F> static constexpr bool FitsInPlace() {
        return sizeof(F) <= Size && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }
    template <class F>
    static constexpr Ops InPlace{
        [](void* self, Args&&... args) -> R { return (*static_cast<F*>(self))(std::forward<Args>(args)...); },
        [](void* to, const void* from) { new (to) F(*static_cast<const F*>(from)); },
        [](void* to, void* from) noexcept {
            new (to) F(std::move(*static_cast<F*>(from)));
            static_cast<F*>(from)->~F();
        },
        [](void* self) noexcept { static_cast<F*>(self)->~F(); }};
    template <class F>
    static constexpr Ops OnHeap{
        [](void* self, Args&&... args) -> R {
            return (**static_cast<F**>(self))(std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { *static_cast<F**>(to) = new F(**static_cast<F* const*>(from)); },
        [](void* to, void* from) noexcept { *static_cast<F**>(to) = *static_cast<F**>(from); },
        [](void* self) noexcept { delete *static_cast<F**>(self); }};

    void Reset() noexcept {
        if (ops) {
            std::exchange(ops, nullptr)->destroy(storage);
        }
    }

    // The operations come first: a call reads them and the start of what was captured, which then
    // share a cache line.
    const Ops* ops = nullptr;
    alignas(std::max_align_t) unsigned char storage[Size < sizeof(void*) ? sizeof(void*) : Size];
};

} // namespace Quellhorn::Engine
