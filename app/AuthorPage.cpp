/*
 * Builds a modal dialog of fixed size once, hidden, and then only swaps the texts in it. The
 * constructor shows the first page, and each press of the continue button steps cvPage_ and has
 * showPage refill the heading and the text box. The close button writes the reminder row to the
 * settings file and accepts the dialog only if that succeeded. Closing from the title bar goes
 * past that handler and stores nothing.
 */
#include "AuthorPage.h"

#include "Accessibility.h"
#include "HelpTexts.h"
#include "services/DisplayText.h"
#include "services/Fonts.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"
#include "services/DensityWatch.h"
#include "services/Pictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace pm {

namespace {

// The highest valid index, in the type of cvPage_ so that the two compare directly: seven pages
// give 6. The table must hold at least one page.
constexpr int16_t lastPage = static_cast<int16_t>(helptexts::authorPages.size() - 1);

// The parent owns the label. adjustSize fits the width to the text in the font inherited from the
// dialog, so that font must be set first; the height is then fixed to that of the edit boxes
// beside it.
QLabel* label(QWidget* parent, const char* name, const char* text, QPoint at)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(at);
    l->adjustSize();
    l->setFixedHeight(21);
    return l;
}

// The small reminder boxes start with a single blank, as they always have.
QLineEdit* smallEdit(QWidget* parent, const char* name, int left)
{
    auto* edit = new QLineEdit(QStringLiteral(" "), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, 496, 33, 21);
    return edit;
}

} // namespace

AuthorPage::AuthorPage(std::filesystem::path settingsFile) : settingsFile_(std::move(settingsFile))
{
    setObjectName(QStringLiteral("cv"));
    setWindowTitle(QStringLiteral("Zanvil Orbeck"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setFixedSize(582, 533);
    setFont(systemFont(13));
    setModal(true);

    auto* image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(56, 16, 473, 73);
    image1->setScaledContents(true);
    image1->setPixmap(loadPicture(QStringLiteral("banner")));
    // Drawn for the screen the page opens on, once it is shown there.
    new DensityWatch(this, [image1](Density density) {
        image1->setPixmap(loadPicture(QStringLiteral("banner"), density));
    }, Density());

    // The heading lies over the picture with no background of its own.
    banner_ = new QLabel(this);
    // Created after image1, so it is stacked above the picture, which would otherwise cover it.
    banner_->setObjectName(QStringLiteral("banner"));
    banner_->setGeometry(72, 24, 447, 45);
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setFont(comicFont(32, true));
    banner_->setAttribute(Qt::WA_TranslucentBackground);
    QPalette heading = banner_->palette();
    heading.setColor(QPalette::WindowText, Qt::white);
    banner_->setPalette(heading);

    memo4_ = new QPlainTextEdit(this);
    memo4_->setObjectName(QStringLiteral("Memo4"));
    memo4_->setGeometry(56, 96, 473, 345);
    memo4_->setReadOnly(true);
    memo4_->setFont(comicFont(16));
    QPalette paper = memo4_->palette();
    paper.setColor(QPalette::Base, QColor(255, 255, 0));
    paper.setColor(QPalette::Text, QColor(0, 0, 128));
    memo4_->setPalette(paper);

    auto* change = new QPushButton(QStringLiteral("Click Here to continue"), this);
    change->setObjectName(QStringLiteral("change"));
    change->setGeometry(56, 448, 361, 25);
    connect(change, &QPushButton::clicked, this, &AuthorPage::conty);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button1"));
    close->setGeometry(416, 448, 113, 25);
    connect(close, &QPushButton::clicked, this, &AuthorPage::Button1Click);

    label(this, "reminder", "Remind me to talk to Zanvil Orbeck:", {16, 496});
    checkBox1_ = new QCheckBox(this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox1_->setGeometry(304, 496, 17, 21);
    label(this, "Label3", "Month:", {368, 496});
    edit1_ = smallEdit(this, "Edit1", 424);
    label(this, "Label4", "day:", {464, 496});
    edit2_ = smallEdit(this, "Edit2", 496);

    // Has to wait until banner_ and memo4_ exist, since showPage writes to both.
    GO();
    move(207, 168);
    // Comes after the last control is made, because the names are given only to children found
    // now, and it needs the object name "cv" to pick the rows.
    access::nameControls(this);
    hide();
}

void AuthorPage::GO()
{
    showPage(0);
}

// The number is used as an index without a check, so callers must keep it from 0 to lastPage.
void AuthorPage::showPage(int16_t number)
{
    const helptexts::AuthorPageText& page = helptexts::authorPages[static_cast<std::size_t>(number)];
    banner_->setText(displayText(page.heading));
    memo4_->clear();
    for (helptexts::Text line : page.lines)
        memo4_->appendPlainText(displayText(line));
    // Appending can leave a long page scrolled to its end; this brings its first line back into
    // view.
    memo4_->moveCursor(QTextCursor::Start);
}

void AuthorPage::conty()
{
    ++cvPage_;
    // The last page is followed by the first: with seven pages, 6 becomes 7 and then 0.
    if (cvPage_ > lastPage)
        cvPage_ = 0;
    showPage(cvPage_);
}

void AuthorPage::Button1Click()
{
    // Stored as typed: the settings layer keeps each one value of its key, a
    // pasted line break included.
    try {
        // The three values go in one write. A box nobody touched hands over its single blank, not
        // an empty text.
        IniFile(settingsFile_).write({settings::change(settings::remindmonth, edit1_->text().toStdString()),
                                      settings::change(settings::reminday, edit2_->text().toStdString()),
                                      settings::change(settings::remind, checkBox1_->isChecked())});
    } catch (const std::exception& error) {
        QMessageBox::critical(this, QStringLiteral("Pocketmin"), verbatimText(error.what()));
        // The dialog stays open with its entries after a failed write, so the user can press Close
        // again.
        return;
    }
    accept();
}

} // namespace pm
