#include "Backdrop.h"

#include <QPalette>
#include <QWindow>

namespace pm {

Backdrop::Backdrop()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    setWindowState(Qt::WindowMaximized);
}

void Backdrop::keepBelow(QWidget* pet)
{
    pet_ = pet;
}

// The pet belongs to the backdrop only while it shows: a transient of a hidden
// window would be treated by some window managers as hidden with it.
void Backdrop::belongTo(bool shown)
{
    if (!pet_ || !pet_->windowHandle())
        return;
    QWindow* pet = pet_->windowHandle();
    QWindow* backdrop = shown ? windowHandle() : nullptr;
    if (pet->transientParent() == backdrop)
        return;
    pet->setTransientParent(backdrop);
    // The window system hears of a new owner when the window is shown.
    if (pet_->isVisible()) {
        pet->setVisible(false);
        pet->setVisible(true);
    }
}

void Backdrop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    belongTo(true);
    raiseAtPaint_ = true;
}

void Backdrop::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    belongTo(false);
}

// The first paint comes once the backdrop is mapped and exposed: by then the
// window manager has stacked it, and the pet goes above it.
void Backdrop::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (raiseAtPaint_) {
        raiseAtPaint_ = false;
        raisePet();
    }
}

void Backdrop::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    raisePet();
}

void Backdrop::raisePet()
{
    if (!pet_ || !pet_->isVisible())
        return;
    pet_->raise();
    pet_->activateWindow();
}

} // namespace pm
