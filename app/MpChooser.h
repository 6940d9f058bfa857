// TFree1, the MP chooser "Free your member": the roster in its stored order,
// one row selected. "Free" and "Cancel" only hide it; the selection stays in
// force for the whole run, and the desktop MP takes its party from it.
#pragma once

#include "games/Chooser.h"

#include <QDialog>

#include <filesystem>

class QListWidget;

namespace pm {

class MpChooser : public QDialog {
    Q_OBJECT
public:
    // Reads its own copy of the installed roster.
    explicit MpChooser(const std::filesystem::path& installDir);

    Chooser& chooser() { return chooser_; }
    QListWidget* list() const { return listBox1_; }

private:
    Chooser chooser_;
    QListWidget* listBox1_ = nullptr;
};

} // namespace pm
