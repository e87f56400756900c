#pragma once

#include "engine/Log.h"
#include "engine/Random.h"

#include <cstddef>
#include <iterator>
#include <ranges>
#include <vector>

namespace Quellhorn::Core::Extensions {

// Uniformly random elements of lists, drawn from the engine's global random numbers so that a
// seeded run draws the same elements. An empty list has no element to give: the helpers log an
// error and return the empty (value-initialised) element rather than read past the end.
class EnumerableExtensions {
public:
    // A copy of the element at a uniformly random index of `list`; for a list that cannot be
    // indexed, the sequence is counted and then walked to the drawn index. Empty: logs an error
    // and returns the empty value.
    template <std::ranges::forward_range R> static std::ranges::range_value_t<R> Random(const R& list) {
        using T = std::ranges::range_value_t<R>;
        if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
            const int count = static_cast<int>(std::ranges::size(list));
            if (count == 0) {
                Engine::Log::Error("Random was asked for an element of an empty list");
                return T{};
            }
            return std::ranges::begin(list)[Engine::Random::Range(0, count)];
        } else {
            const int count = static_cast<int>(std::ranges::distance(list));
            if (count == 0) {
                Engine::Log::Error("Random was asked for an element of an empty sequence");
                return T{};
            }
            int index = Engine::Random::Range(0, count);
            for (const auto& element : list)
                if (index-- == 0)
                    return element;
            return T{};
        }
    }

    // Removes the element at a uniformly random index of `list` and returns it; the order of the
    // rest is kept. Empty: logs an error and returns the empty value.
    template <class T> static T PopRandom(std::vector<T>& list) {
        if (list.empty()) {
            Engine::Log::Error("PopRandom was asked for an element of an empty list");
            return T{};
        }
        const auto index =
            static_cast<std::ptrdiff_t>(Engine::Random::Range(0, static_cast<int>(list.size())));
        T element = std::move(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        return element;
    }
};

} // namespace Quellhorn::Core::Extensions
