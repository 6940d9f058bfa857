/*
 * Loads the Comic Neue files at most once and builds fonts sized in pixels. registerFonts() lets
 * Comic Neue stand in for Comic Sans MS only where that family is absent, so comicFont() asks for
 * one name either way.
 */
#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace pm {

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    // Set before the files are tried, so a run that finds none is not repeated.
    done = true;
    const QStringList folders = {QStringLiteral("/usr/share/fonts/opentype/comic-neue"),
                                 QStringLiteral("/usr/share/fonts/truetype/comic-neue")};
    // One file that loads is enough: addApplicationFont() gives -1 on failure.
    bool loaded = false;
    for (const QString& folder : folders)
        for (const char* file : {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf"})
            if (QFile::exists(folder + '/' + file))
                loaded |= QFontDatabase::addApplicationFont(folder + '/' + file) >= 0;
    if (loaded && !QFontDatabase::families().contains(QStringLiteral("Comic Sans MS")))
        QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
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
