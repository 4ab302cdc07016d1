#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QFileDialog;
class QWidget;

struct OpenPanelOptions {
    QString title;
    QString message;
    QString prompt; // the accepting button
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    QString directory; // where the panel starts
    QUrl selectedURL;  // chosen when the panel opens
    // When set, the panel lists only the way down to this location and the
    // location itself, so that nothing else can be chosen.
    QString onlyEnabledPath;

    // A panel that opens beside `location`, with it chosen, and offers nothing else.
    static OpenPanelOptions limitedTo(const QUrl& location);
};

// Choosing existing files and folders. The panel is Qt's own dialog, never the
// desktop's, because only ours takes the filter that limits it to one location.
namespace OpenPanel {
QFileDialog* make(const OpenPanelOptions& options, QWidget* parent = nullptr);
// Window-modal on `window`; `handler` gets the chosen locations, or none when the
// person cancels.
void beginSheetModalForWindow(const OpenPanelOptions& options, QWidget* window,
                              std::function<void(const QList<QUrl>&)> handler);
} // namespace OpenPanel
