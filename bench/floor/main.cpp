// pocketmin_floor: the least a Qt program can do to show what the idle pet
// shows, as the yardstick for the pet's own running cost (bench/measure_idle.sh
// runs both side by side). A 173 x 388 window keeps one 233 x 175 picture,
// changes a strip of it every 300 ms and asks for a repaint of that picture's
// rectangle only, and sets a label's text every 3 s. Nothing else: no style
// sheet, no buttons, no sound, no settings file.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int windowWidth = 173;
constexpr int windowHeight = 388;
constexpr int cellWidth = 233;
constexpr int cellHeight = 175;
constexpr int stripHeight = 25;  // 7 strips make up the cell
const QPoint cellAt(0, 24);      // where the pet stands in his own window

class FloorWindow : public QWidget {
public:
    FloorWindow() : cell_(cellWidth, cellHeight, QImage::Format_RGB32)
    {
        setWindowTitle(QStringLiteral("Pocketmin floor"));
        setFixedSize(windowWidth, windowHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
        cell_.fill(QColor(0, 0, 128));

        label_ = new QLabel(QStringLiteral("Line 0"), this);
        label_->setGeometry(0, 208, 177, 57);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        auto* frameTimer = new QTimer(this);
        connect(frameTimer, &QTimer::timeout, this, [this] { nextFrame(); });
        frameTimer->start(300);
        auto* lineTimer = new QTimer(this);
        connect(lineTimer, &QTimer::timeout, this, [this] {
            label_->setText(QStringLiteral("Line %1").arg(++lines_));
        });
        lineTimer->start(3000);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(255, 255, 0));
        painter.drawImage(cellAt, cell_);
    }

private:
    // A cheap change to the picture: one strip takes the next shade, as a
    // sprite cell would be copied in, and only the picture's rectangle is
    // asked to be repainted.
    void nextFrame()
    {
        const int strip = frames_ % (cellHeight / stripHeight);
        const int shade = (frames_ * 37) % 256;
        ++frames_;
        QPainter painter(&cell_);
        painter.fillRect(0, strip * stripHeight, cellWidth, stripHeight, QColor(shade, 64, 255 - shade));
        painter.end();
        update(QRect(cellAt, cell_.size()));
    }

    QImage cell_;
    QLabel* label_ = nullptr;
    int frames_ = 0;
    int lines_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.show();
    return app.exec();
}
