/*
 * Keeps the application's settings in an INI file through QSettings, falling back to defaults
 * registered in memory when nothing is stored. Each change is written at once: setObject and
 * removeObject emit willChangeValueForKey, write, synchronize, then emit didChangeValueForKey.
 * synchronize also flushes the file's folder after a change, so the rename QSettings makes is
 * recorded.
 */
#include "platform/DefaultsStore.h"

#include "platform/FolderSync.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <QFileInfo>
#include <cstring>

DefaultsStore::DefaultsStore() : DefaultsStore(Paths::settingsFile()) {}

DefaultsStore::DefaultsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

DefaultsStore::~DefaultsStore() {
    synchronize();
}

QString DefaultsStore::filePath() const {
    return settings_->fileName();
}

// Defaults live only in memory and are never written; registering a key again replaces its
// default.
void DefaultsStore::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        registered_.insert(it.key(), it.value());
}

// A stored value wins over a registered default; with neither, the result is an invalid QVariant.
QVariant DefaultsStore::objectForKey(const QString& key) const {
    QVariant stored = settings_->value(key);
    if (stored.isValid())
        return stored;
    return registered_.value(key);
}

bool DefaultsStore::hasStoredValue(const QString& key) const {
    return settings_->contains(key);
}

bool DefaultsStore::boolForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    // The INI form gives every scalar back as a string.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        // "Yes" and " TRUE " read as true, so do "2" and "-1" through the number; "0", "no" and
        // "on" read as false.
        if (text == u"true" || text == u"yes")
            return true;
        bool isNumber = false;
        const qint64 number = text.toLongLong(&isNumber);
        return isNumber && number != 0;
    }
    return value.toBool();
}

qint64 DefaultsStore::integerForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        // Unlike boolForKey, "yes" is not accepted and reads as 0, as does any text that isn't a
        // whole number, such as "12abc".
        if (text == u"true")
            return 1;
        bool isNumber = false;
        const qint64 number = text.toLongLong(&isNumber);
        return isNumber ? number : 0;
    }
    return value.toLongLong();
}

QString DefaultsStore::stringForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    return value.isValid() ? value.toString() : QString();
}

QByteArray DefaultsStore::dataForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void DefaultsStore::setObject(const QString& key, const QVariant& value) {
    // An invalid value means removal, so a key can be cleared through setObject.
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    Q_EMIT willChangeValueForKey(key);
    settings_->setValue(key, value);
    // Set before syncing and cleared only once the folder flush succeeds, so a failed flush is
    // tried again on the next synchronize.
    folderUnflushed_ = true;
    synchronize();
    Q_EMIT didChangeValueForKey(key);
}

void DefaultsStore::removeObject(const QString& key) {
    Q_EMIT willChangeValueForKey(key);
    settings_->remove(key);
    folderUnflushed_ = true;
    synchronize();
    Q_EMIT didChangeValueForKey(key);
}

void DefaultsStore::removeAllStoredValuesForTesting() {
    // Without a stored value there may be no file, nor a folder to flush.
    if (settings_->allKeys().isEmpty())
        return;
    settings_->clear();
    folderUnflushed_ = true;
    synchronize();
}

bool DefaultsStore::synchronize() {
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        SystemLog::write(QStringLiteral("Could not write the settings file %@"),
                         {settings_->fileName()});
        return false;
    }
    // QSettings flushes the new file before renaming it over the old one, but
    // not the folder that records the rename.
    if (folderUnflushed_ && !FolderSync::flush(QFileInfo(settings_->fileName()).absolutePath())) {
        SystemLog::write(QStringLiteral("Could not flush the folder of the settings file %@: %@"),
                         {settings_->fileName(), QString::fromLocal8Bit(std::strerror(errno))});
        return false;
    }
    folderUnflushed_ = false;
    return true;
}
