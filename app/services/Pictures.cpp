#include "services/Pictures.h"

#include "media/Resample.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImageReader>
#include <QResource>

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <utility>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifdef POCKETMIN_HAVE_ART
#include "ArtResources.h"
#endif

namespace pm {

PixelBuffer bufferOf(QImage image)
{
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_RGB32);
    PixelBuffer buffer(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(buffer.row(y), image.constScanLine(y), sizeof(Pixel) * image.width());
    return buffer;
}

void initPictures()
{
#ifdef POCKETMIN_HAVE_ART
    static const bool once = [] {
        pocketminInitArt();
        return true;
    }();
    (void)once;
#endif
}

void releaseEmbeddedArt()
{
    initPictures();
    // The bytes of every picture lie in one constant array of the program's
    // read-only data, which is never written: its pages can be dropped and
    // come back from the program's file unchanged.
    static const std::pair<std::uintptr_t, std::uintptr_t> pages = [] {
        std::uintptr_t first = UINTPTR_MAX, end = 0;
        QDirIterator it(QStringLiteral(":/art"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QResource resource(it.next());
            if (!resource.isValid() || resource.data() == nullptr || resource.size() <= 0)
                continue;
            const auto at = reinterpret_cast<std::uintptr_t>(resource.data());
            first = std::min(first, at);
            end = std::max(end, at + static_cast<std::uintptr_t>(resource.size()));
        }
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        if (first >= end || page == 0)
            return std::pair<std::uintptr_t, std::uintptr_t>{0, 0};
        // Whole pages inside the array only.
        return std::pair<std::uintptr_t, std::uintptr_t>{(first + page - 1) / page * page, end / page * page};
    }();
    if (pages.second > pages.first)
        ::madvise(reinterpret_cast<void*>(pages.first), pages.second - pages.first, MADV_DONTNEED);
}

QIcon windowIcon()
{
    initPictures();
    // Given as pictures: a file name would make Qt look through its icon
    // plug-ins for one that reads the kind of file.
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap(QStringLiteral(":/art/icon_%1.png").arg(size)));
    return icon;
}

void useProgramIcon()
{
    static bool given = false;
    if (std::exchange(given, true))
        return;
    QGuiApplication::setWindowIcon(windowIcon());
}

namespace {

QString artFile(const QString& name, int scale, const QString& suffix = {})
{
    if (scale <= 1)
        return QStringLiteral(":/art/%1%2.png").arg(name, suffix);
    return QStringLiteral(":/art/%1@%2x%3.png").arg(name).arg(scale).arg(suffix);
}

} // namespace

QPixmap loadPicture(const QString& name, Density density)
{
    initPictures();
    if (density.unit())
        return QPixmap(artFile(name, 1));
    QImage image(artFile(name, density.source()));
    const QSize plain = QImageReader(artFile(name, 1)).size();
    if (!plain.isValid())
        return {};
    const QSize wanted(density.device(plain.width()), density.device(plain.height()));
    if (image.isNull())
        image = QImage(artFile(name, 1));
    if (image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(density.factor());
    return QPixmap::fromImage(std::move(image));
}

PixelBuffer scaledTo(const PixelBuffer& picture, int width, int height)
{
    if (picture.width() == width && picture.height() == height)
        return picture;
    return resampled(picture, {0, 0, picture.width(), picture.height()}, width, height);
}

namespace {

PixelBuffer decodeFile(const QString& file)
{
    QImageReader reader(file);
    const QSize size = reader.size();
    if (size.isValid() && reader.imageFormat() == QImage::Format_RGB32) {
        // Decoded straight into the buffer: no second copy of a large sheet
        // passes through the heap.
        PixelBuffer buffer(size.width(), size.height());
        QImage into(reinterpret_cast<uchar*>(buffer.data()), size.width(), size.height(),
                    size.width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
        if (reader.read(&into) && into.constBits() == reinterpret_cast<const uchar*>(buffer.data()))
            return buffer;
        if (into.isNull())
            return {};
        return bufferOf(into);
    }
    return bufferOf(reader.read());
}

} // namespace

PixelBuffer loadSheet(const QString& name, int scale)
{
    initPictures();
    if (scale <= 1)
        return decodeFile(artFile(name, 1));
    if (QImageReader(artFile(name, scale)).size().isValid())
        return decodeFile(artFile(name, scale));
    PixelBuffer plain = decodeFile(artFile(name, 1));
    return scaledTo(plain, plain.width() * scale, plain.height() * scale);
}

namespace {

// A sheet embedded as its strips only: the rows asked for come from the
// strips they lie in.
SheetSource stripSheet(const QString& name, int scale)
{
    QSize strip = QImageReader(artFile(name, scale, QStringLiteral("_1"))).size();
    if (!strip.isValid())
        return PixelBuffer();
    int strips = 1;
    while (QImageReader(artFile(name, scale, QStringLiteral("_%1").arg(strips + 1))).size() == strip)
        ++strips;
    const int width = strip.width(), band = strip.height();
    return SheetSource(width, band * strips, [name, scale, width, band](int top, int count) {
        const auto stripFile = [&](int n) { return artFile(name, scale, QStringLiteral("_%1").arg(n)); };
        if (top % band == 0 && count == band)
            return decodeFile(stripFile(top / band + 1));
        PixelBuffer rows(width, count);
        for (int n = top / band; n * band < top + count; ++n) {
            const PixelBuffer part = decodeFile(stripFile(n + 1));
            if (part.width() != width || part.height() != band)
                continue;
            // only the rows that lie in this strip are kept from it
            for (int y = std::max(0, n * band - top); y < std::min(count, (n + 1) * band - top); ++y)
                std::memcpy(rows.row(y), part.row(top + y - n * band), sizeof(Pixel) * width);
        }
        return rows;
    });
}

} // namespace

SheetSource laterSheet(const QString& name, int scale)
{
    initPictures();
    if (scale > 1) {
        if (!QImageReader(artFile(name, scale)).size().isValid()) {
            SheetSource strips = stripSheet(name, scale);
            if (strips.decodeRows)
                return strips;
            return loadSheet(name, scale);
        }
        const QString file = artFile(name, scale);
        const QSize size = QImageReader(file).size();
        return SheetSource(size.width(), size.height(), [file](int top, int count) {
            QImageReader reader(file);
            reader.setClipRect(QRect(0, top, QImageReader(file).size().width(), count));
            return bufferOf(reader.read());
        });
    }
    const QString file = QStringLiteral(":/art/%1.png").arg(name);
    const QSize size = QImageReader(file).size();
    if (!size.isValid())
        return PixelBuffer();
    return SheetSource(size.width(), size.height(), [name, file, size](int top, int count) {
        if (top == 0 && count == size.height())
            return decodeFile(file);
        // A strip of its own, when the picture comes cut into strips of this
        // height (":/art/<name>_<n>.png", n from 1).
        if (count > 0 && top % count == 0) {
            const QString strip = QStringLiteral(":/art/%1_%2.png").arg(name).arg(top / count + 1);
            if (QImageReader(strip).size() == QSize(size.width(), count))
                return decodeFile(strip);
        }
        QImageReader reader(file);
        reader.setClipRect(QRect(0, top, size.width(), count));
        PixelBuffer rows = bufferOf(reader.read());
        // The whole picture passed through the heap on its way: give the
        // memory back rather than keep it for a decode that may not come.
        ::malloc_trim(0);
        return rows;
    });
}

QImage imageView(const PixelBuffer& buffer)
{
    return QImage(reinterpret_cast<const uchar*>(buffer.data()), buffer.width(), buffer.height(),
                  buffer.width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
}

} // namespace pm
