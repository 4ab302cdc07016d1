/*
 * Walks decoded groups through what showing them computes, discarding every result: each group's
 * description and color, its shortcuts' titles both ways, snippet previews and swatch colors. It
 * then writes all the shortcuts into one drag's mime data. Each color goes through every export
 * form, its conversion, its name and a small image.
 */
#include "LibraryUse.h"

#include "bar/QVBookmarksWindowController.h"
#include "library/ColorUtilities.h"
#include "library/QVColorFile.h"

#include <QMimeData>

namespace LibraryUse {

void showColor(const MWColor& color) {
    for (const MWColorExportForm& form : mw_colorExportForms())
        form.text(color);
    color.toQColor();
    mw_colorName(color);
    mw_colorImageWithSize(color, QSizeF(16, 16), 2.0);
}

void showShortcuts(const std::vector<QVFilePtr>& files) {
    std::vector<QVOutlineItem> items;
    for (const QVFilePtr& file : files) {
        file->title(true);
        file->title(false);
        if (auto snippet = std::dynamic_pointer_cast<QVTextSnippetFile>(file))
            QVTextSnippetFile::previewOf(snippet->contents());
        // A swatch without a color is skipped, as is a group without one.
        if (auto swatch = std::dynamic_pointer_cast<QVColorFile>(file); swatch && swatch->color())
            showColor(*swatch->color());
        items.push_back(QVOutlineItem{nullptr, file});
    }
    QMimeData drag;
    QVBookmarksWindowController::writeItemsToPasteboard(items, drag);
}

void showGroups(const std::vector<QVGroupPtr>& groups) {
    for (const QVGroupPtr& group : groups) {
        group->description();
        if (group->color())
            showColor(*group->color());
        showShortcuts(group->files());
    }
}

} // namespace LibraryUse
