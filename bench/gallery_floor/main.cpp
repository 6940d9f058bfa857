// pocketmin_gallery_floor: the plain Qt program that shows what the pet shows
// with his shooting gallery open, the yardstick of bench/measure_gallery.sh.
// Two windows: the idle pet's yellow window as pocketmin_floor has it
// (FloorWindow.h), and a 520 x 221 window titled "MP Shooting Gallery" with
// the same controls in the same places (two labels, the obituary list, the
// roster list, the Free button) over the chamber's picture tiled once at start.
// Every 55 ms a figure of the gallery's sheet walks on as the gallery's does:
// four or five cells drawn a tick, 5 to 20 pixels on and one tick in three a
// jerk back, each cell drawn over the clean tiles, and a repaint asked of the
// rectangle those cells cover only. At the right edge the figure starts again
// at the left, the whole window is repainted, and the roster's next entry moves
// to its top. Nothing else: no shots, no sound, no settings file, no fonts of
// its own, none of the pet's code.
//
// Usage: pocketmin_gallery_floor [DATA_FOLDER]
//   DATA_FOLDER holds parl.bmp and roster.txt (default ../share/pocketmin
//   beside the program).
#include "ArtResources.h"
#include "FloorWindow.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <random>

namespace {

constexpr int clientWidth = 520;
constexpr int clientHeight = 221;
// The frame the gallery's rules measure the chamber by.
constexpr int outerWidth = 528;
constexpr int outerHeight = 248;
constexpr int cell = 32;

class GalleryFloor : public QWidget {
public:
    explicit GalleryFloor(const QString& data)
        : random_(std::random_device{}()),
          clean_(clientWidth, clientHeight, QImage::Format_RGB32)
    {
        setWindowTitle(QStringLiteral("MP Shooting Gallery"));
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint
                       | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setFixedSize(clientWidth, clientHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::CrossCursor);

        // The chamber, tiled once; each cell drawn over it.
        clean_.fill(QColor(192, 192, 192));
        const QImage tile = QImage(data + QStringLiteral("/parl.bmp")).convertToFormat(QImage::Format_RGB32);
        if (!tile.isNull()) {
            QPainter painter(&clean_);
            for (int y = 0; y < outerHeight; y += tile.height())
                for (int x = 0; x < outerWidth; x += tile.width())
                    painter.drawImage(x, y, tile);
        }
        surface_ = clean_;
        // The four figures, white made transparent.
        const QImage sheet = QImage(QStringLiteral(":/art/mps.png")).convertToFormat(QImage::Format_ARGB32);
        for (int frame = 0; frame < 4; ++frame) {
            QImage figure = sheet.copy(frame * cell, 0, cell, cell);
            for (int y = 0; y < cell; ++y) {
                auto* line = reinterpret_cast<QRgb*>(figure.scanLine(y));
                for (int x = 0; x < cell; ++x)
                    if ((line[x] & 0xffffff) == 0xffffff)
                        line[x] = 0;
            }
            figures_[frame] = figure.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }

        auto* stats = new QLabel(QStringLiteral("lab:417 Con:164 othr:78"), this);
        stats->setGeometry(0, 0, 169, 21);
        auto* killed = new QLabel(QStringLiteral("You have killed:"), this);
        killed->setGeometry(0, 16, 169, 25);
        for (QLabel* label : {stats, killed}) {
            label->setAutoFillBackground(true);
            QPalette p = label->palette();
            p.setColor(QPalette::Window, Qt::white);
            label->setPalette(p);
        }
        auto* obituary = new QListWidget(this);
        obituary->setGeometry(0, 40, 169, 165);
        roster_ = new QListWidget(this);
        roster_->setGeometry(-4, 204, 541, 21);
        roster_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QFile list(data + QStringLiteral("/roster.txt"));
        if (list.open(QIODevice::ReadOnly | QIODevice::Text))
            roster_->addItems(QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        auto* free = new QPushButton(QStringLiteral("Free"), this);
        free->setGeometry(472, 180, 45, 21);

        place(145, draw(outerHeight - 50));
        nextTarget();
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { tick(); });
        timer->start(55);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& area : event->region())
            painter.drawImage(area.topLeft(), surface_, area);
    }

private:
    int draw(int bound) { return bound > 0 ? std::uniform_int_distribution<int>(0, bound - 1)(random_) : 0; }

    // The figure drawn where it stands, over the clean tiles.
    QRect place(int x, int y)
    {
        x_ = x;
        y_ = y;
        const QRect area = QRect(x, y, cell, cell) & surface_.rect();
        QPainter painter(&surface_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), clean_, area);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(x, y, figures_[frame_]);
        return area;
    }

    void tick()
    {
        QRect changed;
        auto walk = [&](int dx) { changed |= place(x_, y_); x_ += dx; };
        walk(5);
        for (int i = 0; i < 3; ++i)
            walk(draw(6));
        if (draw(3) == 1)
            walk(draw(6) - 16);
        update(changed);
        if (x_ + cell >= outerWidth) {
            x_ = 172;
            y_ = draw(outerHeight - 150);
            surface_ = clean_;
            repaint();
            nextTarget();
        }
    }

    // The roster's next entry comes to its top and sets the figure's party.
    void nextTarget()
    {
        if (roster_->count() > 1)
            roster_->insertItem(0, roster_->takeItem(draw(roster_->count())));
        const QString entry = roster_->count() > 0 ? roster_->item(0)->text() : QString();
        frame_ = entry.contains(QLatin1String("Conservative")) ? 0
            : entry.contains(QLatin1String("Labour"))          ? 1
                                                               : 2;
    }

    std::minstd_rand random_;
    QImage clean_;
    QImage surface_;
    QImage figures_[4];
    QListWidget* roster_ = nullptr;
    int x_ = 0, y_ = 0;
    int frame_ = 2;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    pocketminInitArt();
    const QString data = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pocketmin");
    yardstick::FloorWindow pet;
    pet.move(40, 40);
    pet.show();
    GalleryFloor gallery(data);
    gallery.move(260, 40);
    gallery.show();
    return app.exec();
}
