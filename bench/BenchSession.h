#pragma once

#include <functional>

// The benchmark program's session. What the benchmarks keep from one run to the
// next (libraries of shortcuts, the editor's widgets) must go while the
// application object still exists, not among the statics at exit.
namespace BenchSession {

// Runs `release` after the last benchmark, before the application object goes.
void atEnd(std::function<void()> release);

// `object`, destroyed after the last benchmark.
// Runs the event loop until nothing is left to do now: queued reloads, repaints.
void settle();

template <class T> T* keepUntilEnd(T* object) {
    atEnd([object] { delete object; });
    return object;
}

} // namespace BenchSession
