#pragma once

#include <QProcess>
#include <sys/types.h>

// A helper process that outlives its test keeps the test runner's output open,
// and the runner then waits for it until the test times out. Every process a
// test starts is tied to it here: the kernel kills it when the test process
// dies, even by SIGKILL or a crash.
namespace TestSupport {

// In a child just forked from `parent`, before it does anything else (only
// async-signal-safe calls are made). Answers false when the parent is gone
// already, and the child should end at once.
bool dieWithParent(pid_t parent);

// Whatever `process` starts from now on dies with this process.
void dieWithThisProcess(QProcess& process);

} // namespace TestSupport
