// The engine's callable for hot callbacks: small callables in place, large ones on the heap,
// either way called with its own state kept between calls, moved without copying what it holds,
// and what it holds released exactly once.
#include "platform/core/callback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace seaside::test {
namespace {

// A counter of calls in the callable itself (mutable state), and a value held beside it that
// shows when the callable is released.
template <size_t Padding> auto counting(std::shared_ptr<int> held, int& last) {
    return [held = std::move(held), &last, calls = 0, pad = std::array<char, Padding>{}](float v) mutable {
        last = ++calls * 100 + static_cast<int>(v) + pad[0];
    };
}

template <size_t Padding> void expectHeldCalledMovedAndReleased() {
    const auto held = std::make_shared<int>(0);
    int last = 0;
    {
        Callback<void(float)> first = counting<Padding>(held, last);
        EXPECT_EQ(held.use_count(), 2);
        first(1);
        EXPECT_EQ(last, 101);
        Callback<void(float)> second = std::move(first);
        EXPECT_FALSE(first);
        ASSERT_TRUE(second);
        second(2);
        EXPECT_EQ(last, 202) << "the call count went along with the move";
        EXPECT_EQ(held.use_count(), 2) << "moved, not copied";
        Callback<void(float)> third = counting<Padding>(held, last);
        third = std::move(second);
        EXPECT_EQ(held.use_count(), 2) << "the one it held before the assignment is released";
        third(3);
        EXPECT_EQ(last, 303);
        third = nullptr;
        EXPECT_FALSE(third);
        EXPECT_EQ(held.use_count(), 1);
        third = counting<Padding>(held, last);
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1) << "released when the callback goes";
}

TEST(Callback, SmallAndLargeCallablesKeepTheirStateAcrossMovesAndAreReleasedOnce) {
    expectHeldCalledMovedAndReleased<1>();   // held on the heap: a shared_ptr is not trivially copyable
    expectHeldCalledMovedAndReleased<256>(); // larger than the space in place
}

TEST(Callback, TriviallyCopyableCallablesAreHeldInPlace) {
    float out[2] = {};
    Callback<void(float)> store = [slot = out + 1](float v) { *slot = v; };
    Callback<void(float)> moved = std::move(store);
    moved(2.5f);
    EXPECT_EQ(out[1], 2.5f);
    static_assert(sizeof(Callback<void(float)>) == 4 * sizeof(void*));
}

TEST(Callback, NullPointersAndEmptyFunctionsMakeEmptyCallbacks) {
    void (*none)(int) = nullptr;
    EXPECT_FALSE(Callback<void(int)>(none));
    EXPECT_FALSE(Callback<void(int)>(std::function<void(int)>{}));
    EXPECT_FALSE(Callback<void(int)>());
    int seen = 0;
    const std::function<void(int)> full = [&](int v) { seen = v; };
    Callback<void(int)> wrapped = full;
    ASSERT_TRUE(wrapped);
    wrapped(7);
    EXPECT_EQ(seen, 7);
}

TEST(Callback, ArgumentsAndResultsPassAsDeclared) {
    Callback<std::string(std::string&, std::unique_ptr<int>)> append = [](std::string& text,
                                                                          std::unique_ptr<int> n) {
        text += std::to_string(*n);
        return text + "!";
    };
    std::string text = "a";
    EXPECT_EQ(append(text, std::make_unique<int>(4)), "a4!");
    EXPECT_EQ(text, "a4") << "a reference argument reaches the callable itself";
}

} // namespace
} // namespace seaside::test
