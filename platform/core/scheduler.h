// Scheduled calls by method name. Due calls run in (due time, scheduling order); the pending
// test and cancel are O(1) on average, a frame's cost does not grow with the calls waiting for
// later, and a steady-state frame allocates nothing.
#pragma once

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/reflect/reflect.h"

#include <cstdint>
#include <vector>

namespace seaside {

class Component;

class Scheduler {
public:
    Scheduler();
    // `interval` is used only when `repeating`: the next call falls due `interval` seconds after
    // this one was due, or, for an interval of 0 or less, at the next frame in which scaled time
    // has moved on.
    void schedule(Component& component, const MethodInfo& method, double due, bool repeating, float interval);
    bool isPending(const Component& component, MethodId method) const;
    void cancel(const Component& component, MethodId method);
    void cancelAll(const Component& component);
    // Runs the calls due at `now` that were scheduled before this pass began.
    void runDue(double now);
    // Calls still waiting (cancelled ones excluded).
    size_t pendingCount() const { return pendingTotal_; }

    // The component's waiting calls, soonest first (tools; walks every waiting call).
    struct PendingCall {
        const MethodInfo* method = nullptr;
        double due = 0;
        bool repeating = false;
        float interval = 0;
    };
    std::vector<PendingCall> pendingFor(const Component& component) const;

private:
    struct Key {
        uint32_t slot = 0, generation = 0;
        MethodId method = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Record {
        uint32_t pending = 0; // calls that will run
        uint32_t entries = 0; // heap entries under this key, cancelled ones included
        uint32_t epoch = 0;   // moves on at cancel, so older entries read as cancelled
    };
    struct Entry {
        double due;
        uint64_t sequence;
        Ref<Component> component;
        const MethodInfo* method;
        float interval;
        bool repeating;
        uint32_t epoch;
    };

    // Open addressing with linear probing; erase shifts the run back, so no tombstones.
    class RecordMap {
    public:
        Record* find(const Key& key);
        const Record* find(const Key& key) const;
        Record& insert(const Key& key);
        void erase(const Key& key);
        template <class Visit> void forEach(Visit&& visit) {
            for (Slot& slot : slots_)
                if (slot.used) visit(slot.key, slot.record);
        }

    private:
        struct Slot {
            Key key;
            Record record;
            bool used = false;
        };
        size_t indexOf(const Key& key) const;
        void grow();
        std::vector<Slot> slots_ = std::vector<Slot>(64);
        size_t count_ = 0;
    };

    // Calls due later wait in a hierarchical timing wheel: ticks of 1/kTicksPerSecond s, levels
    // of 64 slots, each level's slot one 6-bit digit of the tick. A call waits in the level of
    // the highest digit in which its tick differs from the wheel's; reaching its slot moves it
    // down a level, and into the heap of calls due by the wheel's tick at the bottom. The heap
    // alone orders calls, so equal due times keep their scheduling order.
    static constexpr double kTicksPerSecond = 128;
    static constexpr int kSlotBits = 6;
    static constexpr int kSlots = 1 << kSlotBits;
    static constexpr int kLevels = 8;
    static constexpr uint64_t kLastTick = (uint64_t{1} << (kSlotBits * kLevels)) - 1; // ~70,000 years
    static constexpr uint32_t kNoNode = UINT32_MAX;
    struct Node {
        Entry entry;
        uint32_t next; // in its slot's list, or in the free list
    };

    static Key keyOf(const Component& component, MethodId method);
    static uint64_t tickOf(double due);
    void push(Entry entry);
    void pushDue(Entry entry);
    void place(uint32_t node, uint64_t tick);
    // Moves the wheel to `tick`, the calls due by then into the heap.
    void advanceTo(uint64_t tick);
    void settle(const Key& key, Record& record);

    std::vector<Entry> heap_; // calls whose tick has come, a min-heap on (due, sequence)
    std::vector<Node> nodes_;
    uint32_t freeNodes_ = kNoNode;
    uint32_t slots_[kLevels][kSlots];
    uint64_t occupied_[kLevels] = {}; // a bit per non-empty slot
    uint64_t tick_ = 0;
    RecordMap records_;
    uint64_t nextSequence_ = 0;
    size_t pendingTotal_ = 0;
};

// Running routines; resumed in the scheduler phase of the frame.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& clock) : clock_(&clock) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine up to its first wait, then keeps it until it ends or is stopped.
    void start(Component& owner, Routine routine);
    // Resumes the routines whose wait is over; routines started meanwhile wait for the next pass.
    void resumeDue();
    // Destroys the owner's routines; one that is running right now is destroyed when it next
    // waits or ends.
    void stopFor(Component& owner);
    size_t count() const { return running_.size() - holes_; }

    // What each of the owner's routines waits for, in starting order (tools).
    struct Waiting {
        RoutineWait wait = RoutineWait::NextFrame;
        double wakeTime = 0; // seconds on the clock the wait counts
    };
    std::vector<Waiting> waitingFor(const Component& owner) const;

private:
    struct Running {
        void* handle; // Routine::Handle address; null once finished or stopped
        Ref<Component> owner;
    };
    // Resumes running_[index], then settles it if it ended or was stopped meanwhile.
    void resume(size_t index);
    // Reports its failure, if any, and finishes it.
    void settle(size_t index);
    void finish(size_t index);
    // Drops finished records, keeping the starting order.
    void compact();

    const Time* clock_;
    std::vector<Running> running_; // in starting order
    size_t holes_ = 0;
    size_t firstLive_ = 0; // the records before it are all finished
    // running_[freshFrom_..] were started in frame freshFrame_: they ran then and wait for the
    // next frame's pass, so a zero wait cannot spin.
    int64_t freshFrame_ = -1;
    size_t freshFrom_ = 0;
};

} // namespace seaside
