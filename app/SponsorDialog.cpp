/*
 * Builds a fixed-size modal picker with one row for each entry of lines::sponsors, in that order,
 * so the row visit() returns is also an index into that table.
 */
#include "SponsorDialog.h"

#include "Accessibility.h"
#include "pet/Lines.h"
#include "services/DisplayText.h"
#include "services/Fonts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace pm {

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
        auto* item = new QListWidgetItem(displayText(sponsor.name));
        // Three rows of 23 take 69 of the list's 73 pixels of height.
        item->setSizeHint(QSize(0, 23));
        list_->addItem(item);
    }
    // Leaves no row current, so a visit that ends before a pick returns -1.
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
    access::nameControls(this);
    hide();
}

int SponsorDialog::visit()
{
    exec();
    // The result of exec() is not used: closing by the frame returns the selected row just as OK
    // does. The selection is read, not the current row, because a list can have a current row that
    // is not selected.
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

} // namespace pm
