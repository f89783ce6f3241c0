// A move-only callable of one signature for callbacks the engine calls many times a frame. A
// callable of up to two pointers is held in place and one of more on the heap; a call is one
// indirect call with the arguments passed as they are (std::function passes each by reference).
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace seaside {

namespace detail {
template <class T> inline constexpr bool kIsStdFunction = false;
template <class Signature> inline constexpr bool kIsStdFunction<std::function<Signature>> = true;
} // namespace detail

template <class Signature> class Callback;

template <class R, class... Args> class Callback<R(Args...)> {
public:
    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}

    // Null function pointers and empty std::functions make an empty callback, as with std::function.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Callback(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (kNullable<Fn>)
            if (!f) return;
        if constexpr (kInPlace<Fn>) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            invoke_ = [](void* held, Args... args) -> R {
                return std::invoke(*static_cast<Fn*>(held), std::forward<Args>(args)...);
            };
        } else {
            Fn* const onHeap = new Fn(std::forward<F>(f));
            std::memcpy(storage_, &onHeap, sizeof onHeap);
            invoke_ = [](void* held, Args... args) -> R {
                return std::invoke(*heldOnHeap<Fn>(held), std::forward<Args>(args)...);
            };
            destroy_ = [](void* held) { delete heldOnHeap<Fn>(held); };
        }
    }

    // Moved as bytes: what is held in place is trivially copyable, and otherwise it is a pointer.
    Callback(Callback&& other) noexcept { take(other); }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~Callback() { reset(); }

    explicit operator bool() const noexcept { return invoke_ != nullptr; }

    // Must not be empty.
    R operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }

private:
    static constexpr size_t kInPlaceSize = 2 * sizeof(void*);

    template <class Fn>
    static constexpr bool kInPlace = sizeof(Fn) <= kInPlaceSize &&
                                     alignof(Fn) <= alignof(void*) && std::is_trivially_copyable_v<Fn>;

    template <class Fn>
    static constexpr bool kNullable =
        std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> || detail::kIsStdFunction<Fn>;

    template <class Fn> static Fn* heldOnHeap(void* held) {
        Fn* onHeap;
        std::memcpy(&onHeap, held, sizeof onHeap);
        return onHeap;
    }

    void take(Callback& other) noexcept {
        invoke_ = std::exchange(other.invoke_, nullptr);
        destroy_ = std::exchange(other.destroy_, nullptr);
        std::memcpy(storage_, other.storage_, kInPlaceSize);
    }
    void reset() noexcept {
        if (destroy_) destroy_(storage_);
        invoke_ = nullptr;
        destroy_ = nullptr;
    }

    R (*invoke_)(void*, Args...) = nullptr;
    void (*destroy_)(void*) = nullptr; // set for a callable on the heap
    alignas(void*) mutable unsigned char storage_[kInPlaceSize] = {};
};

} // namespace seaside
