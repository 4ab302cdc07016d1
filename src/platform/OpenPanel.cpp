/*
 * Builds Qt's own file dialog from an OpenPanelOptions and shows it. make picks the dialog class:
 * FilesAndFoldersPanel when both files and folders may be chosen, plain QFileDialog otherwise. It
 * then applies the options, and may install a proxy filter that hides everything but one location
 * and the folders leading to it. beginSheetModalForWindow wraps make: it sets the modality, lets
 * the dialog delete itself, and reports the outcome to a handler once the dialog finishes.
 * limitedTo fills in the options for that single-location case.
 */
#include "platform/OpenPanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {
class OnlyLocationFilter : public QSortFilterProxyModel {
public:
    OnlyLocationFilter(QString path, QObject* parent)
        : QSortFilterProxyModel(parent), path_(std::move(path)) {}

protected:
    // A row is kept when it is the location or one of its ancestors. For path_ /home/a/b.txt, the
    // rows /, /home and /home/a are kept and /home/c is hidden.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files)
            return false;
        const QString path = files->filePath(files->index(row, 0, parent));
        // The trailing slash stops a sibling that shares a prefix from counting as an ancestor.
        // Row /home/ab becomes /home/ab/, which /home/abc does not start with.
        const QString folder = path.endsWith(u'/') ? path : path + u'/';
        return path == path_ || path_.startsWith(folder);
    }

private:
    QString path_;
};

// Qt's dialog chooses either files or folders. Where both may be chosen, a folder
// that is chosen (selected or typed) and accepted is taken as it is instead of
// being opened.
class FilesAndFoldersPanel : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Existing choices are returned at once through QDialog::accept. Every other case goes to the
    // dialog's own accept.
    void accept() override {
        const QStringList chosen = selectedFiles();
        const bool allExist =
            !chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), [](const QString& path) {
                return QFileInfo::exists(path);
            });
        const bool isOnlyTheFolderShown =
            chosen.size() == 1 && QFileInfo(chosen.front()) == QFileInfo(directory().path());
        if (allExist && !isOnlyTheFolderShown)
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};
} // namespace

OpenPanelOptions OpenPanelOptions::limitedTo(const QUrl& location) {
    const QFileInfo target(location.toLocalFile());
    OpenPanelOptions options;
    options.directory = target.absolutePath();
    options.selectedURL = location;
    options.onlyEnabledPath = target.absoluteFilePath();
    return options;
}

namespace OpenPanel {

QFileDialog* make(const OpenPanelOptions& options, QWidget* parent) {
    const bool both = options.canChooseFiles && options.canChooseDirectories;
    QFileDialog* panel = both ? new FilesAndFoldersPanel(parent) : new QFileDialog(parent);
    // With no title, the message serves as the window title.
    panel->setWindowTitle(options.title.isEmpty() ? options.message : options.title);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    // Without files the mode is Directory, even when canChooseDirectories is also false.
    if (!options.canChooseFiles)
        panel->setFileMode(QFileDialog::Directory);
    else
        panel->setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    if (!options.prompt.isEmpty())
        panel->setLabelText(QFileDialog::Accept, options.prompt);
    if (!options.directory.isEmpty())
        panel->setDirectory(options.directory);
    if (!options.onlyEnabledPath.isEmpty())
        panel->setProxyModel(new OnlyLocationFilter(options.onlyEnabledPath, panel));
    if (!options.selectedURL.isEmpty())
        panel->selectUrl(options.selectedURL);
    return panel;
}

void beginSheetModalForWindow(const OpenPanelOptions& options, QWidget* window,
                              std::function<void(const QList<QUrl>&)> handler) {
    QFileDialog* panel = make(options, window);
    // With no window to attach to, the panel blocks the whole application.
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The finished slot uses panel while it is still alive; deletion on close follows afterwards.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        panel, &QDialog::finished, panel, [panel, handler = std::move(handler)](int result) {
            // A cancelled panel passes an empty list.
            handler(result == QDialog::Accepted ? panel->selectedUrls() : QList<QUrl>());
        });
    // open returns at once; the handler runs later from the finished signal.
    panel->open();
}

} // namespace OpenPanel
