/*
 * Pins down the fixed-column text line that holds one visit and the file that holds one day's
 * lines. VisitLine::Compose turns five fields into a line and VisitLine::Split turns a line back
 * into fields; DayFile::Format and DayFile::Parse do the same between lists of lines and bytes,
 * and DayFile::Write and DayFile::Read add the disk. Columns, bytes and names are mostly spelled
 * out as literals, so a change of layout fails here even when both directions still agree. Tests
 * that need a folder create a CoreEnvironment before they ask for a path.
 */
#include "CoreSupport.h"

#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"
#include "core/text/AnsiCodec.h"
#include "core/text/FormatSettings.h"

#include <QDir>
#include <QScopeGuard>
#include <QtTest>

// Qt Test calls the private slots in the order of their declaration. A slot whose name ends in
// _data does not run as a test but supplies the rows for the slot it is named after, so the two
// must be renamed together.
class TestVisitLine : public QObject
{
    Q_OBJECT

private slots:
    void composeOpenLine();
    void composeCompletedLine();
    void composeFillsAndCuts_data();
    void composeFillsAndCuts();
    void split_data();
    void split();
    void dayFileName_data();
    void dayFileName();
    void parse_data();
    void parse();
    void breaksAtEveryPlace_data();
    void breaksAtEveryPlace();
    void formatBytes_data();
    void formatBytes();
    void ansiRoundTrip();
    void writeThenRead();
    void readFailures();
    void writeFailureKeepsOldFile();
    void moveAsideNeverOverwrites();
    void shortDateForm();
};

static QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

void TestVisitLine::composeOpenLine()
{
    // The pieces checked below cover the line without a gap: 10 + 5 + 3 + 50 + 11 + 12 + 16 + 3 =
    // 110 characters. An open visit already has its full width, so filling in the exit time later
    // moves nothing.
    const QString line = VisitLine::Compose({"09:05", "Mario Rossi", "7", "", ""});
    QCOMPARE(line.size(), 110);
    QCOMPARE(line.mid(0, 10), QStringLiteral("Ingresso: "));
    QCOMPARE(line.mid(10, 5), QStringLiteral("09:05"));
    QCOMPARE(line.mid(15, 3), blanks(3));
    QCOMPARE(line.mid(18, 50), QStringLiteral("Mario Rossi") + blanks(39));
    QCOMPARE(line.mid(68, 11), QStringLiteral("   Pass n. "));
    QCOMPARE(line.mid(79, 12), QStringLiteral("7") + blanks(11));
    // These 16 characters are the 11 of the literal before the exit time and the five blanks of
    // the time itself: 91 + 11 = 102, where composeCompletedLine finds 10:30.
    QCOMPARE(line.mid(91, 16), QStringLiteral("   Uscita:      "));
    QCOMPARE(line.mid(107), blanks(3));
}

void TestVisitLine::composeCompletedLine()
{
    const QString line =
        VisitLine::Compose({"09:05", "Mario Rossi", "7", "10:30", "Ditta Bianchi"});
    // The fixed part of 110 characters is followed by the 13 of the note. The note comes last and
    // is not padded, so without one the length stays at 110.
    QCOMPARE(line.size(), 123);
    QCOMPARE(line.mid(102, 5), QStringLiteral("10:30"));
    QCOMPARE(line.mid(110), QStringLiteral("Ditta Bianchi"));
    QCOMPARE(VisitLine::Compose({"09:05", "Mario Rossi", "7", "10:30", ""}).size(), 110);
}

void TestVisitLine::composeFillsAndCuts_data()
{
    QTest::addColumn<VisitFields>("fields");
    // Positions count from 1 here, and the test takes one off for QString::mid. The name starts at
    // 19, the pass at 80 and the note at 111.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    const QString name50 = QString(50, QLatin1Char('N'));
    QTest::newRow("50-character name meets the pass literal")
        << VisitFields{"09:05", name50, "7", "", ""} << 19 << name50 + "   Pass n. ";
    QTest::newRow("leading blanks of a name go")
        << VisitFields{"09:05", "   Mario", "7", "", ""} << 19 << "Mario ";
    // The pass column is 12 wide. The 13th character is dropped, because letting it through would
    // push the exit time out of its column.
    QTest::newRow("13-character pass keeps its first 12")
        << VisitFields{"09:05", "A", "1234567890123", "", ""} << 80 << "123456789012   Uscita";
    // The time is not rewritten as 09:30. It gets one blank to fill its five columns, and the
    // three blanks between the columns follow, which makes four before the name.
    QTest::newRow("short entry time is filled")
        << VisitFields{"9:30", "A", "", "", ""} << 11 << "9:30    A";
    QTest::newRow("entry time with a full stop")
        << VisitFields{"8.30", "A", "", "", ""} << 11 << "8.30 ";
    // Compose keeps all 70 characters and removes only the blanks and the tab around them; the
    // limit of 60 is applied by Split.
    QTest::newRow("note is trimmed, not cut")
        << VisitFields{"09:05", "A", "", "", "  " + QString(70, QLatin1Char('x')) + " \t"} << 111
        << QString(70, QLatin1Char('x'));
}

void TestVisitLine::composeFillsAndCuts()
{
    QFETCH(VisitFields, fields);
    QFETCH(int, position);
    QFETCH(QString, expected);
    const QString line = VisitLine::Compose(fields);
    QCOMPARE(line.mid(position - 1, expected.size()), expected);
    // Only a line without a note has a fixed length.
    if (fields.note.isEmpty())
        QCOMPARE(line.size(), 110);
}

void TestVisitLine::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<VisitFields>("fields");

    const VisitFields open{"09:05", "Mario Rossi", "7", "", ""};
    const QString openLine = VisitLine::Compose(open);
    QTest::newRow("open line") << openLine << open;
    // Reading a day file trims the line ends, so an open line comes back cut right after the colon
    // of the exit literal: 91 + 10 = 101 characters. Split has to take columns beyond the end of a
    // line as empty.
    QTest::newRow("open line read back, 101 characters") << openLine.left(101) << open;
    const VisitFields done{"09:05", "Mario Rossi", "7", "10:30", "Ditta Bianchi"};
    QTest::newRow("completed line") << VisitLine::Compose(done) << done;
    QTest::newRow("entry time 9:30")
        << VisitLine::Compose({"9:30", "A", "", "", ""}) << VisitFields{"9:30", "A", "", "", ""};
    // Compose writes the 65 characters, Split returns the first 60. A line that is split and
    // composed again therefore loses the rest of a long note.
    QTest::newRow("note beyond 60 characters is cut")
        << VisitLine::Compose({"1", "A", "", "", QString(65, QLatin1Char('z'))})
        << VisitFields{"1", "A", "", "", QString(60, QLatin1Char('z'))};
    // The line stops after the entry time, at 15 characters. What is there is still read, and the
    // missing fields are empty.
    QTest::newRow("short hand-written line")
        << QStringLiteral("Ingresso: 08:00") << VisitFields{"08:00", "", "", "", ""};
    QTest::newRow("empty line") << QString() << VisitFields{};
}

void TestVisitLine::split()
{
    QFETCH(QString, line);
    QFETCH(VisitFields, fields);
    const VisitFields actual = VisitLine::Split(line);
    QCOMPARE(actual.entryTime, fields.entryTime);
    QCOMPARE(actual.visitor, fields.visitor);
    QCOMPARE(actual.pass, fields.pass);
    QCOMPARE(actual.exitTime, fields.exitTime);
    QCOMPARE(actual.note, fields.note);
}

void TestVisitLine::dayFileName_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("5 March 2024") << QDate(2024, 3, 5) << "Registro_Visite_del_05_03_2024.acx";
    QTest::newRow("1 January 2025") << QDate(2025, 1, 1) << "Registro_Visite_del_01_01_2025.acx";
    // Day and month are padded to two digits and the year to four, so the year 999 becomes 0999.
    QTest::newRow("31 December 0999") << QDate(999, 12, 31) << "Registro_Visite_del_31_12_0999.acx";
}

void TestVisitLine::dayFileName()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    // The environment has to exist before DayFilePath is called, since the path begins with its
    // folder. That folder ends with a separator, so the name can be appended as it is.
    CoreEnvironment env;
    QCOMPARE(VisitLine::DayFilePath(date), env.folder() + name);
    QVERIFY(env.folder().endsWith(QDir::separator()));
}

void TestVisitLine::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("mixed breaks") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty middle line") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    // Only CR followed by LF is a single break. In the other order they end two lines, with an
    // empty one between them.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A break ends a line and does not open another: no bytes give no lines, a lone break gives
    // one empty line, and a final break adds nothing.
    QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
    // Control characters at the ends are trimmed like blanks, here 0x01 and 0x1F around the x. The
    // blank inside "a b" stays.
    QTest::newRow("trimmed both ends")
        << QByteArray("  a b \t\r\n\x01x\x1f\r\n") << QStringList{"a b", "x"};
    // The length is passed because a QByteArray made from a plain literal would stop at the NUL
    // itself. Parse drops everything after the NUL, later lines included.
    QTest::newRow("NUL ends the text")
        << QByteArray("a\r\nb\0c\r\nd\r\n", 12) << QStringList{"a", "b"};
    QTest::newRow("Windows-1252 accents")
        << QByteArray("Nicol\xf2 \xe8 \x80\r\n") << QStringList{QString::fromUtf8("Nicolò è €")};
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFNicol\xC3\xB2\r\n\xC3\xA8")
                                     << QStringList{QString::fromUtf8("Nicolò"), "è"};
    // The literal is split after the mark because a hex escape swallows every hex digit that
    // follows, and the letter a is one. The zero byte in each character must not be taken for the
    // NUL that ends the text.
    QTest::newRow("UTF-16 LE with mark") << QByteArray("\xFF\xFE"
                                                       "a\0\xE8\0\r\0\n\0b\0",
                                                       12)
                                         << QStringList{"a\u00e8", "b"};
    QTest::newRow("UTF-16 BE with mark")
        << QByteArray("\xFE\xFF\0a\0\xE8\0\n\0b", 10) << QStringList{"a\u00e8", "b"};
    QTest::newRow("UTF-16 NUL ends the text") << QByteArray("\xFF\xFE"
                                                            "a\0\0\0b\0",
                                                            8)
                                              << QStringList{"a"};
    QTest::newRow("mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList{};
    // Without all three bytes of the mark the file is read as Windows-1252, where 0xEF is ï and
    // 0xBB is ».
    QTest::newRow("half a UTF-8 mark is ANSI")
        << QByteArray("\xEF\xBBx") << QStringList{QString::fromUtf8("ï»x")};
}

void TestVisitLine::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(DayFile::Parse(bytes), lines);
}

void TestVisitLine::breaksAtEveryPlace_data()
{
    QTest::addColumn<QByteArray>("breaks");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("LF CR") << QByteArray("\n\r");
    QTest::newRow("two CR LF") << QByteArray("\r\n\r\n");
    QTest::newRow("spaces and a break") << QByteArray("  \t\r\n ");
    // With a NUL in the run the text ends at its first occurrence, so both ways of reading must
    // ignore the second run and the visit line alike.
    QTest::newRow("NUL") << QByteArray(1, '\0');
    QTest::newRow("CR LF and NUL") << QByteArray("\r\n\0", 3);
}

// Code-page bytes are cut as the same text with a byte-order mark, whose
// characters are cut one by one: whatever the length of the lines, and
// wherever a break falls in the blocks the bytes are looked at in.
void TestVisitLine::breaksAtEveryPlace()
{
    QFETCH(QByteArray, breaks);
    // The first run of breaks starts at every offset from 0 to 40, and the second follows it at
    // seven distances from 0 to 18. The 0 to 6 blanks at the end vary the tail that has to be
    // trimmed.
    for (int before = 0; before <= 40; ++before) {
        for (int after = 0; after <= 20; after += 3) {
            const QByteArray bytes = QByteArray(before, 'a') + breaks + QByteArray(after, 'b') +
                                     breaks + "Ingresso: 09:05" + QByteArray(before % 7, ' ');
            bool ansiWhole = false, markWhole = false;
            const QStringList ansi = DayFile::Parse(bytes, &ansiWhole);
            const QStringList marked = DayFile::Parse("\xEF\xBB\xBF" + bytes, &markWhole);
            QVERIFY2(ansi == marked && ansiWhole == markWhole,
                     qPrintable(QStringLiteral("%1 before, %2 after").arg(before).arg(after)));
        }
    }
}

void TestVisitLine::formatBytes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty list, zero bytes") << QStringList{} << QByteArray();
    QTest::newRow("CR LF after every line") << QStringList{"a", "b"} << QByteArray("a\r\nb\r\n");
    // Writing trims nothing, while reading does, so outer blanks reach the disk but do not come
    // back.
    QTest::newRow("lines as they stand") << QStringList{"  a  ", ""} << QByteArray("  a  \r\n\r\n");
    QTest::newRow("accents in one byte") << QStringList{QString::fromUtf8("è à ò € ß")}
                                         << QByteArray("\xe8 \xe0 \xf2 \x80 \xdf\r\n");
    // One character outside the code page switches the whole file: the mark goes first, and even
    // the è of the second line takes two bytes. The literal is split before the d because that
    // letter would extend the hex escape.
    QTest::newRow("beyond the code page: UTF-8")
        << QStringList{QString::fromUtf8("Łódź \u4e2d 😀 \x1a"), u"è"_qs}
        << QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3"
                      "d\xC5\xBA \xE4\xB8\xAD \xF0\x9F\x98\x80 \x1A\r\n\xC3\xA8\r\n");
}

void TestVisitLine::formatBytes()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(DayFile::Format(lines), bytes);
}

void TestVisitLine::ansiRoundTrip()
{
    // Windows-1252 leaves a few byte values unassigned. Decoding must still give each a character
    // that encodes back to the same byte, or reading and rewriting a file would alter it.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QCOMPARE(AnsiCodec::encode(AnsiCodec::decode(all)), all);
}

void TestVisitLine::writeThenRead()
{
    CoreEnvironment env;
    const QString path = env.file("Registro_Visite_del_05_03_2024.acx");
    const QString open =
        VisitLine::Compose({"09:05", QString::fromUtf8("Nicolò Rossi"), "7", "", ""});
    QVERIFY(DayFile::Write(path, {open, "  x  "}));
    QCOMPARE(env.readFile("Registro_Visite_del_05_03_2024.acx"),
             AnsiCodec::encode(open) + "\r\n  x  \r\n");
    const auto lines = DayFile::Read(path);
    QVERIFY(lines.has_value());
    // The bytes on disk keep the full 110 columns and the blanks around x; the lines read back are
    // trimmed, the first to 101 characters.
    QCOMPARE(*lines, QStringList({open.left(101), "x"}));

    // A day without lines is an existing file of zero bytes. It reads as an empty list, which is a
    // different result from the empty optional of a failed read.
    QVERIFY(DayFile::Write(path, {}));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(DayFile::Read(path), std::optional<QStringList>(QStringList{}));
}

void TestVisitLine::readFailures()
{
    CoreEnvironment env;
    QVERIFY(!DayFile::Read(env.file("missing.acx")).has_value());
    // A folder under the file's name exists but cannot be read as a file, so a check for existence
    // alone would not catch this case.
    QVERIFY(QDir(env.folder()).mkdir("folder.acx"));
    QVERIFY(!DayFile::Read(env.file("folder.acx")).has_value());
}

void TestVisitLine::writeFailureKeepsOldFile()
{
    CoreEnvironment env;
    QVERIFY(QDir(env.folder()).mkdir("folder.acx"));
    QVERIFY(!DayFile::Write(env.file("folder.acx"), {"a"}));
    QVERIFY(QFileInfo(env.file("folder.acx")).isDir());
    // Write does not create a missing parent folder; it fails.
    QVERIFY(!DayFile::Write(env.file("no such folder/x.acx"), {"a"}));

    const QString old = VisitLine::DayFileName(QDate(2024, 3, 5));
    env.writeFile(old, "old\r\n");
    // The listing below asks for files only, so the two folders made here do not appear in it,
    // while a leftover temporary file would.
    QVERIFY(QDir(env.folder()).mkdir("sub"));
    QVERIFY(DayFile::Write(env.file(old), {"new"}));
    QCOMPARE(env.readFile(old), QByteArray("new\r\n"));
    // Nothing but the day file is left behind in the folder.
    QCOMPARE(QDir(env.folder()).entryList(QDir::Files), QStringList{old});
}

void TestVisitLine::moveAsideNeverOverwrites()
{
    CoreEnvironment env;
    const QString day = VisitLine::DayFileName(QDate(2024, 3, 5));
    env.writeFile(day, "one");
    // MoveAside returns the new path and frees the day file's name, so the next writeFile starts a
    // fresh file. The second move finds the first suffix taken and adds .2, and both contents
    // survive.
    QCOMPARE(DayFile::MoveAside(env.file(day)), env.file(day + ".illeggibile"));
    env.writeFile(day, "two");
    QCOMPARE(DayFile::MoveAside(env.file(day)), env.file(day + ".illeggibile.2"));
    QCOMPARE(env.readFile(day + ".illeggibile"), QByteArray("one"));
    QCOMPARE(env.readFile(day + ".illeggibile.2"), QByteArray("two"));
    // The call before has already moved the day file away, so there is nothing to move and the
    // result tests as false.
    QVERIFY(!DayFile::MoveAside(env.file(day)));
}

void TestVisitLine::shortDateForm()
{
    // A default-constructed QLocale is a copy of the current default. The guard puts it back even
    // when a check fails and returns early, since the default holds for the whole process.
    const QLocale before;
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(FormatSettings::DateToStr(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    QCOMPARE(FormatSettings::StrToDate("05/03/2024"), QDate(2024, 3, 5));
    // Refused are days the month does not have, a one-digit day, another separator, day 0, year 0,
    // letters and an empty string. The parser corrects nothing and returns an invalid date.
    for (const char* bad : {"31/04/2024", "29/02/2023", "5/03/2024", "05-03-2024", "00/01/2024",
                            "01/01/0000", "aa/bb/cccc", ""})
        QVERIFY2(!FormatSettings::StrToDate(bad).isValid(), bad);
    // A century year is a leap year when 400 divides it, so this date exists.
    QCOMPARE(FormatSettings::StrToDate("29/02/2000"), QDate(2000, 2, 29));

    // The times and the file names, in the same form under any locale.
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 3));
    QCOMPARE(FormatSettings::TimeToStr(at.time()), QStringLiteral("09:07"));
    QCOMPARE(FormatSettings::DateTimeToStr(at), QStringLiteral("05/03/2024 09:07:03"));
    QCOMPARE(FormatSettings::StrToDateTime("05/03/2024 09:07:03"), at);
    // The form must match to the character: a one-digit hour, a T between the parts or one
    // character too many makes the result invalid.
    for (const char* bad : {"05/03/2024 9:07:03", "05/03/2024T09:07:03", "05/03/2024 09:07:03x"})
        QVERIFY2(!FormatSettings::StrToDateTime(bad).isValid(), bad);
    QCOMPARE(FormatSettings::DateInFileName(at.date()), QStringLiteral("05_03_2024"));
    QCOMPARE(VisitLine::DayFileName(QDate(987, 1, 2)),
             QStringLiteral("Registro_Visite_del_02_01_0987.acx"));
}

// The main function made here creates a QCoreApplication and needs no display. The moc output is
// included below because a class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestVisitLine)
#include "tst_visitline.moc"
