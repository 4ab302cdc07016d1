#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// GIO reads the XDG folders once per process: a test of the desktop's
// applications lays out folders of its own under a root (desktop entries in
// "data/applications", defaults in "config/mimeapps.list") and runs itself
// again in a fresh process pointed there.
namespace TestSupport {

// In that fresh run: the root, with the XDG variables pointed into it. Nothing
// in the first run.
std::optional<QString> applicationRegistryRoot();

// The text of a desktop entry for an application; `more` adds lines of its own.
QByteArray desktopEntry(const QString& name, const QString& mimeTypes,
                        const QString& exec = QStringLiteral("true"), const QString& more = {});

// Indexes the desktop entries under `root` and runs the current test again in a
// fresh process pointed there; a failure in that run fails the current test.
void runWithApplicationRegistry(const QString& root);

} // namespace TestSupport
