// A box that comes up while the user types into another window must not take
// his keystrokes for answers. Held by such a box, this shows it without the
// keyboard focus (the window manager is told it takes none, so it is not
// handed the keyboard) and lets no key reach it, its buttons' letters and the
// space included, until the user clicks it, or any other window of the
// program (the pet behind it, say). Qt's own activation events are no sign of
// the user's hand: Qt sends them to a modal box the window manager never
// focused. From the click on it answers the keyboard as any box does.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace pm {

class KeysAfterTouch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Call before the box is first shown.
    explicit KeysAfterTouch(QWidget* box);
    ~KeysAfterTouch() override;
    bool open() const { return open_; }

    // A press on a window that a modal box blocks never reaches Qt's filters.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openKeys();
    bool within(QObject* watched) const;

    QWidget* box_;
    bool open_ = false;
};

} // namespace pm
