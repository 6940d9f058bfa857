/*
 * Fills a list from the roster and keeps its selection and chooser_ in step, both ways. A row
 * picked in the list goes to chooser_.select, and a row the chooser settles on comes back through
 * selectionMade. The roster is loaded before the constructor body runs, so its entries are ready
 * when the list is filled.
 */
#include "MpChooser.h"

#include "Accessibility.h"
#include "games/Roster.h"
#include "services/DisplayText.h"
#include "services/Fonts.h"

#include <QListWidget>
#include <QPushButton>

namespace pm {

MpChooser::MpChooser(const std::filesystem::path& installDir)
    : chooser_(loadRoster(installDir / rosterFileName))
{
    setObjectName(QStringLiteral("Free1"));
    setWindowTitle(QStringLiteral("Free your member"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(518, 109);
    setModal(false);

    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setGeometry(12, 4, 505, 73);
    listBox1_->setFont(comicFont(12));
    listBox1_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette p = listBox1_->palette();
    p.setColor(QPalette::Text, Qt::black);
    listBox1_->setPalette(p);
    for (const std::string& entry : chooser_.entries()) {
        auto* item = new QListWidgetItem(displayText(entry));
        item->setSizeHint(QSize(0, 17));
        listBox1_->addItem(item);
    }
    // Items are added in the order of entries(), so a list row is also the entry's index; with
    // nothing selected the chooser gets -1.
    connect(listBox1_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = listBox1_->selectedItems();
        chooser_.select(selected.isEmpty() ? -1 : listBox1_->row(selected.front()));
    });
    // setCurrentRow may fire itemSelectionChanged and so call select with this row; setting a row
    // that is already selected fires nothing more, which ends the circle.
    chooser_.selectionMade = [this](int row) { listBox1_->setCurrentRow(row); };

    // Both buttons only hide the chooser; the selection stays as it is.
    auto* free = new QPushButton(QStringLiteral("Free"), this);
    free->setObjectName(QStringLiteral("Free"));
    free->setGeometry(56, 80, 117, 21);
    connect(free, &QPushButton::clicked, this, &QWidget::hide);  // FreeClick
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(348, 80, 121, 21);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);  // CancelClick

    move(142, 441);
    access::nameControls(this);
    hide();
}

} // namespace pm
