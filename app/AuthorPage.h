// Tcv, the author page: seven pages about Zanvil Orbeck under a red banner,
// paged through with "Click Here to continue", and a row at the bottom that
// asks to be reminded to talk to him, stored in the settings file by Close.
// The page shown carries over from one opening to the next; the reminder row
// starts blank in every run and is never read back.
#pragma once

#include <QDialog>

#include <cstdint>
#include <filesystem>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pm {

class AuthorPage : public QDialog {
    Q_OBJECT
public:
    explicit AuthorPage(std::filesystem::path settingsFile);

    int16_t page() const { return cvPage_; }

private:
    void GO();
    void conty();
    void Button1Click();
    void showPage(int16_t number);

    std::filesystem::path settingsFile_;
    int16_t cvPage_ = 0;
    QLabel* banner_ = nullptr;
    QPlainTextEdit* memo4_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QLineEdit* edit1_ = nullptr;  // month
    QLineEdit* edit2_ = nullptr;  // day
};

} // namespace pm
