// artrender: turns one of the SVG sources under content/art into a picture of
// an exact pixel size, antialiased, for the build to embed or install.
//
//   artrender IN.svg OUT.(png|bmp) WIDTHxHEIGHT [options]
//
//   --background RRGGBB   composite the drawing over this opaque colour
//                         (without it the result keeps its alpha channel)
//   --threshold N         before compositing, make every pixel either fully
//                         drawn (alpha >= N) or fully background: crisp edges
//                         for figures whose background is a transparent colour
//   --figure-replace A=B  in drawn pixels (after --threshold), colour A becomes B
//   --replace A=B         in the finished picture, colour A becomes B
//   --bands N             also write the picture cut into N bands of equal
//                         height, top to bottom, as OUT_1.png to OUT_N.png: a
//                         sheet's strips, each decoded alone when first needed
//
// An opaque picture is written as an RGB PNG whose rows carry no filter: the
// flat backgrounds compress as well as with libpng's chosen filters, and a
// strip decodes in about half the time, undoing no Paeth or average filter.
//
// The replacements keep a sheet's transparent colour out of its figure even
// where antialiasing happens to land on it. Runs without a display: the tool
// asks for Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineParser>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct ColourSwap {
    QRgb from;
    QRgb to;
};

bool parseColour(const QString &text, QRgb &out)
{
    QString hex = text.trimmed();
    if (hex.startsWith(u'#'))
        hex.remove(0, 1);
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok || hex.size() != 6)
        return false;
    out = qRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
    return true;
}

bool parseSwap(const QString &text, ColourSwap &out)
{
    const QStringList parts = text.split(u'=');
    return parts.size() == 2 && parseColour(parts[0], out.from) && parseColour(parts[1], out.to);
}

bool parseSize(const QString &text, QSize &out)
{
    const QStringList parts = text.toLower().split(u'x');
    if (parts.size() != 2)
        return false;
    bool okW = false;
    bool okH = false;
    out = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
    return okW && okH && out.width() > 0 && out.height() > 0;
}

void swapColours(QImage &image, const std::vector<ColourSwap> &swaps, bool drawnOnly)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (drawnOnly && qAlpha(line[x]) == 0)
                continue;
            const QRgb opaque = line[x] | 0xff000000u;
            for (const ColourSwap &swap : swaps) {
                if (opaque == (swap.from | 0xff000000u)) {
                    line[x] = (swap.to & 0x00ffffffu) | (line[x] & 0xff000000u);
                    break;
                }
            }
        }
    }
}

// Qt grumbles about a missing runtime directory on build machines; that
// says nothing about the picture, so keep it out of the build log.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "artrender: %s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<quint8>(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void putBigEndian(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xff));
}

void putChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    putBigEndian(out, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    putBigEndian(out, crc32(typed));
}

// An opaque picture as 8-bit RGB with filter None on every row; a picture
// with an alpha channel goes through Qt's writer.
bool savePng(const QImage &picture, const QString &file)
{
    if (picture.hasAlphaChannel())
        return picture.save(file, "PNG");
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray rows;
    const qsizetype rowBytes = static_cast<qsizetype>(rgb.width()) * 3;
    rows.reserve((rowBytes + 1) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        rows.append('\0');
        rows.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rowBytes);
    }
    QByteArray header;
    putBigEndian(header, static_cast<quint32>(rgb.width()));
    putBigEndian(header, static_cast<quint32>(rgb.height()));
    header.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, the one filter method, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    // qCompress puts the length in front of a plain zlib stream.
    putChunk(png, "IDAT", qCompress(rows, 9).mid(4));
    putChunk(png, "IEND", QByteArray());
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(png) == png.size() && out.flush();
}

int fail(const QString &message)
{
    std::fprintf(stderr, "artrender: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Render an SVG to a picture of an exact size.");
    parser.addHelpOption();
    parser.addPositionalArgument("input", "SVG source");
    parser.addPositionalArgument("output", "picture to write (.png or .bmp)");
    parser.addPositionalArgument("size", "WIDTHxHEIGHT in pixels");
    const QCommandLineOption backgroundOption("background", "Opaque background colour.", "RRGGBB");
    const QCommandLineOption thresholdOption("threshold", "Alpha threshold for crisp edges.", "N");
    const QCommandLineOption figureReplaceOption("figure-replace", "Swap a colour in drawn pixels.", "A=B");
    const QCommandLineOption replaceOption("replace", "Swap a colour in the finished picture.", "A=B");
    const QCommandLineOption bandsOption("bands", "Also write N horizontal bands.", "N");
    parser.addOptions({backgroundOption, thresholdOption, figureReplaceOption, replaceOption, bandsOption});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        return fail("expected IN.svg OUT WIDTHxHEIGHT");
    QSize size;
    if (!parseSize(args[2], size))
        return fail("bad size " + args[2]);

    QRgb background = 0;
    const bool hasBackground = parser.isSet(backgroundOption);
    if (hasBackground && !parseColour(parser.value(backgroundOption), background))
        return fail("bad background colour");
    int threshold = -1;
    if (parser.isSet(thresholdOption)) {
        bool ok = false;
        threshold = parser.value(thresholdOption).toInt(&ok);
        if (!ok || threshold < 1 || threshold > 255)
            return fail("threshold must be 1 to 255");
    }
    std::vector<ColourSwap> figureSwaps;
    std::vector<ColourSwap> finalSwaps;
    for (const QString &text : parser.values(figureReplaceOption)) {
        ColourSwap swap{};
        if (!parseSwap(text, swap))
            return fail("bad --figure-replace " + text);
        figureSwaps.push_back(swap);
    }
    for (const QString &text : parser.values(replaceOption)) {
        ColourSwap swap{};
        if (!parseSwap(text, swap))
            return fail("bad --replace " + text);
        finalSwaps.push_back(swap);
    }

    QSvgRenderer renderer(args[0]);
    if (!renderer.isValid())
        return fail("cannot read " + args[0]);

    QImage drawing(size, QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    drawing.convertTo(QImage::Format_ARGB32);

    if (threshold > 0) {
        for (int y = 0; y < drawing.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(drawing.scanLine(y));
            for (int x = 0; x < drawing.width(); ++x)
                line[x] = qAlpha(line[x]) >= threshold ? (line[x] | 0xff000000u) : 0u;
        }
    }
    swapColours(drawing, figureSwaps, true);

    QImage result;
    if (hasBackground) {
        result = QImage(size, QImage::Format_RGB32);
        result.fill(background);
        QPainter painter(&result);
        painter.drawImage(0, 0, drawing);
    } else {
        result = drawing;
    }
    swapColours(result, finalSwaps, false);

    const QString suffix = QFileInfo(args[1]).suffix().toLower();
    const char *format = suffix == "bmp" ? "BMP" : "PNG";
    if (suffix == "bmp" && result.hasAlphaChannel())
        result = result.convertToFormat(QImage::Format_RGB32);
    if (!(suffix == "bmp" ? result.save(args[1], format) : savePng(result, args[1])))
        return fail("cannot write " + args[1]);
    if (parser.isSet(bandsOption)) {
        bool ok = false;
        const int bands = parser.value(bandsOption).toInt(&ok);
        if (!ok || bands < 1 || result.height() % bands != 0)
            return fail("the bands must divide the height");
        const int bandHeight = result.height() / bands;
        const QString stem = args[1].left(args[1].size() - suffix.size() - 1);
        for (int i = 0; i < bands; ++i) {
            const QString band = QStringLiteral("%1_%2.png").arg(stem).arg(i + 1);
            if (!savePng(result.copy(0, i * bandHeight, result.width(), bandHeight), band))
                return fail("cannot write " + band);
        }
    }
    return 0;
}
