#include "Backdrop.h"

#include "services/WindowManners.h"

#include "Ewmh.h"

#include <QPalette>
#include <QWindow>

namespace pm {

namespace {

// Names the owner of a window that is on screen already. Qt tells the window
// system of a transient parent only when it shows the window, and hiding and
// showing the pet to that end races with the window manager (a window shown
// again before the manager has seen it go may stay withdrawn), so on X11 the
// property is set in place, as the window manager expects it to be changed.
void setOwnerOnScreen(QWindow* window, QWindow* owner)
{
    x11::setTransientFor(static_cast<uint32_t>(window->winId()),
                         owner ? static_cast<uint32_t>(owner->winId()) : 0);
}

} // namespace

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
    if (pet_->isVisible())
        setOwnerOnScreen(pet, backdrop);
}

void Backdrop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // While the window manager maps a backdrop that takes no keyboard over the
    // active window, the pet takes none either: xfwm4 would hand it to him.
    if (pet_ && pet_->testAttribute(Qt::WA_ShowWithoutActivating) && pet_->windowHandle())
        pet_->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    // xfwm4 hands the keyboard to the pet when it maps a backdrop that takes
    // none and already owns him: a pet nobody asked for becomes the
    // backdrop's once it is on the screen.
    if (!pet_ || !pet_->testAttribute(Qt::WA_ShowWithoutActivating))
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
        belongTo(true);
        raisePet(false);
    }
}

void Backdrop::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    raisePet(true);
}

// A pet nobody asked for (the idle desktop, a screen saver) comes over his
// backdrop without the keyboard; the user's click on the backdrop gives it.
void Backdrop::raisePet(bool clicked)
{
    if (!pet_ || !pet_->isVisible())
        return;
    if (!clicked && pet_->testAttribute(Qt::WA_ShowWithoutActivating)) {
        // mutter puts a window it did not focus under the active one
        raiseWithoutFocus(this);
        raiseWithoutFocus(pet_);
        if (QWindow* pet = pet_->windowHandle())
            pet->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        return;
    }
    pet_->raise();
    pet_->activateWindow();
}

} // namespace pm
