// Draws SVG pictures into PNG files at every scaling of PictureScales, for a
// build whose Qt has no SVG support; or, with --drawn, into the build's
// drawing at 100 % of BuildDrawing, with the carried fonts of FONTS_FOLDER,
// for the first window of a build that has it; or, with --icon, into the
// build's drawings of the window icon at BuildDrawing's icon sizes. Run by
// the build.
//   accolix_renderpictures OUTPUT_FOLDER PICTURE.svg...
//   accolix_renderpictures --drawn FONTS_FOLDER OUTPUT_FOLDER PICTURE.svg...
//   accolix_renderpictures --icon OUTPUT_FOLDER PICTURE.svg
#include "widgets/BuildDrawing.h"
#include "widgets/PictureScales.h"
#include "widgets/ProgramFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

QImage drawn(QSvgRenderer& renderer, int percent)
{
    const QSize size = (QSizeF(renderer.defaultSize()) * percent / 100.0).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

// As the window icon draws itself at that size.
QImage iconAt(QSvgRenderer& renderer, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, BuildDrawing::IconArea(renderer.defaultSize(), image.rect()));
    painter.end();
    return image;
}

bool written(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    std::fprintf(stderr, "%s: cannot be written\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool drawing = !args.isEmpty() && args.first() == QLatin1String("--drawn");
    const bool icon = !args.isEmpty() && args.first() == QLatin1String("--icon");
    if (drawing && args.size() > 1) {
        ProgramFonts::LoadFrom(args[1]);
        args = args.mid(2);
    }
    if (icon)
        args = args.mid(1);
    if (args.size() < 2) {
        std::fputs("usage: accolix_renderpictures [--drawn FONTS_FOLDER | --icon] OUTPUT_FOLDER "
                   "PICTURE.svg...\n",
                   stderr);
        return 2;
    }
    const QDir out(args[0]);
    // A machine with one of the windows' faces would draw other texts: its
    // drawing is left empty, and the program draws the picture itself.
    const bool sameFaces = drawing && ProgramFonts::EveryFaceStoodIn(QFontDatabase::families());
    for (const QString& svg : args.mid(1)) {
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "%s: not a picture\n", qPrintable(svg));
            return 1;
        }
        if (drawing) {
            const QByteArray bytes =
                sameFaces ? BuildDrawing::Encode(drawn(renderer, 100)) : QByteArray();
            if (!written(out.filePath(BuildDrawing::NameFor(QFileInfo(svg).fileName())), bytes))
                return 1;
            continue;
        }
        if (icon) {
            for (const int pixels : BuildDrawing::IconSizes)
                if (!written(
                        out.filePath(BuildDrawing::IconNameFor(QFileInfo(svg).fileName(), pixels)),
                        BuildDrawing::Encode(iconAt(renderer, pixels))))
                    return 1;
            continue;
        }
        for (const int percent : PictureScales::Percents) {
            const QString png =
                out.filePath(PictureScales::PngFor(QFileInfo(svg).fileName(), percent));
            if (!drawn(renderer, percent).save(png, "PNG")) {
                std::fprintf(stderr, "%s: cannot be written\n", qPrintable(png));
                return 1;
            }
        }
    }
    return 0;
}
