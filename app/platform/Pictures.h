// Pictures between Qt and the core: the embedded art as plain pixel buffers,
// and a core buffer shown through a QImage that shares its memory.
#pragma once

#include "platform/PixelBuffer.h"
#include "sprite/MBSprite.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace pm {

// One of the embedded pictures (":/art/<name>.png") as an opaque buffer; an
// empty buffer when it cannot be loaded.
PixelBuffer loadSheet(const QString& name);
// The same picture known by its size only, decoded when first needed.
SheetSource laterSheet(const QString& name);
QPixmap loadPicture(const QString& name);
// Any picture as an opaque buffer; an empty buffer for a null image.
PixelBuffer bufferOf(QImage image);
// A view of the buffer, without a copy; valid while the buffer is unchanged in size.
QImage imageView(const PixelBuffer& buffer);
void initPictures();
// The program's icon in the sizes a title bar and a window switcher show.
QIcon windowIcon();

} // namespace pm
