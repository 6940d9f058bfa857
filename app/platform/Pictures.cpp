#include "platform/Pictures.h"

#include <QImageReader>

#include <cstring>

#ifdef POCKETMIN_HAVE_ART
#include "ArtResources.h"
#endif

namespace pm {

namespace {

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

} // namespace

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

QPixmap loadPicture(const QString& name)
{
    initPictures();
    return QPixmap(QStringLiteral(":/art/%1.png").arg(name));
}

PixelBuffer loadSheet(const QString& name)
{
    initPictures();
    QImageReader reader(QStringLiteral(":/art/%1.png").arg(name));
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

SheetSource laterSheet(const QString& name)
{
    initPictures();
    const QSize size = QImageReader(QStringLiteral(":/art/%1.png").arg(name)).size();
    if (!size.isValid())
        return PixelBuffer();
    return SheetSource(size.width(), size.height(), [name] { return loadSheet(name); });
}

QImage imageView(const PixelBuffer& buffer)
{
    return QImage(reinterpret_cast<const uchar*>(buffer.data()), buffer.width(), buffer.height(),
                  buffer.width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
}

} // namespace pm
