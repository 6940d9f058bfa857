// TBtnBottomDlg: the people's policy forum entry dialog, created hidden after
// the pet window and reused for the whole run.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace pm {

class ForumDialog : public QDialog {
    Q_OBJECT
public:
    ForumDialog();
    // One visit: the text typed on OK (the box is emptied for the next visit),
    // nothing on Cancel or when closed by the frame. The dialog opens beside
    // the given window (over it only where the screen has no room for that),
    // or in the centre of the screen when no window is given.
    std::optional<std::string> visit(const QWidget* beside = nullptr);
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

} // namespace pm
