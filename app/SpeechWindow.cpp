#include "SpeechWindow.h"

#include "services/DisplayText.h"
#include "services/Placement.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>

#include <optional>

namespace pm {

namespace {
// A clip whose length cannot be told (silent, and its file no wave its
// header can time) counts as ended after this long, so a silent speech does
// not race through its clips. A silent clip that can be timed lasts its own
// length, and its caption stays up as long as it would have sounded.
constexpr int silentClipMs = 1000;
// Looked again this soon when a clip is still sounding at its expected end.
constexpr int lateEndMs = 20;
} // namespace

SpeechWindow::SpeechWindow(Random& random, Clock& clock, const std::filesystem::path& installDir)
    : speech_(random, clock, mediaPlayer1_, installDir)
{
    setObjectName(QStringLiteral("spkfrm"));
    setWindowTitle(QStringLiteral("Speechmaker"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(178, 80);
    move(355, 183);

    sp_ = new QCheckBox(QStringLiteral("Speech"), this);
    sp_->setObjectName(QStringLiteral("sp"));
    sp_->move(40, 24);
    connect(sp_, &QCheckBox::toggled, this, [this](bool ticked) {
        speech_.setSp(ticked);
        step();
    });

    clipEnd_ = new QTimer(this);
    clipEnd_->setObjectName(QStringLiteral("clipEnd"));
    clipEnd_->setSingleShot(true);
    connect(clipEnd_, &QTimer::timeout, this, &SpeechWindow::clipEnded);
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(Speechmaker::retryDelayMs);
    connect(retry_, &QTimer::timeout, this, &SpeechWindow::step);

    speech_.rnd();
    step();
}

template <class Step>
void SpeechWindow::run(Step&& step)
{
    const uint64_t started = speech_.clipsStarted();
    const int16_t sounding = speech_.clipSounding();
    // A clip that cannot be played is reported once, in the standard error
    // box, after the timers are set: the speech goes on behind the box.
    std::optional<QString> failure;
    try {
        step();
    } catch (const DeviceError& error) {
        failure = verbatimText(error.what());
    }
    if (speech_.clipSounding() != sounding)
        emit clipSoundingChanged(speech_.clipSounding());
    if (speech_.clipsStarted() != started) {
        // The player reports the end of a clip by no longer sounding it; one
        // timer set to the clip's length looks then.
        const auto length = mediaPlayer1_.length();
        clipEnd_->start(length.count() > 0 ? static_cast<int>(length.count()) : silentClipMs);
    }
    if (speech_.retryWanted())
        retry_->start();
    if (failure) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pocketmin"), *failure, QMessageBox::Ok,
                        speaker_);
        keepBeside(&box, speaker_);
        box.exec();
    }
}

void SpeechWindow::step()
{
    run([this] { speech_.speek(); });
}

void SpeechWindow::clipEnded()
{
    if (mediaPlayer1_.isPlaying()) {
        clipEnd_->start(lateEndMs);
        return;
    }
    run([this] { speech_.clipFinished(mediaPlayer1_.completion()); });
}

} // namespace pm
