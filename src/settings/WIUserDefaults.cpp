/*
 * Keeps the program's settings in a shared DefaultsStore under fixed key names: most getters and
 * setters go straight to the store, while the start-at-login flag and the hot key are also cached
 * in members. The constructor registers defaults, forwards the store's will-change and did-change
 * signals as its own and fills the caches, so observeKey callbacks hear about store changes as
 * well as the hot key, which announces its own. The login item is switched through an injectable
 * setter, by default LoginItem::setEnabled.
 */
#include "settings/WIUserDefaults.h"

#include "platform/LoginItem.h"
#include "platform/SystemLog.h"

namespace {
// These strings are the names values are stored under; changing one leaves settings saved under
// the old name unread.
const QString kIsDocked = QStringLiteral("isDocked");
const QString kHideWindowOnStartup = QStringLiteral("hideWindowOnStartup");
const QString kShowIconInDock = QStringLiteral("showIconInDock");
const QString kFirstLaunch = QStringLiteral("firstLaunch");
const QString kClickAction = QStringLiteral("clickAction");
const QString kShowExtensions = QStringLiteral("showExtensions");
const QString kPasteDirectly = QStringLiteral("pasteDirectly");
const QString kUndockedFrame = QStringLiteral("undockedFrame");
const QString kIsBackgroundApp = QStringLiteral("isBackgroundApp");
const QString kShouldKeepAbove = QStringLiteral("shouldKeepAbove");
const QString kSuppressGroupDeletionAlert = QStringLiteral("suppressGroupDeletionAlert");
const QString kSuppressFileDeletionAlert = QStringLiteral("suppressFileDeletionAlert");
const QString kShowCopiedNotification = QStringLiteral("showCopiedNotification");
const QString kStartAtLogin = QStringLiteral("startAtLogin");
const QString kHotKeyCode = QStringLiteral("hotKeyCode");
const QString kHotKeyModifier = QStringLiteral("hotKeyModifier");
const QString kHotKeyCombo = QStringLiteral("hotKeyCombo");
const QString kGroups = QStringLiteral("groups");
} // namespace

const QString WIUserDefaults::loginHelperIdentifier =
    QStringLiteral("com.marrowick.quiverlanehelper");

// One instance made on the first call and kept for the program's life; tests build their own with
// another store.
WIUserDefaults& WIUserDefaults::standardUserDefaults() {
    static WIUserDefaults defaults(std::make_shared<DefaultsStore>());
    return defaults;
}

std::vector<std::pair<QString, QVariant>> WIUserDefaults::setupDefaults() {
    // Only these seven keys have registered values, for example docked and pasting directly start
    // true; no other key is registered here.
    return {{kIsDocked, true},     {kHideWindowOnStartup, false}, {kShowIconInDock, false},
            {kFirstLaunch, true},  {kClickAction, qint64(0)},     {kShowExtensions, false},
            {kPasteDirectly, true}};
}

WIUserDefaults::WIUserDefaults(std::shared_ptr<DefaultsStore> store,
                               LoginItemSetter loginItemSetter)
    : store_(std::move(store)), loginItemSetter_(std::move(loginItemSetter)) {
    // An empty setter, the constructor's default, means the real login items.
    if (!loginItemSetter_)
        loginItemSetter_ = &LoginItem::setEnabled;
    QVariantMap defaults;
    for (const auto& [key, value] : setupDefaults())
        defaults.insert(key, value);
    // Registered before the caches are filled, so every read from here on already sees these
    // values.
    store_->registerDefaults(defaults);
    connect(store_.get(), &DefaultsStore::willChangeValueForKey, this,
            &WIUserDefaults::willChangeValueForKey);
    connect(store_.get(), &DefaultsStore::didChangeValueForKey, this,
            &WIUserDefaults::didChangeValueForKey);
    readStoredValues();
}

void WIUserDefaults::readStoredValues() {
    startAtLogin_ = store_->boolForKey(kStartAtLogin);
    // The hot key is stored as two integers; the flags go through qint64 and back, so a value with
    // its top bit set round-trips bit for bit.
    hotKeyCombo_.code = store_->integerForKey(kHotKeyCode);
    hotKeyCombo_.flags = quint64(store_->integerForKey(kHotKeyModifier));
}

void WIUserDefaults::resetForTesting() {
    store_->removeAllStoredValuesForTesting();
    // Without re-reading, the cached login flag and hot key would keep values the store no longer
    // holds.
    readStoredValues();
}

void WIUserDefaults::setBoolKey(const QString& key, bool value) {
    store_->setBool(key, value);
}

bool WIUserDefaults::isDocked() const {
    return store_->boolForKey(kIsDocked);
}
void WIUserDefaults::setIsDocked(bool value) {
    setBoolKey(kIsDocked, value);
}
bool WIUserDefaults::hideWindowOnStartup() const {
    return store_->boolForKey(kHideWindowOnStartup);
}
void WIUserDefaults::setHideWindowOnStartup(bool value) {
    setBoolKey(kHideWindowOnStartup, value);
}
bool WIUserDefaults::showIconInDock() const {
    return store_->boolForKey(kShowIconInDock);
}
void WIUserDefaults::setShowIconInDock(bool value) {
    setBoolKey(kShowIconInDock, value);
}
bool WIUserDefaults::firstLaunch() const {
    return store_->boolForKey(kFirstLaunch);
}
void WIUserDefaults::setFirstLaunch(bool value) {
    setBoolKey(kFirstLaunch, value);
}
qint64 WIUserDefaults::clickAction() const {
    return store_->integerForKey(kClickAction);
}
void WIUserDefaults::setClickAction(qint64 value) {
    store_->setInteger(kClickAction, value);
}
bool WIUserDefaults::showExtensions() const {
    return store_->boolForKey(kShowExtensions);
}
void WIUserDefaults::setShowExtensions(bool value) {
    setBoolKey(kShowExtensions, value);
}
bool WIUserDefaults::pasteDirectly() const {
    return store_->boolForKey(kPasteDirectly);
}
void WIUserDefaults::setPasteDirectly(bool value) {
    setBoolKey(kPasteDirectly, value);
}
QString WIUserDefaults::undockedFrame() const {
    return store_->stringForKey(kUndockedFrame);
}
void WIUserDefaults::setUndockedFrame(const QString& value) {
    // A null string removes the key; an empty but non-null string is stored as it is.
    if (value.isNull())
        store_->removeObject(kUndockedFrame);
    else
        store_->setObject(kUndockedFrame, value);
}
bool WIUserDefaults::isBackgroundApp() const {
    return store_->boolForKey(kIsBackgroundApp);
}
void WIUserDefaults::setIsBackgroundApp(bool value) {
    setBoolKey(kIsBackgroundApp, value);
}
bool WIUserDefaults::shouldKeepAbove() const {
    return store_->boolForKey(kShouldKeepAbove);
}
void WIUserDefaults::setShouldKeepAbove(bool value) {
    setBoolKey(kShouldKeepAbove, value);
}
bool WIUserDefaults::suppressGroupDeletionAlert() const {
    return store_->boolForKey(kSuppressGroupDeletionAlert);
}
void WIUserDefaults::setSuppressGroupDeletionAlert(bool value) {
    setBoolKey(kSuppressGroupDeletionAlert, value);
}
bool WIUserDefaults::suppressFileDeletionAlert() const {
    return store_->boolForKey(kSuppressFileDeletionAlert);
}
void WIUserDefaults::setSuppressFileDeletionAlert(bool value) {
    setBoolKey(kSuppressFileDeletionAlert, value);
}
bool WIUserDefaults::showCopiedNotification() const {
    return store_->boolForKey(kShowCopiedNotification);
}
void WIUserDefaults::setShowCopiedNotification(bool value) {
    setBoolKey(kShowCopiedNotification, value);
}

void WIUserDefaults::setStartAtLogin(bool enabled) {
    // An unchanged value returns early, so the login items are not switched again.
    if (enabled == startAtLogin_)
        return;
    startAtLogin_ = enabled;
    setBoolKey(kStartAtLogin, enabled);
    // The cached and stored flags change before the login item is switched and stay changed when
    // switching fails; the failure is only logged.
    if (!loginItemSetter_(loginHelperIdentifier, enabled))
        SystemLog::write(
            QStringLiteral("DEBUG: Could not %@ %@ to the login items"),
            {enabled ? QStringLiteral("add") : QStringLiteral("remove"), loginHelperIdentifier});
}

void WIUserDefaults::setHotKeyCombo(const KeyCombo& combo) {
    // Observers hear will-change before the two integers change and did-change after both are
    // written and synchronized, so one pair of notices covers both writes.
    Q_EMIT willChangeValueForKey(kHotKeyCombo);
    hotKeyCombo_ = combo;
    store_->setInteger(kHotKeyCode, combo.code);
    store_->setInteger(kHotKeyModifier, qint64(combo.flags));
    store_->synchronize();
    Q_EMIT didChangeValueForKey(kHotKeyCombo);
}

QVariant WIUserDefaults::groupData() const {
    // Returned as stored, without decoding or checking its type.
    return store_->objectForKey(kGroups);
}

void WIUserDefaults::setGroupData(const QByteArray& data) {
    store_->setObject(kGroups, data);
}

void WIUserDefaults::observeKey(const QString& key, QObject* context,
                                std::function<void()> observer) {
    // Every change notice reaches the lambda, which filters by name; Qt drops the connection when
    // context is destroyed.
    connect(this, &WIUserDefaults::didChangeValueForKey, context,
            [key, observer = std::move(observer)](const QString& changed) {
                if (changed == key)
                    observer();
            });
}
