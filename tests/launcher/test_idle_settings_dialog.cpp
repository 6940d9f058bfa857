// The idle mode dialog of `pimboload --settings`: it shows "scsav" and
// "savtim" as the file holds them and writes those two keys, and nothing else,
// on OK.
#include "IdleSettingsDialog.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using pm::IdleSettingsDialog;
using pm::test::TempDir;

struct DialogRig {
    explicit DialogRig(const std::string& settings)
    {
        // The file has to be in place before the dialog is built, which reads it for its first
        // values.
        dir.write("pimbo.INI", settings);
        dialog = std::make_unique<IdleSettingsDialog>(dir / "pimbo.INI", QStringLiteral("No idle time here."));
        // findChild() goes by object name and gives null when nothing matches, so renaming a
        // widget breaks these tests.
        scsav = dialog->findChild<QCheckBox*>(QStringLiteral("scsav"));
        savtim = dialog->findChild<QSpinBox*>(QStringLiteral("savtim"));
    }
    // Declared before the dialog so that it is destroyed after it.
    TempDir dir;
    std::unique_ptr<IdleSettingsDialog> dialog;
    // Both widgets belong to the dialog, so the pointers are good only while it lives.
    QCheckBox* scsav = nullptr;
    QSpinBox* savtim = nullptr;
};

TEST(IdleSettingsDialog, ShowsTheKeysAndWritesOnlyThemOnOk)
{
    // "abc" is no number, so the box shows 5. The health and newsb lines are there to show that
    // other keys survive the write.
    DialogRig rig("[pimbo1]\nhealth=80\nscsav=0\nsavtim=abc\nnewsb=1\n");
    ASSERT_TRUE(rig.scsav && rig.savtim);
    EXPECT_EQ(rig.dialog->windowTitle(), "Idle mode settings");
    EXPECT_EQ(rig.scsav->text(), "Start Pimbo when the desktop has been idle for");
    EXPECT_FALSE(rig.scsav->isChecked());
    EXPECT_EQ(rig.savtim->value(), 5);
    EXPECT_FALSE(rig.savtim->isEnabled());

    rig.scsav->setChecked(true);
    EXPECT_TRUE(rig.savtim->isEnabled());
    rig.savtim->setValue(12);
    rig.dialog->accept();
    EXPECT_EQ(rig.dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(rig.dialog->idleModeOn());
    EXPECT_EQ(rig.dir.read("pimbo.INI"), "[pimbo1]\nhealth=80\nscsav=1\nsavtim=12\nnewsb=1\n");
}

TEST(IdleSettingsDialog, HoldsAbsurdMinutesWithinItsRangeAndCancelWritesNothing)
{
    // The box holds 1 to 1440 minutes, the latter being a full day: 0 and -7 come up as 1.
    for (const char* savtim : {"0", "-7", "2147483647"}) {
        const std::string settings = std::string("[pimbo1]\nscsav=1\nsavtim=") + savtim + "\n";
        DialogRig rig(settings);
        EXPECT_EQ(rig.savtim->value(), std::string(savtim) == "2147483647" ? 1440 : 1) << savtim;
        // Gives the cancel a change to throw away. The corrected minutes must not reach the file
        // either.
        rig.scsav->setChecked(false);
        rig.dialog->reject();
        EXPECT_EQ(rig.dir.read("pimbo.INI"), settings);
    }
}

// A damaged file is left as it is: the dialog says so and stays open.
TEST(IdleSettingsDialog, WritesNothingIntoADamagedFile)
{
    const std::string damaged = "[pimbo1]\nloader=1\n";
    DialogRig rig(damaged);
    QString said;
    // Queued beforehand because accept() does not return while the message box is open; the timer
    // fires inside the box's own event loop and closes it. If no box appears, the text stays empty
    // and the check on it fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    rig.scsav->setChecked(true);
    rig.dialog->accept();
    EXPECT_TRUE(said.contains(QStringLiteral("damaged"))) << said.toStdString();
    EXPECT_NE(rig.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(rig.dir.read("pimbo.INI"), damaged);
}

} // namespace
