// The idle mode dialog of `pimboload --settings`: the one appearance mode the
// help window has no box for, since the old system left it to the operating
// system's screen-saver panel. It reads and writes only "scsav" and "savtim".
#pragma once

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QSpinBox;

namespace pm {

class IdleSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // idleSource: a sentence saying where the idle time comes from, or that
    // none could be found.
    IdleSettingsDialog(std::filesystem::path settingsFile, const QString& idleSource,
                       QWidget* parent = nullptr);

    bool idleModeOn() const;

    void accept() override;

private:
    std::filesystem::path settingsFile_;
    QCheckBox* scsav_;
    QSpinBox* savtim_;
};

} // namespace pm
