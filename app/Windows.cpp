/*
 * Builds four windows that start out hidden: a black backdrop, two dialogs laid out at fixed pixel
 * positions and a plain empty window. Each dialog is run through its visit(), which blocks in
 * exec() until the user is done and then reads the answer from a child widget. The widgets keep
 * their state from one visit to the next, so typed text or a selected row is still there unless
 * visit() clears it.
 */
#include "Windows.h"

#include "pet/Lines.h"
#include "platform/Fonts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace pm {

namespace {

// Measures the window without its frame. On a 1920 by 1080 area at the origin, a 417 by 214 dialog
// goes to 959 - 208 and 539 - 106, that is 751, 433. With no primary screen the window stays where
// it is.
void centreOnScreen(QWidget* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - window->rect().center());
    }
}

// The size is in pixels, not points, so the text keeps its proportion to the fixed geometry
// whatever the screen's DPI. The style hint guides the choice of another font where DejaVu Sans is
// missing.
QFont sansSerifBold(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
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
    // Set while the window is still hidden, this takes effect when it is shown.
    setWindowState(Qt::WindowMaximized);
}

ForumDialog::ForumDialog()
{
    setObjectName(QStringLiteral("BtnBottomDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(417, 214);
    setFont(sansSerifBold(11));
    setModal(true);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 8, 401, 161);

    auto* text = new QLabel(
        QStringLiteral("The New Labour People's Policy Forum offers Unprecedented access to Pimbo "
                       "Ploxby. Simply enter your own opinions and policy ideas, and Pimbo will "
                       "consider integrating them into his strategy for New Britain!"),
        this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(16, 16, 374, 52);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(24, 184, 113, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // okay

    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    cancel->setGeometry(272, 184, 113, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);  // cancil

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setGeometry(24, 120, 353, 25);
    // The limit counts UTF-16 units, while visit() returns UTF-8: 255 letters "é" come out as 510
    // bytes.
    edit_->setMaxLength(255);

    setTabOrder(ok, cancel);
    setTabOrder(cancel, edit_);
    hide();
}

std::optional<std::string> ForumDialog::visit()
{
    centreOnScreen(this);
    // The dialog is reused, so the focus could otherwise still be on the button that ended the
    // last visit.
    edit_->setFocus();
    // Cancel, Escape and closing by the frame leave before the clear below, so text not sent is
    // still in the box next time.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const std::string idea = edit_->text().toStdString();
    edit_->clear();
    return idea;
}

SponsorDialog::SponsorDialog()
{
    setObjectName(QStringLiteral("Sponsor"));
    setWindowTitle(QStringLiteral("Sponsor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(306, 131);
    setModal(true);

    auto* choose = new QLabel(QStringLiteral("Choose Sponsor:"), this);
    choose->setObjectName(QStringLiteral("Label1"));
    choose->move(0, 8);
    choose->adjustSize();

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("sponsoor"));
    list_->setGeometry(124, 4, 177, 73);
    list_->setFont(comicFont(16));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const lines::Sponsor& sponsor : lines::sponsors) {
        // The length is passed along, so the name need not end in a zero byte.
        auto* item = new QListWidgetItem(QString::fromUtf8(sponsor.name.data(),
                                                           static_cast<int>(sponsor.name.size())));
        // Fixes the row height only: three rows take 69 of the list's 73 pixels.
        item->setSizeHint(QSize(0, 23));
        list_->addItem(item);
    }
    list_->setCurrentRow(-1);

    auto* accept = new QLabel(QStringLiteral("Accept Sponsorship:"), this);
    accept->setObjectName(QStringLiteral("Label2"));
    accept->move(40, 96);
    accept->adjustSize();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Sponsorship"));
    ok->setGeometry(212, 84, 53, 33);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // spon
    move(577, 158);
    hide();
}

int SponsorDialog::visit()
{
    // However the dialog was closed, the row selected at that moment is what counts.
    exec();
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

PlainWindow::PlainWindow(const QString& objectName, const QString& caption, int width, int height)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(width, height);
    hide();
}

} // namespace pm
