// Thowspimbo, the help window behind the pet's "?" button: five tabs of help,
// the fourth of which chooses when Pimbo appears, how many days the
// parliamentary mode waits and whether sound is on. The window keeps its own
// copies of those settings, filled once from the settings file when the
// program starts; OK writes them back, closing by the frame keeps them for the
// next OK. The first tab leads to the author page.
#pragma once

#include "launcher/ModeBoxes.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace pm {

class AuthorPage;

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(std::filesystem::path settingsFile);

    // The author page is created after this window; "Zanvil Orbeck" opens it.
    void setAuthorPage(AuthorPage* page) { authorPage_ = page; }
    // Or what makes it, the first time it is opened.
    void setAuthorPageMaker(std::function<AuthorPage*()> make) { authorPageMaker_ = std::move(make); }

    // Where the last conversion of the day box went wrong: the position of the
    // first bad character, counted from 1; 0 when it was a number.
    int16_t numError() const { return helpNumError_; }

private:
    void buildAboutTab(QWidget* page);
    void buildCareTab(QWidget* page);
    void buildPolicyTab(QWidget* page);
    void buildModesTab(QWidget* page);
    void buildRiddanceTab(QWidget* page);

    void ticks();
    void goback();
    void CheckBox4Click(bool ticked);
    void nws(bool ticked);
    void pal(bool ticked);
    void ds(const QString& text);
    void sndy(bool ticked);
    void zanvilClick();
    // The three mode boxes show what the rule they share (launcher::boxChanged)
    // makes of a change.
    void modeChanged(launcher::ModeBox box, bool ticked);

    std::filesystem::path settingsFile_;
    AuthorPage* authorPage_ = nullptr;
    std::function<AuthorPage*()> authorPageMaker_;

    // The window's copies of the settings, which OK writes.
    launcher::ModeBoxes boxes_{true, false, false};
    bool helpScsav_ = false;
    bool helpSounds_ = true;
    int32_t helpSavtim_ = 5;
    int32_t helpRandays_ = 1;
    int16_t helpNumError_ = 0;

    QCheckBox* checkBox4_ = nullptr;  // startup
    QCheckBox* checkBox2_ = nullptr;  // news briefings
    QCheckBox* checkBox3_ = nullptr;  // parliamentary
    QCheckBox* snd_ = nullptr;
    QLineEdit* appear_ = nullptr;
};

} // namespace pm
