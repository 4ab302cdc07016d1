#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <optional>

class QWidget;

// The window of ours that an X11 tray embeds the icon in. Qt says nothing when
// the tray moves its icon, but the embedded window's moves reach it, and the X
// server knows where it is when Qt's idea is out of date.
class TrayIconWindow : public QObject {
    Q_OBJECT
public:
    explicit TrayIconWindow(QObject* parent = nullptr);

    // The window exists once the tray has taken the icon (at the latest by the
    // first click): look again until it is found.
    void findIfNeeded();
    // Where the icon is on screen; nothing before the window is found or without X11.
    std::optional<QRect> frame() const;

Q_SIGNALS:
    // The icon moved or changed size in the tray.
    void frameChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};
