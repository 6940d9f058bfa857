// FloorWindow: the yellow window of the plain Qt program that shows what the
// idle pet shows (pocketmin_floor, and beside the gallery in
// pocketmin_gallery_floor). Its window has the pet window's size, caption and
// title bar; it decodes one picture, the strip of the pet's sheet that his
// first frame comes from, and holds one label. Idle, it copies the next cell of
// that strip into the picture it shows every 300 ms, as a sprite's cell is
// copied in, and asks for a repaint of that picture's rectangle only; it sets
// the label's text every 3 s. Nothing else: no style sheet, no buttons, no
// fonts of its own, no sound, no settings file.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace yardstick {

// The same start-up trace as the pet's (bench/trace_startup.sh): with
// POCKETMIN_TRACE_START set to the launch moment, each phase's end goes to
// standard error.
inline void mark(const char* phase)
{
    static const char* launch = std::getenv("POCKETMIN_TRACE_START");
    static long long previous = launch ? std::atoll(launch) : 0;
    if (!launch || previous <= 0)
        return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const long long now = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    std::fprintf(stderr, "start-trace %8.1f ms %+8.1f ms  %s\n", (now - std::atoll(launch)) / 1e6,
                 (now - previous) / 1e6, phase);
    previous = now;
}

constexpr int windowWidth = 173;
constexpr int windowHeight = 388;
constexpr int cellWidth = 233;
constexpr int cellHeight = 175;
const QPoint cellAt(0, 24);  // where the pet stands in his own window

class FloorWindow : public QWidget {
public:
    FloorWindow()
        : strip_(QStringLiteral(":/art/pet_1.png")), cell_(cellWidth, cellHeight, QImage::Format_RGB32)
    {
        setWindowTitle(QStringLiteral("Pocketmin"));
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint
                       | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
        setFixedSize(windowWidth, windowHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
        strip_ = strip_.convertToFormat(QImage::Format_RGB32);
        copyCell();
        mark("picture decoded");

        label_ = new QLabel(QStringLiteral("Line 0"), this);
        label_->setGeometry(0, 208, 177, 57);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        auto* frameTimer = new QTimer(this);
        connect(frameTimer, &QTimer::timeout, this, [this] {
            frame_ = (frame_ + 1) % std::max(1, strip_.width() / cellWidth);
            copyCell();
            update(QRect(cellAt, cell_.size()));
        });
        frameTimer->start(300);
        auto* lineTimer = new QTimer(this);
        connect(lineTimer, &QTimer::timeout, this,
                [this] { label_->setText(QStringLiteral("Line %1").arg(++lines_)); });
        lineTimer->start(3000);
        mark("label, timers");
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!painted_) {
            painted_ = true;
            mark("first paint of the window");
        }
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(255, 255, 0));
        painter.drawImage(cellAt, cell_);
    }

private:
    void copyCell()
    {
        QPainter painter(&cell_);
        painter.drawImage(0, 0, strip_, frame_ * cellWidth, 0, cellWidth, cellHeight);
    }

    QImage strip_;
    QImage cell_;
    QLabel* label_ = nullptr;
    int frame_ = 0;
    int lines_ = 0;
    bool painted_ = false;
};

} // namespace yardstick
