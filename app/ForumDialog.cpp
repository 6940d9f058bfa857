/*
 * Builds one fixed-size modal dialog and runs it again for each visit. The constructor lays out
 * the controls and wires OK to accept and CANCEL to reject; visit() places the dialog, blocks in
 * exec() and turns the result into text or nothing. The edit box lives on between visits, so
 * whatever one leaves in it greets the next.
 */
#include "ForumDialog.h"

#include "Accessibility.h"
#include "services/Placement.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace pm {

namespace {

void centreOnScreen(QWidget* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // rect() starts at 0,0, so its centre is the offset from the window's corner to its
        // middle. On a 1920 x 1040 area at 0,0 that gives 959,519 less 208,106: the corner goes to
        // 751,413.
        window->move(area.center() - window->rect().center());
    }
}

QFont sansSerifBold(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

ForumDialog::ForumDialog()
{
    setObjectName(QStringLiteral("BtnBottomDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(417, 214);
    setFont(sansSerifBold(11));
    setModal(true);

    // Created first because later siblings are stacked above it, and the label and the edit box
    // lie inside its rectangle.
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
    edit_->setMaxLength(255);

    setTabOrder(ok, cancel);
    setTabOrder(cancel, edit_);
    access::nameControls(this);
    hide();
}

std::optional<std::string> ForumDialog::visit(const QWidget* beside)
{
    if (beside)
        placeBeside(this, beside);
    else
        centreOnScreen(this);
    edit_->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // OK on an empty box gives an empty string, which a caller can tell from the nullopt of a
    // cancelled visit.
    const std::string idea = edit_->text().toStdString();
    // Reached only after OK: text typed before a cancel is still there next time.
    edit_->clear();
    return idea;
}

} // namespace pm
