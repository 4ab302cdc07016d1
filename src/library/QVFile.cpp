/*
 * Keeps a library shortcut pointed at its file through a security-scoped bookmark, file presenter
 * callbacks and volume mount events. Decoding, bookmark resolution, folder listing, alias checks
 * and moves all end in setUrl. It refreshes the name, the directory, web bookmark and alias state,
 * starts security-scoped access, and may rebuild the bookmark and register as a presenter.
 * Observer, presenter and bookmark work called from a worker is queued to the main thread. Errors
 * set hasError_ and a caution icon, and image() builds the icon lazily from the flags that
 * updateIcon and setCautionImage set.
 */
#include "library/QVFile.h"

#include "library/LocalFiles.h"
#include "library/PathNames.h"
#include "platform/Bookmark.h"
#include "platform/FileIcons.h"
#include "platform/FileURLs.h"
#include "platform/MountTable.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"
#include "platform/ResourceValues.h"
#include "platform/SecurityScope.h"
#include "platform/SystemLog.h"
#include "platform/VolumeMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

const QString QVFile::didChangeNotification = QStringLiteral("Notification.QVFileDidChange");
const QString QVFile::aliasErrorMessage =
    QStringLiteral("Could not resolve alias destination. Please try again.");
const QString QVFile::unreadableWebLocMessage =
    QStringLiteral("This web bookmark can not be read: it is not a regular file.");

namespace {
const char* const keyBookmarkData = "bookmarkData";
const char* const keyName = "name";
const char* const keyDisplayName = "displayName";
const char* const keyPath = "path";
const char* const keyIconPath = "iconPath";

// A URL whose path is not valid UTF-8 cannot become a QString path without
// turning into the name of some other file. Such a decoding always leaves a
// replacement character, so only paths that have one need the closer look.
bool hasUtf8Path(const QUrl& url, const QString& decodedPath) {
    // A path holding a byte such as 0xFF decodes to U+FFFD; checking the raw percent-decoded bytes
    // tells such a path from a name that really contains U+FFFD.
    if (!decodedPath.contains(QChar::ReplacementCharacter))
        return true;
    const QByteArray raw = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return FileNames::isValidUtf8(raw);
}

bool isOnWorkerThread() {
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object there is no main thread to compare with, so the work runs inline.
    return app && QThread::currentThread() != app->thread();
}
} // namespace

QVFile::QVFile() {
    // Shortcuts made by a worker (folder listing) still live on the main thread.
    if (isOnWorkerThread())
        moveToThread(QCoreApplication::instance()->thread());
    // The constructor may run on a worker, so registration goes through onMainThread.
    onMainThread([this] { VolumeMonitor::shared().addObserver(this); });
}

void QVFile::onMainThread(std::function<void()> work) {
    // The volume observers, the file watches and the mount table are the main
    // thread's; a shortcut already lives there, so queued work dies with it.
    if (isOnWorkerThread())
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    else
        work();
}

QVFile::~QVFile() {
    VolumeMonitor::shared().removeObserver(this);
    stopPresenting();
    // Access is ended only when setUrl started it, which keeps the start and stop balanced.
    if (accessingSecurityScope_)
        SecurityScope::stopAccessing(path());
}

ArchivablePtr QVFile::decode(const KeyedUnarchiver& coder) {
    auto file = std::make_shared<QVFile>();
    file->initWithCoder(coder);
    return file;
}

void QVFile::initWithCoder(const KeyedUnarchiver& coder) {
    bookmarkData_ = coder.decodeData(keyBookmarkData);
    name_ = coder.decodeString(keyName);
    nameWithoutExtension_ = PathNames::deletingExtension(name_);
    displayName_ = coder.decodeString(keyDisplayName);
    lastKnownPath_ = coder.decodeString(keyPath);
    iconPath_ = coder.decodeString(keyIconPath);
    // When resolution fails, enterErrorState empties the URL and setUrl returns before renaming,
    // so the archived name stays.
    updateURL();
}

void QVFile::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeData(keyBookmarkData, bookmarkData_);
    coder.encodeString(keyName, name_);
    if (!displayName_.isNull())
        coder.encodeString(keyDisplayName, displayName_);
    // The path current at encoding time is written, not the one read at decode.
    coder.encodeString(keyPath, path());
    if (!iconPath_.isNull())
        coder.encodeString(keyIconPath, iconPath_);
}

QIcon QVFile::image() const {
    // A caution icon requested on a worker is applied here on the next read. A reload requested
    // later still runs after it and replaces it.
    if (imageNeedsCaution_) {
        imageNeedsCaution_ = false;
        image_ = FileIcons::cautionIcon();
    }
    if (imageNeedsUpdate_) {
        imageNeedsUpdate_ = false;
        // The order of preference is a custom icon file, then a thumbnail, then the generic icon
        // for the path; when none exists and there is no URL, the previous icon stays.
        QImage loaded = iconPath_.isEmpty() ? QImage() : FileIcons::loadImage(iconPath_);
        if (loaded.isNull())
            loaded = generateQuicklookIconWithURL(url_);
        if (!loaded.isNull())
            image_ = QIcon(QPixmap::fromImage(loaded));
        else if (!url_.isEmpty())
            image_ = FileIcons::iconForPath(path());
    }
    return image_;
}

void QVFile::setImage(const QIcon& image) {
    // Setting an icon directly cancels both pending requests, so image() returns it as given.
    image_ = image;
    imageNeedsUpdate_ = false;
    imageNeedsCaution_ = false;
}

void QVFile::setCautionImage() {
    // On the main thread the icon is set at once; a worker only records the request for image() to
    // apply.
    if (!isOnWorkerThread()) {
        setImage(FileIcons::cautionIcon());
        return;
    }
    imageNeedsUpdate_ = false;
    imageNeedsCaution_ = true;
}

void QVFile::setIconPath(const QString& iconPath) {
    iconPath_ = iconPath;
    updateIcon();
}

QString QVFile::title(bool showExtensions) const {
    // With no display name, "Notes.txt" gives "Notes" when extensions are hidden, and a web
    // bookmark always drops its extension.
    if (!displayName_.isEmpty())
        return displayName_;
    if (isWebLoc_ || !showExtensions)
        return nameWithoutExtension_;
    return name_;
}

void QVFile::setUrl(const QUrl& url, bool updateBookmarkData, bool checkAlias,
                    bool useFilePresenter, bool updateIconFlag) {
    // Access to the old path must end before path() changes, because it is released by path.
    if (!url_.isEmpty() && accessingSecurityScope_) {
        SecurityScope::stopAccessing(path());
        accessingSecurityScope_ = false;
    }
    std::optional<Resolved> resolved;
    // A resolution given by setListedUrl or updateURL is used once and cleared here, so a later
    // call with another URL cannot pick it up.
    resolved.swap(resolved_);
    const QString newPath = resolved        ? resolved->path
                            : url.isEmpty() ? QString()
                                            : url.toLocalFile();
    // A refused URL leaves the shortcut with no URL, path or bookmark, in error and no longer
    // presenting.
    if (!url.isEmpty() && (!url.isLocalFile() || !hasUtf8Path(url, newPath))) {
        SystemLog::write(
            QStringLiteral("Refusing to point %@ at %@: not a local file with a UTF-8 name"),
            {name_, url.toString(QUrl::FullyEncoded)});
        onMainThread([this] { stopPresenting(); });
        url_ = QUrl();
        path_.clear();
        // Nor may a relaunch lead back to whatever the shortcut pointed at before.
        bookmarkData_.clear();
        hasError_ = true;
        setCautionImage();
        return;
    }
    url_ = url;
    path_ = newPath;
    // An empty URL only clears the URL and path; the name, the flags and the error state are kept.
    if (url.isEmpty())
        return;
    SecurityScope::startAccessing(path_);
    accessingSecurityScope_ = true;
    name_ = PathNames::lastComponent(path_);
    // Values already listed or resolved spare a second look at the file.
    const ResourceValues values = resolved ? resolved->values : ResourceValues::forPath(path_);
    updateIsDirectory(values);
    const bool isPackageName = PathNames::extension(name_) == u"app";
    // A plain folder keeps its extension in the short name unless it ends in .app: "Photos.d"
    // stays, "Tools.app" becomes "Tools".
    nameWithoutExtension_ =
        (!isDirectory_ || isPackageName) ? PathNames::deletingExtension(name_) : name_;
    updateIsWebLoc();
    if (updateIconFlag)
        updateIcon();
    updateFavIconIfNeeded();
    // For a file that is not an alias this resets hasError_, so the web bookmark check below sees
    // only an alias error.
    if (checkAlias)
        checkFileIsAlias(values);
    // Any other bookmark that holds no address stays a file the user can open; a
    // pipe or device cannot even be opened.
    if (webLocIsNotAFile_ && !hasError_)
        showContentError(unreadableWebLocMessage);
    if (updateBookmarkData) {
        // The path is captured by value, so a queued bookmark is made for this call's path even if
        // setUrl runs again before the bookmark is made.
        onMainThread([this, path = path_] {
            QString error;
            bookmarkData_ = Bookmark::create(
                path, Bookmark::WithSecurityScope | Bookmark::SecurityScopeAllowOnlyReadAccess,
                &error);
            if (bookmarkData_.isEmpty())
                SystemLog::write(
                    QStringLiteral("Could not create bookmark data because of error: %@"), {error});
        });
    }
    if (useFilePresenter)
        onMainThread([this] { FilePresenterRegistry::shared().addFilePresenter(this); });
}

void QVFile::setListedUrl(const QString& path, const ResourceValues& values) {
    // setUrl consumes this resolution instead of looking the file up again; a listed item is not
    // bookmarked, presented or given a new icon.
    resolved_ = Resolved{path, values};
    setUrl(FileURLs::fromPath(path), false, true, false, false);
}

void QVFile::updateIsDirectory() {
    updateIsDirectory(ResourceValues::forPath(path_));
}

void QVFile::updateIsDirectory(const ResourceValues& values) {
    // A package does not count as a directory.
    isDirectory_ = values.isDirectory && !values.isPackage;
}

void QVFile::updateIsWebLoc() {
    isWebLoc_ = PathNames::extension(name_) == u"webloc";
    webLocData_.clear();
    webLocation_.clear();
    webLocIsNotAFile_ = false;
    // The state is reset first, so a shortcut renamed away from .webloc loses its old address.
    if (!isWebLoc_ || isDirectory_)
        return;
    // A web bookmark is a few hundred bytes; anything huge is not one.
    constexpr qint64 largestWebloc = 1 << 20;
    const RegularFile::Contents file = RegularFile::read(path(), largestWebloc);
    // Only a file that is not regular is flagged; any other failed read just leaves no data.
    webLocIsNotAFile_ = file.status == RegularFile::Status::NotRegular;
    if (file.status != RegularFile::Status::Read)
        return;
    const std::optional<QVariant> parsed = PropertyList::parseValue(file.bytes);
    // Only a dictionary counts, and its URL entry is kept only when it is a string.
    if (!parsed || parsed->typeId() != QMetaType::QVariantMap)
        return;
    webLocData_ = file.bytes;
    const QVariant location = parsed->toMap().value(QStringLiteral("URL"));
    if (location.typeId() == QMetaType::QString)
        webLocation_ = location.toString();
}

void QVFile::updateIcon() {
    imageNeedsUpdate_ = true;
}

void QVFile::updateFavIconIfNeeded() {
    // Favicons are fetched by the favicon downloader once the program has one; a
    // web bookmark without a favicon shows its file icon.
}

void QVFile::checkFileIsAlias() {
    checkFileIsAlias(ResourceValues::forPath(path_));
}

void QVFile::checkFileIsAlias(const ResourceValues& values) {
    if (!values.isAliasFile) {
        isAlias_ = false;
        aliasDestinationURL_ = QUrl();
        hasError_ = false;
        errorMessage_.clear();
        return;
    }
    const std::optional<QString> destination = mw_resolveAliasFile(path());
    // Whether or not the alias resolves, the icon turns to caution first.
    setCautionImage();
    if (destination) {
        isAlias_ = true;
        aliasDestinationURL_ = FileURLs::fromPath(*destination);
        // checkAlias is false here, so an alias that leads to another alias is followed only one
        // level.
        setUrl(aliasDestinationURL_, true, false);
    } else {
        hasError_ = true;
        errorMessage_ = aliasErrorMessage;
    }
}

QImage QVFile::generateQuicklookIconWithURL(const QUrl& url) {
    if (url.isEmpty() || !url.isLocalFile())
        return QImage();
    // 16 points at a scale factor of 2.
    return FileIcons::thumbnailForPath(url.toLocalFile(), QSize(32, 32));
}

void QVFile::updateURL() {
    const std::optional<Bookmark::Resolution> resolved =
        Bookmark::resolve(bookmarkData_, Bookmark::WithoutUI | Bookmark::ResolveWithSecurityScope);
    if (resolved) {
        resolved_ = Resolved{resolved->path, resolved->values};
        // A stale resolution makes setUrl rebuild the bookmark data.
        setUrl(FileURLs::fromPath(resolved->path), resolved->isStale, true, true, true);
        return;
    }
    enterErrorState();
}

bool QVFile::findMissingFile() {
    updateURL();
    postDidChange();
    // Listeners are told in either case; success is read from hasError_ after the attempt.
    return !hasError_;
}

void QVFile::showContentError(const QString& message) {
    hasError_ = true;
    errorMessage_ = message;
    setCautionImage();
}

void QVFile::enterErrorState() {
    hasError_ = true;
    setCautionImage();
    stopPresenting();
    // The error flag and the icon are set before setUrl(QUrl()), which returns without touching
    // them.
    setUrl(QUrl());
}

bool QVFile::deleteLocalDataIfNeeded() {
    if (url_.isEmpty())
        return false;
    // Only a file inside a program-owned item folder is deleted, and its folder with it.
    const std::optional<QString> itemFolder = LocalFiles::itemFolderContaining(path());
    if (!itemFolder)
        return false;
    QFile::remove(path());
    return QDir(*itemFolder).removeRecursively();
}

void QVFile::stopPresenting() {
    FilePresenterRegistry::shared().removeFilePresenter(this);
}

void QVFile::presentedItemDidMoveToURL(const QUrl& url) {
    // The presenter is dropped before setUrl repoints the shortcut.
    stopPresenting();
    setUrl(url);
    postDidChange();
}

void QVFile::presentedItemDidMoveTo(const QString& newPath) {
    presentedItemDidMoveToURL(FileURLs::fromPath(newPath));
}

void QVFile::presentedItemDidMoveToUnknownPlace() {
    const std::optional<Bookmark::Resolution> resolved =
        Bookmark::resolve(bookmarkData_, Bookmark::WithoutUI | Bookmark::ResolveWithSecurityScope);
    // Only a bookmark that now resolves to another path counts as a move; otherwise nothing
    // changes.
    if (resolved && resolved->path != path())
        presentedItemDidMoveToURL(FileURLs::fromPath(resolved->path));
}

void QVFile::volumeDidUnmount(const QUrl& volumeUrl) {
    // Only shortcuts whose path lies on the unmounted volume go into error.
    if (url_.isEmpty() || !MountTable::pathIsInside(path(), volumeUrl.toLocalFile()))
        return;
    enterErrorState();
    postDidChange();
}

void QVFile::volumeDidMount(const QUrl&) {
    const QString before = path();
    updateURL();
    // Listeners hear of a remount only when the path changed or the shortcut had no path before.
    if (path() != before || before.isEmpty())
        postDidChange();
}

void QVFile::postDidChange() {
    NotificationCenter::defaultCenter().post(didChangeNotification, this);
}

QString QVFile::className() const {
    return QString::fromLatin1(metaObject()->className());
}

QString QVFile::description() const {
    // Missing values are printed as "(null)".
    return SystemLog::format(QStringLiteral("<%@: %@ name=%@, displayName=%@, url=%@>"),
                             {className(), QString::asprintf("%p", static_cast<const void*>(this)),
                              name_,
                              displayName_.isNull() ? QStringLiteral("(null)") : displayName_,
                              url_.isEmpty() ? QStringLiteral("(null)") : path()});
}
