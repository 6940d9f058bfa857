/*
 * Fills a form from an optional daily span and reads it back as one. The constructor sets the
 * controls first, then connects each of them to check(), and calls check() once by hand so that
 * the OK button and the refusal line fit the starting values. check() judges what chosen()
 * returns, so the value that is tested is the same one a caller gets. The widgets hold all the
 * state, and nothing is saved here.
 */
#include "QuietHoursDialog.h"

#include "Accessibility.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace pm {

namespace {

// Minute 1350 gives 22:30, since 1350 / 60 is 22 and the remainder is 30. The value has to lie in
// 0 to 1439: 1440 would ask for hour 24, which QTime treats as invalid.
QTime timeOf(int32_t minuteOfDay) { return QTime(minuteOfDay / 60, minuteOfDay % 60); }

int32_t minuteOf(const QTime& t) { return t.hour() * 60 + t.minute(); }

} // namespace

QuietHoursDialog::QuietHoursDialog(std::optional<presence::DailyQuiet> current, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("quietHours"));
    setWindowTitle(QStringLiteral("Quiet hours"));
    // With no span given, the times and days of a default DailyQuiet fill the form, while the box
    // on_ stays unticked because it follows current itself.
    const presence::DailyQuiet shown = current.value_or(presence::DailyQuiet{});

    on_ = new QCheckBox(QStringLiteral("Keep Pimbo quiet every day from"), this);
    on_->setObjectName(QStringLiteral("quietOn"));
    on_->setChecked(current.has_value());
    from_ = new QTimeEdit(timeOf(shown.from), this);
    from_->setObjectName(QStringLiteral("quietFrom"));
    from_->setDisplayFormat(QStringLiteral("HH:mm"));
    to_ = new QTimeEdit(timeOf(shown.to), this);
    to_->setObjectName(QStringLiteral("quietTo"));
    to_->setDisplayFormat(QStringLiteral("HH:mm"));

    auto* span = new QHBoxLayout;
    span->addWidget(on_);
    span->addWidget(from_);
    span->addWidget(new QLabel(QStringLiteral("to"), this));
    span->addWidget(to_);
    span->addStretch();

    auto* week = new QHBoxLayout;
    week->addWidget(new QLabel(QStringLiteral("on"), this));
    static const char* const labels[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int d = 0; d < 7; ++d) {
        days_[d] = new QCheckBox(QString::fromLatin1(labels[d]), this);
        days_[d]->setObjectName(QString::fromLatin1(presence::dayNames[d]));
        // Bit 0 is Monday and bit 6 Sunday, so a mask of 33 (1 + 32) ticks Mon and Sat. chosen()
        // packs the bits in the same order, and the two loops must stay in step.
        days_[d]->setChecked((shown.days >> d) & 1u);
        week->addWidget(days_[d]);
    }

    auto* note = new QLabel(
        QStringLiteral("A span that ends earlier than it starts runs on past midnight."), this);
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("quietRefusal"));
    refusal_->setStyleSheet(QStringLiteral("color: #800000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto enable = [this](bool ticked) {
        from_->setEnabled(ticked);
        to_->setEnabled(ticked);
        for (QCheckBox* day : days_)
            day->setEnabled(ticked);
    };
    connect(on_, &QCheckBox::toggled, this, enable);
    // The box got its state before the connection was made, and toggled is sent only on a change,
    // so the first enabling is done by hand.
    enable(on_->isChecked());
    connect(on_, &QCheckBox::toggled, this, &QuietHoursDialog::check);
    connect(from_, &QTimeEdit::timeChanged, this, &QuietHoursDialog::check);
    connect(to_, &QTimeEdit::timeChanged, this, &QuietHoursDialog::check);
    for (QCheckBox* day : days_)
        connect(day, &QCheckBox::toggled, this, &QuietHoursDialog::check);
    check();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(span);
    layout->addLayout(week);
    layout->addWidget(note);
    layout->addWidget(refusal_);
    layout->addWidget(buttons);
    // The dialog keeps to its layout's size hint, so it resizes by itself when check() shows or
    // hides the refusal line, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    access::nameControls(this);
}

void QuietHoursDialog::check()
{
    const auto daily = chosen();
    // Quiet hours that are off have nothing to refuse, so OK stays enabled then, whatever the
    // disabled times and days hold.
    const auto refusal = daily ? presence::dailyRefusal(*daily) : std::nullopt;
    refusal_->setText(refusal ? QString::fromStdString(*refusal) : QString());
    refusal_->setVisible(refusal.has_value());
    ok_->setEnabled(!refusal);
}

std::optional<presence::DailyQuiet> QuietHoursDialog::chosen() const
{
    if (!on_->isChecked())
        return std::nullopt;
    // The times go in as they stand, even when from is the later one: 22:00 to 07:00 gives 1320
    // and 420. The mask starts at 0, so a form with no day ticked yields a span on no day, left
    // for check() to judge.
    presence::DailyQuiet quiet{minuteOf(from_->time()), minuteOf(to_->time()), 0};
    for (int d = 0; d < 7; ++d)
        if (days_[d]->isChecked())
            quiet.days |= static_cast<uint8_t>(1u << d);
    return quiet;
}

} // namespace pm
