/*
 * Gives screen readers their own view of two kinds of label and makes a window's controls usable
 * from the keyboard. Constructing either label installs a factory, through which Qt later builds
 * the matching accessible object when a reader asks about the widget. Text changes go out as
 * events from setLiveText, while clicks, keys and the reader's press action on a picture all end
 * in the same stored function. The functions in access work on a finished window: they look its
 * children up by object name and pass over a name they don't find, so the controls must exist and
 * be named before these run.
 */
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace pm {

namespace {

// A live label as a screen reader sees it: a status bar (Orca's "read status
// bar" reads the pet's last line at any time) with a text it can read.
class LiveLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LiveLabelAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::StatusBar) {}

    // The unchecked cast holds because accessibleFor builds this object only for a LiveLabel,
    // which is a QLabel.
    QLabel* label() const { return static_cast<QLabel*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // Without an accessible name of its own, the label is named by its current line, so a
        // reader hears what it says. Rows of the names table with an empty name rely on this.
        // Other kinds of text come from the base class.
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the text interface is the second base class, so its address differs
        // from that of this object, and a plain this returned as void* would be read as the wrong
        // type.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface: read-only text, nothing selected, no caret.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        // The end is exclusive, so the count is the difference: on "Pimbo", start 2 and end 5 give
        // mid(2, 3), which is "mbo".
        return label()->text().mid(start, end - start);
    }
    // Counted in UTF-16 units, the same units as the offsets that text(start, end) takes.
    int characterCount() const override { return static_cast<int>(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    // No place on screen is given for characters: characterRect is empty, and -1 here means that
    // no character lies at the point.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        // An empty run with no attributes tells the reader that there is no formatting to report
        // at this offset.
        return {};
    }
};

// A picture button as a screen reader sees it: a button with a press action.
class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(QWidget* button) : QAccessibleWidget(button, QAccessible::Button) {}

    // This list replaces the one of the base class, so press is the only action offered. doAction
    // likewise ignores other actions instead of passing them on.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<PictureButton*>(widget())->click();
    }
};

// Qt calls this for a widget that has no accessible object yet and owns what is returned. The
// casts also match derived classes, so a CaptionStrip is served as a LiveLabel. Null leaves the
// object to Qt's other factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* live = qobject_cast<LiveLabel*>(object))
        return new LiveLabelAccessible(live);
    if (auto* picture = qobject_cast<PictureButton*>(object))
        return new PictureButtonAccessible(picture);
    return nullptr;
}

void installFactory()
{
    // A function's static is initialised once, so the constructors of both label classes can call
    // this freely and the factory is still installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

// The accessible name and description of one control of one window, both
// found by their object names.
struct ControlName {
    // Window and control together form the key, since names recur: "Button1" stands under Form1,
    // howspimbo, BtnBottomDlg and cv. Both must match the object names exactly, letter case
    // included.
    const char* window;
    const char* control;
    const char* name;  // empty: the control's own text names it
    const char* description;
};

// Every control of every window, window by window in the order they are
// created. The hints the controls show on hover are their descriptions.
const ControlName names[] = {
    // the pet window
    {"Form1", "frnt", "Keep on top", "Keep Pimbo at the front?"},
    {"Form1", "checkbox1", "Music", "Music on/off"},
    {"Form1", "Button5", "Help", "Help"},
    {"Form1", "Image2", "Government job generator", "Click here for Governmental Job Generator"},
    {"Form1", "SpeedButton1", "Vote for", "Vote for Pimbo's statements"},
    {"Form1", "Button6", "Health", "Show Pimbo's health"},
    {"Form1", "Button4", "Popularity", "Show pimbo's popularity"},
    {"Form1", "SpeedButton2", "Vote against", "Vote against Pimbo's statements"},
    {"Form1", "Button8", "Forum", "Enter Pimbo's People's Policy forum"},
    {"Form1", "Button9", "Alcohol", "Give Pimbo a drink; endorses a statement on display"},
    {"Form1", "Button10", "Sponsor", "Sell a headline to a sponsor"},
    {"Form1", "spch", "", "Start or stop Pimbo's endless speech"},
    {"Form1", "Button2", "Food", "Serve Pimbo a meal or a drink; endorses a statement on display"},
    {"Form1", "Button7", "Football", "Play football with Pimbo"},
    {"Form1", "MP", "Sniper", "Open the MP shooting gallery"},
    {"Form1", "Dump", "Dump", "Bury Pimbo in dung; rejects a statement on display"},
    {"Form1", "bomb", "Bomb", "Bomb Pimbo; rejects a statement on display"},
    {"Form1", "laser", "Laser", "Burn Pimbo with the laser; rejects a statement on display"},
    {"Form1", "Button1", "Punch", "Punch Pimbo; rejects a statement on display"},
    {"Form1", "Image1", "Pocketmin", "Title"},
    {"Form1", "VOICE", "", "Pimbo says"},
    {"Form1", "captions", "", "The words of Pimbo's speech as he speaks them"},
    {"Form1", "voteSign", "", "Your vote"},
    // the help window
    {"howspimbo", "TabbedNotebook1", "Help", "Help and modes of operation"},
    {"howspimbo", "ScrollLeftButton", "", "Show the page tabs to the left"},
    {"howspimbo", "ScrollRightButton", "", "Show the page tabs to the right"},
    {"howspimbo", "zanvil", "", "Open the author's page"},
    {"howspimbo", "Memo1", "Basic care", "How to look after Pimbo"},
    {"howspimbo", "Memo3", "Controls", "What each control of the pet window does"},
    {"howspimbo", "Memo2", "Policy", "How Pimbo's policies work"},
    {"howspimbo", "CheckBox4", "", "Pimbo comes up at every start of the desktop"},
    {"howspimbo", "CheckBox2", "", "Pimbo comes up for a news briefing on the hour"},
    {"howspimbo", "CheckBox3", "", "Pimbo comes up on one day drawn within the days given below"},
    {"howspimbo", "appear", "Pimbo appears randomly one day in how many days",
     "Days for the parliamentary mode"},
    {"howspimbo", "snd", "", "Sound effects and music on or off"},
    {"howspimbo", "Button1", "OK", "Save the modes and the sound setting and close help"},
    // the forum dialog
    {"BtnBottomDlg", "Button1", "OK", "Submit your idea to Pimbo's People's Policy Forum"},
    {"BtnBottomDlg", "Button2", "Cancel", "Close the forum without submitting"},
    {"BtnBottomDlg", "Edit1", "Your policy idea", "Pimbo may say it himself one day"},
    // the author page
    {"cv", "Memo4", "Zanvil Orbeck", "The author's page"},
    {"cv", "change", "", "Turn to the next page"},
    {"cv", "Button1", "Close", "Store the reminder and close the author's page"},
    {"cv", "CheckBox1", "Remind me to talk to Zanvil Orbeck", "Remind me on the day below"},
    {"cv", "Edit1", "Month", "Month of the reminder"},
    {"cv", "Edit2", "Day", "Day of the reminder"},
    // the sponsor dialog
    {"Sponsor", "sponsoor", "Choose sponsor", "The sponsor to sell the headline to"},
    {"Sponsor", "Sponsorship", "Accept sponsorship", "Sell the headline to the chosen sponsor"},
    // the shooting gallery
    {"shootout", "ListBox2", "You have killed", "The MPs shot so far"},
    {"shootout", "Free", "Free", "Let the MP at the top of the list roam your desktop"},
    {"shootout", "ListBox1", "MPs", "The members of parliament in the gallery"},
    // the quiet hours dialog
    {"quietHours", "quietOn", "", "Keep Pimbo hidden and silent every day in the span below"},
    {"quietHours", "quietFrom", "Quiet from", "Start of the daily quiet"},
    {"quietHours", "quietTo", "Quiet until", "End of the daily quiet"},
    {"quietHours", "mon", "Monday", "Quiet on Mondays"},
    {"quietHours", "tue", "Tuesday", "Quiet on Tuesdays"},
    {"quietHours", "wed", "Wednesday", "Quiet on Wednesdays"},
    {"quietHours", "thu", "Thursday", "Quiet on Thursdays"},
    {"quietHours", "fri", "Friday", "Quiet on Fridays"},
    {"quietHours", "sat", "Saturday", "Quiet on Saturdays"},
    {"quietHours", "sun", "Sunday", "Quiet on Sundays"},
    // the MP chooser
    {"Free1", "ListBox1", "MPs", "Choose the MP to roam your desktop"},
    {"Free1", "Free", "Free", "Free the chosen MP"},
    {"Free1", "Cancel", "Cancel", "Close without choosing"},
};

// These are the Form1 rows of the names table in the same order, without Image1, VOICE, captions
// and voteSign, which only show something. A new control on the pet window needs an entry here as
// well to get its place in the Tab order.
const char* const petOrder[] = {
    "frnt",      "checkbox1", "Button5",  "Image2", "SpeedButton1", "Button6", "Button4",
    "SpeedButton2", "Button8", "Button9", "Button10", "spch",     "Button2", "Button7",
    "MP",        "Dump",      "bomb",     "laser",  "Button1",
};

} // namespace

// --- LiveLabel -------------------------------------------------------------------------------

LiveLabel::LiveLabel(QWidget* parent) : QLabel(parent)
{
    installFactory();
}

void LiveLabel::setLiveText(const QString& text)
{
    // Kept before setText replaces it, because the update event has to carry both the old and the
    // new text.
    const QString before = QLabel::text();
    // userTurns_ is a count, so turns may nest. With "Hello" already shown, a second "Hello" stops
    // here at count 0 and goes on at count 1 or more.
    if (text == before && userTurns_ == 0)
        return;
    setText(text);  // tells of the new name itself when it differs
    // The whole text is reported as replaced from offset 0, with no search for the part that
    // differs.
    QAccessibleTextUpdateEvent event(this, 0, before, text);
    QAccessible::updateAccessibility(&event);
    // A repeated text leaves the name as it was, so that event has to be sent by hand. For a
    // changed text it would come twice.
    if (text == before) {
        QAccessibleEvent again(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&again);
    }
    // Sent after the events, and not at all when the method returned early, so a listener hears of
    // a text only if the reader was told.
    emit announced(text);
}

// --- PictureButton ---------------------------------------------------------------------------

PictureButton::PictureButton(QWidget* parent, std::function<void()> onClick)
    : QLabel(parent), onClick_(std::move(onClick))
{
    // The function passed in must be callable, since click, the mouse and the keys run it without
    // testing it.
    installFactory();
    setCursor(Qt::PointingHandCursor);
    // Tab can reach the picture, but a mouse click doesn't move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The place of the release decides, so a user who pressed by mistake can drag off the picture
    // and let go without running the action.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onClick_();
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key sends repeats, and without this test each would run the action again. They
        // are still swallowed here and don't reach the parent.
        if (!event->isAutoRepeat())
            onClick_();
        return;
    default:
        // The base class leaves other keys unaccepted, so they travel on to the parent widget.
        QLabel::keyPressEvent(event);
    }
}

void PictureButton::paintEvent(QPaintEvent* event)
{
    // The picture goes first, as the frame has to lie on top of it.
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The mark of the focus: a dashed frame in black and white, seen on any picture.
    QPainter painter(this);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence -2 against 1.
    // A picture 32 wide gives a rectangle 29 wide, drawn over columns 1 to 30, with one column
    // free on either side.
    const QRect frame = rect().adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    // The black dashes go over the solid white line, which shows through the gaps; in the reverse
    // order the white would cover them.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(frame);
}

// --- names, order, keys ----------------------------------------------------------------------

namespace access {

// A black frame on a pale face for a button, a yellow ground for a check box:
// seen on the grey buttons and on the black title strip alike.
const char* const focusStyle = R"(
QPushButton:focus, QToolButton:focus {
    border-color: black;
    background-color: rgb(255, 255, 160);
}
QCheckBox:focus { background-color: rgb(255, 255, 0); }
)";

void nameControls(QWidget* window)
{
    const QString windowName = window->objectName();
    for (const ControlName& entry : names) {
        if (windowName != QLatin1String(entry.window))
            continue;
        // The search goes through nested children too, so controls on the pages of a notebook are
        // found as well.
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(entry.control));
        if (control == nullptr)
            continue;
        // An empty name is not set at all, which leaves the control's own text to name it.
        if (*entry.name)
            control->setAccessibleName(QString::fromLatin1(entry.name));
        control->setAccessibleDescription(QString::fromLatin1(entry.description));
    }
}

void describeVoice(QWidget* voice, bool statement)
{
    const QString description = statement
        ? QStringLiteral("Pimbo's policy statement: vote for or against it")
        : QStringLiteral("Pimbo says");
    // Set only on a change, so repeated calls for the same kind of line don't trouble the reader.
    // The text for plain talk equals the VOICE row of the names table.
    if (voice->accessibleDescription() != description)
        voice->setAccessibleDescription(description);
}

std::span<const char* const> petTabOrder()
{
    return petOrder;
}

void orderTabs(QWidget* window, std::span<const char* const> order)
{
    // The window itself holds the focus until the user moves it, so no
    // control wears the mark of the focus before the keyboard is used; Tab
    // from there goes to the first control of the order.
    window->setFocusPolicy(Qt::ClickFocus);
    window->setFocus(Qt::OtherFocusReason);
    QWidget* previous = window;
    for (const char* name : order) {
        // A missing control closes the gap: for A, B, C without B, previous stays A and C is
        // chained to it.
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
        if (control == nullptr)
            continue;
        // Each call places the control straight after the previous one, so the pairs must be made
        // from front to back.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void addPetKeys(QWidget* window, std::function<void()> help, std::function<void()> quit,
                std::function<void()> menu)
{
    // The window owns the shortcuts, and they work whichever of its controls has the focus, as
    // long as the window is active.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setObjectName(QStringLiteral("helpKey"));
    QObject::connect(f1, &QShortcut::activated, window, std::move(help));
    auto* ctrlQ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), window);
    ctrlQ->setObjectName(QStringLiteral("quitKey"));
    QObject::connect(ctrlQ, &QShortcut::activated, window, std::move(quit));
    auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
    shiftF10->setObjectName(QStringLiteral("menuKey"));
    QObject::connect(shiftF10, &QShortcut::activated, window, std::move(menu));
}

} // namespace access

} // namespace pm
