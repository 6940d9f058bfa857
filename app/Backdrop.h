// TForm2: a black window without border, maximised, behind the pet in
// screen-saver mode. Created hidden after the pet window and reused for the
// whole run. However the window manager stacks a window it has just mapped, or
// one the user clicks, the pet ends above the backdrop: while the backdrop
// shows, the pet is its transient (window managers keep a transient above
// the window it belongs to), and the backdrop raises the pet again once it is
// on screen and after every click on it.
#pragma once

#include <QPointer>
#include <QWidget>

namespace pm {

class Backdrop : public QWidget {
    Q_OBJECT
public:
    Backdrop();

    // The window to keep above the backdrop.
    void keepBelow(QWidget* pet);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void raisePet(bool clicked);
    void belongTo(bool shown);

    QPointer<QWidget> pet_;
    bool raiseAtPaint_ = false;
};

} // namespace pm
