#pragma once

#include "library/QVGroupManager.h"
#include "manage/WIEditorModule.h"
#include "platform/Alert.h"
#include "platform/DefaultsStore.h"
#include "settings/WIUserDefaults.h"
#include "support/LibraryFixtures.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace TestSupport {

// The editor in a window of its own over the shared store; the person at the
// screen answers alerts as told.
class EditorFixture : public testing::Test {
protected:
    void SetUp() override {
        defaults().setSuppressGroupDeletionAlert(false);
        defaults().setSuppressFileDeletionAlert(false);
        Alert::setAnswerResponder([this](const AlertRequest& request) {
            alerts.push_back(request);
            return AlertAnswer{answerButton, tickSuppressionBox};
        });
    }
    void TearDown() override {
        editor.reset();
        window.reset();
        Alert::setAnswerResponder({});
        defaults().setSuppressGroupDeletionAlert(false);
        defaults().setSuppressFileDeletionAlert(false);
    }

    static QVGroupManager& store() { return QVGroupManager::sharedInstance(); }
    static WIUserDefaults& defaults() { return WIUserDefaults::standardUserDefaults(); }

    static QVGroupPtr pinnedGroup(std::vector<QVFilePtr> files = {}) {
        QVGroupPtr group = groupNamed(QString(), std::move(files));
        group->setPinned(true);
        return group;
    }

    // [Pinned, then one group for each name].
    static std::vector<QVGroupPtr> groupsNamed(const QStringList& names) {
        std::vector<QVGroupPtr> groups{pinnedGroup()};
        for (const QString& name : names)
            groups.push_back(groupNamed(name));
        return groups;
    }

    void openEditor(const std::vector<QVGroupPtr>& groups) {
        store().updateGroups(groups);
        store().saveSilently(true);
        window = std::make_unique<QWidget>();
        editor = MWViewController::controller<WIEditorModule>();
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(editor->view());
        editor->setParentWindow(window.get());
        editor->setModuleIsVisible(true);
        window->resize(WIEditorModule::minimumAreaSize);
        window->show();
        editor->mw_viewWillAppear();
    }

    // The group names as the store holds them, the pinned group as "*".
    static QStringList storeNames() { return namesOf(store().groups()); }
    // The group names as another process would read them from the settings now.
    static QStringList storedNames() { return namesOf(storedGroups()); }
    static std::vector<QVGroupPtr> storedGroups() {
        WIUserDefaults reread(std::make_shared<DefaultsStore>(defaults().store().filePath()));
        return reloadedGroups(reread);
    }
    static QStringList namesOf(const std::vector<QVGroupPtr>& groups) {
        QStringList names;
        for (const QVGroupPtr& group : groups)
            names.append(group->isPinned() ? QStringLiteral("*") : group->name());
        return names;
    }
    static QStringList pathsOf(const std::vector<QVFilePtr>& files) {
        QStringList paths;
        for (const QVFilePtr& file : files)
            paths.append(file->path());
        return paths;
    }

    MWDeleteTableView* groupsList() const { return editor->groupsTableView(); }
    MWDeleteTableView* filesList() const { return editor->filesTableView(); }
    void selectGroup(int row) { groupsList()->selectRowIndexes({row}); }

    // Lets alerts shown as sheets (next turn of the event loop) be answered, and a
    // name field's commit (queued twice) arrive, however slow the machine: on a
    // loaded one a single turn can take the whole time.
    static void settle() {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        processEventsFor(30);
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<WIEditorModule> editor;
    std::vector<AlertRequest> alerts;
    int answerButton = 0;
    bool tickSuppressionBox = false;
};

} // namespace TestSupport
