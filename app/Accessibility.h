// What a keyboard and a screen reader need from the windows: a label whose
// changes are announced (the speech label, the captions, the sign of a vote),
// a picture that works as a button, the name and description of every control
// (one table for every window), the pet window's tab order and its keys.
#pragma once

#include <QLabel>

#include <functional>
#include <initializer_list>
#include <span>

namespace pm {

// A label whose changes a screen reader announces. It shows itself to one as a
// status bar whose text is the label's, and tells it of every new text. The
// same text shown again is announced again only while the user's own action
// runs (a second press of P reads the popularity out again; the message tick
// showing the same line every three seconds stays quiet).
class LiveLabel : public QLabel {
    Q_OBJECT
public:
    explicit LiveLabel(QWidget* parent);
    void setLiveText(const QString& text);

signals:
    // The text a screen reader has been told of.
    void announced(const QString& text);

public:
    // Held while a control the user worked runs its handler.
    class UserTurn {
    public:
        explicit UserTurn(LiveLabel* label) : label_(label)
        {
            if (label_)
                ++label_->userTurns_;
        }
        ~UserTurn()
        {
            if (label_)
                --label_->userTurns_;
        }
        UserTurn(const UserTurn&) = delete;
        UserTurn& operator=(const UserTurn&) = delete;

    private:
        LiveLabel* label_;
    };

private:
    int userTurns_ = 0;
};

// A picture that works as a button: a click, or Space or Enter while it has
// the focus, runs its action; a screen reader sees a button it can press.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    PictureButton(QWidget* parent, std::function<void()> onClick);
    void click() { onClick_(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onClick_;
};

namespace access {

// Gives the controls of `window` their accessible names and descriptions from
// the table of every control of every window, found by their object names.
void nameControls(QWidget* window);

// The speech label tells a screen reader whether its line is a statement
// open to a vote (the maroon label) or only talk.
void describeVoice(QWidget* voice, bool statement);

// The pet window's controls in the order Tab visits them: top to bottom, left
// to right. orderTabs puts a window's controls in that order after the window
// itself, which holds the focus until the user moves it.
std::span<const char* const> petTabOrder();
void orderTabs(QWidget* window, std::span<const char* const> names);

// The pet window's keys: F1 runs `help`, Ctrl+Q runs `quit`, Shift+F10 runs
// `menu` (the Menu key reaches the window as a context menu event).
void addPetKeys(QWidget* window, std::function<void()> help, std::function<void()> quit,
                std::function<void()> menu);

// The style sheet lines that mark the control with the focus.
extern const char* const focusStyle;

} // namespace access

} // namespace pm
