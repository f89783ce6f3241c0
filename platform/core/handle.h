// Generation-checked handles: anything that points across objects and outlives a call holds a
// Ref, which reads as null once its target has been destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace seaside {

// Process-wide table of live identities. A slot's generation moves on when its owner dies,
// so every Ref taken before reads null, even after the slot is reused.
class LiveSlots {
public:
    struct Id {
        uint32_t slot = 0;
        uint32_t generation = 0;
        friend bool operator==(const Id&, const Id&) = default;
    };

    static Id acquire();
    static void release(Id id);
    // Inline: every Ref read comes through here.
    static bool alive(Id id) {
        return id.generation != 0 && id.slot < generations_.size() && generations_[id.slot] == id.generation;
    }

private:
    // Constant-initialised, so they outlive every object that can release a slot at exit.
    static inline std::vector<uint32_t> generations_{};
    static inline std::vector<uint32_t> freeSlots_{};
};

// Base of everything a Ref can point at.
class Identified {
public:
    Identified() : id_(LiveSlots::acquire()) {}
    Identified(const Identified&) : id_(LiveSlots::acquire()) {}
    Identified& operator=(const Identified&) { return *this; }
    virtual ~Identified() { LiveSlots::release(id_); }

    LiveSlots::Id liveId() const { return id_; }

private:
    LiveSlots::Id id_;
};

template <class T> class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), id_(target ? target->liveId() : LiveSlots::Id{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return LiveSlots::alive(id_) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True for a Ref that was set and whose target has died since.
    bool dangling() const { return id_.generation != 0 && !LiveSlots::alive(id_); }
    LiveSlots::Id id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    LiveSlots::Id id_;
};

} // namespace seaside
