#include "platform/Pictures.h"

#include <QImageReader>

#include <cstring>
#include <malloc.h>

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
    // Copied row by row, so the two sides need not agree on the distance between rows;
    // constScanLine keeps the image from detaching into another copy.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(buffer.row(y), image.constScanLine(y), sizeof(Pixel) * image.width());
    return buffer;
}

void initPictures()
{
#ifdef POCKETMIN_HAVE_ART
    // The static's initialiser runs once, however many loaders call this; without the embedded art
    // the function does nothing.
    static const bool once = [] {
        pocketminInitArt();
        return true;
    }();
    (void)once;
#endif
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

QPixmap loadPicture(const QString& name)
{
    initPictures();
    return QPixmap(QStringLiteral(":/art/%1.png").arg(name));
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
        // This image only borrows the buffer's memory, so the buffer must outlive it.
        QImage into(reinterpret_cast<uchar*>(buffer.data()), size.width(), size.height(),
                    size.width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
        // The reader may put an image of its own in place of the one given. Only an unchanged
        // address shows that the pixels landed in the buffer; otherwise they are copied over from
        // the new image.
        if (reader.read(&into) && into.constBits() == reinterpret_cast<const uchar*>(buffer.data()))
            return buffer;
        if (into.isNull())
            return {};
        return bufferOf(into);
    }
    return bufferOf(reader.read());
}

} // namespace

PixelBuffer loadSheet(const QString& name)
{
    initPictures();
    return decodeFile(QStringLiteral(":/art/%1.png").arg(name));
}

SheetSource laterSheet(const QString& name)
{
    initPictures();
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

// Built on const data, so a write through the view makes Qt copy the pixels first and the buffer
// keeps its own. The buffer must outlive the view.
QImage imageView(const PixelBuffer& buffer)
{
    return QImage(reinterpret_cast<const uchar*>(buffer.data()), buffer.width(), buffer.height(),
                  buffer.width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
}

} // namespace pm
