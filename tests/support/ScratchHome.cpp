/*
 * Makes four folders under the root and points the matching XDG variables at them, overwriting any
 * value already set.
 */
#include "support/ScratchHome.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

namespace TestSupport {

void useScratchHome(const QString& root) {
    const QDir home(root);
    for (const char* folder : {"config", "data", "cache", "runtime"})
        home.mkpath(QString::fromLatin1(folder));
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath("config")), 1);
    setenv("XDG_DATA_HOME", qPrintable(home.filePath("data")), 1);
    setenv("XDG_CACHE_HOME", qPrintable(home.filePath("cache")), 1);
    // The runtime folder is limited to its owner, mode 0700, as the XDG spec requires of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(home.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", qPrintable(home.filePath("runtime")), 1);
}

} // namespace TestSupport
