#pragma once

#include "library/MWColor.h"

#include <QPoint>
#include <QWidget>

class QAction;
class QColorDialog;
class QMenu;
class QMimeData;
class QPainter;

// A round colour control: a click offers a menu of the group colours, "No Color"
// and "Custom" (a colour panel); a bordered well can also be dragged out as a
// colour. Every colour the user picks is sent as action().
class QVColorWell : public QWidget {
    Q_OBJECT
public:
    explicit QVColorWell(QWidget* parent = nullptr);

    MWColor color() const { return color_; }
    void setColor(const MWColor& color);
    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int backgroundStyle() const { return backgroundStyle_; }
    void setBackgroundStyle(int style);

    QMenu* dropdownMenu() const { return dropdownMenu_; }
    QAction* clearColorItem() const { return clearColorItem_; }
    QAction* customColorItem() const { return customColorItem_; }
    // Made the first time "Custom" is chosen, then kept.
    QColorDialog* colorPanel() const { return colorPanel_; }

    // Pops the menu up under the pointer and returns at once.
    void activate(bool exclusive);
    void didSelectItem(QAction* item);

    // The colour in the ellipse inscribed in rect, antialiased; the border is a faint
    // dark ring just inside its edge.
    static void drawColor(QPainter& painter, const MWColor& color, const QRectF& rect,
                          bool bordered);

Q_SIGNALS:
    void action();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Runs the drag of the colour, taking the data; a test replaces it to see what
    // would be dragged without a drag session.
    virtual void dragColor(QMimeData* data);

private:
    void addColorItem(const QString& title, const MWColor& color);
    void showColorPanel();

    MWColor color_ = MWColor::clearColor();
    bool bordered_ = true;
    int tag_ = 0;
    int backgroundStyle_ = 0;
    QMenu* dropdownMenu_;
    QAction* clearColorItem_ = nullptr;
    QAction* customColorItem_ = nullptr;
    std::vector<MWColor> itemColors_;
    QColorDialog* colorPanel_ = nullptr;
    QPoint pressPosition_;
    bool pressed_ = false;
    bool movedSincePress_ = false;
};
