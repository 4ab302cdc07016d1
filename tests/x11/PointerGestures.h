#pragma once

#include "support/TestSupport.h"
#include "support/X11Desktop.h"

#include <QPoint>
#include <QTimer>
#include <functional>
#include <vector>

namespace TestSupport {

// Pointer steps a person makes, one every `intervalMs`, run from the event
// loop: a drag or a menu of ours runs a loop of its own and must still see them.
inline void performSteps(std::vector<std::function<void()>> steps, int intervalMs) {
    for (size_t i = 0; i < steps.size(); ++i)
        QTimer::singleShot(int(i + 1) * intervalMs, steps[i]);
    processEventsFor(int(steps.size() + 2) * intervalMs);
}

// Press at `from`, move there in small steps, let go at `to`.
inline void dragWithPointer(TestPointer& pointer, QPoint from, QPoint to) {
    std::vector<std::function<void()>> steps{
        [&pointer, from] { pointer.moveTo(from.x(), from.y()); }, [&pointer] { pointer.press(); }};
    const int count = 16;
    for (int i = 1; i <= count; ++i) {
        const QPoint at = from + (to - from) * i / count;
        steps.push_back([&pointer, at] { pointer.moveTo(at.x(), at.y()); });
        // A person's hand lingers once the drag has begun; a busy program needs
        // that moment to start its drag before the pointer is far away.
        if (i == 2) {
            for (int pause = 0; pause < 5; ++pause)
                steps.push_back([] {});
        }
    }
    steps.push_back([&pointer, to] { pointer.moveTo(to.x(), to.y()); });
    steps.push_back([&pointer] { pointer.release(); });
    performSteps(std::move(steps), 60);
}

// Press and let go of `button` at `at`.
inline void clickWithPointer(TestPointer& pointer, QPoint at, uint8_t button = 1) {
    performSteps({[&pointer, at] { pointer.moveTo(at.x(), at.y()); },
                  [&pointer, button] { pointer.press(button); },
                  [&pointer, button] { pointer.release(button); }},
                 40);
}

} // namespace TestSupport
