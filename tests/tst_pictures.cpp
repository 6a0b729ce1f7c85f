// The pictures as a build without Qt Svg (Windows) carries them: drawn by the
// renderer into PNG at every scaling, and the scaling chosen for a display.
#include "widgets/PictureScales.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void scalingForTheDisplay_data();
    void scalingForTheDisplay();
    void everyPictureAtEveryScaling();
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
            QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            vectors.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
            painter.end();
            // Compared as PNG keeps them, without premultiplied alpha.
            QVERIFY2(png.convertToFormat(QImage::Format_ARGB32) ==
                         drawn.convertToFormat(QImage::Format_ARGB32),
                     qPrintable(QStringLiteral("%1 at %2 %").arg(name).arg(percent)));
        }
    }
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
