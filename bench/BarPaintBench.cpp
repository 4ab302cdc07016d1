// The bar shown with 1,000 rows, every one of them drawn in one paint of the list:
// by the bar's own painting, and by configuring and rendering a cell widget per
// row, the way the bar drew them before, for comparison in the same run.
#include "BenchSession.h"
#include "bar/QVBookmarksWindowController.h"
#include "library/QVGroupManager.h"
#include "toolkit/MWTableCellView.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One group row and its shortcuts.
constexpr int shortcutCount = 999;

struct ThousandRowBar {
    QTemporaryDir dir;
    std::unique_ptr<QVBookmarksWindowController> bar;

    ThousandRowBar() {
        std::vector<QVFilePtr> files;
        for (int i = 0; i < shortcutCount; ++i) {
            const QString path = dir.filePath(QStringLiteral("Document %1.txt").arg(i));
            QFile(path).open(QIODevice::WriteOnly);
            auto file = std::make_shared<QVFile>();
            file->setUrl(QUrl::fromLocalFile(path));
            files.push_back(file);
        }
        auto group = std::make_shared<QVGroup>();
        group->setName(QStringLiteral("Documents"));
        group->updateFiles(files);
        QVGroupManager::sharedInstance().updateGroups({group});
        bar = MWWindowController::controller<QVBookmarksWindowController>();
        bar->window();
        bar->setCanHide(false);
        bar->actuallyShowWindow(false);
        BenchSession::settle();
    }
};

// Made for each benchmark and gone with it: a bar left over would take every
// later benchmark's library changes too, and outlive the application.
void checkRows(const ThousandRowBar& shown) {
    if (shown.bar->outlineView()->numberOfRows() != shortcutCount + 1)
        qFatal("The bar does not show its 1,000 rows");
}

// Each row drawn by rendering the one cell widget the bar configures for it.
class CellRenderingDelegate : public QStyledItemDelegate {
public:
    CellRenderingDelegate(QVBookmarksWindowController* bar, QAbstractItemDelegate* sizes)
        : bar_(bar), sizes_(sizes) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return sizes_->sizeHint(option, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QVOutlineView* outline = bar_->outlineView();
        MWTableCellView* cell = bar_->outlineViewViewForItem(
            outline->outlineModel()->itemForIndex(index), outline->rowForIndex(index));
        cell->setBackgroundStyle(option.state.testFlag(QStyle::State_Selected)
                                     ? MWTableCellView::Dark
                                     : MWTableCellView::Light);
        cell->render(painter, option.rect.topLeft(), QRegion(), QWidget::DrawChildren);
    }

private:
    QVBookmarksWindowController* bar_;
    QAbstractItemDelegate* sizes_;
};

void paintEveryRow(benchmark::State& state, const ThousandRowBar& shown) {
    checkRows(shown);
    QWidget* viewport = shown.bar->outlineView()->viewport();
    // The list is as tall as its rows, so its whole viewport is every row.
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        viewport->render(&image);
    }
    state.SetItemsProcessed(state.iterations() * (shortcutCount + 1));
}

void PaintThousandRows(benchmark::State& state) {
    const ThousandRowBar shown;
    paintEveryRow(state, shown);
}

void PaintThousandRowsByRenderingCells(benchmark::State& state) {
    const ThousandRowBar shown;
    QVBookmarksWindowController* bar = shown.bar.get();
    QVOutlineView* outline = bar->outlineView();
    QAbstractItemDelegate* own = outline->itemDelegate();
    CellRenderingDelegate rendering(bar, own);
    outline->setItemDelegate(&rendering);
    paintEveryRow(state, shown);
    outline->setItemDelegate(own);
}

BENCHMARK(PaintThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintThousandRowsByRenderingCells)->Unit(benchmark::kMillisecond);

} // namespace
