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

    // The damaged file lies beside the good ones, so this also shows that one failure does not end
    // the loading.
    const QStringList families = ProgramFonts::Load();
    for (const char* family : {"Liberation Mono", "Liberation Sans", "DejaVu Sans"})
        QVERIFY2(families.contains(QLatin1String(family)), family);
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
    // The lists are compared in order. For Wine that is Courier New with Liberation Mono, Arial
    // with Liberation Sans, then Verdana with DejaVu Sans; Tahoma is left out as it is installed.
    QList<ProgramFonts::StandIn> expected;
    for (const QString& face : drawnWithCarried)
        expected.append({face, carried[face]});
    QCOMPARE(ProgramFonts::Missing(installed), expected);
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
