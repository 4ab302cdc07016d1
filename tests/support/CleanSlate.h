#pragma once

#include <QString>

namespace TestSupport {

// Puts the process back, after every test, as a test finds it in a process of
// its own: the shared settings and store, the installed stand-ins, the caches
// and the scratch folders under `scratchHome`. So the tests of one binary pass
// together in any order, and a new test cannot forget to tidy up. A test that
// leaves what cannot simply be put back (Qt told to quit) fails.
void resetAfterEveryTest(const QString& scratchHome);

} // namespace TestSupport
