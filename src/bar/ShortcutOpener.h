#pragma once

#include "library/QVFile.h"
#include "library/QVTextSnippetFile.h"

#include <QList>
#include <QUrl>
#include <vector>

// Opens, reveals or opens with another application the shortcuts a click on
// the bar or on a popup chose, and tells the user when one can not be opened.
class ShortcutOpener {
public:
    // What "clickAction" chooses.
    enum Action : qint64 { openAction = 0, revealAction = 1 };
    static constexpr double activateDelaySeconds = 0.2;
    static const QString missingFileMessage;

    // What the walk left for its caller, who knows where the shortcuts are shown.
    struct Walk {
        std::vector<QVTextSnippetFilePtr> snippets;
        // The first alias met: the walk stopped there.
        QVFilePtr alias;
        // The locations opened or revealed.
        QList<QUrl> locations;
    };

    // Goes through `files` in order: snippets and the first alias are left to the
    // caller, swatches are skipped, shortcuts whose file has gone enter their
    // error state and are told of; the rest open at once (`openAction`) or are
    // revealed together at the end (`revealAction`). Any other action opens
    // nothing but still collects.
    static Walk open(const std::vector<QVFilePtr>& files, qint64 action);
    // Opens one shortcut as its kind asks; false, with the user told why, when
    // nothing took it.
    static bool openFile(const QVFilePtr& file);
    // Opens `file` with the application of the desktop entry at `application`.
    static bool openWith(const QVFilePtr& file, const QUrl& application);

    // The notice of a shortcut that could not be opened.
    static void tellCannotOpen(const QVFile& file, const QString& reason);

private:
    // Looks again for a shortcut's file that is not where it was; false when it
    // is gone (the shortcut is then in its error state).
    static bool stillThere(const QVFilePtr& file);
};
