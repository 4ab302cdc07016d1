#include "FuzzSupport.h"

#include "library/LibraryArchive.h"
#include "support/ScratchHome.h"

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

} // namespace

void startApplication() {
    if (QCoreApplication::instance())
        return;
    TestSupport::useScratchHome(scratch().path());
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    initResources();
    static int argc = 1;
    static char name[] = "quiverlane-fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: libFuzzer ends the process from wherever it stands.
    new QGuiApplication(argc, argv);
    registerLibraryArchiveClasses();
}

QString writeScratchFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(scratch().path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

} // namespace FuzzSupport
