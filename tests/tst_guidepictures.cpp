/*
 * Renders the guide's pictures once and checks their names, sizes and colours against fixed
 * values. It then renders them a second time with another clock, program folder and language, and
 * compares the two sets pixel by pixel with a small tolerance. initTestCase runs first and fills
 * the two members the later tests read. The last test looks at the state left by both renderings,
 * so it has to stay behind the one that swaps the clock, folder and language and puts them back.
 */
#include "core/io/Clock.h"
#include "core/io/ProgramFolder.h"
#include "tools/GuidePictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The question before a roll call, as Qt lays its box out.
const QSize QuestionSize(400, 84);

// The pure yellow of a field that has the focus.
const QRgb Highlight = qRgb(0xFF, 0xFF, 0x00);

// Counts are in pixels of the image, not of the window: at double resolution one window pixel
// counts as four.
struct Colours
{
    int distinct = 0;
    // The share of the picture taken by its commonest colour.
    double commonest = 0;
    // Pixels of exactly the highlight colour; the blended shades at smoothed edges are not among
    // them.
    int highlighted = 0;
};

Colours coloursOf(const QImage& image)
{
    QHash<QRgb, int> counts;
    // This format stores a pixel in 32 bits, which is what lets a scan line be read as QRgb. The
    // alpha byte is set to 0xFF in the key, as qRgb does, so that the lookup of the highlight
    // colour finds its count.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xFF000000];
    }
    Colours c;
    c.distinct = int(counts.size());
    int most = 0;
    for (int n : std::as_const(counts))
        most = std::max(most, n);
    // A share between 0 and 1. The division needs an image with pixels; eachPicture compares the
    // size before it asks for the colours.
    c.commonest = double(most) / (double(rgb.width()) * rgb.height());
    c.highlighted = counts.value(Highlight);
    return c;
}

// The same picture, but for the smoothing of the edges of a few letters,
// which Qt's glyph cache may draw some shades apart within one process (two
// runs of the guide tool give the same bytes).
bool alike(const QImage& a, const QImage& b)
{
    // Has to come first, since the loops below use the width and height of one image to index
    // both.
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 apart = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (p[col] == q[col])
                continue;
            // A channel may be 16 steps apart but not 17, and a single pixel beyond that settles
            // the answer, however few others differ.
            if (qAbs(qRed(p[col]) - qRed(q[col])) > 16 ||
                qAbs(qGreen(p[col]) - qGreen(q[col])) > 16 ||
                qAbs(qBlue(p[col]) - qBlue(q[col])) > 16)
                return false;
            ++apart;
        }
    }
    // Under one pixel in a hundred may differ. For the question box, 800 x 168 = 134400 pixels,
    // 1343 differing pixels pass and 1344 do not. Whole numbers keep the limit exact.
    return apart * 100 < qint64(x.width()) * x.height();
}

} // namespace

class TestGuidePictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWindowOnce();
    void eachPicture_data();
    void eachPicture();
    void sameWhateverTheMachine();
    void leavesTheProgramAsItWas();

private:
    QList<GuidePictures::Picture> m_pictures;
    // Names only: a file added or removed by the rendering shows up, a change inside a file does
    // not.
    QStringList m_folderBefore;
};

void TestGuidePictures::initTestCase()
{
    // Listed before the first rendering, or files left behind by it would already be counted as
    // belonging there.
    m_folderBefore = QDir(ProgramFolder::path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString error;
    m_pictures = GuidePictures::RenderAll(&error);
    QVERIFY2(!m_pictures.isEmpty(), qPrintable(error));
}

void TestGuidePictures::everyWindowOnce()
{
    QStringList names;
    for (const GuidePictures::Picture& picture : std::as_const(m_pictures))
        names << picture.name;
    // The order counts too, so a picture that is missing, doubled or moved fails here.
    QCOMPARE(names, QStringList({"Password",       "Avvio",          "Visite_Giornaliere",
                                 "Aggiungi_Voce",  "Modifica_Voce",  "Presenti",
                                 "DomandaAppello", "Appello",        "Attesi",
                                 "Badge",          "VisiteInRete",   "Cerca_Storico",
                                 "MenuStorico",    "Storico_Visite", "ConfermaPassword",
                                 "Impostazioni",   "Informativa",    "RegistroModifiche",
                                 "Conservazione",  "Statistiche",    "StatisticheTabella"}));
}

void TestGuidePictures::eachPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("window");
    // True where a field with the focus is in the picture, which eachPicture recognises by its
    // amount of pure yellow.
    QTest::addColumn<bool>("highlight");

    const QSize screen(1016, 713);
    QTest::newRow("login") << "Password" << QSize(388, 405) << true;
    QTest::newRow("start menu") << "Avvio" << screen << false;
    QTest::newRow("today's register") << "Visite_Giornaliere" << screen << false;
    QTest::newRow("entry") << "Aggiungi_Voce" << QSize(572, 381) << true;
    QTest::newRow("exit") << "Modifica_Voce" << QSize(572, 381) << true;
    QTest::newRow("who is inside") << "Presenti" << QSize(960, 461) << false;
    QTest::newRow("roll call's question") << "DomandaAppello" << QuestionSize << false;
    QTest::newRow("roll call") << "Appello" << QSize(960, 461) << false;
    QTest::newRow("expected visitors") << "Attesi" << QSize(760, 461) << false;
    QTest::newRow("today's register in a network") << "VisiteInRete" << screen << false;
    // A label of 89 x 36 mm and a card of 86 x 54 mm, 24 pixels apart.
    QTest::newRow("badges") << "Badge" << QSize(336 + 24 + 325, 204) << false;
    QTest::newRow("archive search") << "Cerca_Storico" << screen << false;
    QTest::newRow("date selection") << "MenuStorico" << screen << false;
    QTest::newRow("archive viewer") << "Storico_Visite" << screen << false;
    QTest::newRow("password again") << "ConfermaPassword" << QSize(388, 214) << true;
    QTest::newRow("settings") << "Impostazioni" << QSize(900, 430) << false;
    QTest::newRow("privacy notice") << "Informativa" << QSize(720, 620) << false;
    QTest::newRow("log of changes") << "RegistroModifiche" << QSize(900, 490) << false;
    QTest::newRow("retention") << "Conservazione" << QSize(600, 440) << false;
    QTest::newRow("statistics") << "Statistiche" << screen << false;
    QTest::newRow("statistics' tables") << "StatisticheTabella" << screen << false;
}

void TestGuidePictures::eachPicture()
{
    QFETCH(QString, name);
    QFETCH(QSize, window);
    QFETCH(bool, highlight);

    // Found by name, so the rows of the table need not follow the order of the pictures.
    const auto found = std::find_if(m_pictures.cbegin(), m_pictures.cend(),
                                    [&](const auto& picture) { return picture.name == name; });
    QVERIFY(found != m_pictures.cend());
    QCOMPARE(found->window, window);
    // Drawn at twice the window's size: the login window of 388 x 405 gives an image of 776 x 810
    // pixels.
    QCOMPARE(found->image.size(), window * 2);
    QCOMPARE(found->image.devicePixelRatio(), 2.0);

    const Colours colours = coloursOf(found->image);
    QVERIFY2(colours.distinct > 200, qPrintable(QString::number(colours.distinct)));
    // A window is mostly not of one colour; a printed page mostly paper, and
    // a message box its plain ground.
    const double plainest =
        name == QStringLiteral("Badge") || name == QStringLiteral("DomandaAppello") ? 0.9 : 0.6;
    QVERIFY2(colours.commonest < plainest, qPrintable(QString::number(colours.commonest)));
    // The highlight, a yellow field or the yellow frame of one, takes more
    // than the yellow letters of a title.
    const int highlightArea = 1000 * 4;
    // The limit is 1000 window pixels, or 4000 in the image. Without a highlight the count must
    // stay below 2000, so a picture between 2000 and 3999 fails whichever way it is marked.
    if (highlight)
        QVERIFY2(colours.highlighted >= highlightArea,
                 qPrintable(QString::number(colours.highlighted)));
    else
        QVERIFY2(colours.highlighted < highlightArea / 2,
                 qPrintable(QString::number(colours.highlighted)));
}

void TestGuidePictures::sameWhateverTheMachine()
{
    // Another day, another program folder with a register of that day, and
    // another language: none of them may reach the pictures.
    QTemporaryDir other;
    ProgramFolder::setPathForTests(other.path());
    QFile day(other.filePath(QStringLiteral("Registro_Visite_del_05_03_2024.acx")));
    QVERIFY(day.open(QIODevice::WriteOnly));
    day.write("Ingresso: 07:00   Qualcun Altro   Pass n. 99   Uscita: 08:00   \r\n");
    // Closing writes the buffered text out, so a rendering that did look into this folder would
    // find the visit.
    day.close();
    const QDateTime elsewhen(QDate(2031, 11, 20), QTime(18, 5));
    Clock::setSourceForTests([elsewhen] { return elsewhen; });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QString error;
    const QList<GuidePictures::Picture> again = GuidePictures::RenderAll(&error);
    // Everything is put back before the comparisons, because a failed one leaves the function at
    // once and would carry the foreign settings into the next test.
    QLocale::setDefault(QLocale::system());
    ProgramFolder::setPathForTests({});
    Clock::setSourceForTests({});
    // Also keeps the index below within both lists.
    QCOMPARE(again.size(), m_pictures.size());
    for (qsizetype i = 0; i < again.size(); ++i)
        QVERIFY2(alike(again[i].image, m_pictures[i].image), qPrintable(again[i].name));
}

void TestGuidePictures::leavesTheProgramAsItWas()
{
    QCOMPARE(QDir(ProgramFolder::path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             m_folderBefore);
    // Both sides go through QDir, so a trailing separator in one of them makes no difference.
    QCOMPARE(QDir(ProgramFolder::path()).absolutePath(),
             QDir(QCoreApplication::applicationDirPath()).absolutePath());
    // The two times are read one after the other, hence a margin. A clock still set to 2031 would
    // be far outside it.
    QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(QLocale(), QLocale::system());
    // Zero would mean that the text cursor no longer blinks in the program.
    QVERIFY(QGuiApplication::styleHints()->cursorFlashTime() > 0);
    // Windows may still exist after the rendering, but none may be left showing.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), window->metaObject()->className());
}

QTEST_MAIN(TestGuidePictures)
#include "tst_guidepictures.moc"
