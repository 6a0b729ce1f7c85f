/*
 * Exercises the two desk aids that follow the visit register: the day's list of expected visitors
 * and the roll call. Imported tables pass through ExpectedVisitors into ExpectedList, which writes
 * the day file and matches its names against register lines. RollCall receives the same kind of
 * lines, keeps its state in a file while it runs, and turns into an outcome that Keep writes out.
 * Tests that touch the disk build their own CoreEnvironment first, because the lists and calls are
 * never handed a folder, yet their files are looked for in that one.
 */
#include "CoreSupport.h"

#include "core/desk/ExpectedList.h"
#include "core/desk/ExpectedVisitors.h"
#include "core/desk/RollCall.h"
#include "core/register/VisitLine.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Visitor = ExpectedVisitors::Visitor;

// The UTF-8 byte-order mark. Both the day list and the roll call files are expected to begin with
// it.
const QByteArray Bom = "\xEF\xBB\xBF";
const QDate Day(2024, 3, 5);
// Carries the same date as Day, written day first; the two must be changed together or Load will
// look for another file.
const QString ListName = QStringLiteral("Visitatori_Attesi_del_05_03_2024.txt");

// Builds a register line through the real composer, so the tests do not depend on its layout. An
// empty exit means the visitor is still inside.
QString line(const QString& time, const QString& name, const QString& pass = "7",
             const QString& exit = {}, const QString& note = {})
{
    return VisitLine::Compose({time, name, pass, exit, note});
}

// Writes the low byte of each UTF-16 unit first, after the mark FF FE: U+674E becomes 4E 67.
// Characters beyond U+FFFF need no special care, as their two surrogates are simply two units.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes = "\xFF\xFE";
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QStringList names(const QList<Visitor>& visitors)
{
    QStringList list;
    for (const Visitor& visitor : visitors)
        list << visitor.name;
    return list;
}

} // namespace

class TestDesk : public QObject
{
    Q_OBJECT

private slots:
    void importTable_data();
    void importTable();
    void importSkipsNamesAlreadyExpected();
    void importWritesTheDayList();
    void importThatCannotBeWrittenChangesNothing();
    void dayListRoundTrip();
    void dayListNotReadWholeIsKeptAside_data();
    void dayListNotReadWholeIsKeptAside();
    void arrivalMatching_data();
    void arrivalMatching();
    void arrivalsFollowTheRegister();
    void suggestions_data();
    void suggestions();
    void rollCallFollowsTheRegister();
    void rollCallOutcomeFile_data();
    void rollCallOutcomeFile();
    void rollCallOutcomeThatCannotBeWritten();
    void rollCallOutlivesTheProgram();
    void rollCallFileNotTakenUp_data();
    void rollCallFileNotTakenUp();
    void rollCallThatCannotBeWrittenIsToldOnce();
};

void TestDesk::importTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<int>("ignored");

    const QString accented = QStringLiteral("Niccolò Bèrtoli");
    QTest::newRow("UTF-8, semicolons, heading")
        << QStringLiteral("Nome;Note\r\nMario Rossi;Ditta Bianchi\r\n%1;\r\n")
               .arg(accented)
               .toUtf8()
        << QStringList{"Mario Rossi", accented} << QStringList{"Ditta Bianchi", ""} << 0;
    // Without a heading the first row is already a visitor and must not be swallowed.
    QTest::newRow("UTF-8 with its mark, commas, no heading")
        << Bom + QStringLiteral("%1,sala 2\nAnna Verdi\n").arg(accented).toUtf8()
        << QStringList{accented, "Anna Verdi"} << QStringList{"sala 2", ""} << 0;
    // F2 and E8 are not followed by continuation bytes here, so the table cannot be UTF-8. Byte 80
    // tells Windows-1252 from Latin-1, where it would be a control character instead of the euro
    // sign.
    QTest::newRow("Windows-1252, tabs, euro sign")
        << QByteArray("NOME E COGNOME\tNOTE\r\nNiccol\xF2 B\xE8rtoli\tcauzione 5 \x80\r\n")
        << QStringList{accented} << QStringList{QStringLiteral("cauzione 5 €")} << 0;
    QTest::newRow("UTF-16 with its mark")
        << utf16le(QStringLiteral("nome\tnote\r\n李小龍\tospite\r\n")) << QStringList{"李小龍"}
        << QStringList{"ospite"} << 0;
    // Inside quotes a separator belongs to the field, a doubled quote stands for one, and a line
    // break becomes a blank without ending the row. Four physical pieces of text thus give two
    // visitors.
    QTest::newRow("quoted fields as spreadsheets write them")
        << QByteArray("\"Rossi, Mario\",\"sala \"\"A\"\"\"\n\"Verdi\nAnna\",x\n")
        << QStringList{"Rossi, Mario", "Verdi Anna"} << QStringList{"sala \"A\"", "x"} << 0;
    // The two rows with a separator but no name make up the count of 2; the blank lines add
    // nothing to it.
    QTest::newRow("empty names are ignored, blank lines are no rows")
        << QByteArray("Nome;Note\n;senza nome\n   ;\n\n\nMario Rossi;\n\r\n")
        << QStringList{"Mario Rossi"} << QStringList{""} << 2;
    // The first cell must match a heading as a whole; a test on its beginning would lose this
    // visitor.
    QTest::newRow("a name that only looks like the heading")
        << QByteArray("Nomellini Carla;ospite\n") << QStringList{"Nomellini Carla"}
        << QStringList{"ospite"} << 0;
    // The literal is split after \x7F because b is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    QTest::newRow("control characters become blanks")
        << QByteArray("Mario\x01Rossi;a\x7F"
                      "b\n")
        << QStringList{"Mario Rossi"} << QStringList{"a b"} << 0;

    // Cut at the entry window's limits by whole characters: an emoji across
    // the 50th place is not cut in half.
    const QString long50 = QString(49, QLatin1Char('x')) + QStringLiteral("😀") + "yyy";
    // Notes stop at 60 characters, so 70 come back as 60. In the name, the emoji takes two UTF-16
    // units, the 50th and 51st; a cut at 50 would split it, so it goes entirely and 49 remain.
    // Cutting does not count the row as ignored.
    const QString note = QString(70, QLatin1Char('n'));
    QTest::newRow("names and notes cut at the limits")
        << (long50 + ";" + note + "\n").toUtf8() << QStringList{QString(49, QLatin1Char('x'))}
        << QStringList{QString(60, QLatin1Char('n'))} << 0;

    QByteArray many = "Nome;Note\n";
    QStringList first;
    QStringList notes;
    // One row more than the limit of 10,000: the last is dropped and counted as ignored. The
    // heading takes up none of the places.
    for (int n = 1; n <= 10001; ++n) {
        many += QByteArray("Visitatore ") + QByteArray::number(n) + ";\n";
        if (n <= 10000) {
            first << QStringLiteral("Visitatore %1").arg(n);
            notes << QString();
        }
    }
    QTest::newRow("10,001 rows") << many << first << notes << 1;
}

void TestDesk::importTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QStringList, notes);
    QFETCH(int, ignored);
    const ExpectedVisitors::Imported imported = ExpectedVisitors::Parse(bytes);
    // The fetched column hides the helper of the same name, hence the leading colons.
    QCOMPARE(::names(imported.visitors), names);
    QStringList gotNotes;
    for (const Visitor& visitor : imported.visitors)
        gotNotes << visitor.note;
    QCOMPARE(gotNotes, notes);
    QCOMPARE(imported.ignored, ignored);
}

void TestDesk::importSkipsNamesAlreadyExpected()
{
    // The last argument leaves room for one new visitor. The first row repeats someone already
    // expected, Anna Verdi takes the place, her second row repeats the table itself, and Luca Neri
    // finds no room: one taken, three ignored.
    const ExpectedVisitors::Imported imported = ExpectedVisitors::Parse(
        "mario ROSSI ;x\nAnna Verdi\nanna verdi\nLuca Neri\n", {{"Mario Rossi", ""}}, 1);
    QCOMPARE(names(imported.visitors), QStringList{"Anna Verdi"});
    QCOMPARE(imported.ignored, 3);
}

void TestDesk::importWritesTheDayList()
{
    CoreEnvironment env;
    env.writeFile("elenco.csv", "Nome;Note\nMario Rossi;Ditta Bianchi\nLi Wei;李\n");
    ExpectedList list;
    // A day without a list file is no failure; Load succeeds and the list is empty.
    QVERIFY(list.Load(Day));
    // Attached after Load, so that the count covers the import alone: one signal for the whole
    // table, not one per visitor.
    QSignalSpy changed(&list, &ExpectedList::changed);
    const auto imported = list.Import(env.file("elenco.csv"));
    QVERIFY(imported);
    QCOMPARE(imported->visitors.size(), 2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(env.readFile(ListName),
             Bom + QStringLiteral("Mario Rossi\tDitta Bianchi\r\nLi Wei\t李\r\n").toUtf8());

    // A second import adds what is new.
    env.writeFile("altro.txt", "Mario Rossi\nCarla Bo\n");
    // Mario Rossi is already listed and counts as ignored; Carla Bo goes to the end, so earlier
    // positions stay valid.
    const auto again = list.Import(env.file("altro.txt"));
    QVERIFY(again);
    QCOMPARE(again->ignored, 1);
    QCOMPARE(names(list.visitors()), (QStringList{"Mario Rossi", "Li Wei", "Carla Bo"}));

    // Position 1 is Li Wei. Nothing is saved explicitly, so a second list that loads the same day
    // shows that Remove itself wrote the file.
    QVERIFY(list.Remove(1));
    ExpectedList reread;
    QVERIFY(reread.Load(Day));
    QCOMPARE(names(reread.visitors()), (QStringList{"Mario Rossi", "Carla Bo"}));

    QVERIFY(!list.Import(env.file("non-esiste.csv")));
}

void TestDesk::importThatCannotBeWrittenChangesNothing()
{
#ifdef Q_OS_UNIX
    CoreEnvironment env;
    env.writeFile(ListName, Bom + "Mario Rossi\t\r\n");
    env.writeFile("elenco.csv", QByteArray(200, 'x') + "\nAnna Verdi\n");
    ExpectedList list;
    QVERIFY(list.Load(Day));
    {
        // The existing file takes 17 bytes and fits under the limit; the longer one does not, even
        // with its first name cut to 50 characters. The table is written beforehand, so that only
        // the import meets the limit.
        FileSizeLimit limit(20);
        QVERIFY(!list.Import(env.file("elenco.csv")));
    }
    // Memory and disk must agree after a failed write: neither may hold the new names.
    QCOMPARE(names(list.visitors()), QStringList{"Mario Rossi"});
    QCOMPARE(env.readFile(ListName), Bom + "Mario Rossi\t\r\n");
#else
    QSKIP("needs a file-size limit");
#endif
}

void TestDesk::dayListRoundTrip()
{
    // The second visitor has letters outside ASCII and an empty note, which must come back as
    // empty rather than shift or drop the row.
    const QList<Visitor> visitors{{"Mario Rossi", "Ditta Bianchi"}, {"Zoë 李", ""}};
    const QByteArray bytes = ExpectedVisitors::Format(visitors);
    QVERIFY(bytes.startsWith(Bom));
    QVERIFY(bytes.endsWith("\r\n"));
    const auto back = ExpectedVisitors::ParseFile(bytes);
    QVERIFY(back);
    QCOMPARE(*back, visitors);
}

void TestDesk::dayListNotReadWholeIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("folder");
    // The length is given because a QByteArray built from the literal alone would stop at the NUL.
    QTest::newRow("a NUL byte") << Bom + QByteArray("Mario\0Rossi\t\r\n", 15) << false;
    QTest::newRow("bytes that are not UTF-8") << QByteArray("Niccol\xF2\t\r\n") << false;
    QTest::newRow("a folder in its place") << QByteArray() << true;
}

void TestDesk::dayListNotReadWholeIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    CoreEnvironment env;
    if (folder)
        QVERIFY(QDir(env.folder()).mkdir(ListName));
    else
        env.writeFile(ListName, bytes);
    ExpectedList list;
    const Result<QString> kept = list.Load(Day);
    QVERIFY(kept);
    // Load still counts as a success here; its value is the path under which the unreadable file
    // was put aside.
    QCOMPARE(*kept, env.file(ListName + ".illeggibile"));
    QVERIFY(list.visitors().isEmpty());
    // What was kept must be byte for byte the original, since it may be the only copy of that
    // day's names.
    if (!folder)
        QCOMPARE(env.readFile(ListName + ".illeggibile"), bytes);
    // The list starts anew beside what was kept.
    env.writeFile("elenco.csv", "Anna Verdi\n");
    QVERIFY(list.Import(env.file("elenco.csv")));
    QCOMPARE(env.readFile(ListName), Bom + "Anna Verdi\t\r\n");
}

void TestDesk::arrivalMatching_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("arrived");
    QTest::newRow("same name") << "Mario Rossi"
                               << "Mario Rossi" << true;
    QTest::newRow("letter case aside") << "Mario Rossi"
                                       << "MARIO rossi" << true;
    QTest::newRow("accented letters in either case") << "Élise Blé"
                                                     << "élise BLÉ" << true;
    QTest::newRow("surrounding blanks aside") << "  Mario Rossi "
                                              << "Mario Rossi" << true;
    QTest::newRow("inner blanks count") << "Mario Rossi"
                                        << "Mario  Rossi" << false;
    QTest::newRow("part of the name is not the name") << "Mario Rossi"
                                                      << "Mario" << false;
    QTest::newRow("an accent counts") << "Nicolo"
                                      << "Nicolò" << false;
}

void TestDesk::arrivalMatching()
{
    QFETCH(QString, expected);
    QFETCH(QString, entered);
    QFETCH(bool, arrived);
    CoreEnvironment env;
    env.writeFile("elenco.csv", (expected + "\nAltro Ospite\n").toUtf8());
    // The register first: the arrivals are counted when the list comes.
    ExpectedList list;
    // The second line belongs to nobody on the list and is already completed, so it must not
    // affect the count.
    const QStringList lines{line("09:00", entered), line("09:10", "Qualcun Altro", "1", "09:30")};
    list.SetRegister(&lines);
    QVERIFY(list.Load(Day));
    QCOMPARE(list.WaitingCount(), 0);
    QVERIFY(list.Import(env.file("elenco.csv")));
    QCOMPARE(list.Arrived(list.visitors().first()), arrived);
    // Altro Ospite never arrives and is waiting in every row; the visitor under test makes it two
    // when the names do not match.
    QCOMPARE(list.WaitingCount(), arrived ? 1 : 2);
}

void TestDesk::arrivalsFollowTheRegister()
{
    CoreEnvironment env;
    env.writeFile(ListName, Bom + "Mario Rossi\tA\r\nAnna Verdi\tB\r\nLuca Neri\t\r\n");
    ExpectedList list;
    QVERIFY(list.Load(Day));
    const QStringList none;
    list.SetRegister(&none);
    // Waiting gives positions in the list, not names: 0 is Mario Rossi, 1 Anna Verdi, 2 Luca Neri.
    QCOMPARE(list.Waiting(), (QList<qsizetype>{0, 1, 2}));
    QSignalSpy changed(&list, &ExpectedList::changed);

    const QString anna = line("09:05", "anna verdi");
    list.LineAdded(anna);
    QCOMPARE(list.Waiting(), (QList<qsizetype>{0, 2}));
    list.LineAdded(line("09:06", "Someone Else"));
    QCOMPARE(changed.size(), 1); // a name nobody expects changes nothing
    // An exit keeps the visitor arrived.
    const QString left = line("09:05", "anna verdi", "7", "10:00");
    // The old line is passed along with the new one, so that the arrival it stood for can be taken
    // back before the new one is counted.
    list.LineChanged(anna, left);
    QCOMPARE(list.WaitingCount(), 2);
    // A name corrected in the line moves the arrival.
    const QString luca = line("09:05", "Luca Neri", "7", "10:00");
    list.LineChanged(left, luca);
    // Anna Verdi at position 1 is awaited again, and Luca Neri at 2 has arrived.
    QCOMPARE(list.Waiting(), (QList<qsizetype>{0, 1}));
    list.LineRemoved(luca);
    QCOMPARE(list.WaitingCount(), 3);
    // The same name twice: one deletion leaves the visitor arrived.
    list.LineAdded(line("09:00", "Mario Rossi"));
    list.LineAdded(line("11:00", "Mario Rossi"));
    list.LineRemoved(line("09:00", "Mario Rossi"));
    // Two lines were added and one removed, so one still speaks for Mario Rossi. Arrivals
    // therefore have to be counted per name; a plain yes or no would make him awaited again.
    QCOMPARE(list.Waiting(), (QList<qsizetype>{1, 2}));
}

void TestDesk::suggestions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("nothing typed") << "" << QStringList{};
    QTest::newRow("blanks only") << "  " << QStringList{};
    // Rossella Bo and Gino Rossini keep their list order. Mario Rossi stands first in the table
    // but has arrived, so he comes last.
    QTest::newRow("inside the name, case aside")
        << "ROSS" << QStringList{"Rossella Bo", "Gino Rossini", "Mario Rossi"};
    QTest::newRow("accented") << "niccolò" << QStringList{"Niccolò Bèrtoli"};
    QTest::newRow("no one") << "zz" << QStringList{};
    QStringList ten;
    for (int n = 1; n <= 10; ++n)
        ten << QStringLiteral("Ospite %1").arg(n);
    // The table holds twelve such guests. The first ten come in list order; sorting by text would
    // put number 10 right after number 1.
    QTest::newRow("at most ten") << "ospite" << ten;
    // An arrived visitor comes after the awaited ones.
    QTest::newRow("awaited first") << "ar" << QStringList{"Carla Bo", "Mario Rossi"};
}

void TestDesk::suggestions()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    CoreEnvironment env;
    QByteArray table = "Mario Rossi\nRossella Bo\nCarla Bo\nGino Rossini\nNiccolò Bèrtoli\n";
    for (int n = 1; n <= 12; ++n)
        table += "Ospite " + QByteArray::number(n) + "\n";
    env.writeFile("elenco.csv", table);
    ExpectedList list;
    QVERIFY(list.Load(Day));
    QVERIFY(list.Import(env.file("elenco.csv")));
    const QStringList lines{line("09:00", "Mario Rossi")};
    list.SetRegister(&lines);
    QCOMPARE(names(list.Suggestions(typed)), offered);
}

void TestDesk::rollCallFollowsTheRegister()
{
    const QString rossi = line("09:00", "Mario Rossi");
    const QString verdi = line("09:10", "Anna Verdi", "8");
    const QString neri = line("09:20", "Luca Neri", "9");
    CoreEnvironment env;
    RollCall call;
    // The result tells whether the call's people changed, which cannot happen before Start.
    QVERIFY(!call.LineAdded(rossi)); // no call yet
    call.Start({rossi, verdi, neri}, QDateTime(Day, QTime(10, 42)), true);
    QCOMPARE(call.Heading(), "Appello - Esercitazione - iniziato alle 10:42 - presenti 0 di 3");
    // The index refers to the people in the order given to Start, so 0 is Mario Rossi.
    call.SetFound(0, true);
    QCOMPARE(call.Heading(), "Appello - Esercitazione - iniziato alle 10:42 - presenti 1 di 3");

    // An entry meanwhile joins the call; a completed line does not.
    const QString bo = line("10:45", "Carla Bo", "10");
    QVERIFY(call.LineAdded(bo));
    QVERIFY(!call.LineAdded(line("08:00", "Gia Uscito", "1", "09:00")));
    // Three from the start and Carla Bo; the completed line was turned away.
    QCOMPARE(call.people().size(), 4);
    // A visitor not found who leaves is no longer looked for; one found stays.
    QVERIFY(call.LineChanged(verdi, line("09:10", "Anna Verdi", "8", "10:50")));
    QVERIFY(!call.LineChanged(rossi, line("09:00", "Mario Rossi", "7", "10:51")));
    // A deleted line goes.
    QVERIFY(call.LineRemoved(neri));
    // Mario Rossi is found and Carla Bo is not. Anna Verdi left and Luca Neri's line was deleted,
    // so neither counts towards the total.
    QCOMPARE(call.Heading(), "Appello - Esercitazione - iniziato alle 10:42 - presenti 1 di 2");

    const RollCall::Outcome outcome = call.End(QDateTime(Day, QTime(10, 58)), "Sede Centrale");
    QVERIFY(!call.running());
    QCOMPARE(outcome.found.size(), 1);
    QCOMPARE(outcome.found[0].visitor, "Mario Rossi");
    QCOMPARE(outcome.missing.size(), 1);
    QCOMPARE(outcome.missing[0].visitor, "Carla Bo");
    // Someone who left during the call is reported separately, while a deleted line appears in
    // none of the three groups.
    QCOMPARE(outcome.left.size(), 1);
    QCOMPARE(outcome.left[0].visitor, "Anna Verdi");
}

void TestDesk::rollCallOutcomeFile_data()
{
    QTest::addColumn<bool>("drill");
    QTest::addColumn<QString>("sede");
    QTest::addColumn<QByteArray>("text");
    // The total is found plus not found, here 1 + 1 = 2; those who left are not in it. A person
    // without a note gets no trailing tab.
    const QByteArray found = "Rilevati: 1 - Non rilevati: 1 - Totale: 2\r\n"
                             "\r\n"
                             "Rilevati al punto di raccolta: 1\r\n"
                             "09:00\tMario Rossi\tPass n. 7\tDitta Bianchi\r\n"
                             "\r\n"
                             "Non rilevati: 1\r\n"
                             "09:20\tLuca Neri\tPass n. 9\r\n";
    QTest::newRow("a drill") << true << "Sede Centrale"
                             << "Appello del 05/03/2024 - Esercitazione\r\n"
                                "Iniziato alle 10:42, terminato alle 10:58\r\n"
                                "Sede: Sede Centrale\r\n" +
                                    found;
    // An empty site leaves out its whole line. The section on exits appears only here, as the
    // drill has none to report.
    QTest::newRow("an emergency with an exit meanwhile")
        << false << ""
        << "Appello del 05/03/2024 - Emergenza\r\n"
           "Iniziato alle 10:42, terminato alle 10:58\r\n" +
               found +
               "\r\n"
               "Usciti durante l'appello: 1\r\n"
               "09:10\tAnna Verdi\tPass n. 8\r\n";
}

void TestDesk::rollCallOutcomeFile()
{
    QFETCH(bool, drill);
    QFETCH(QString, sede);
    QFETCH(QByteArray, text);
    CoreEnvironment env;
    const QString rossi = line("09:00", "Mario Rossi", "7", {}, "Ditta Bianchi");
    const QString verdi = line("09:10", "Anna Verdi", "8");
    RollCall call;
    // The 30 seconds show that both the text and the file name stop at the minute. The name comes
    // from the start, 10:42, not from the end.
    call.Start({rossi, line("09:20", "Luca Neri", "9")}, QDateTime(Day, QTime(10, 42, 30)), drill);
    call.SetFound(0, true);
    if (!drill) {
        // She has to join before she leaves, and is never ticked: that is what puts her among the
        // exits.
        call.LineAdded(verdi);
        call.LineChanged(verdi, line("09:10", "Anna Verdi", "8", "10:50"));
    }
    const Result<QString> kept = RollCall::Keep(call.End(QDateTime(Day, QTime(10, 58)), sede));
    QVERIFY(kept);
    QCOMPARE(*kept, env.file("Appello_del_05_03_2024_10_42.txt"));
    QCOMPARE(env.readFile("Appello_del_05_03_2024_10_42.txt"), Bom + text);
}

void TestDesk::rollCallOutcomeThatCannotBeWritten()
{
    CoreEnvironment env;
    // A folder under the outcome's own name makes the write fail on every platform, without
    // relying on permissions.
    QVERIFY(QDir(env.folder()).mkdir("Appello_del_05_03_2024_10_42.txt"));
    RollCall call;
    call.Start({line("09:00", "Mario Rossi")}, QDateTime(Day, QTime(10, 42)), true);
    const Result<QString> kept = RollCall::Keep(call.End(QDateTime(Day, QTime(10, 50)), {}));
    QVERIFY(!kept);
    QVERIFY(!kept.reason().isEmpty());
    // The failed write must not have replaced or removed what stood there.
    QVERIFY(QFileInfo(env.file("Appello_del_05_03_2024_10_42.txt")).isDir());
}

// Every tick and every change of the register is on the disk before the call
// returns: a program that ends without a word takes it up as it stood.
void TestDesk::rollCallOutlivesTheProgram()
{
    CoreEnvironment env;
    const QString rossi = line("09:00", "Mario Rossi", "7", {}, "Ditta Bianchi");
    const QString verdi = line("09:10", "Anna Verdi", "8");
    const QString neri = line("09:20", "Niccolò Neri", "9");
    {
        // The call goes out of scope without End, which stands in for a program that stops midway.
        RollCall call;
        call.Start({rossi, verdi}, QDateTime(Day, QTime(10, 42, 30)), false);
        call.SetFound(0, true);
        QVERIFY(call.LineAdded(neri));
        QVERIFY(call.LineChanged(verdi, line("09:10", "Anna Verdi", "8", "10:50")));
        QVERIFY(call.saved());
    }
    // X marks a person found, a blank one still sought, U one who left. The whole register line
    // follows the mark, so a resumed call can match later changes against it. Anna Verdi was
    // second to join but is written last, after those still present.
    QCOMPARE(env.readFile("Appello_in_corso.txt"),
             Bom +
                 "Appello iniziato il 05/03/2024 10:42:30 - Emergenza\r\n"
                 "[X] " +
                 rossi.toUtf8() +
                 "\r\n"
                 "[ ] " +
                 neri.toUtf8() +
                 "\r\n"
                 "[U] " +
                 line("09:10", "Anna Verdi", "8", "10:50").toUtf8() + "\r\n");

    RollCall again;
    const Result<RollCall::Resumed> resumed = again.Resume(Day);
    QVERIFY(resumed);
    QVERIFY(resumed->running);
    QVERIFY(again.running());
    QVERIFY(!again.drill());
    QCOMPARE(again.started(), QDateTime(Day, QTime(10, 42, 30)));
    // The figures are worked out again from the marks: one X, one blank, and the U left out.
    QCOMPARE(again.Heading(), "Appello - Emergenza - iniziato alle 10:42 - presenti 1 di 2");
    QCOMPARE(again.people()[1].line, neri);
    // It goes on following the register, and ends as if never stopped.
    QVERIFY(again.LineRemoved(neri));
    const RollCall::Outcome outcome = again.End(QDateTime(Day, QTime(10, 58)), {});
    QCOMPARE(outcome.found.size(), 1);
    QCOMPARE(outcome.missing.size(), 0);
    QCOMPARE(outcome.left.size(), 1);
    QCOMPARE(outcome.left[0].exitTime, "10:50");
    // Its file stays until the outcome is kept, and goes then.
    QVERIFY(QFile::exists(env.file("Appello_in_corso.txt")));
    QVERIFY(RollCall::Keep(outcome));
    QVERIFY(!QFile::exists(env.file("Appello_in_corso.txt")));
    RollCall after;
    const Result<RollCall::Resumed> none = after.Resume(Day);
    // With no file there is nothing to resume, and that is a success with an empty path, not a
    // failure.
    QVERIFY(none && !none->running && none->keptAside.isEmpty());
}

void TestDesk::rollCallFileNotTakenUp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("keptAs");
    QTest::addColumn<QDate>("keptDay");
    const QByteArray heading = "Appello iniziato il 05/03/2024 10:42:00 - Esercitazione\r\n";
    const QByteArray person = "[ ] " + line("09:00", "Mario Rossi").toUtf8() + "\r\n";
    // Named after the day it was last written.
    const QString unread = "Appello_in_corso_del_01_03_2024.txt.illeggibile";
    // This file is well formed; only its date differs from the day asked for. Its new name and
    // keptDay come from its own heading, 4 March at 10:42. The copy is needed because replace
    // changes the array in place.
    QTest::newRow("a call of the day before")
        << Bom + QByteArray(heading).replace("05/03", "04/03") + person
        << "Appello_del_04_03_2024_10_42.txt.non_terminato" << QDate(2024, 3, 4);
    // For an unreadable file keptDay stays null, even when the heading shows a date.
    QTest::newRow("no byte-order mark") << heading + person << unread << QDate();
    QTest::newRow("bytes that are not UTF-8") << Bom + heading + "[ ] Niccol\xF2\r\n"
                                              << unread << QDate();
    QTest::newRow("a line of no kind") << Bom + heading + "Mario Rossi\r\n" << unread << QDate();
    // Twenty bytes reach just past the entry time, so both the rest of the line and its line end
    // are gone.
    QTest::newRow("cut in the middle of a line")
        << Bom + heading + person.left(20) << unread << QDate();
    QTest::newRow("no kind of call")
        << Bom + QByteArray("Appello iniziato il 05/03/2024 10:42:00\r\n") << unread << QDate();
    // An empty file is kept aside like a damaged one; it is not taken for the absence of a call.
    QTest::newRow("empty") << QByteArray() << unread << QDate();
}

// A file that is not read whole, or that a day long gone left behind, is kept
// beside, and the next call starts afresh.
void TestDesk::rollCallFileNotTakenUp()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, keptAs);
    QFETCH(QDate, keptDay);
    CoreEnvironment env;
    env.writeFile("Appello_in_corso.txt", bytes);
    {
        // The time can only be set on an open file. The block closes it before Resume, since some
        // platforms refuse to rename a file that is open.
        QFile file(env.file("Appello_in_corso.txt"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Fixes the date that the expected name contains; otherwise it would be the day the test
        // runs.
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(16, 20)),
                                 QFileDevice::FileModificationTime));
    }
    RollCall call;
    const Result<RollCall::Resumed> resumed = call.Resume(Day);
    // Putting a file aside is a success: callers have to look at running to learn whether a call
    // goes on.
    QVERIFY(resumed);
    QVERIFY(!resumed->running);
    QVERIFY(!call.running());
    QCOMPARE(resumed->keptAside, env.file(keptAs));
    QCOMPARE(resumed->keptDay, keptDay);
    QCOMPARE(env.readFile(keptAs), bytes);
    // The usual name is free again, so a new call can write there at once.
    call.Start({line("09:00", "Anna Verdi")}, QDateTime(Day, QTime(11, 0)), true);
    QVERIFY(call.saved());
    QVERIFY(env.readFile("Appello_in_corso.txt").contains("Anna Verdi"));
}

void TestDesk::rollCallThatCannotBeWrittenIsToldOnce()
{
    CoreEnvironment env;
    RollCall call;
    call.Start({line("09:00", "Mario Rossi"), line("09:10", "Anna Verdi", "8")},
               QDateTime(Day, QTime(10, 42)), true);
    QVERIFY(call.saved());
    // Nothing has failed yet, so there is nothing to tell.
    QVERIFY(!call.TakeNewFailure());
    // A folder where the file must go.
    QVERIFY(QFile::remove(env.file("Appello_in_corso.txt")));
    QVERIFY(QDir(env.folder()).mkdir("Appello_in_corso.txt"));
    call.SetFound(0, true);
    QVERIFY(!call.saved());
    QVERIFY(!call.saved().reason().isEmpty());
    // Asking uses up the news: the next failure in the same run of failures stays silent, while
    // saved still reports the trouble.
    QVERIFY(call.TakeNewFailure());
    call.SetFound(1, true);
    QVERIFY(!call.TakeNewFailure());
    // Written again, and told again when it fails anew.
    QVERIFY(QDir(env.folder()).rmdir("Appello_in_corso.txt"));
    // A write that succeeds ends the run of failures, so the next one counts as new.
    call.SetFound(1, false);
    QVERIFY(call.saved());
    // This tick was made while the file could not be written. It is there now because the whole
    // state is written each time, not just the latest change.
    QVERIFY(env.readFile("Appello_in_corso.txt").contains("[X] Ingresso: 09:00"));
    QVERIFY(QFile::remove(env.file("Appello_in_corso.txt")));
    QVERIFY(QDir(env.folder()).mkdir("Appello_in_corso.txt"));
    call.SetFound(1, true);
    QVERIFY(call.TakeNewFailure());
}

// Provides a QCoreApplication but no windows, so the tests also run without a display. The moc
// output is included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestDesk)
#include "tst_desk.moc"
