/*
 * Collects change notifications in reloadAll_ and shortcuts_ and keeps at most one zero-delay task
 * on the shared Scheduler for them. When that task fires, run() empties the state and emits either
 * reloadDue() or shortcutsDue(). flush() runs pending work at once and cancel() drops it. The
 * event filter flushes before a watched widget takes input or shows.
 */
#include "bar/BarReloadScheduler.h"

#include <QEvent>
#include <QWidget>

BarReloadScheduler::BarReloadScheduler(QObject* parent) : QObject(parent) {}

BarReloadScheduler::~BarReloadScheduler() {
    cancel();
}

void BarReloadScheduler::groupsDidChange() {
    reloadAll_ = true;
    shortcuts_.clear();
    schedule();
}

// Once the whole bar is due, single shortcuts are dropped, since the full reload covers them. A
// null shortcut switches the whole reload on.
void BarReloadScheduler::shortcutDidChange(const QObject* shortcut) {
    if (!shortcut)
        reloadAll_ = true;
    if (reloadAll_)
        shortcuts_.clear();
    else
        shortcuts_.insert(shortcut);
    schedule();
}

void BarReloadScheduler::schedule() {
    // Only one task is pending at a time; later changes just join the state it will read.
    if (task_)
        return;
    // The weak pointer keeps a task that outlives this object from calling run() on it.
    QPointer<BarReloadScheduler> self(this);
    task_ = Scheduler::shared().schedule(0, false, [self] {
        if (self)
            self->run();
    });
}

void BarReloadScheduler::flush() {
    if (!task_)
        return;
    Scheduler::shared().cancel(*task_);
    run();
}

void BarReloadScheduler::cancel() {
    if (task_)
        Scheduler::shared().cancel(*task_);
    task_.reset();
    reloadAll_ = false;
    shortcuts_.clear();
}

void BarReloadScheduler::run() {
    // Taken first: the reload may itself bring new changes, which wait for the next turn.
    const bool reloadAll = reloadAll_;
    const QList<const QObject*> shortcuts = shortcuts_.values();
    task_.reset();
    reloadAll_ = false;
    shortcuts_.clear();
    if (reloadAll)
        Q_EMIT reloadDue();
    else if (!shortcuts.isEmpty())
        Q_EMIT shortcutsDue(shortcuts);
}

void BarReloadScheduler::flushBeforeUseOf(QWidget* widget) {
    widget->installEventFilter(this);
}

bool BarReloadScheduler::eventFilter(QObject*, QEvent* event) {
    if (!task_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
    case QEvent::Show:
        flush();
        break;
    default:
        break;
    }
    return false;
}
