// The settings file: an INI file as Qt reads it, then every setting as the
// program reads it at launch, the library included.
#include "FuzzSupport.h"
#include "LibraryUse.h"
#include "library/StoredGroups.h"
#include "platform/VirtualKeyCodes.h"
#include "settings/WIUserDefaults.h"
#include "toolkit/SavedFrame.h"

// Writes the input as the settings file and reads it through the same defaults object the program
// uses. Each getter's value is dropped, since the reading itself is what is exercised.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzSupport::writeScratchFile(QStringLiteral("Quiverlane.conf"),
                                                       FuzzSupport::bytesOf(data, size));
    WIUserDefaults defaults(std::make_shared<DefaultsStore>(path),
                            [](const QString&, bool) { return true; });
    defaults.isDocked();
    defaults.hideWindowOnStartup();
    defaults.showIconInDock();
    defaults.firstLaunch();
    defaults.clickAction();
    defaults.showExtensions();
    defaults.pasteDirectly();
    defaults.isBackgroundApp();
    defaults.shouldKeepAbove();
    defaults.suppressGroupDeletionAlert();
    defaults.suppressFileDeletionAlert();
    defaults.showCopiedNotification();
    defaults.startAtLogin();
    // The stored key code goes through VirtualKeyCodes::toQt, whatever number the file holds.
    VirtualKeyCodes::toQt(defaults.hotKeyCombo().code);
    // Only a frame that parses is placed on its screen area.
    if (const std::optional<SavedFrame::Parsed> frame = SavedFrame::parse(defaults.undockedFrame()))
        SavedFrame::placeOn(frame->frame, frame->screenArea);
    // The library is shown only when it loads; a failed load just ends the run.
    if (const std::optional<std::vector<QVGroupPtr>> groups = StoredGroups::load(defaults))
        LibraryUse::showGroups(*groups);
    return 0;
}
