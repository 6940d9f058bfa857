/*
 * Lets the user turn idle mode on or off and set its minutes, and saves both settings when OK is
 * pressed. The constructor fills the two controls from the settings file once; from then on they
 * alone hold the user's choice. OK leads to accept(), which inspects the file again, writes both
 * values and closes the dialog only if that worked. Cancel closes it with nothing written.
 */
#include "IdleSettingsDialog.h"

#include "launcher/Modes.h"
#include "settings/Backups.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>

namespace pm {

IdleSettingsDialog::IdleSettingsDialog(std::filesystem::path settingsFile, const QString& idleSource,
                                       QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile))
{
    setObjectName(QStringLiteral("idleSettings"));
    setWindowTitle(QStringLiteral("Idle mode settings"));

    // Reads through the member, since the path parameter has been moved from by now. This object
    // lasts only for the constructor; accept() opens the file anew.
    const IniFile ini(settingsFile_);
    scsav_ = new QCheckBox(QStringLiteral("Start Pimbo when the desktop has been idle for"), this);
    scsav_->setObjectName(QStringLiteral("scsav"));
    scsav_->setChecked(settings::read(ini, settings::scsav));
    savtim_ = new QSpinBox(this);
    savtim_->setObjectName(QStringLiteral("savtim"));
    savtim_->setAccessibleName(QStringLiteral("Idle minutes"));
    savtim_->setAccessibleDescription(QStringLiteral("Minutes the desktop is idle before Pimbo comes up"));
    // The range must come before the value: a new QSpinBox runs from 0 to 99 and would cut a
    // larger number, so 120 would become 99.
    savtim_->setRange(settings::savtim.least, settings::savtim.most);
    savtim_->setValue(settings::clamp(settings::savtim, settings::read(ini, settings::savtim)));
    // Set by hand once, because toggled fires only on a change: a box that starts unticked would
    // otherwise leave the minutes editable.
    savtim_->setEnabled(scsav_->isChecked());
    connect(scsav_, &QCheckBox::toggled, savtim_, &QSpinBox::setEnabled);

    auto* row = new QHBoxLayout;
    row->addWidget(scsav_);
    row->addWidget(savtim_);
    row->addWidget(new QLabel(QStringLiteral("minutes"), this));
    row->addStretch();

    auto* about = new QLabel(QStringLiteral("Pimbo then comes up on a black backdrop, as a screen "
                                            "saver would, once for each time the desktop falls idle. "
                                            "The launcher that watches the desktop starts at login.")
                                 + QStringLiteral("\n\n") + idleSource,
                             this);
    about->setObjectName(QStringLiteral("about"));
    about->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &IdleSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &IdleSettingsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(row);
    layout->addWidget(about);
    layout->addWidget(buttons);
}

// Tells the state of the box, not of the file, so after a Cancel it can differ from what is saved.
bool IdleSettingsDialog::idleModeOn() const { return scsav_->isChecked(); }

// Both keys in one save; a refused save leaves the dialog open to try again.
void IdleSettingsDialog::accept()
{
    // A damaged or cut file is the pet's to ask about, never ours to write.
    const backups::Condition condition = backups::inspectSettings(settingsFile_);
    if (backups::isDamaged(condition) || backups::isIncomplete(condition)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The idle mode was not saved: Pimbo's settings file is "
                                            "damaged (%1). Start Pimbo, who asks what to do with it.")
                                 .arg(QString::fromLatin1(backups::describe(condition))));
        // Returning without QDialog::accept() keeps the dialog open with the user's entries still
        // in it.
        return;
    }
    try {
        // The minutes are saved even with the box unticked, as a disabled spin box keeps its
        // value.
        IniFile(settingsFile_).write({
            settings::change(settings::scsav, scsav_->isChecked()),
            settings::change(settings::savtim, savtim_->value()),
        });
    } catch (const SettingsError& refused) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The idle mode could not be saved: ")
                                 + QString::fromStdString(refused.what()));
        return;
    }
    QDialog::accept();
}

} // namespace pm
