#pragma once

#include <QString>

namespace TestSupport {

// Points every XDG folder (config, data, cache, and a runtime folder only the
// user may enter) into `root`, so that nothing run in this process reads or
// writes the settings, data or autostart entries of whoever runs it.
void useScratchHome(const QString& root);

} // namespace TestSupport
