#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opening documents, folders and web pages with the desktop's default handlers.
namespace Workspace {
// Answers whether a handler took `url`; when none did, `whyNot` gets the reason
// in words for the user.
bool openURL(const QUrl& url, QString* whyNot = nullptr);
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener); // tests watch what would be opened; empty restores
} // namespace Workspace
