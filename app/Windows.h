// The program's other windows, created hidden at start-up after the pet
// window and reused for the whole run: the help window, the forum dialog, the
// author page, the black backdrop, the sponsor dialog, the gallery, the MP
// chooser, the desktop MP and the invisible speechmaker.
#pragma once

#include <QDialog>
#include <QWidget>

#include <optional>
#include <string>

class QLineEdit;
class QListWidget;

namespace pm {

// TForm2: a black window without border, maximised, behind the pet in
// screen-saver mode.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    Backdrop();
};

// TBtnBottomDlg: the people's policy forum entry dialog.
class ForumDialog : public QDialog {
    Q_OBJECT
public:
    ForumDialog();
    // One visit: the text typed on OK (the box is emptied for the next visit),
    // nothing on Cancel or when closed by the frame.
    std::optional<std::string> visit();
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

// TSponsor: the list of sponsors; the selection carries over between visits.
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

// A window whose contents come later: created hidden with its class's caption
// and size, so the start-up creates every window of the program in order.
class PlainWindow : public QWidget {
    Q_OBJECT
public:
    PlainWindow(const QString& objectName, const QString& caption, int width, int height);
};

} // namespace pm
