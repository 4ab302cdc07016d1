#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

// Outside any namespace, as Qt's resource initialiser must be named.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace FuzzSupport {
namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir folder;
    return folder;
}

void useScratchHome() {
    const QDir home(scratch().path());
    for (const char* name : {"config", "data", "cache", "runtime"})
        home.mkpath(QString::fromLatin1(name));
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath("config")), 1);
    setenv("XDG_DATA_HOME", qPrintable(home.filePath("data")), 1);
    setenv("XDG_CACHE_HOME", qPrintable(home.filePath("cache")), 1);
    QFile::setPermissions(home.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", qPrintable(home.filePath("runtime")), 1);
}

} // namespace

void startGuiApplication() {
    if (QCoreApplication::instance())
        return;
    useScratchHome();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    initResources();
    static int argc = 1;
    static char name[] = "quiverlane-fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: libFuzzer ends the process from wherever it stands.
    new QGuiApplication(argc, argv);
}

QString writeScratchFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(scratch().path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

} // namespace FuzzSupport
