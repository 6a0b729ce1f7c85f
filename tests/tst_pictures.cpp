// The pictures as a build without Qt Svg (Windows) carries them: drawn by the
// renderer into PNG at every scaling, and the scaling chosen for a display;
// and the first window's picture as the build drew it.
#include "widgets/BuildDrawing.h"
#include "widgets/PictureScales.h"
#include "widgets/ProgramFonts.h"
#include "widgets/TImage.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QResource>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A picture as the program draws it at a size.
QImage drawnAt(QSvgRenderer& vectors, const QSize& size)
{
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    vectors.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return drawn;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void scalingForTheDisplay_data();
    void scalingForTheDisplay();
    void everyPictureAtEveryScaling();
    void theFirstWindowsPictureAsTheBuildDrewIt();
    void aDrawingNotWholeIsNone_data();
    void aDrawingNotWholeIsNone();
    void theWindowIconAsTheBuildDrewIt();
};

void TestPictures::scalingForTheDisplay_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("png");
    QTest::newRow("100 %") << 1.0 << 100 << ":/images/logo-100.png";
    QTest::newRow("125 %") << 1.25 << 125 << ":/images/logo-125.png";
    QTest::newRow("150 %") << 1.5 << 150 << ":/images/logo-150.png";
    QTest::newRow("175 %: drawn down from 200 %") << 1.75 << 200 << ":/images/logo-200.png";
    QTest::newRow("200 %") << 2.0 << 200 << ":/images/logo-200.png";
    QTest::newRow("250 %") << 2.5 << 300 << ":/images/logo-300.png";
    QTest::newRow("400 %: the largest there is") << 4.0 << 300 << ":/images/logo-300.png";
}

void TestPictures::scalingForTheDisplay()
{
    QFETCH(double, ratio);
    QFETCH(int, percent);
    QFETCH(QString, png);
    QCOMPARE(PictureScales::PercentFor(ratio), percent);
    QCOMPARE(PictureScales::PngFor(QStringLiteral(":/images/logo.svg"), percent), png);
}

// Each picture of the program, at each scaling, at its size times the
// scaling, and the same picture as the SVG draws.
void TestPictures::everyPictureAtEveryScaling()
{
    QTemporaryDir out;
    const QDir images(QStringLiteral(PICTURES_DIR));
    QStringList svgs;
    for (const QString& name : images.entryList({QStringLiteral("*.svg")}, QDir::Files))
        svgs << images.filePath(name);
    QVERIFY(svgs.size() > 20);
    QProcess renderer;
    renderer.start(QStringLiteral(RENDERPICTURES_PATH), QStringList{out.path()} + svgs);
    QVERIFY(renderer.waitForFinished(120000));
    QCOMPARE(renderer.exitCode(), 0);

    for (const QString& svg : svgs) {
        QSvgRenderer vectors(svg);
        const QString name = QFileInfo(svg).fileName();
        for (const int percent : PictureScales::Percents) {
            const QImage png(QDir(out.path()).filePath(PictureScales::PngFor(name, percent)));
            const QSize size = (QSizeF(vectors.defaultSize()) * percent / 100.0).toSize();
            QCOMPARE(png.size(), size);
            const QImage drawn = drawnAt(vectors, size);
            // Compared as PNG keeps them, without premultiplied alpha.
            QVERIFY2(png.convertToFormat(QImage::Format_ARGB32) ==
                         drawn.convertToFormat(QImage::Format_ARGB32),
                     qPrintable(QStringLiteral("%1 at %2 %").arg(name).arg(percent)));
        }
    }
}

// What the program shows at start-up in place of drawing the picture: the
// same pixels as this machine draws, where it has the build's faces; none
// where it has others.
void TestPictures::theFirstWindowsPictureAsTheBuildDrewIt()
{
    const QString svg = QStringLiteral(":/images/login_logo.svg");
    const QResource resource(BuildDrawing::NameFor(svg));
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    const QImage built = BuildDrawing::Decode(resource.uncompressedData());
    if (!ProgramFonts::EveryFaceStoodIn(QFontDatabase::families())) {
        QCOMPARE(resource.uncompressedSize(), 0);
        return;
    }
    QSvgRenderer vectors(svg);
    const QImage drawn = drawnAt(vectors, vectors.defaultSize());
    QCOMPARE(built, drawn);
    QCOMPARE(BuildDrawing::Decode(BuildDrawing::Encode(drawn)), drawn);
}

void TestPictures::aDrawingNotWholeIsNone_data()
{
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 20, 30, 40));
    const QByteArray whole = BuildDrawing::Encode(image);
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("the header alone") << whole.left(BuildDrawing::HeaderSize);
    QTest::newRow("a pixel short") << whole.chopped(4);
    QTest::newRow("a byte more") << whole + 'x';
    QTest::newRow("another mark") << QByteArray(whole).replace(0, 4, "PNG ");
    QByteArray noWidth = whole;
    noWidth.replace(4, 4, QByteArray(4, '\0'));
    QTest::newRow("no width") << noWidth;
    QByteArray huge = whole;
    huge.replace(8, 4, QByteArray("\xff\xff\xff\x7f", 4));
    QTest::newRow("a height past any picture") << huge;
}

void TestPictures::aDrawingNotWholeIsNone()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(BuildDrawing::Decode(bytes).isNull());
}

// The window icon at the sizes X11 asks for, as the build drew it, and at
// any other size as drawn here: the same pixels as its SVG gives, in a
// square as large, without drawing the SVG for the first window.
void TestPictures::theWindowIconAsTheBuildDrewIt()
{
    const QString svg = QStringLiteral(":/images/logo.svg");
    QSvgRenderer vectors(svg);
    QCOMPARE(vectors.defaultSize().width(), vectors.defaultSize().height());
    const QIcon icon = TImage::Icon(svg);
    for (const int pixels : {16, 32, 64, 128, 48, 20}) {
        const bool built =
            std::find(std::begin(BuildDrawing::IconSizes), std::end(BuildDrawing::IconSizes),
                      pixels) != std::end(BuildDrawing::IconSizes);
        const QResource resource(BuildDrawing::IconNameFor(svg, pixels));
        QCOMPARE(resource.isValid(), built);
        if (built)
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        QImage drawn(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        vectors.render(&painter, QRectF(drawn.rect()));
        painter.end();
        QCOMPARE(icon.pixmap(QSize(pixels, pixels)).toImage(), drawn);
        if (built)
            QCOMPARE(BuildDrawing::Decode(resource.uncompressedData()), drawn);
    }
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
