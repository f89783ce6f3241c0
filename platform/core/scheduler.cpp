/*
 * Runs delayed method calls and coroutine routines on behalf of components. A scheduled call waits
 * in a timing wheel until its tick comes, then in a heap from which runDue takes it in order of
 * due time. A record per component and method holds counts and an epoch; cancelling moves the
 * epoch on, and the stale entry is dropped only when it surfaces. Routine frames can come from a
 * process-wide pool, and RoutineRunner resumes them in starting order, leaving holes that a later
 * pass closes. Calls and routines can re-enter both classes, so references into their containers
 * are not used after running one.
 */
#include "platform/core/scheduler.h"

#include "platform/core/engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace seaside {
namespace {

// Min-heap on (due, sequence): equal due times keep their scheduling order.
struct Later {
    // The standard heap functions keep the greatest element in front, so answering "is a later
    // than b" puts the soonest call there.
    template <class E> bool operator()(const E& a, const E& b) const {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
};

size_t hashKey(uint32_t slot, uint32_t generation, uint32_t method) {
    uint64_t h = (static_cast<uint64_t>(slot) << 32 | generation) * 0x9e3779b97f4a7c15ull;
    h ^= (static_cast<uint64_t>(method) + 0x632be59bd9b4e019ull) * 0xbf58476d1ce4e5b9ull;
    // The slot number sits in the upper 32 bits before multiplying, so it cannot affect the lower
    // 32 of the product. indexOf keeps only low bits; the shift by 29 brings the slot's influence
    // down into them.
    return static_cast<size_t>(h ^ (h >> 29));
}

} // namespace

// ---- RecordMap ----------------------------------------------------------------------------------

size_t Scheduler::RecordMap::indexOf(const Key& key) const {
    // The mask stands in for a modulo because the table starts at 64 slots and only doubles, so
    // its size stays a power of two.
    return hashKey(key.slot, key.generation, key.method) & (slots_.size() - 1);
}

Scheduler::Record* Scheduler::RecordMap::find(const Key& key) {
    // The probe ends without a counter because insert keeps at least half of the slots empty.
    for (size_t i = indexOf(key);; i = (i + 1) & (slots_.size() - 1)) {
        if (!slots_[i].used) return nullptr;
        if (slots_[i].key == key) return &slots_[i].record;
    }
}

const Scheduler::Record* Scheduler::RecordMap::find(const Key& key) const {
    return const_cast<RecordMap*>(this)->find(key);
}

Scheduler::Record& Scheduler::RecordMap::insert(const Key& key) {
    if (Record* existing = find(key)) return *existing;
    // Checked for the entry about to be added: with 64 slots the 33rd key gives 66 > 64 and
    // doubles the table. Growing moves the records, so a Record pointer or reference held from
    // before an insert may dangle.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    size_t i = indexOf(key);
    while (slots_[i].used)
        i = (i + 1) & (slots_.size() - 1);
    // Writes a fresh record as well as the key, since erase clears only the used flag and leaves
    // the old counts behind.
    slots_[i] = {key, {}, true};
    ++count_;
    return slots_[i].record;
}

void Scheduler::RecordMap::erase(const Key& key) {
    size_t mask = slots_.size() - 1;
    size_t i = indexOf(key);
    while (slots_[i].used && !(slots_[i].key == key))
        i = (i + 1) & mask;
    if (!slots_[i].used) return;
    slots_[i].used = false;
    --count_;
    // Shift later members of the run back into the hole when their home allows it.
    for (size_t j = (i + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
        size_t home = indexOf(slots_[j].key);
        // An entry may fill the hole i only if its home is not cyclically within (i, j]; otherwise
        // a probe from its home would never reach it. With the hole at 5 and an entry at 7, home 4
        // moves and home 6 stays. The second case covers a run that wraps: hole 63, entry at 1,
        // home 63 moves, home 0 stays.
        bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            slots_[i] = slots_[j];
            slots_[j].used = false;
            i = j;
        }
    }
}

void Scheduler::RecordMap::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_ = std::vector<Slot>(old.size() * 2);
    // The inserts below count the entries again. They cannot trigger another grow, as the doubled
    // table starts at most a quarter full.
    count_ = 0;
    for (const Slot& slot : old)
        if (slot.used) insert(slot.key) = slot.record;
}

// ---- Scheduler ----------------------------------------------------------------------------------

Scheduler::Key Scheduler::keyOf(const Component& component, MethodId method) {
    // The key uses the live id, not the address, so runDue can rebuild the same key from an
    // entry's Ref after the component has gone.
    LiveSlots::Id id = component.liveId();
    return {id.slot, id.generation, method};
}

Scheduler::Scheduler() {
    // Index 0 is a valid node, so empty lists need the explicit kNoNode mark.
    for (auto& level : slots_) std::fill(std::begin(level), std::end(level), kNoNode);
}

uint64_t Scheduler::tickOf(double due) {
    // Written as a negation so that NaN also takes this branch instead of reaching the integer
    // cast, which is undefined for it.
    if (!(due > 0)) return 0;
    const double tick = due * kTicksPerSecond;
    // Rounds down, so a call leaves the wheel no later than it is due: 1.005 s is 128.64 ticks and
    // becomes tick 128. The exact due time is compared again in runDue. The clamp keeps huge and
    // infinite times within the wheel's eight digits.
    return tick >= static_cast<double>(kLastTick) ? kLastTick : static_cast<uint64_t>(tick);
}

void Scheduler::pushDue(Entry entry) {
    heap_.push_back(std::move(entry));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::push(Entry entry) {
    const uint64_t tick = tickOf(entry.due);
    // place needs a tick after the wheel's own. A call filed under the current digit would be
    // passed over, because advanceTo looks only at slots ahead.
    if (tick <= tick_) {
        pushDue(std::move(entry));
        return;
    }
    // Reuses nodes before adding any, so nodes_ grows only to the largest number of calls waiting
    // in the wheel at once. Links are indices because the vector may reallocate.
    uint32_t node = freeNodes_;
    if (node != kNoNode) {
        freeNodes_ = nodes_[node].next;
        nodes_[node].entry = std::move(entry);
    } else {
        node = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back({std::move(entry), kNoNode});
    }
    place(node, tick);
}

void Scheduler::place(uint32_t node, uint64_t tick) {
    // The highest differing bit picks the level. With the wheel at 130 and a call at tick 200, the
    // XOR is 74, seven bits wide, so the level is (7 - 1) / 6 = 1 and the slot is 200 >> 6 = 3.
    // All higher digits agree and the tick is later, so the slot lies ahead of the wheel's digit.
    const int level = (std::bit_width(tick ^ tick_) - 1) / kSlotBits;
    const unsigned slot = (tick >> (level * kSlotBits)) & (kSlots - 1);
    nodes_[node].next = slots_[level][slot];
    slots_[level][slot] = node;
    occupied_[level] |= uint64_t{1} << slot;
}

// Jumps from one occupied slot to the next, so a long empty stretch costs no more than a short
// one. A tick at or before the wheel's changes nothing.
void Scheduler::advanceTo(uint64_t tick) {
    while (tick_ < tick) {
        // Only slots ahead of the wheel's digit hold calls, and every level below the lowest one
        // holding any is empty: the next calls to move are in that level's first such slot.
        int level = 0;
        uint64_t slotStart = 0;
        for (; level < kLevels; ++level) {
            const int shift = level * kSlotBits;
            const unsigned digit = (tick_ >> shift) & (kSlots - 1);
            // Digit 63 has no slot ahead of it, and is handled apart because shifting a 64-bit
            // value by 64 is undefined.
            const uint64_t ahead = digit == kSlots - 1 ? 0 : occupied_[level] & (~uint64_t{0} << (digit + 1));
            if (ahead) {
                // Keeps the digits above this level, sets this one to the found slot and zeroes
                // those below. From tick 130, slot 3 of level 1 starts at 192; a call at 200 then
                // moves to level 0, slot 8, and the next round reaches it.
                slotStart = (tick_ >> (shift + kSlotBits) << (shift + kSlotBits)) |
                            static_cast<uint64_t>(std::countr_zero(ahead)) << shift;
                break;
            }
        }
        // No occupied slot starts by the target, so the wheel can go straight there: waiting calls
        // still differ from it first in the same digit and stay correctly filed.
        if (level == kLevels || slotStart > tick) {
            tick_ = tick;
            return;
        }
        tick_ = slotStart;
        const unsigned slot = (slotStart >> (level * kSlotBits)) & (kSlots - 1);
        // Detaches the whole list first, as place may link its nodes into other slots.
        uint32_t node = std::exchange(slots_[level][slot], kNoNode);
        occupied_[level] &= ~(uint64_t{1} << slot);
        while (node != kNoNode) {
            // Read before the node is freed or placed again, since both overwrite next.
            const uint32_t following = nodes_[node].next;
            const uint64_t nodeTick = tickOf(nodes_[node].entry.due);
            if (nodeTick <= tick_) {
                pushDue(std::move(nodes_[node].entry));
                nodes_[node].next = freeNodes_;
                freeNodes_ = node;
            } else {
                place(node, nodeTick);
            }
            node = following;
        }
    }
}

void Scheduler::schedule(Component& component, const MethodInfo& method, double due, bool repeating,
                         float interval) {
    // Scheduling a method again while it waits adds a second call under the same record. The
    // reference stays valid through push, which does not touch records_.
    Record& record = records_.insert(keyOf(component, method.id));
    ++record.pending;
    ++record.entries;
    ++pendingTotal_;
    // The entry carries the record's present epoch, so a cancel made earlier does not affect it.
    push({due, nextSequence_++, &component, &method, interval, repeating, record.epoch});
}

bool Scheduler::isPending(const Component& component, MethodId method) const {
    const Record* record = records_.find(keyOf(component, method));
    return record && record->pending > 0;
}

void Scheduler::cancel(const Component& component, MethodId method) {
    Record* record = records_.find(keyOf(component, method));
    if (!record) return;
    pendingTotal_ -= record->pending;
    // entries is left alone because the cancelled calls are still queued. After two calls and a
    // cancel, the record has pending 0, entries 2, epoch 1; a new call makes that 1, 3, 1, and
    // only the two entries of epoch 0 are dropped.
    record->pending = 0;
    ++record->epoch;
}

void Scheduler::cancelAll(const Component& component) {
    LiveSlots::Id id = component.liveId();
    // Keys are hashed with the method, so finding all of a component's records means walking the
    // table. Nothing is erased here, which would shift entries under the walk.
    records_.forEach([&](const Key& key, Record& record) {
        if (key.slot == id.slot && key.generation == id.generation) {
            pendingTotal_ -= record.pending;
            record.pending = 0;
            ++record.epoch;
        }
    });
}

std::vector<Scheduler::PendingCall> Scheduler::pendingFor(const Component& component) const {
    std::vector<const Entry*> entries;
    auto consider = [&](const Entry& entry) {
        if (entry.component.get() != &component) return;
        const Record* record = records_.find(keyOf(component, entry.method->id));
        if (record && record->epoch == entry.epoch) entries.push_back(&entry);
    };
    for (const Entry& entry : heap_) consider(entry);
    for (const auto& level : slots_)
        for (uint32_t head : level)
            for (uint32_t node = head; node != kNoNode; node = nodes_[node].next) consider(nodes_[node].entry);
    // Neither the heap's array nor the wheel's lists are in due order. The swapped arguments turn
    // Later into "a is sooner than b".
    std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return Later{}(*b, *a); });
    std::vector<PendingCall> calls;
    for (const Entry* entry : entries) calls.push_back({entry->method, entry->due, entry->repeating, entry->interval});
    return calls;
}

void Scheduler::settle(const Key& key, Record& record) {
    // The record must outlive its last queued entry, even a cancelled one: a new record starts
    // again at epoch 0, which an old entry could match. Erasing also shifts other records, so
    // callers must not use theirs afterwards.
    if (record.entries == 0) records_.erase(key);
}

void Scheduler::runDue(double now) {
    // Calls scheduled by calls of this pass wait for the next one, so a zero delay never loops.
    const uint64_t passLimit = nextSequence_;
    advanceTo(tickOf(now));
    while (!heap_.empty() && heap_.front().due <= now && heap_.front().sequence < passLimit) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        // Taken out by value, because the invoked method can schedule calls and reallocate the
        // heap.
        Entry entry = std::move(heap_.back());
        heap_.pop_back();

        LiveSlots::Id id = entry.component.id();
        Key key{id.slot, id.generation, entry.method->id};
        Record* record = records_.find(key);
        if (!record) continue;
        Component* component = entry.component.get();
        bool cancelled = entry.epoch != record->epoch;
        if (cancelled || !component) {
            // A cancelled call was already subtracted from the pending counts by cancel; one whose
            // component has gone was not.
            if (!cancelled) {
                --record->pending;
                --pendingTotal_;
            }
            --record->entries;
            settle(key, *record);
            continue;
        }
        // All bookkeeping comes before the invoke. A repeating call is thus already queued and can
        // cancel itself, while a one-shot no longer reads as pending and can schedule itself
        // again.
        if (entry.repeating) {
            // Counts from the due time, not from now, so late frames cause no drift. Due at 1.0
            // with interval 0.25 and run at 1.6, it is queued for 1.25 with a new sequence, so it
            // catches up by one call per pass. Without a positive interval it takes the next
            // double after now, out of reach until time moves.
            entry.due = entry.interval > 0 ? entry.due + entry.interval
                                           : std::nextafter(now, std::numeric_limits<double>::infinity());
            entry.sequence = nextSequence_++;
            // Passed as a copy, since entry.method is still needed for the invoke below.
            push(entry);
        } else {
            --record->pending;
            --record->entries;
            --pendingTotal_;
            settle(key, *record);
        }
        // The record may move from here on: the call can schedule and cancel.
        guarded(component, [&] { entry.method->invoke(component, {}); });
    }
}

// ---- RoutineFramePool ---------------------------------------------------------------------------

namespace {

constexpr std::size_t kFrameGrain = 16; // block sizes and alignment: what operator new gives
constexpr std::size_t kLargestPooledFrame = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;

// The link lives in the first bytes of the free block itself, so the lists need no storage of
// their own.
struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible and constant-initialised, so frames destroyed at exit still find it.
struct FramePool {
    // The extra element makes the index for the largest size, 1024 / 16 = 64, valid.
    FreeBlock* free[kLargestPooledFrame / kFrameGrain + 1] = {}; // by size class
    std::byte* tail = nullptr;                                   // unused end of the newest chunk
    std::size_t tailBytes = 0;
    void* newestChunk = nullptr; // each chunk begins with a pointer to the one before
};
// Shared without a lock, so frames must not be allocated or released on several threads at once.
constinit FramePool framePool;

std::size_t sizeClass(std::size_t size) {
    // Rounds up to whole grains: 40 bytes gives class 3, a 48-byte block.
    return (size + kFrameGrain - 1) / kFrameGrain;
}

// Blocks waiting in the pool read as freed memory to the address sanitizer.
void hideBlock([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(block, bytes);
#endif
}
void showBlock([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(block, bytes);
#endif
}

} // namespace

void* RoutineFramePool::allocate(std::size_t size) {
    const std::size_t sizeClassIndex = sizeClass(size);
    if (sizeClassIndex * kFrameGrain > kLargestPooledFrame) return ::operator new(size);
    const std::size_t bytes = sizeClassIndex * kFrameGrain;
    if (FreeBlock* block = framePool.free[sizeClassIndex]) {
        // Must come before the next line, which reads the link inside the hidden block.
        showBlock(block, bytes);
        framePool.free[sizeClassIndex] = block->next;
        return block;
    }
    // What is left of the old chunk is given up, at most 1008 bytes.
    if (framePool.tailBytes < bytes) {
        auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
        *reinterpret_cast<void**>(chunk) = framePool.newestChunk;
        framePool.newestChunk = chunk;
        // Skips a whole grain, more than the chain pointer needs, so that blocks stay 16-byte
        // aligned.
        framePool.tail = chunk + kFrameGrain;
        framePool.tailBytes = kChunkBytes - kFrameGrain;
        hideBlock(framePool.tail, framePool.tailBytes);
    }
    void* block = framePool.tail;
    framePool.tail += bytes;
    framePool.tailBytes -= bytes;
    showBlock(block, bytes);
    return block;
}

// The size must be the one passed to allocate: it alone decides whether the frame goes to a free
// list, and which, or back to operator delete.
void RoutineFramePool::release(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClassIndex = sizeClass(size);
    if (sizeClassIndex * kFrameGrain > kLargestPooledFrame) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = framePool.free[sizeClassIndex];
    framePool.free[sizeClassIndex] = block;
    // Hidden only after the link has been written into it.
    hideBlock(block, sizeClassIndex * kFrameGrain);
}

// ---- RoutineRunner ------------------------------------------------------------------------------

namespace {

// Routines resumed meanwhile count their waits on this clock; an outer runner's comes back after.
class ClockScope {
public:
    explicit ClockScope(const Time& clock) : outer_(std::exchange(Routine::promise_type::clock, &clock)) {}
    ~ClockScope() { Routine::promise_type::clock = outer_; }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    const Time* outer_;
};

} // namespace

RoutineRunner::~RoutineRunner() {
    for (Running& running : running_)
        if (running.handle) Routine::Handle::from_address(running.handle).destroy();
}

void RoutineRunner::start(Component& owner, Routine routine) {
    // From here the runner owns the frame and must destroy it.
    Routine::Handle handle = routine.release();
    if (!handle) return;
    // Only the first start in a frame sets the mark. With five records present, routines started
    // in that frame take indices 5 and 6, and both are held back until the next frame.
    if (freshFrame_ != clock_->frameCount) {
        freshFrame_ = clock_->frameCount;
        freshFrom_ = running_.size();
    }
    // Counted before the first resume, because the routine may end in it and finish takes the
    // count back.
    ++owner.routineCount_;
    running_.push_back({handle.address(), &owner});
    const ClockScope clock(*clock_);
    resume(running_.size() - 1);
}

inline void RoutineRunner::resume(size_t index) {
    Routine::Handle handle = Routine::Handle::from_address(running_[index].handle);
    Routine::promise_type& promise = handle.promise();
    // Tells stopFor that this frame is executing and must not be destroyed yet. The index stays
    // valid meanwhile, since starting routines only appends records.
    promise.resuming = true;
    handle.resume();
    // The routine may have started others, so running_ may have moved; its frame has not.
    promise.resuming = false;
    if (handle.done() || promise.stopRequested) settle(index);
}

void RoutineRunner::settle(size_t index) {
    Routine::Handle handle = Routine::Handle::from_address(running_[index].handle);
    // Rethrown inside guarded so that the failure is handled there with its owner. This precedes
    // finish, which destroys the promise holding it.
    if (std::exception_ptr failure = handle.promise().failure)
        guarded(running_[index].owner.get(), [&] { std::rethrow_exception(failure); });
    finish(index);
}

void RoutineRunner::finish(size_t index) {
    Running& running = running_[index];
    Routine::Handle handle = Routine::Handle::from_address(running.handle);
    // Cleared before the frame is destroyed, so code run by its locals' destructors sees this
    // record as finished and cannot destroy it twice.
    running.handle = nullptr;
    ++holes_;
    while (firstLive_ < running_.size() && !running_[firstLive_].handle)
        ++firstLive_;
    if (Component* owner = running.owner.get()) --owner->routineCount_;
    // Last: the frame's locals may run engine code in their destructors.
    handle.destroy();
}

void RoutineRunner::resumeDue() {
    // Compacting only when at least half the records are holes, say 5 of 10, spreads its cost over
    // the routines that finished. It must happen before the loop, whose indices it would
    // invalidate.
    if (holes_ > 0 && holes_ * 2 >= running_.size()) compact();
    const ClockScope clock(*clock_);
    // Fixed before the loop, so routines appended during the pass are not visited.
    const size_t count = running_.size();
    // Routines started in this frame have run in it: at most one resume a frame, so a zero wait
    // cannot spin.
    const size_t dueLimit = freshFrame_ == clock_->frameCount ? freshFrom_ : count;
    // Read once: nothing a routine does moves the clocks within a frame.
    const double scaledNow = clock_->time, realNow = clock_->unscaledTime;
    for (size_t i = firstLive_; i < count; ++i) {
        const Running& running = running_[i];
        if (!running.handle) continue;
        // Tested before the fresh limit, so a routine whose owner has gone is dropped even in the
        // frame it started.
        if (!running.owner) {
            finish(i);
            continue;
        }
        if (i >= dueLimit) continue;
        const auto& promise = Routine::Handle::from_address(running.handle).promise();
        if (promise.wait == RoutineWait::NextFrame ||
            promise.wakeTime <= (promise.wait == RoutineWait::RealSeconds ? realNow : scaledNow))
            resume(i);
    }
}

void RoutineRunner::compact() {
    size_t kept = 0, keptFresh = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        if (!running_[i].handle) continue;
        // The fresh mark moves down by the holes before it: at 4, with records 1 and 2 finished,
        // it becomes 2.
        if (i < freshFrom_) ++keptFresh;
        running_[kept++] = running_[i];
    }
    running_.resize(kept);
    freshFrom_ = keptFresh;
    firstLive_ = 0;
    holes_ = 0;
}

std::vector<RoutineRunner::Waiting> RoutineRunner::waitingFor(const Component& owner) const {
    std::vector<Waiting> waiting;
    for (size_t i = firstLive_; i < running_.size(); ++i) {
        const Running& running = running_[i];
        if (!running.handle || running.owner.get() != &owner) continue;
        const Routine::promise_type& promise = Routine::Handle::from_address(running.handle).promise();
        waiting.push_back({promise.wait, promise.wakeTime});
    }
    return waiting;
}

void RoutineRunner::stopFor(Component& owner) {
    // By index: a destroyed frame's locals may start routines. The search skips the finished
    // routines at the front and ends once all of the owner's are found, so stopping every owner
    // in starting order (a scene unloading) is one pass, not one per owner.
    int32_t deferred = 0; // running right now: finished when they next wait
    // The owner's count drops with each finish but not for a deferred routine. If one of three
    // routines stops its owner, the other two go, the count reaches 1, equal to deferred, and the
    // search ends.
    for (size_t i = firstLive_; i < running_.size() && owner.routineCount_ > deferred; ++i) {
        Running& running = running_[i];
        if (!running.handle || running.owner.get() != &owner) continue;
        Routine::promise_type& promise = Routine::Handle::from_address(running.handle).promise();
        // Destroying a coroutine that is not suspended is undefined, so it is only marked; resume
        // settles it once control returns there.
        if (promise.resuming) {
            promise.stopRequested = true;
            ++deferred;
        } else {
            finish(i);
        }
    }
}

} // namespace seaside
