/*
 * Tests QVColorWell, a round colour swatch. A click pops up a menu of fixed colours followed by
 * "Custom", which opens a non-modal QColorDialog. A colour picked from the menu, or reported by
 * the dialog, becomes the well's colour, and each such pick emits action. The static drawColor
 * paints the swatch: a filled circle with a ring when bordered. The tests read its pixels from 24
 * x 24 transparent images. A bordered well can also be dragged, carrying its colour as MIME colour
 * data. DragRecordingWell overrides dragColor, so a drag is recorded without starting a platform
 * drag session.
 */
#include "manage/QVColorWell.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Builds an opaque RGB colour in the named device colour space, the form the menu entries compare
// equal to.
MWColor device(double red, double green, double blue) {
    return MWColor(MWColor::Model::RGB, {red, green, blue}, 1.0,
                   QStringLiteral("NSDeviceRGBColorSpace"));
}

struct Entry {
    QString title;
    MWColor color;
};

// The expected menu entries, in order. Index 1 is Red, which other tests look up by position.
const std::vector<Entry>& colorEntries() {
    static const std::vector<Entry> entries = {
        {QStringLiteral("No Color"), MWColor::clearColor()},
        {QStringLiteral("Red"), device(1.0, 0.3843, 0.349)},
        {QStringLiteral("Orange"), device(1.0, 0.6667, 0.2)},
        {QStringLiteral("Yellow"), device(1.0, 0.8392, 0.2)},
        {QStringLiteral("Green"), device(0.4941, 0.8784, 0.3529)},
        {QStringLiteral("Blue"), device(0.2824, 0.7412, 0.9765)},
        {QStringLiteral("Purple"), device(0.8392, 0.5608, 0.9059)},
        {QStringLiteral("Gray"), device(0.6431, 0.6431, 0.6549)},
    };
    return entries;
}

QImage drawn(const MWColor& color, bool bordered) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QVColorWell::drawColor(painter, color, QRectF(0, 0, 24, 24), bordered);
    return image;
}

// Converts the dialog's QColor channels into MWColor::rgb, which is what the well must hold after
// a pick from the dialog.
MWColor fromPanel(const QColor& c) {
    return MWColor::rgb(double(c.redF()), double(c.greenF()), double(c.blueF()),
                        double(c.alphaF()));
}

// What the widget itself paints, on nothing.
QImage painted(QVColorWell& well) {
    QImage image(well.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only the widget's own painting lands on the transparent image, with no background filled in
    // behind it.
    well.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The ring's pixels: the middle of each edge of the inscribed circle.
const std::vector<QPoint> ringPixels = {{12, 0}, {0, 12}, {23, 12}, {12, 23}};

// Keeps what a drag would carry instead of running a drag session.
class DragRecordingWell : public QVColorWell {
public:
    std::optional<QColor> draggedColor;
    int drags = 0;

protected:
    // No QDrag takes the MIME data here, so this override owns it and must delete it.
    void dragColor(QMimeData* data) override {
        ++drags;
        draggedColor = qvariant_cast<QColor>(data->colorData());
        delete data;
    }
};

class ColorWell : public testing::Test {
protected:
    // The 24 x 24 size matches the coordinates in ringPixels.
    ColorWell() { well.resize(24, 24); }
    // Hides a menu a test may have left open, so the popup does not outlive the well.
    ~ColorWell() override { well.dropdownMenu()->hide(); }

    QAction* item(const QString& title) const {
        for (QAction* action : well.dropdownMenu()->actions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    }

    DragRecordingWell well;
    // Counts every emission of action from the moment the well is built.
    QSignalSpy actions{&well, &QVColorWell::action};
};

TEST_F(ColorWell, StartsClearBorderedAndPointing) {
    EXPECT_EQ(well.color(), MWColor::clearColor());
    EXPECT_TRUE(well.isBordered());
    EXPECT_EQ(well.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(well.colorPanel(), nullptr);

    well.setBordered(false);
    EXPECT_EQ(well.cursor().shape(), Qt::ArrowCursor);
    well.setBordered(true);
    EXPECT_EQ(well.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ColorWell, TheMenuListsTheColoursThenCustom) {
    const QList<QAction*> items = well.dropdownMenu()->actions();
    const auto& entries = colorEntries();
    // The menu holds the eight colour entries, a separator and "Custom": ten actions.
    ASSERT_EQ(size_t(items.size()), entries.size() + 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        QAction* item = items[qsizetype(i)];
        EXPECT_EQ(item->text(), entries[i].title);
        EXPECT_TRUE(item->shortcut().isEmpty()) << entries[i].title.toStdString();
        // The icon shows the entry's own colour.
        const QImage icon = item->icon().pixmap(12, 12).toImage();
        ASSERT_EQ(icon.size(), QSize(12, 12)) << entries[i].title.toStdString();
        const QColor centre = icon.pixelColor(6, 6);
        const QColor expected = entries[i].color.toQColor();
        // Alpha is always compared, but channels only for visible colours, since a fully
        // transparent premultiplied pixel carries no colour.
        EXPECT_EQ(centre.alpha(), expected.alpha()) << entries[i].title.toStdString();
        if (expected.alpha() > 0) {
            EXPECT_NEAR(centre.red(), expected.red(), 1) << entries[i].title.toStdString();
            EXPECT_NEAR(centre.green(), expected.green(), 1) << entries[i].title.toStdString();
            EXPECT_NEAR(centre.blue(), expected.blue(), 1) << entries[i].title.toStdString();
        }
        // Pixel (6, 0) sits on the top edge of the icon's circle, so some alpha there shows the
        // ring is drawn.
        EXPECT_GT(qAlpha(icon.pixel(6, 0)), 0) << "bordered " << entries[i].title.toStdString();
    }
    EXPECT_TRUE(items[qsizetype(entries.size())]->isSeparator());
    EXPECT_EQ(items.last()->text(), QStringLiteral("Custom"));
    EXPECT_EQ(well.clearColorItem(), items.first());
    EXPECT_EQ(well.customColorItem(), items.last());
}

TEST_F(ColorWell, ChoosingAnEntrySetsItsColourAndSendsTheActionOnce) {
    // From a colour none of the entries has, so that "No Color" changes it too.
    for (const Entry& entry : colorEntries()) {
        well.setColor(MWColor::rgb(0.1, 0.2, 0.3));
        actions.clear();
        QAction* chosen = item(entry.title);
        ASSERT_TRUE(chosen) << entry.title.toStdString();
        chosen->trigger();
        // Every entry, "No Color" included, sets its own colour and emits exactly one action.
        EXPECT_EQ(well.color(), entry.color) << entry.title.toStdString();
        EXPECT_EQ(actions.count(), 1) << entry.title.toStdString();
    }
    well.setColor(MWColor::rgb(0.1, 0.2, 0.3));
    well.clearColorItem()->trigger();
    EXPECT_EQ(well.color(), MWColor::clearColor());
    EXPECT_EQ(well.colorPanel(), nullptr) << "only Custom opens the panel";
}

TEST_F(ColorWell, CustomOpensAPanelWhosePicksTheWellFollows) {
    const MWColor start = device(0.2824, 0.7412, 0.9765);
    well.setColor(start);
    well.customColorItem()->trigger();
    QColorDialog* panel = well.colorPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isModal());
    EXPECT_TRUE(panel->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(panel->currentColor().rgba(), start.toQColor().rgba()) << "the panel keeps 8 bits";
    // Opening the panel neither changes the colour nor emits action.
    EXPECT_EQ(actions.count(), 0) << "opening the panel picks nothing";
    EXPECT_EQ(well.color(), start);

    // Each colour the panel reports becomes the well's and is sent.
    const QColor picks[] = {QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f), QColor(255, 0, 0)};
    int sent = 0;
    for (const QColor& pick : picks) {
        // Emitting the dialog's signal directly stands for a user pick, and each pick sends one
        // action.
        Q_EMIT panel->currentColorChanged(pick);
        EXPECT_EQ(actions.count(), ++sent);
        EXPECT_EQ(well.color(), fromPanel(pick));
    }
    // A colour set in the panel itself ends up in the well.
    panel->setCurrentColor(QColor(0, 128, 255, 200));
    // setCurrentColor has to produce at least one action; the exact count is left open.
    EXPECT_GT(actions.count(), sent);
    EXPECT_EQ(panel->currentColor().rgba(), qRgba(0, 128, 255, 200));
    EXPECT_EQ(well.color(), fromPanel(panel->currentColor()));

    // Chosen again, the same panel comes back with the well's colour of now.
    panel->hide();
    well.setColor(MWColor::clearColor());
    actions.clear();
    well.customColorItem()->trigger();
    EXPECT_EQ(well.colorPanel(), panel);
    EXPECT_TRUE(panel->isVisible());
    // Reopening reuses the same dialog, loads the well's current colour into it, and sends
    // nothing.
    EXPECT_EQ(panel->currentColor().rgba(), MWColor::clearColor().toQColor().rgba());
    EXPECT_EQ(actions.count(), 0);
    EXPECT_EQ(well.color(), MWColor::clearColor());
    panel->hide();
}

TEST_F(ColorWell, AClickPopsTheMenuUpAndAChoiceInItIsSent) {
    QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(12, 12));
    // The menu appears after the click has returned, so the test pumps events until it is visible.
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return well.dropdownMenu()->isVisible(); }));
    EXPECT_EQ(actions.count(), 0);

    // The menu is up without blocking: a choice made in it reaches the well.
    QMenu* menu = well.dropdownMenu();
    QAction* red = item(QStringLiteral("Red"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(red).center());
    // A click on Red's centre sets the well to entry 1 and closes the menu.
    EXPECT_EQ(well.color(), colorEntries()[1].color);
    EXPECT_EQ(actions.count(), 1);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(ColorWell, DraggingCarriesTheColourOnlyWhenBordered) {
    // Two pixels past the start-drag distance, so the move counts as a drag.
    const int far = QApplication::startDragDistance() + 2;
    well.resize(100, 24);
    well.setColor(device(1.0, 0.3843, 0.349));
    const auto drag = [&] {
        QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(5, 12));
        QTest::mouseMove(&well, QPoint(5 + far, 12));
        QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(5 + far, 12));
    };

    drag();
    ASSERT_EQ(well.drags, 1);
    ASSERT_TRUE(well.draggedColor);
    EXPECT_EQ(*well.draggedColor, well.color().toQColor());
    EXPECT_FALSE(well.dropdownMenu()->isVisible()) << "a drag is no click";

    well.setBordered(false);
    drag();
    // An unbordered well starts no drag, and a long move does not open the menu either.
    EXPECT_EQ(well.drags, 1);
    EXPECT_FALSE(well.dropdownMenu()->isVisible()) << "nor is a move past the drag distance";

    // A move within the drag distance is still a click.
    well.setBordered(true);
    QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(5, 12));
    // A 1 px move stays under the drag distance and is treated as a click.
    QTest::mouseMove(&well, QPoint(6, 12));
    QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_EQ(well.drags, 1);
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return well.dropdownMenu()->isVisible(); }));
}

TEST(QVColorWellDrawing, TheClearColourIsAnEmptyRingAndAColourFillsTheCircle) {
    const QImage clear = drawn(MWColor::clearColor(), true);
    // The clear colour leaves the centre empty, and at (12, 3) it is still empty inside the
    // one-point ring.
    EXPECT_EQ(qAlpha(clear.pixel(12, 12)), 0);
    EXPECT_EQ(qAlpha(clear.pixel(12, 3)), 0) << "the ring is one point wide";
    for (const QPoint& p : ringPixels)
        EXPECT_GT(qAlpha(clear.pixel(p)), 20) << p.x() << "," << p.y();
    // (2, 2) lies wholly outside the circle, within the outer half of the stroke.
    for (const QPoint& p : {QPoint(0, 0), QPoint(2, 2)})
        EXPECT_EQ(qAlpha(clear.pixel(p)), 0) << "nothing outside the circle " << p.x();

    const QImage red = drawn(MWColor::rgb(1, 0, 0), true);
    // A red fill is fully opaque at the centre, and stays transparent outside the circle.
    EXPECT_EQ(red.pixel(12, 12), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(red.pixel(0, 0)), 0);
    // The ring darkens the edge of the fill.
    EXPECT_LT(red.pixelColor(12, 0).red(), 240);
}

TEST(QVColorWellDrawing, WithoutABorderTheClearColourDrawsNothing) {
    const QImage clear = drawn(MWColor::clearColor(), false);
    // Without a border, the clear colour leaves every one of the 576 pixels transparent.
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(qAlpha(clear.pixel(x, y)), 0) << x << "," << y;
    }
    const QImage red = drawn(MWColor::rgb(1, 0, 0), false);
    const QColor edge = red.pixelColor(12, 0);
    EXPECT_GT(edge.alpha(), 0);
    // With no ring, the red fill's edge keeps close to full red and gains no green.
    EXPECT_GE(edge.red(), 250) << "the edge is the fill alone";
    EXPECT_EQ(edge.green(), 0);
}

TEST_F(ColorWell, PaintsItsColourWithTheBorderItIsSetTo) {
    well.setColor(MWColor::clearColor());
    QImage image = painted(well);
    EXPECT_EQ(qAlpha(image.pixel(12, 12)), 0);
    // A well painted itself matches drawColor: a clear colour leaves a visible ring only.
    for (const QPoint& p : ringPixels)
        EXPECT_GT(qAlpha(image.pixel(p)), 20) << p.x() << "," << p.y();

    well.setBordered(false);
    // Turning the border off removes the ring from the well's own painting.
    image = painted(well);
    for (const QPoint& p : ringPixels)
        EXPECT_EQ(qAlpha(image.pixel(p)), 0) << p.x() << "," << p.y();

    well.setColor(MWColor::rgb(0, 0, 1));
    // Setting blue fills the centre with opaque blue.
    EXPECT_EQ(painted(well).pixel(12, 12), qRgba(0, 0, 255, 255));
}

} // namespace
