#pragma once

#include <stack>
#include <utility>
#include <vector>

namespace Quellhorn::Gameplay {

// Scratch lists handed out and taken back so that a per-frame walk allocates nothing once the
// first few lists exist: a list moves out with its storage and moves back in emptied. Main
// thread only; every caller gives back exactly once what it took.
template <class T> class ListPool {
public:
    // The lists waiting to be reused.
    static inline std::stack<std::vector<T>> Pool;

    // A list from the pool, or a new empty one.
    static std::vector<T> Get() {
        if (Pool.empty())
            return {};
        std::vector<T> list = std::move(Pool.top());
        Pool.pop();
        return list;
    }
    // Empties `list` and keeps it, with its storage, for the next `Get`.
    static void Release(std::vector<T>&& list) {
        list.clear();
        Pool.push(std::move(list));
    }
};

} // namespace Quellhorn::Gameplay
