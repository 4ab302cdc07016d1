/*
 * Builds widget trees from .ui layouts stored under the ":/layouts/" resource prefix. It uses a
 * QUiLoader subclass that makes the toolkit's own view classes for their class names and leaves
 * every other class, standard widgets included, to Qt's factory. A layout that cannot be parsed is
 * logged with the loader's error text. A resource that cannot be opened returns null with no log
 * entry.
 */
#include "toolkit/LayoutLoader.h"

#include "platform/SystemLog.h"
#include "toolkit/MWDeleteTableView.h"
#include "toolkit/MWNoScrollView.h"
#include "toolkit/MWView.h"

#include <QFile>
#include <QUiLoader>

namespace {
class ToolkitUiLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        QWidget* widget = nullptr;
        if (className == u"MWView") {
            auto* view = new MWView(parent);
            // Only MWView is sent awakeFromNib, right after construction and before the loader has
            // set its object name or read its properties.
            view->awakeFromNib();
            widget = view;
        } else if (className == u"MWNoScrollView") {
            widget = new MWNoScrollView(parent);
        } else if (className == u"MWDeleteTableView") {
            widget = new MWDeleteTableView(parent);
        }
        if (!widget)
            return QUiLoader::createWidget(className, parent, name);
        widget->setObjectName(name);
        return widget;
    }
};
} // namespace

namespace LayoutLoader {

QString resourcePath(const QString& layoutName) {
    return QStringLiteral(":/layouts/") + layoutName + QStringLiteral(".ui");
}

bool exists(const QString& layoutName) {
    return QFile::exists(resourcePath(layoutName));
}

QWidget* load(const QString& layoutName, QWidget* parent) {
    QFile file(resourcePath(layoutName));
    // An unknown layout name ends here, returning null unlogged; exists() checks the same path
    // beforehand.
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    ToolkitUiLoader loader;
    QWidget* widget = loader.load(&file, parent);
    if (!widget)
        SystemLog::write(QStringLiteral("Could not load the layout %@: %@"),
                         {layoutName, loader.errorString()});
    return widget;
}

} // namespace LayoutLoader
