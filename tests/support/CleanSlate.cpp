#include "support/CleanSlate.h"

#include "toolkit/MWCore.h"
#include "settings/WIUserDefaults.h"
#include "bar/QVFileListCache.h"
#include "bar/QVFolderListing.h"
#include "bar/STDockableWindowController.h"
#include "library/QVGroupManager.h"
#include "platform/Alert.h"
#include "platform/Applications.h"
#include "platform/FileViewer.h"
#include "platform/MountTable.h"
#include "platform/NotificationCenter.h"
#include "platform/PreviewPanel.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/TaskbarPresence.h"
#include "platform/Workspace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

namespace TestSupport {
namespace {

// Work a test started on other threads delivers on the main thread: it arrives
// now, not in the middle of the next test.
void finishWorkInFlight() {
    QVFolderListing::waitForRunningListings();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// QCoreApplication::exit() outside exec() makes every later event loop (a modal
// dialog's, a menu's, QSignalSpy::wait) return at once, until the next exec().
bool quitIsPending() {
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    return probe.exec() == -1;
}

void clearPendingQuit() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void removeStandIns() {
    Alert::setResponder({});
    Alert::setAnswerResponder({});
    Workspace::setOpener({});
    FileViewer::setRevealer({});
    Applications::setShared(nullptr);
    Scheduler::setShared(nullptr);
    SystemLog::setSink({});
}

void resetSharedState() {
    // It may still name a data source of the test as its own.
    if (PreviewPanel::sharedPreviewPanelExists())
        delete PreviewPanel::sharedPreviewPanel();
    NotificationCenter::defaultCenter().removeAllObserversForTesting();
    WIUserDefaults::standardUserDefaults().resetForTesting();
    QVGroupManager::discardSharedInstanceForTesting();
    QVFileListCache::sharedInstance().invalidateCache();
    MWCore::sharedInstance().resetForTesting();
    STDockableWindowController::forgetPreviousClickForTesting();
    // Tests hand the volume monitor recorded tables.
    MountTable::shared().refresh();
    TaskbarPresence::setListed(true);
    QGuiApplication::clipboard()->clear();
}

// Autostart entries, the direct-paste script, local items: every file a test
// wrote into the scratch home. The folders stay, since some are made once for
// the whole process (the script's, the settings').
void removeScratchFiles(const QString& scratchHome) {
    for (const char* name : {"config", "data", "cache"}) {
        QDirIterator files(QDir(scratchHome).filePath(QString::fromLatin1(name)),
                           QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            QFile::remove(files.next());
    }
}

class ResetAfterEveryTest : public testing::EmptyTestEventListener {
public:
    explicit ResetAfterEveryTest(QString scratchHome) : scratchHome_(std::move(scratchHome)) {}

    // Runs after the fixture is gone and before the test's result is printed,
    // so what is found here still fails that test.
    void OnTestEnd(const testing::TestInfo&) override {
        finishWorkInFlight();
        if (quitIsPending()) {
            ADD_FAILURE() << "The test left Qt told to quit: every later event loop would "
                             "return at once";
            clearPendingQuit();
        }
        removeStandIns();
        resetSharedState();
        removeScratchFiles(scratchHome_);
    }

private:
    QString scratchHome_;
};

} // namespace

void resetAfterEveryTest(const QString& scratchHome) {
    // Appended after the result printer, so end-of-test events reach it first.
    testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEveryTest(scratchHome));
}

} // namespace TestSupport
