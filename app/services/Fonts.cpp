#include "services/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace pm {

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // A substitute is only asked for when the machine lacks the font itself.
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    // Installed, Comic Neue is known to the system's font list already; its
    // files are added by hand only where that list lacks it.
    if (QFontDatabase::hasFamily(QStringLiteral("Comic Neue")))
        return;
    const QStringList folders = {QStringLiteral("/usr/share/fonts/opentype/comic-neue"),
                                 QStringLiteral("/usr/share/fonts/truetype/comic-neue")};
    for (const QString& folder : folders)
        for (const char* file : {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf"})
            if (QFile::exists(folder + '/' + file))
                QFontDatabase::addApplicationFont(folder + '/' + file);
}

QFont comicFont(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont systemFont(int pixelHeight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace pm
