#include "HelpWindow.h"

#include "Accessibility.h"
#include "AuthorPage.h"
#include "HelpTexts.h"
#include "launcher/Autostart.h"
#include "launcher/ModeBoxes.h"
#include "services/DisplayText.h"
#include "services/Fonts.h"
#include "system/Paths.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cstdio>
#include <exception>
#include <limits>
#include <algorithm>
#include <initializer_list>
#include <system_error>
#include <utility>

namespace pm {

namespace {

QLabel* prose(QWidget* page, const char* name, const QString& text, QRect place)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

QLabel* prose(QWidget* page, const char* name, helptexts::Text text, QRect place)
{
    return prose(page, name, displayText(text), place);
}

// A file or folder as the user would type it, the home folder as ~.
QString shownPath(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const QString full = verbatimText((error ? path : absolute).lexically_normal().string());
    const QString home = QDir::homePath();
    if (home.size() > 1 && full.startsWith(home + u'/'))
        return u'~' + full.mid(home.size());
    return full;
}

// Where the launcher's login entry is, as the pet's first start wrote it.
QString autostartEntryPath()
{
    return shownPath(launcher::autostartDir() / launcher::autostartFileName);
}

// A read-only scrolling text on yellow, as the care and policy texts have always been.
QPlainTextEdit* memo(QWidget* page, const char* name, helptexts::Text text, QRect place)
{
    auto* box = new QPlainTextEdit(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setPlainText(displayText(text));
    box->setFont(comicFont(15));
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 0));
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
    box->setGeometry(place);
    return box;
}

QCheckBox* modeBox(QWidget* page, const char* name, const char* caption, QRect place)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), page);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

// The day box read the way the old number conversion read it: blanks before
// the number are skipped, then an optional sign and decimal digits up to the
// end of the text. Anything else, an empty text included, is an error at that
// character, counted from 1, and reads as 0.
struct Conversion {
    int32_t value = 0;
    int16_t error = 0;
};

// Examples: "30" gives 30 with error 0; " 12x" stops at the fourth character and gives 0 with
// error 4; "-" gives error 2 and an empty text error 1. A blank after the digits is an error too,
// so "7 " gives error 2.
Conversion readDecimal(const QString& text)
{
    // Index i counts from 0 and the reported position from 1. The position is capped at 32767 so
    // that a very long text cannot overflow the 16-bit field.
    const auto failAt = [](qsizetype i) {
        return Conversion{0, static_cast<int16_t>(std::min<qsizetype>(i + 1, INT16_MAX))};
    };
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return failAt(i);
        value = value * 10 + (c - u'0');
        // The limit is checked after each digit, so value stays far inside 64 bits. A negative
        // number may reach 2147483648, one more than a positive one: "-2147483648" is read, while
        // "2147483648" fails at its tenth digit with error 10.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0))
            return failAt(i);
    }
    if (i == firstDigit)
        return failAt(i);
    return {static_cast<int32_t>(negative ? -value : value), 0};
}

} // namespace

HelpWindow::HelpWindow(std::filesystem::path settingsFile)
    : settingsFile_(std::move(settingsFile))
{
    setObjectName(QStringLiteral("howspimbo"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // 593 x 548 with the old frame around it: 4 pixels each side, a 19-pixel caption.
    setFixedSize(585, 521);
    setFont(systemFont(13));
    setModal(true);

    auto* notebook = new QTabWidget(this);
    notebook->setObjectName(QStringLiteral("TabbedNotebook1"));
    notebook->setGeometry(16, 0, 553, 489);
    notebook->tabBar()->setFont(systemFont(12));  // all five captions in one row
    const char* const captions[] = {"About Pimbo", "Basic Care", "Policy", "modes of operation",
                                    "Getting Rid Of Pimbo"};
    QWidget* pages[std::size(captions)];
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        pages[i] = new QWidget;
        notebook->addTab(pages[i], QString::fromLatin1(captions[i]));
    }
    buildAboutTab(pages[0]);
    buildCareTab(pages[1]);
    buildPolicyTab(pages[2]);
    buildModesTab(pages[3]);
    buildRiddanceTab(pages[4]);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(104, 496, 377, 17);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &HelpWindow::goback);

    // The boxes run their handlers whenever they change, also when the window
    // itself sets them: that is what keeps the copies right while ticks fills
    // the boxes from the file.
    connect(checkBox4_, &QCheckBox::toggled, this, &HelpWindow::CheckBox4Click);
    connect(checkBox2_, &QCheckBox::toggled, this, &HelpWindow::nws);
    connect(checkBox3_, &QCheckBox::toggled, this, &HelpWindow::pal);
    connect(snd_, &QCheckBox::toggled, this, &HelpWindow::sndy);
    connect(appear_, &QLineEdit::textChanged, this, &HelpWindow::ds);
    ticks();

    move(329, 75);
    access::nameControls(this);
    hide();
}

void HelpWindow::buildAboutTab(QWidget* page)
{
    auto* title = new QLabel(displayText(helptexts::aboutTitle), page);
    title->setObjectName(QStringLiteral("Label1"));
    title->setFont(comicFont(19, true));
    title->setAlignment(Qt::AlignCenter);
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 0));
    title->setPalette(p);
    title->setGeometry(8, 12, 533, 36);

    for (QLabel* label : {prose(page, "Label2", helptexts::notAToy, {24, 64, 501, 90}),
                          prose(page, "Label3", helptexts::wantsToBeLiked, {24, 158, 501, 72}),
                          prose(page, "Label4", helptexts::isFree, {24, 240, 501, 92})})
        label->setFont(systemFont(14));

    auto* zanvil = new QPushButton(QStringLiteral("Zanvil Orbeck: The author of the Pocketmin"), page);
    zanvil->setObjectName(QStringLiteral("zanvil"));
    zanvil->setFont(comicFont(16, true));
    zanvil->setGeometry(84, 346, 381, 33);
    connect(zanvil, &QPushButton::clicked, this, &HelpWindow::zanvilClick);
}

void HelpWindow::buildCareTab(QWidget* page)
{
    memo(page, "Memo1", helptexts::care, {8, 8, 529, 262});
    memo(page, "Memo3", helptexts::controls, {8, 278, 529, 178});
}

void HelpWindow::buildPolicyTab(QWidget* page)
{
    memo(page, "Memo2", helptexts::policy, {8, 8, 529, 448});
}

void HelpWindow::buildModesTab(QWidget* page)
{
    auto* heading = prose(page, "Label5", helptexts::modesHeading, {16, 8, 517, 20});
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    checkBox4_ = modeBox(page, "CheckBox4", "Pimbo appears every day on startup", {16, 34, 320, 17});
    auto* startup = prose(page, "Label6", displayText(helptexts::startupMode).arg(autostartEntryPath()),
                          {36, 52, 497, 50});
    auto* idle = prose(page, "Label7", helptexts::idleMode, {16, 106, 517, 66});
    checkBox2_ = modeBox(page, "CheckBox2", "News Media Ploxby", {16, 180, 320, 17});
    auto* news = prose(page, "Label8", helptexts::newsMode, {36, 198, 497, 34});
    checkBox3_ = modeBox(page, "CheckBox3", "Parliamentary Ploxby", {16, 246, 320, 17});
    auto* parliament = prose(page, "Label9", helptexts::parliamentaryMode, {36, 264, 497, 50});
    // A text longer than its place (a long settings path in it) gets the lines
    // it needs, and what follows moves down into the room the others leave.
    int bottom = 0;
    for (QWidget* item : std::initializer_list<QWidget*>{checkBox4_, startup, idle, checkBox2_, news,
                                                         checkBox3_, parliament}) {
        QRect place = item->geometry();
        if (auto* text = qobject_cast<QLabel*>(item))
            place.setHeight(std::max(place.height(), text->heightForWidth(place.width())));
        if (place.top() < bottom + 2)
            place.moveTop(bottom + 2);
        item->setGeometry(place);
        bottom = place.bottom() + 1;
    }

    auto* days = new QLabel(QStringLiteral("Pimbo appears randomly one day in:"), page);
    days->setObjectName(QStringLiteral("Label10"));
    days->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    days->setGeometry(136, 320, 290, 17);
    appear_ = new QLineEdit(page);
    appear_->setObjectName(QStringLiteral("appear"));
    appear_->setGeometry(432, 320, 33, 17);
    appear_->setTextMargins(0, 0, 0, 0);
    auto* unit = new QLabel(QStringLiteral("days"), page);
    unit->setObjectName(QStringLiteral("Label11"));
    unit->setGeometry(472, 320, 60, 17);

    prose(page, "Label12", helptexts::oneModeAtATime, {16, 350, 517, 32});
    snd_ = modeBox(page, "snd", "Sound on", {16, 392, 200, 17});
    auto* note = prose(page, "Label13", helptexts::takesEffect, {16, 428, 517, 20});
    note->setFont(bold);
}

void HelpWindow::buildRiddanceTab(QWidget* page)
{
    const QString removal = displayText(helptexts::removal)
                                .arg(shownPath(settingsFile_.parent_path()), autostartEntryPath());
    auto* how = prose(page, "Label14", removal, {16, 12, 517, 314});
    how->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the commands can be copied
    auto* joke = prose(page, "Label15", helptexts::removalJoke, {16, 330, 517, 110});
    QFont italic = joke->font();
    italic.setItalic(true);
    joke->setFont(italic);
}

void HelpWindow::ticks()
{
    const IniFile ini(settingsFile_);
    const settings::AppearanceModes modes = settings::readModes(ini);
    boxes_ = {modes.startup, modes.newsb, modes.parl};
    helpScsav_ = modes.scsav;
    helpSavtim_ = modes.savtim;
    helpRandays_ = modes.randays;
    helpSounds_ = settings::read(ini, settings::sounds);

    // In this order: with several modes on in the file, each later box clears
    // the earlier ones, so only the last of them stays on.
    checkBox4_->setChecked(modes.startup);
    checkBox2_->setChecked(modes.newsb);
    checkBox3_->setChecked(modes.parl);
    appear_->setText(QString::number(helpRandays_));
    snd_->setChecked(helpSounds_);
}

void HelpWindow::goback()
{
    try {
        IniFile ini(settingsFile_);
        // Idle mode has no box here: it is set in the launcher's own settings
        // dialog, perhaps while this window was open, so it goes back as the
        // file has it now rather than as it was when the program started.
        helpScsav_ = settings::read(ini, settings::scsav, helpScsav_);
        helpSavtim_ = settings::read(ini, settings::savtim, helpSavtim_);
        ini.write({settings::change(settings::startup, boxes_.startup),
                   settings::change(settings::scsav, helpScsav_),
                   settings::change(settings::newsb, boxes_.newsb),
                   settings::change(settings::parl, boxes_.parl),
                   settings::change(settings::savtim, helpSavtim_),
                   settings::change(settings::randays, helpRandays_),
                   settings::change(settings::sounds, helpSounds_)});
    } catch (const std::exception& error) {
        QMessageBox::critical(this, QStringLiteral("Pocketmin"), verbatimText(error.what()));
        return;
    }
    if (auto failed = launcher::keepLoginEntry(boxes_, launcher::autostartDir(), programDir()))
        std::fprintf(stderr, "pimbopet: %s\n", failed->c_str());
    accept();
}

void HelpWindow::modeChanged(launcher::ModeBox box, bool ticked)
{
    boxes_ = launcher::boxChanged(boxes_, box, ticked);
    // A box the rule cleared is cleared on the screen too; its own handler
    // then finds nothing left to change.
    if (!boxes_.startup)
        checkBox4_->setChecked(false);
    if (!boxes_.newsb)
        checkBox2_->setChecked(false);
    if (!boxes_.parl)
        checkBox3_->setChecked(false);
}

void HelpWindow::CheckBox4Click(bool ticked)
{
    modeChanged(launcher::ModeBox::Startup, ticked);
}

void HelpWindow::nws(bool ticked)
{
    modeChanged(launcher::ModeBox::Newsb, ticked);
}

void HelpWindow::pal(bool ticked)
{
    modeChanged(launcher::ModeBox::Parl, ticked);
}

// Runs on each change of the day box, so both fields describe the text as it is now; a good number
// after a bad text sets the error back to 0.
void HelpWindow::ds(const QString& text)
{
    const Conversion days = readDecimal(text);
    helpNumError_ = days.error;
    helpRandays_ = days.value;
}

void HelpWindow::sndy(bool ticked)
{
    helpSounds_ = ticked;
}

void HelpWindow::zanvilClick()
{
    if (!authorPage_ && authorPageMaker_)
        authorPage_ = std::exchange(authorPageMaker_, nullptr)();
    if (authorPage_)
        authorPage_->exec();
}

} // namespace pm
