#pragma once

#include "platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <optional>

// Gathers the library's change notifications into at most one reload of the bar
// per turn of the event loop: unmounting a disk tells of each of its shortcuts
// at once, and each used to rebuild the whole bar. Changes of single shortcuts
// are handed on as such, so that only their rows are redrawn; a change of the
// groups (or of a shortcut it cannot tell) asks for the whole bar.
class BarReloadScheduler : public QObject {
    Q_OBJECT
public:
    explicit BarReloadScheduler(QObject* parent = nullptr);
    ~BarReloadScheduler() override;

    void groupsDidChange();
    // `shortcut` is the notification's object; null asks for the whole bar.
    void shortcutDidChange(const QObject* shortcut);
    bool isPending() const { return task_.has_value(); }
    // Does the pending work now.
    void flush();
    // Drops the pending work, which a reload made some other way has done.
    void cancel();
    // A press, click or key reaching `widget`, or its showing, first brings the
    // bar up to date, so that it shows and acts on the rows the library holds now.
    void flushBeforeUseOf(QWidget* widget);

Q_SIGNALS:
    void reloadDue();
    // Each shortcut once.
    void shortcutsDue(const QList<const QObject*>& shortcuts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void run();

    std::optional<Scheduler::TaskId> task_;
    bool reloadAll_ = false;
    QSet<const QObject*> shortcuts_;
};
