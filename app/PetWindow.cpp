#include "PetWindow.h"

#include "Accessibility.h"
#include "Backdrop.h"
#include "CaptionStrip.h"
#include "ForumDialog.h"
#include "SpeechWindow.h"
#include "SponsorDialog.h"
#include "VoteSign.h"
#include "services/BlockedClicks.h"
#include "services/DensityWatch.h"
#include "services/DisplayText.h"
#include "services/Fonts.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"
#include "services/KeysAfterTouch.h"
#include "services/Pictures.h"
#include "services/Placement.h"
#include "services/StartupTrace.h"
#include "services/WindowManners.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <exception>
#include <utility>

namespace pm {

namespace {

QColor qcolor(Pixel p)
{
    return QColor::fromRgb(static_cast<QRgb>(p));
}

// The title strip. The black bar that the life tick draws at (0, 20) covers
// its bottom five rows, as it always has; child widgets paint over the window's
// surface here, so the strip paints that part of the bar itself.
class TitleStrip : public QWidget {
public:
    explicit TitleStrip(QWidget* parent)
        : QWidget(parent), density_(DensityWatch::of(parent)), picture_(loadPicture("title", density_))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Drawn for the screen it is on now.
        if (const Density now = DensityWatch::of(this); now != density_) {
            density_ = now;
            picture_ = loadPicture("title", now);
        }
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!picture_.isNull())
            painter.drawPixmap(0, 0, picture_);
        painter.fillRect(0, 20, width(), height() - 20, Qt::black);
    }

private:
    Density density_;
    QPixmap picture_;
};

// A message box of the pet's: it opens beside the pet window, not over him,
// and in front of the other windows. Asked while no window of the program is
// the active one (the user works in another program), it leaves the keyboard
// where it is and takes no key until he clicks it. Asked while he is at any
// window of the pet's (the gallery, the forum or sponsor dialog open while
// the ticks go on), it takes the keyboard at once: that window waits under
// the box and takes no key until the box is answered, so a box without the
// keyboard would leave every key the user types going nowhere.
class BesideBox : public QMessageBox {
public:
    BesideBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
              QWidget* pet)
        : QMessageBox(icon, caption, text, buttons, pet)
    {
        if (pet != nullptr && QApplication::activeWindow() == nullptr)
            new KeysAfterTouch(this);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // takes its size, and its place over the pet
        placeBeside(this, parentWidget());
        if (testAttribute(Qt::WA_ShowWithoutActivating))
            raiseWithoutFocus(this);
    }
};

// The resurrection question: Yes or No, nothing else closes it.
class Question : public BesideBox {
public:
    Question(const QString& caption, const QString& text, QWidget* parent)
        : BesideBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent)
    {
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            return;
        BesideBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

const char* buttonStyle = R"(
QPushButton, QToolButton {
    background-color: rgb(192, 192, 192);
    color: black;
    border-style: solid;
    border-width: 2px;
    border-color: rgb(255, 255, 255) rgb(96, 96, 96) rgb(96, 96, 96) rgb(255, 255, 255);
    padding: 0px;
}
QPushButton:pressed, QToolButton:pressed {
    border-color: rgb(96, 96, 96) rgb(255, 255, 255) rgb(255, 255, 255) rgb(96, 96, 96);
}
QToolTip { color: black; background-color: rgb(255, 255, 225); border: 1px solid black; }
)";

// A moved window is written down once it has rested this long.
constexpr int placeRestMs = 2000;
// How long after he is shown again the window manager's placing is awaited.
constexpr int reshowSettleMs = 1000;

} // namespace

PetWindow::PetWindow(PetServices services)
    : pet_(*this, services.random, services.clock, services.mplayer1, services.things,
           std::move(services.paths)),
      view_(*this, pet_.surface, [this] { return pet_.density(); }, SurfaceView::Manner::Compared)
{
    view_.setUncovered([this](QRect area) { return uncovered(area); });
    pet_.setRecord(services.record);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pocketmin"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setFixedSize(Ploxby::clientWidth, Ploxby::clientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(systemFont(13));
    setMouseTracking(true);
    setStyleSheet(QString::fromLatin1(buttonStyle) + QString::fromLatin1(access::focusStyle));
    QPalette p = palette();
    p.setColor(QPalette::Window, qcolor(Ploxby::windowColour));
    setPalette(p);
    startup::mark("  pet window: flags, font, style sheet");

    // The pet's sheet is decoded at his first drawing, after the window is
    // on screen; the ball and the bar are small.
    pet_.setupSprites(laterSheet("pet"), loadSheet("football"), loadSheet("bar"));
    startup::mark("  pet window: sprite sheets");
    buildControls();
    auto* tracker = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(tracker, &QShortcut::activated, this, &PetWindow::openPollTracker);
    access::nameControls(this);
    access::orderTabs(this, access::petTabOrder());
    access::addPetKeys(
        this, [this] { help_->click(); },
        [this] { close(); },
        [this] {
            if (QMenu* menu = menu_ ? menu_() : nullptr)
                menu->popup(mapToGlobal(rect().center()));
        });
    startup::mark("  pet window: controls");
    densityWatch_ = new DensityWatch(this, [this](Density density) { followDensity(density); });
    if (!densityWatch_->density().unit())
        followDensity(densityWatch_->density());
    move(startingPlace());
    placeSave_ = new QTimer(this);
    placeSave_->setSingleShot(true);
    placeSave_->setInterval(placeRestMs);
    connect(placeSave_, &QTimer::timeout, this, &PetWindow::keepPlace);
    reshowSettle_ = new QTimer(this);
    reshowSettle_->setSingleShot(true);
    reshowSettle_->setInterval(reshowSettleMs);
    connect(reshowSettle_, &QTimer::timeout, this, [this] { reshownAt_.reset(); });
    // A click on him while the help window is minimised brings it back.
    new BlockedClickWatch(this);

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(300);
    connect(timer1_, &QTimer::timeout, this, [this] { guarded([this] { pet_.anim(); }); });
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(3000);
    connect(timer2_, &QTimer::timeout, this, [this] { guarded([this] { pet_.mess(); }); });

    guarded([this] { pet_.stt(); });
    startup::mark("  pet window: settings read, first state");
    timer1_->start();
    timer2_->start();
}

PetWindow::~PetWindow() = default;

void PetWindow::bind(QWidget* control, void (Ploxby::*handler)())
{
    // Whatever the user does through a control is saved a few seconds later.
    auto run = [this, handler] {
        const LiveLabel::UserTurn turn(voice_);
        guarded([this, handler] { (pet_.*handler)(); });
        pet_.userActed();
    };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, run);
}

void PetWindow::buildControls()
{
    struct ButtonSpec {
        const char* name;
        const char* caption;
        QRect place;
        QFont font;
        const char* hint;
        void (Ploxby::*handler)();
    };
    const QFont comic13 = comicFont(13, true);
    const QFont comic15 = comicFont(15, true);
    const QFont plain = font();

    // Controls in their declared order: later ones lie on top of earlier ones.
    auto makeButton = [&](const ButtonSpec& spec) {
        auto* button = new QPushButton(QString::fromLatin1(spec.caption), this);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setGeometry(spec.place);
        button->setFont(spec.font);
        button->setFocusPolicy(Qt::TabFocus);
        if (spec.hint)
            button->setToolTip(QString::fromLatin1(spec.hint));
        if (spec.handler)
            bind(button, spec.handler);
        return button;
    };

    makeButton({"Button1", "Punch", {116, 352, 57, 37}, comic13, nullptr, &Ploxby::pain});
    makeButton({"Button2", "Food", {64, 312, 53, 41}, comic13, nullptr, &Ploxby::feed});

    auto* image1 = new TitleStrip(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(0, 0, 177, 25);
    titleStrip_ = image1;

    auto* image2 = new PictureButton(this, [this] { guarded([this] { pet_.joby(); }); });
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setGeometry(0, 264, 65, 49);
    image2->setPixmap(loadPicture("slogan"));
    slogan_ = image2;
    image2->setToolTip(QStringLiteral("Click here for Governmental Job Generator"));

    voice_ = new LiveLabel(this);
    voice_->setText(QStringLiteral("VOICE"));
    voice_->setObjectName(QStringLiteral("VOICE"));
    voice_->setGeometry(0, 208, 177, 57);
    voice_->setTextFormat(Qt::PlainText);
    voice_->setWordWrap(true);
    voice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    voice_->setFont(comicFont(11));
    voice_->setAutoFillBackground(true);
    // The label is wider than the window; wrap the text within what shows.
    voice_->setContentsMargins(1, 0, 177 - Ploxby::clientWidth + 1, 0);
    showVoice(pet_.voiceCaption(), pet_.voiceColour());

    makeButton({"Button4", "P", {120, 264, 21, 17}, comic15, "Show pimbo's popularity",
                &Ploxby::POPUL});

    auto makeSpeedButton = [&](const char* name, const char* glyph, QRect place, const char* hint,
                               bool against) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(place);
        button->setIcon(QIcon(loadPicture(QString::fromLatin1(glyph))));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::TabFocus);
        button->setToolTip(QString::fromLatin1(hint));
        connect(button, &QToolButton::clicked, this, [this, button, against] { vote(button, against); });
        return button;
    };
    voteFor_ = makeSpeedButton("SpeedButton1", "vote_for", {64, 264, 33, 17},
                               "Vote for Pimbo's statements", false);
    voteAgainst_ = makeSpeedButton("SpeedButton2", "vote_against", {140, 264, 33, 17},
                                   "Vote against Pimbo's statements", true);

    checkbox1_ = new QCheckBox(this);
    checkbox1_->setObjectName(QStringLiteral("checkbox1"));
    checkbox1_->setGeometry(132, 0, 25, 17);
    checkbox1_->setToolTip(QStringLiteral("Music on/off"));
    checkbox1_->setAutoFillBackground(true);
    QPalette black = checkbox1_->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    checkbox1_->setPalette(black);
    connect(checkbox1_, &QCheckBox::toggled, this,
            [this](bool ticked) { guarded([this, ticked] { pet_.setMusicBox(ticked); }); });

    frnt_ = new QCheckBox(QStringLiteral(" "), this);
    frnt_->setObjectName(QStringLiteral("frnt"));
    frnt_->setGeometry(116, 0, 17, 17);
    frnt_->setToolTip(QStringLiteral("Keep Pimbo at the front?"));
    frnt_->setAutoFillBackground(true);
    frnt_->setPalette(black);
    connect(frnt_, &QCheckBox::toggled, this, [this](bool ticked) { pet_.setFrnt(ticked); });

    help_ = makeButton({"Button5", "?", {156, 0, 17, 17}, plain, "Help", &Ploxby::helpy});
    makeButton({"Button6", "H", {96, 264, 25, 17}, plain, "Show Pimbo's health", &Ploxby::helth});
    makeButton({"Button7", "Football", {116, 312, 57, 41}, plain, "Play football with Pimbo",
                &Ploxby::kikit});
    makeButton({"Button8", "Forum", {64, 280, 53, 33}, comic15,
                "Enter Pimbo's People's Policy forum", &Ploxby::forum});
    makeButton({"Button9", "Alcohol", {116, 280, 57, 33}, comic13, nullptr, &Ploxby::drink});
    makeButton({"Button10", "Sponsor", {-4, 292, 69, 21}, comic13, nullptr, &Ploxby::sponsir});
    makeButton({"laser", "laser", {80, 352, 37, 37}, comic13, nullptr, &Ploxby::lazer});
    makeButton({"bomb", "bomb", {40, 352, 41, 37}, comic13, nullptr, &Ploxby::bom});
    makeButton({"Dump", "Dump", {0, 352, 41, 37}, comic13, nullptr, &Ploxby::shit});
    auto* sniper = makeButton({"MP", "Sniper", {0, 332, 65, 21}, comic13, nullptr, nullptr});
    connect(sniper, &QPushButton::clicked, this, [this] { shooot(); });
    spch_ = makeButton({"spch", "Speech", {0, 312, 65, 21}, comic13, nullptr, nullptr});
    connect(spch_, &QPushButton::clicked, this, [this] { pet_.spch(); });

    // Pocketmin's additions, over the picture and the speech label.
    captions_ = new CaptionStrip(
        this, SpeechWords::load(pet_.paths().installDir / speechWordsFileName), voice_->y());
    guarded([this] {
        captions_->setOn(settings::read(IniFile(pet_.paths().settingsFile), settings::captions));
    });
    voteSign_ = new VoteSign(this);
}

void PetWindow::setCompanions(Companions companions)
{
    if (companions_.speech)
        disconnect(companions_.speech, nullptr, this, nullptr);
    companions_ = companions;
    if (SpeechWindow* speech = companions_.speech) {
        speech->setSpeaker(this);
        connect(speech, &SpeechWindow::clipSoundingChanged, this,
                [this](int clip) { captions_->follow(clip); });
        captions_->follow(speech->speech().clipSounding());
    }
}

void PetWindow::setCaptions(bool on)
{
    captions_->setOn(on);
    guarded([this, on] {
        IniFile(pet_.paths().settingsFile).write({settings::change(settings::captions, on)});
    });
}

bool PetWindow::captions() const
{
    return captions_->isOn();
}

// A vote that counts shows its sign at once, whatever the sound setting.
void PetWindow::vote(QAbstractButton* button, bool against)
{
    const auto which = against ? VoteSign::Vote::Against : VoteSign::Vote::For;
    const bool counts = VoteSign::counts(pet_, which);
    if (counts)
        voteSign_->cast(which, button->geometry());
    {
        const LiveLabel::UserTurn turn(voice_);
        guarded([this, against] { against ? pet_.frowny() : pet_.adpop(); });
    }
    if (counts)
        voteSign_->castDone();
}

void PetWindow::followDensity(Density density)
{
    const int scale = density.source();
    pet_.setDensity(density, laterSheet("pet", scale), loadSheet("football", scale),
                    loadSheet("bar", scale));
    slogan_->setPixmap(loadPicture("slogan", density));
    for (const auto& [button, glyph] : {std::pair{voteFor_, "vote_for"}, {voteAgainst_, "vote_against"}})
        button->setIcon(QIcon(loadPicture(QString::fromLatin1(glyph), density)));
    view_.densityChanged();
}

QPoint PetWindow::startingPlace()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint centre = primary ? primary->availableGeometry().center() - rect().center() : QPoint();
    std::optional<std::string> text;
    guarded([this, &text] { text = settings::raw(IniFile(pet_.paths().settingsFile), settings::place); });
    if (!text || primary == nullptr)
        return centre;
    const std::optional<QPoint> remembered = readPlace(*text);
    if (!remembered) {
        std::fprintf(stderr, "pimbopet: the place \"%s\" in [%s] of the settings file cannot be read; "
                             "he starts in the centre of the screen\n",
                     text->c_str(), std::string(settings::place.section).c_str());
        return centre;
    }
    placeKept_ = remembered;
    std::vector<QRect> screens{primary->availableGeometry()};
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            screens.push_back(screen->availableGeometry());
    return restoredPlace(*remembered, size(), screens);
}

void PetWindow::keepPlace()
{
    placeSave_->stop();
    if (!testAttribute(Qt::WA_WState_Created) || placeKept_ == pos())
        return;
    const QPoint here = pos();
    // A place not kept is not worth a box: the pet's own save says what is
    // wrong with the file.
    try {
        IniFile(pet_.paths().settingsFile).write({settings::change(settings::place, placeText(here))});
        placeKept_ = here;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pimbopet: his place could not be kept: %s\n", error.what());
    }
}

// The Speech button only turns the speechmaker's box on or off; the speech
// itself follows from the speechmaker.
bool PetWindow::turnSpeechOver()
{
    SpeechWindow* speechmaker = speech();
    QCheckBox* sp = speechmaker ? speechmaker->sp() : nullptr;
    if (sp == nullptr)
        return false;
    if (!sp->isChecked()) {
        spch_->setText(QStringLiteral("Shut up!"));
        sp->setChecked(true);
        return true;
    }
    sp->setChecked(false);
    spch_->setText(QStringLiteral("Speech"));
    return false;
}

void PetWindow::openPollTracker()
{
    if (pollTrackerOpener_)
        pollTrackerOpener_();
}

// The gallery opens beside the pet, not modal; when it is open already it
// comes to the front.
void PetWindow::shooot()
{
    if (!gallery())
        return;
    if (gallery_->isVisible() && !gallery_->isMinimized()) {
        gallery_->raise();
        gallery_->activateWindow();
        return;
    }
    gallery_->showNormal();
    gallery_->raise();
    gallery_->activateWindow();
}

namespace {

// The window in slot, made by maker the first time it is asked for.
template <class Window>
Window* madeOnce(Window*& slot, std::function<Window*()>& maker)
{
    if (!slot && maker) {
        const std::function<Window*()> make = std::move(maker);
        maker = nullptr;
        slot = make();
    }
    return slot;
}

} // namespace

QWidget* PetWindow::help() { return madeOnce(companions_.help, makers_.help); }
ForumDialog* PetWindow::forum() { return madeOnce(companions_.forum, makers_.forum); }
Backdrop* PetWindow::backdrop() { return madeOnce(companions_.backdrop, makers_.backdrop); }
SponsorDialog* PetWindow::sponsor() { return madeOnce(companions_.sponsor, makers_.sponsor); }
QWidget* PetWindow::gallery() { return madeOnce(gallery_, makers_.gallery); }

SpeechWindow* PetWindow::speech()
{
    if (!companions_.speech && makers_.speech) {
        Companions with = companions_;
        with.speech = madeOnce(with.speech, makers_.speech);
        setCompanions(with);
    }
    return companions_.speech;
}

bool PetWindow::guarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        reportError(error.what());
    }
    return false;
}

// --- PetHost ---------------------------------------------------------------------------

void PetWindow::showVoice(const Text& caption, Pixel colour)
{
    QPalette p = voice_->palette();
    p.setColor(QPalette::Window, qcolor(colour));
    p.setColor(QPalette::WindowText, Qt::white);
    voice_->setPalette(p);
    voice_->setLiveText(displayText(caption));
    access::describeVoice(voice_, colour == colors::maroon);
}

void PetWindow::surfaceChanged(Rect area)
{
    view_.changed(area);
}

// The title strip lies over the top rows of the surface, the bar's top rows
// among them, and paints them itself: a change there is hidden under it, and
// repainting it would make the strip paint itself again on every tick.
QRect PetWindow::uncovered(QRect area) const
{
    area &= rect();
    if (titleStrip_ == nullptr || area.isEmpty())
        return area;
    const QRect strip = titleStrip_->geometry();
    if (strip.left() <= area.left() && strip.right() >= area.right() && area.top() >= strip.top()
        && area.top() <= strip.bottom())
        area.setTop(strip.bottom() + 1);
    return area;
}

void PetWindow::repaintNow()
{
    view_.repaintNow();
}

void PetWindow::showDrawingNow()
{
    view_.showDrawingNow();
}

void PetWindow::setStayOnTop(bool onTop)
{
    wantsOnTop_ = onTop;
    if (steppedAside_)
        onTop = false;
    if (onTop == onTop_)
        return;
    onTop_ = onTop;
    // Changing the flag on the native window toggles it in place; the widget's
    // own flag would hide and show the window again.
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Leaving the top layer he keeps his place in front of the others: some
    // window managers would put a window they did not focus under the active
    // one. Later the windows the user brings forward cover him as any other.
    if (!onTop && !steppedAside_ && isVisible())
        raiseWithoutFocus(this);
}

void PetWindow::stepAside(bool aside)
{
    steppedAside_ = aside;
    // Out of one layer before into the other: each change of either sends
    // both to the window manager.
    if (!aside)
        keepBelow(this, false);
    setStayOnTop(wantsOnTop_);
    if (aside) {
        keepBelow(this, true);
        lower();
    } else {
        raise();
    }
}

void PetWindow::musicBoxUnticked()
{
    const QSignalBlocker block(checkbox1_);
    checkbox1_->setChecked(false);
}

void PetWindow::showBackdrop()
{
    if (Backdrop* form2 = backdrop()) {
        form2->keepBelow(this);
        form2->showMaximized();
    }
}

void PetWindow::hideBackdrop()
{
    // A backdrop never made was never shown.
    if (companions_.backdrop)
        companions_.backdrop->hide();
}

void PetWindow::bringToFront()
{
    raise();
    // A pet the launcher brought up leaves the keyboard where the user has it.
    if (!testAttribute(Qt::WA_ShowWithoutActivating))
        activateWindow();
}

void PetWindow::quit()
{
    // Leaves every event loop, the one of an open question included, once the
    // running handler returns; no window is asked to close, so the pet's close
    // handler does not save a second time.
    QCoreApplication::exit(0);
}

bool PetWindow::askYesNo(const std::string& caption, const std::string& text)
{
    Question box(displayText(caption), displayText(text), this);
    // The life tick that asked is still running, and a timer never calls into
    // its own running handler again; while the question is open, a second timer
    // keeps the ticks coming, nested inside the tick that asked.
    QTimer nested;
    nested.setInterval(timer1_->interval());
    connect(&nested, &QTimer::timeout, this, [this] { guarded([this] { pet_.anim(); }); });
    nested.start();
    const int answer = box.exec();
    nested.stop();
    return answer == QMessageBox::Yes;
}

bool PetWindow::confirm(const std::string& caption, const std::string& text)
{
    // Asked when a save is refused: the text names the settings file.
    BesideBox box(QMessageBox::Question, verbatimText(caption), verbatimText(text),
                  QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void PetWindow::reportError(const std::string& message)
{
    BesideBox box(QMessageBox::Critical, QStringLiteral("Pocketmin"), verbatimText(message),
                  QMessageBox::Ok, this);
    box.exec();
}

std::optional<std::string> PetWindow::runForumDialog()
{
    ForumDialog* dialog = forum();
    return dialog ? dialog->visit(this) : std::nullopt;
}

int PetWindow::runSponsorDialog()
{
    SponsorDialog* dialog = sponsor();
    return dialog ? dialog->visit() : -1;
}

void PetWindow::runHelpWindow()
{
    if (auto* dialog = qobject_cast<QDialog*>(help()))
        dialog->exec();
}

// --- window events -----------------------------------------------------------------------

void PetWindow::paintEvent(QPaintEvent* event)
{
    view_.paint(event);
}

void PetWindow::showEvent(QShowEvent* event)
{
    // Shown again with his inside where it was. Some window managers (xfwm4)
    // put the frame there instead, a frame's width off: the first move the
    // window manager reports after the showing is undone.
    if (insideBeforeHide_ && !event->spontaneous()) {
        setGeometry(QRect(*insideBeforeHide_, size()));
        reshownAt_ = insideBeforeHide_;
        reshowSettle_->start();
    }
    insideBeforeHide_.reset();
    QWidget::showEvent(event);
    guarded([this] { pet_.goy(); });
}

void PetWindow::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        insideBeforeHide_ = geometry().topLeft();
    pressed_ = dragging_ = false;
    QWidget::hideEvent(event);
}

void PetWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (reshownAt_) {
        const QPoint off = *reshownAt_ - geometry().topLeft();
        reshownAt_.reset();
        if (!off.isNull())
            move(pos() + off);
    }
    if (isVisible())
        placeSave_->start();
}

void PetWindow::closeEvent(QCloseEvent* event)
{
    // The pet is saved first; when the save is refused the user chooses
    // between quitting without it and staying to mend the file.
    bool mayClose = false;
    guarded([this, &mayClose] { mayClose = pet_.closy(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    keepPlace();
    QCoreApplication::exit(0);
}

void PetWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // On the pet's picture, the title strip and the speech label; the controls
    // keep their clicks.
    // From the keyboard (the Menu key) it opens wherever the focus is.
    QWidget* under = childAt(event->pos());
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    const bool mine = keyboard || under == nullptr || under == titleStrip_ || under == voice_;
    if (QMenu* menu = mine && menu_ ? menu_() : nullptr) {
        menu->popup(event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

void PetWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (childAt(at) == nullptr)  // over the window's own surface only
        guarded([this, at] { pet_.cower(static_cast<int16_t>(at.x())); });
    QWidget::mouseMoveEvent(event);
    if (!pressed_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Once the press has moved as far as a drag takes, the window manager
    // moves him where it can; elsewhere he follows the pointer himself.
    const QPoint now = event->globalPosition().toPoint();
    if (!dragging_) {
        if ((now - pressAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        dragging_ = true;
        if (QWindow* window = windowHandle(); window && window->startSystemMove()) {
            pressed_ = dragging_ = false;
            return;
        }
    }
    move(pressedFrom_ + (now - pressAt_));
}

// A press on his picture, the title strip or the speech label (the controls
// take their own) may become a drag; without movement it stays a click.
void PetWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        reshownAt_.reset();  // whatever moves him now is the user's
        pressed_ = true;
        dragging_ = false;
        pressAt_ = event->globalPosition().toPoint();
        pressedFrom_ = pos();
    }
    QWidget::mousePressEvent(event);
}

void PetWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace pm
