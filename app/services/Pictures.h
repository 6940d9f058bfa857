// Pictures between Qt and the core: the embedded art as plain pixel buffers,
// and a core buffer shown through a QImage that shares its memory.
#pragma once

#include "media/Density.h"
#include "media/PixelBuffer.h"
#include "sprite/MBSprite.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace pm {

// One of the embedded pictures (":/art/<name>.png") as an opaque buffer; an
// empty buffer when it cannot be loaded. With a scale of 2 or 3, the picture
// drawn for that many device pixels to the pixel (":/art/<name>@2x.png"), or
// the plain one enlarged when there is none.
PixelBuffer loadSheet(const QString& name, int scale = 1);
// The same picture known by its size only, decoded when first needed; at a
// scale above 1 it may come as strips only (":/art/<name>@2x_<n>.png").
SheetSource laterSheet(const QString& name, int scale = 1);
// A picture for a label or a button, drawn for the density (reduced once from
// the whole density above it where it lies between two), its device pixel
// ratio set to match.
QPixmap loadPicture(const QString& name, Density density = {});
// Any picture as an opaque buffer; an empty buffer for a null image.
PixelBuffer bufferOf(QImage image);
// A picture of the size given enlarged or reduced to size (a good filter).
PixelBuffer scaledTo(const PixelBuffer& picture, int width, int height);
// A view of the buffer, without a copy; valid while the buffer is unchanged in size.
QImage imageView(const PixelBuffer& buffer);
void initPictures();
// The pages of the art built into the program that decoding has read are
// handed back to the system: they stay in its file cache, outside the pet's
// memory, and are read in again when a picture is next decoded.
void releaseEmbeddedArt();
// The program's icon in the sizes a title bar and a window switcher show.
QIcon windowIcon();
// Gives the program's windows windowIcon(), the ones up and the ones to come;
// once, the first call (after the pet's first frame, or before a question
// that comes ahead of it).
void useProgramIcon();

} // namespace pm
