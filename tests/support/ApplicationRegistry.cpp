/*
 * Lets a test of desktop applications run twice. The first run calls runWithApplicationRegistry,
 * which indexes the desktop entries under a root and starts the test binary again, filtered to the
 * current test and with the registry variable set. In that second run, applicationRegistryRoot
 * finds the variable and repoints the XDG variables before any lookup.
 */
#include "support/ApplicationRegistry.h"

#include "support/ChildProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace TestSupport {

namespace {
// Its presence marks the second run, and its value is the root; an empty value still counts as
// set.
const char* const registryVariable = "QUIVERLANE_TEST_APPLICATION_REGISTRY";
}

std::optional<QString> applicationRegistryRoot() {
    if (!qEnvironmentVariableIsSet(registryVariable))
        return std::nullopt;
    const QString root = qEnvironmentVariable(registryVariable);
    // Both home and search folders point into the root, with config home and dirs the same folder;
    // an empty XDG_CURRENT_DESKTOP means no desktop-specific defaults list is looked for.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/system"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/config"));
    qputenv("XDG_CURRENT_DESKTOP", "");
    return root;
}

// The four values are substituted in one arg call, so a '%' inside one is not substituted again;
// MimeType gets its closing ';' here, e.g. ("Viewer", "text/plain") gives "MimeType=text/plain;"
// and "Exec=true".
QByteArray desktopEntry(const QString& name, const QString& mimeTypes, const QString& exec,
                        const QString& more) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nMimeType=%3;\n%4")
        .arg(name, exec, mimeTypes, more)
        .toUtf8();
}

void runWithApplicationRegistry(const QString& root) {
    // The content types still come from the system's shared MIME database.
    QDir().mkpath(root + "/system");
    // QFile::link fails when the link already exists, so the root must be fresh.
    ASSERT_TRUE(QFile::link("/usr/share/mime", root + "/system/mime"));
    QProcess indexer;
    dieWithThisProcess(indexer);
    // The indexer writes mimeinfo.cache into the applications folder, which the assertion below
    // requires; it gets up to 60 seconds.
    indexer.start("update-desktop-database", {root + "/data/applications"});
    ASSERT_TRUE(indexer.waitForFinished(60000));
    ASSERT_EQ(indexer.exitCode(), 0);
    ASSERT_TRUE(QFile::exists(root + "/data/applications/mimeinfo.cache"));

    // The filter "Suite.Name" reruns only the current test.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcess fresh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(registryVariable, root);
    fresh.setProcessEnvironment(environment);
    fresh.setProcessChannelMode(QProcess::MergedChannels);
    dieWithThisProcess(fresh);
    fresh.start(QCoreApplication::applicationFilePath(), {filter});
    ASSERT_TRUE(fresh.waitForFinished(60000));
    const QString output = QString::fromUtf8(fresh.readAll());
    EXPECT_EQ(fresh.exitCode(), 0) << output.toStdString();
    // Google Test exits with 0 even when the filter matches nothing, so the pass line is checked
    // too.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace TestSupport
