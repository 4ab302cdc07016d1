#include "support/ChildProcesses.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace TestSupport {

bool dieWithParent(pid_t parent) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return false;
    // A parent that died before the request left the child to another parent,
    // whose death is not this test's end.
    return ::getppid() == parent;
}

void dieWithThisProcess(QProcess& process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        if (!dieWithParent(parent))
            ::_exit(127);
    });
}

} // namespace TestSupport
