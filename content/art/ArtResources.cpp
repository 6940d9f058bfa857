#include "ArtResources.h"

#include <QtCore/QtGlobal>

// Q_INIT_RESOURCE has to stand outside any namespace.
static void initArtResource()
{
    Q_INIT_RESOURCE(art_first);
    Q_INIT_RESOURCE(art);
}

void pocketminInitArt()
{
    initArtResource();
}
