#include "TestSupport.h"

#include "widgets/Look.h"
#include "widgets/ProgramFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

// Puts the fonts of the build's program folder into the test's program folder.
void copyBuiltFonts(const TestEnvironment& env)
{
    const QDir built(QStringLiteral(ACCOLIX_BUILT_PROGRAM_DIR "fonts"));
    const QStringList fonts = built.entryList({QStringLiteral("*.ttf")}, QDir::Files);
    // A failed check leaves only this helper, not the test that called it, so the caller asks
    // QTest::currentTestFailed() before it goes on.
    QVERIFY2(fonts.size() >= 3, qPrintable(built.path()));
    QVERIFY(QDir(env.folder()).mkpath(QStringLiteral("fonts")));
    for (const QString& name : fonts)
        QVERIFY(QFile::copy(built.filePath(name), env.file(QStringLiteral("fonts/") + name)));
}

// A carried font under a family of its own, which no system has: the same
// file with its family's name changed where the file names it.
void writeRenamedFont(const TestEnvironment& env, const QString& name, const QString& family)
{
    QFile built(QStringLiteral(ACCOLIX_BUILT_PROGRAM_DIR "fonts/DejaVuSans.ttf"));
    QVERIFY(built.open(QIODevice::ReadOnly));
    QByteArray font = built.readAll();
    const QString carried = QStringLiteral("DejaVu Sans");
    QCOMPARE(family.size(), carried.size());
    const auto utf16be = [](const QString& text) {
        QByteArray bytes;
        for (const QChar c : text)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        return bytes;
    };
    const QByteArray before = font;
    font.replace(carried.toLatin1(), family.toLatin1());
    font.replace(utf16be(carried), utf16be(family));
    QVERIFY(font != before);
    QVERIFY(QDir(env.folder()).mkpath(QStringLiteral("fonts")));
    env.writeFile(QStringLiteral("fonts/") + name, font);
}

// Whether windows asking for the family draw with it.
bool drawnWith(const QString& family)
{
    return QFontDatabase::families().contains(family) &&
           QFontInfo(QFont(family, 13)).family() == family;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

    // The folder whose fonts are loaded; it outlives the tests, since Qt
    // reads a loaded font's file again whenever it draws with it.
    std::unique_ptr<TestEnvironment> m_withFonts;

private slots:
    void withoutFontsFolderTheSystemsAreUsed();
    void fontsOfTheProgramFolderAreLoaded();
    void windowFamiliesGetTheFolderFonts_data();
    void windowFamiliesGetTheFolderFonts();
    void standInsOnlyForTheFacesTheSystemLacks_data();
    void standInsOnlyForTheFacesTheSystemLacks();
    // Last: fonts added after the font database is made are Qt's own.
    void fontsAfterTheFontDatabaseAreLoadedToo();
};

void TestFonts::withoutFontsFolderTheSystemsAreUsed()
{
    TestEnvironment env;
    // Announced before the call that logs it. The test also fails when the announced warning never
    // comes, so this line checks that the missing folder is reported.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^No fonts folder .*fonts - ")));
    QVERIFY(ProgramFonts::Load().isEmpty());
}

void TestFonts::fontsOfTheProgramFolderAreLoaded()
{
    m_withFonts = std::make_unique<TestEnvironment>();
    TestEnvironment& env = *m_withFonts;
    copyBuiltFonts(env);
    if (QTest::currentTestFailed())
        return;
    // A damaged file is passed over, with its path in the log.
    env.writeFile(QStringLiteral("fonts/Rotta.ttf"), "not a font");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Cannot load the font .*Rotta\\.ttf")));

    writeRenamedFont(env, QStringLiteral("Provax.ttf"), QStringLiteral("Provax Sans"));
    if (QTest::currentTestFailed())
        return;

    // First in the test, before Qt's font database is made, as at the start of
    // the program.
    const QStringList families = ProgramFonts::Load();
    for (const char* family : {"Liberation Mono", "Liberation Sans", "DejaVu Sans", "Provax Sans"})
        QVERIFY2(families.contains(QLatin1String(family)), family);
    QVERIFY(drawnWith(QStringLiteral("Provax Sans")));
}

// Once Qt's font database is made, the fonts of a folder are still drawn with.
void TestFonts::fontsAfterTheFontDatabaseAreLoadedToo()
{
    (void)QFontDatabase::families();
    TestEnvironment env;
    writeRenamedFont(env, QStringLiteral("Provaz.ttf"), QStringLiteral("Provaz Sans"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ProgramFonts::Load(), QStringList{QStringLiteral("Provaz Sans")});
    QVERIFY(drawnWith(QStringLiteral("Provaz Sans")));
}

void TestFonts::windowFamiliesGetTheFolderFonts_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("drawnWith");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("visit lines") << "Courier New"
                                 << "Liberation Mono" << true;
    QTest::newRow("guide") << "Arial"
                           << "Liberation Sans" << false;
    QTest::newRow("windows") << "Verdana"
                             << "DejaVu Sans" << false;
    QTest::newRow("status lines") << "Tahoma"
                                  << "DejaVu Sans" << false;
}

void TestFonts::windowFamiliesGetTheFolderFonts()
{
    QFETCH(QString, asked);
    QFETCH(QString, drawnWith);
    QFETCH(bool, fixedPitch);
    // Run by itself, this test stops here instead of judging whatever fonts the machine happens to
    // have.
    QVERIFY2(m_withFonts, "the fonts are loaded by the test before");
    // QFontInfo tells the family Qt really draws with, while QFont would only repeat the one asked
    // for.
    const QFontInfo info(Look::font(asked, 13));
    // A machine that has the family itself draws with it.
    if (QFontDatabase::hasFamily(asked)) {
        QCOMPARE(info.family(), asked);
        return;
    }
    QCOMPARE(info.family(), drawnWith);
    QCOMPARE(info.fixedPitch(), fixedPitch);
}

void TestFonts::standInsOnlyForTheFacesTheSystemLacks_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("drawnWithCarried");
    const QStringList all = {"Courier New", "Arial", "Verdana", "Tahoma"};
    QTest::newRow("Windows") << QStringList{"Arial", "Calibri", "Courier New", "Tahoma", "Verdana"}
                             << QStringList{};
    // Wine brings its own Tahoma and none of the others.
    QTest::newRow("Wine") << QStringList{"Tahoma", "Liberation Sans", "Wingdings"}
                          << QStringList{"Courier New", "Arial", "Verdana"};
    QTest::newRow("none") << QStringList{} << all;
    // Family names match whatever their case: "ARIAL" counts as Arial, so nothing is missing.
    QTest::newRow("other case") << QStringList{"ARIAL", "courier new", "Verdana", "tahoma"}
                                << QStringList{};
}

void TestFonts::standInsOnlyForTheFacesTheSystemLacks()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, drawnWithCarried);
    const QHash<QString, QString> carried = {{"Courier New", "Liberation Mono"},
                                             {"Arial", "Liberation Sans"},
                                             {"Verdana", "DejaVu Sans"},
                                             {"Tahoma", "DejaVu Sans"}};
    QList<ProgramFonts::StandIn> expected;
    for (const QString& face : drawnWithCarried)
        expected.append({face, carried[face]});
    QCOMPARE(ProgramFonts::Missing(installed), expected);
    QCOMPARE(ProgramFonts::EveryFaceStoodIn(installed), expected.size() == carried.size());
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
