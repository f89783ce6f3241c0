// Authoring faults: a scene asked for something its data cannot give (a reference that must use
// a variable and has none). The operation that needed it is abandoned, one error line names the
// object and component, and everything keeps running. The engine's dispatch catches them around
// hooks, entry points, scheduled calls and routines; components never handle them.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace seaside {

class Identified;

class AuthoringFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs work for `owner` (a component or data asset); a fault or any other exception it throws
// becomes one error line naming the owner (and the scene file it was loaded from), and the caller
// carries on. For an authoring fault the line also names the owner's references that are set to
// use a variable and have none.
void reportFault(const Identified* owner, const char* what, bool authoring = false);
// reportFault() for the exception being handled: called only from a catch block.
void reportCurrentFault(const Identified* owner);

namespace detail {
inline thread_local int dispatchDepth = 0;
}

// True while component or asset code runs under guarded(): the engine then defers what would
// pull objects from under the caller (immediate scene loads, nested frames).
inline bool insideDispatch() {
    return detail::dispatchDepth > 0;
}

// As guarded(), naming the owner that blame() gives, asked only when work fails.
template <class Blame, class Work> bool guardedBlaming(Blame&& blame, Work&& work) {
    struct Depth {
        Depth() { ++detail::dispatchDepth; }
        ~Depth() { --detail::dispatchDepth; }
    } depth;
    try {
        work();
        return true;
    } catch (...) {
        reportCurrentFault(blame());
    }
    return false;
}

// guarded() for each of the steps begin..end of a loop that may run component code in any of
// them, with the dispatch depth raised and the try block entered once for the whole loop rather
// than once a step. A failing step is reported naming blame(index); failed(index) then puts
// right what it left behind and the loop goes on with the next step.
template <class Step, class Blame, class Failed>
void guardedSteps(size_t begin, size_t end, Step&& step, Blame&& blame, Failed&& failed) {
    struct Depth {
        Depth() { ++detail::dispatchDepth; }
        ~Depth() { --detail::dispatchDepth; }
    } depth;
    for (size_t index = begin; index < end; ++index) {
        try {
            for (; index < end; ++index)
                step(index);
            return;
        } catch (...) {
            reportCurrentFault(blame(index));
        }
        failed(index);
    }
}

template <class Work> bool guarded(const Identified* owner, Work&& work) {
    return guardedBlaming([owner] { return owner; }, std::forward<Work>(work));
}

} // namespace seaside
