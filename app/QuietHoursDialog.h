// "Quiet hours": a daily span (from, to; one that ends before it starts runs
// across midnight) and the days it starts on. Pimbo is hidden and silent in
// it, and the launcher brings him up for no mode. A span of no length, or one
// on no day, is refused: OK waits, and a line says why.
#pragma once

#ifndef Q_MOC_RUN  // moc cannot read the standard library's C++20 headers
#include "presence/Presence.h"
#endif

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace pm {

class QuietHoursDialog : public QDialog {
    Q_OBJECT
public:
    explicit QuietHoursDialog(std::optional<presence::DailyQuiet> current, QWidget* parent = nullptr);

    // What the dialog holds now: nothing when the quiet hours are off.
    std::optional<presence::DailyQuiet> chosen() const;

private:
    void check();

    QCheckBox* on_;
    QLabel* refusal_;
    QPushButton* ok_;
    QTimeEdit* from_;
    QTimeEdit* to_;
    std::array<QCheckBox*, 7> days_{};
};

} // namespace pm
