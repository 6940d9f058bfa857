#include "GalleryWindow.h"

#include "Accessibility.h"
#include "games/Roster.h"
#include "services/DensityWatch.h"
#include "services/DisplayText.h"
#include "services/Fonts.h"
#include "services/Pictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <exception>
#include <utility>

namespace pm {

namespace {

// The chamber's picture: the installed "parl.bmp", then one in the current
// folder instead when there is one (the later load wins). None: an empty picture.
PixelBuffer loadParl(const std::filesystem::path& installDir)
{
    PixelBuffer picture;
    for (const QString& file : {QString::fromStdString((installDir / "parl.bmp").string()),
                                QStringLiteral("parl.bmp")}) {
        // A file that gives an empty buffer does not replace the picture found before it.
        if (QFileInfo(file).isFile())
            if (PixelBuffer loaded = bufferOf(QImage(file)); !loaded.empty())
                picture = std::move(loaded);
    }
    return picture;
}

// The chamber's picture at a density, from the file the plain one came from:
// the one drawn for the whole density beside it ("parl@2x.bmp"), reduced when
// the density lies between two, or the plain picture enlarged.
PixelBuffer loadParlAt(const std::filesystem::path& installDir, const PixelBuffer& plain,
                       Density density)
{
    // An empty result at 1x means that no separate dense picture is needed.
    if (plain.empty() || density.unit())
        return {};
    const QString dense = QStringLiteral("parl@%1x.bmp").arg(density.source());
    PixelBuffer picture;
    for (const auto& [file, denseFile] :
         {std::pair{QString::fromStdString((installDir / "parl.bmp").string()),
                    QString::fromStdString((installDir / dense.toStdString()).string())},
          std::pair{QStringLiteral("parl.bmp"), dense}}) {
        // The same test as in loadParl(), so the last usable plain file wins here too and its
        // folder decides which dense file counts.
        if (!QFileInfo(file).isFile() || bufferOf(QImage(file)).empty())
            continue;
        // Overwrites the result of the earlier folder even when there is no dense file here;
        // otherwise the installed dense picture could appear in place of a different plain one.
        picture = QFileInfo(denseFile).isFile() ? bufferOf(QImage(denseFile)) : PixelBuffer();
        // The dense picture must be an exact multiple: for a plain one of 500 x 200 and a source
        // of 2, only 1000 x 400 is accepted.
        if (picture.width() != plain.width() * density.source()
            || picture.height() != plain.height() * density.source())
            picture = PixelBuffer();
    }
    if (picture.empty())
        picture = plain;
    return scaledTo(picture, density.device(plain.width()), density.device(plain.height()));
}

// Labels paint with Window and WindowText, lists with Base and Text, so setting both pairs serves
// either kind of widget.
void setColours(QWidget* w, QColor back, QColor text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

// The item has no owner until the caller adds it to a list, which then deletes it.
QListWidgetItem* lineItem(const std::string& text, int height)
{
    auto* item = new QListWidgetItem(displayText(text));
    item->setSizeHint(QSize(0, height));
    return item;
}

} // namespace

GalleryWindow::GalleryWindow(GameServices services)
    : game_(*this, services, loadRoster(services.installDir / rosterFileName)),
      view_(*this, game_.surface, [this] { return game_.density(); }, SurfaceView::Manner::Gathered),
      installDir_(services.installDir)
{
    setObjectName(QStringLiteral("shootout"));
    setWindowTitle(QStringLiteral("MP Shooting Gallery"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(Shootout::clientWidth, Shootout::clientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);

    game_.setupSprite(loadSheet(QStringLiteral("mps")));
    guarded([this, &services] { game_.FormCreate(loadParl(services.installDir)); });
    buildControls();
    // Built at 1x; the denser pictures are taken when the gallery is first
    // shown on a denser screen.
    densityWatch_ = new DensityWatch(this, [this](Density density) { followDensity(density); },
                                     Density());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The walking speeds are pixels a tick at about 18 ticks a second; the
    // timer runs from the first paint on, and only while the window is seen.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(Shootout::tickMs);
    connect(timer1_, &QTimer::timeout, this,
            [this] { view_.gathering([this] { guarded([this] { game_.Timer1Timer(); }); }); });
    access::nameControls(this);
    setTabOrder(listBox2_, free_);
    setTabOrder(free_, listBox1_);
    hide();
}

GalleryWindow::~GalleryWindow() = default;

void GalleryWindow::buildControls()
{
    stats_ = new QLabel(displayText(game_.stats()), this);
    stats_->setObjectName(QStringLiteral("stats"));
    stats_->setGeometry(0, 0, 169, 21);
    stats_->setFont(comicFont(13));
    stats_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stats_->setAutoFillBackground(true);
    setColours(stats_, Qt::white, Qt::black);

    auto* label2 = new QLabel(QStringLiteral("You have killed:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(0, 16, 169, 25);
    label2->setFont(comicFont(16));
    label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label2->setAutoFillBackground(true);
    setColours(label2, Qt::white, Qt::black);

    listBox2_ = new QListWidget(this);
    listBox2_->setObjectName(QStringLiteral("ListBox2"));
    listBox2_->setGeometry(0, 40, 169, 165);
    listBox2_->setFont(comicFont(13));
    setColours(listBox2_, Qt::black, Qt::red);
    // Every row of a list has its one height: a move or an addition lays out
    // no row's text again to learn its size.
    listBox2_->setUniformItemSizes(true);
    for (const std::string& name : game_.obituary())
        listBox2_->addItem(lineItem(name, 18));

    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setGeometry(-4, 204, 541, 21);
    listBox1_->setFont(comicFont(13));
    listBox1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColours(listBox1_, Qt::white, Qt::black);
    listBox1_->setUniformItemSizes(true);
    for (int i = 0; i < game_.rosterSize(); ++i)
        listBox1_->addItem(lineItem(game_.entry(i), 16));

    free_ = new QPushButton(QStringLiteral("Free"), this);
    free_->setObjectName(QStringLiteral("Free"));
    free_->setGeometry(472, 180, 45, 21);
    free_->setFont(comicFont(13));
    connect(free_, &QPushButton::clicked, this, [this] { game_.FreeClick(); });

    for (QWidget* control : {static_cast<QWidget*>(stats_), static_cast<QWidget*>(label2),
                             static_cast<QWidget*>(listBox2_), static_cast<QWidget*>(listBox1_),
                             static_cast<QWidget*>(free_)})
        control->setCursor(Qt::ArrowCursor);
}

// Exceptions must not travel through Qt's event loop, so handlers that call into the game go
// through here. Only std::exception is caught; the result is false after a failure.
bool GalleryWindow::guarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        QMessageBox::critical(this, QStringLiteral("Pocketmin"), verbatimText(error.what()));
    }
    return false;
}

void GalleryWindow::followDensity(Density density)
{
    guarded([this, density] {
        game_.setDensity(density, loadSheet(QStringLiteral("mps"), density.source()),
                         loadParlAt(installDir_, game_.parlBitmap, density),
                         loadSheet(QStringLiteral("mps")));
    });
    view_.densityChanged();
}

// --- GalleryHost ----------------------------------------------------------------------------

void GalleryWindow::surfaceChanged(Rect area)
{
    view_.changed(area);
}

void GalleryWindow::repaintNow()
{
    view_.repaintNow();
}

void GalleryWindow::showDrawingNow()
{
    view_.showDrawingNow();
}

void GalleryWindow::statsChanged(const std::string& text)
{
    const QString caption = displayText(text);
    if (stats_->text() != caption)
        stats_->setText(caption);
}

void GalleryWindow::obituaryAdded(const std::string& name)
{
    // The list shows nine names; the newest kill is the one to see.
    listBox2_->addItem(lineItem(name, 18));
    listBox2_->scrollToBottom();
}

void GalleryWindow::rosterMoved(int from, int to)
{
    // The item is taken out first, so "to" is its row in the finished list: moving 2 to 5 shifts
    // rows 3 to 5 up by one. An invalid "from" yields null and changes nothing.
    if (QListWidgetItem* item = listBox1_->takeItem(from))
        listBox1_->insertItem(to, item);
}

void GalleryWindow::rosterReplaced()
{
    // Rewrites the texts in place and stops at the shorter of the two; rows are neither added nor
    // removed.
    for (int i = 0; i < listBox1_->count() && i < game_.rosterSize(); ++i)
        listBox1_->item(i)->setText(displayText(game_.entry(i)));
}

bool GalleryWindow::freeMp()
{
    if (!form3_ && freedMaker_)
        form3_ = std::exchange(freedMaker_, nullptr)();
    if (!form3_)
        return false;
    const bool out = form3_->isVisible();
    form3_->show();
    form3_->raise();
    return !out;
}

// --- window events ----------------------------------------------------------------------------

void GalleryWindow::paintEvent(QPaintEvent* event)
{
    view_.paint(event);
}

void GalleryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The ticks missed while hidden come first, then the paint: the tiles,
    // and at the very first showing the game's set-up.
    guarded([this] { game_.shown(); });
    listBox1_->scrollToTop();
    update();
    // Asked after shown(), so the window's timer follows the state the game is in by then.
    if (game_.timerEnabled())
        timer1_->start();
}

void GalleryWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer1_->stop();
    game_.hidden();
}

bool GalleryWindow::onFreeArea(QPoint at) const
{
    // childAt() is also null outside the window, where moves still arrive while a button is held,
    // hence the test against rect().
    return rect().contains(at) && childAt(at) == nullptr;
}

void GalleryWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // BANG() is given no position, so this is how the game learns where the shot is aimed.
    if (onFreeArea(at))
        game_.shot(at.x(), at.y());
}

void GalleryWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // A double click ends with a second release that is no click of its own.
    const bool endsDoubleClick = std::exchange(releaseEndsDoubleClick_, false);
    if (event->button() == Qt::LeftButton && !endsDoubleClick
        && onFreeArea(event->position().toPoint()))
        guarded([this] { game_.BANG(); });
}

void GalleryWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends press, release, double click, release for two quick clicks. The first release
    // fires, the double click fires here, and the flag makes the last release silent: two clicks,
    // two shots.
    releaseEndsDoubleClick_ = true;
    if (onFreeArea(event->position().toPoint()))
        guarded([this] { game_.BANG(); });
}

} // namespace pm
