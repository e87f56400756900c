#include "engine/InlineFunction.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using Quellhorn::Engine::InlineFunction;

namespace {

// Small and large captures both call, copy and move; the copies keep their own state.
TEST(InlineFunctionTest, CallsCopiesAndMovesSmallAndLargeCaptures) {
    int small = 0;
    InlineFunction<int(int)> add = [&small](int by) { return small += by; };
    std::array<int, 40> big{};
    big[39] = 5;
    InlineFunction<int(int)> large = [big](int by) { return big[39] + by; };
    EXPECT_EQ(add(2), 2);
    EXPECT_EQ(large(1), 6);

    InlineFunction<int(int)> copy = large;
    InlineFunction<int(int)> moved = std::move(large);
    EXPECT_FALSE(large);
    EXPECT_EQ(copy(2), 7);
    EXPECT_EQ(moved(3), 8);
    copy = add;
    EXPECT_EQ(copy(3), 5);
    EXPECT_EQ(small, 5);
}

// Empty sources make an empty function, which calls as a no-op; captures die with the function.
TEST(InlineFunctionTest, EmptySourcesAreEmptyAndCapturesAreReleased) {
    InlineFunction<void()> fromEmpty = std::function<void()>{};
    void (*none)() = nullptr;
    InlineFunction<void()> fromNull = none;
    EXPECT_FALSE(fromEmpty);
    EXPECT_FALSE(fromNull);
    fromEmpty();
    InlineFunction<int()> nothing;
    EXPECT_EQ(nothing(), 0);

    auto held = std::make_shared<int>(1);
    {
        InlineFunction<int()> keeps = [held] { return *held; };
        EXPECT_EQ(held.use_count(), 2);
        keeps = nullptr;
        EXPECT_EQ(held.use_count(), 1);
        keeps = [held] { return *held + 1; };
        EXPECT_EQ(keeps(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
