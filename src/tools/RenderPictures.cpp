// Draws SVG pictures into PNG files at every scaling of PictureScales, for a
// build whose Qt has no SVG support; run by that build.
//   accolix_renderpictures OUTPUT_FOLDER PICTURE.svg...
#include "widgets/PictureScales.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Must exist before the next line, since arguments() needs an application object, and SVG text
    // needs the fonts it sets up.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: accolix_renderpictures OUTPUT_FOLDER PICTURE.svg...\n", stderr);
        return 2;
    }
    const QDir out(args[0]);
    // The first picture that fails ends the run with 1; PNG files written before it stay.
    for (const QString& svg : args.mid(1)) {
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "%s: not a picture\n", qPrintable(svg));
            return 1;
        }
        for (const int percent : PictureScales::Percents) {
            // Rounded to whole pixels: a default size of 25 by 25 at 150 percent is 37.5, so the
            // image is 38 by 38.
            const QSize size = (QSizeF(renderer.defaultSize()) * percent / 100.0).toSize();
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, which would show wherever the SVG paints
            // nothing.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
            painter.end();
            const QString png =
                out.filePath(PictureScales::PngFor(QFileInfo(svg).fileName(), percent));
            // save creates no folders, so the output folder must already exist.
            if (!image.save(png, "PNG")) {
                std::fprintf(stderr, "%s: cannot be written\n", qPrintable(png));
                return 1;
            }
        }
    }
    return 0;
}
