#include "platform/Pictures.h"

#include <cstring>

#ifdef POCKETMIN_HAVE_ART
#include "ArtResources.h"
#endif

namespace pm {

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
    QImage image(QStringLiteral(":/art/%1.png").arg(name));
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_RGB32);
    PixelBuffer buffer(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(buffer.row(y), image.constScanLine(y), sizeof(Pixel) * image.width());
    return buffer;
}

QImage imageView(const PixelBuffer& buffer)
{
    return QImage(reinterpret_cast<const uchar*>(buffer.data()), buffer.width(), buffer.height(),
                  buffer.width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
}

} // namespace pm
