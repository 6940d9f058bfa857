// TSponsor: the list of sponsors; the selection carries over between visits.
// Created hidden after the pet window and reused for the whole run.
#pragma once

#include <QDialog>

class QListWidget;

namespace pm {

class SponsorDialog : public QDialog {
    Q_OBJECT
public:
    SponsorDialog();
    // Shows the dialog modally and returns the list's selected index, -1 when none.
    int visit();
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
};

} // namespace pm
