/*
 * Checks the archive search, the period it covers, the CSV export of its rows and the threads that
 * read day files. Most tests run against a temporary program folder that is made afresh before a
 * test and removed after it. Where the exact bytes of a day matter, a test installs its own day
 * reader, runs the search and takes the reader away again, since that reader is shared by the
 * whole program. Tables of rows give the inputs and the expected results, and the larger tests
 * compare a fast path with a slower one that must find the same.
 */
#include "CoreSupport.h"

#include "core/archive/ArchiveSearch.h"
#include "core/archive/CsvExport.h"
#include "core/archive/Period.h"
#include "core/io/FileAccess.h"
#include "core/io/ProgramFolder.h"
#include "core/register/DayFile.h"
#include "core/register/LineMatch.h"
#include "core/register/VisitLine.h"
#include "core/text/AnsiCodec.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

namespace {

// A complete visit line, with entry time, name, pass, exit time and note in the order Compose
// takes them. It contains "Rossi" once, so a search for that name gives one row for it.
const QString Rossi = VisitLine::Compose({"09:05", "Mario Rossi", "7", "10:30", "Ditta Bianchi"});

// The rows of one day whose file holds bytes, searched for text.
QStringList rowsOfBytes(const QByteArray& bytes, const QString& text)
{
    // The reader holds its own copy of the bytes, so it does not depend on the caller's array
    // while a read runs. It ignores the path, and any day asked for gets the same content.
    ArchiveSearch::setDayReaderForTests([bytes](const QString&) {
        return ArchiveSearch::DayBytes{bytes, true};
    });
    // The period is a single day, so the content is searched once and a line found cannot come
    // back under a second date.
    const QDate day(2024, 3, 5);
    ArchiveSearch search(text, day, day);
    search.Run();
    // An empty function takes the reader away. Left in place, it would hand these bytes to later
    // tests that write real day files and expect them to be read.
    ArchiveSearch::setDayReaderForTests({});
    QStringList lines;
    // Each row starts with its date; RowLine drops it, so the expected lists can hold plain lines.
    for (const QString& row : search.rows())
        lines.append(ArchiveSearch::RowLine(row));
    return lines;
}

} // namespace

class TestArchiveSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void period_data();
    void period();
    void periodNames();
    void daysInOrderOneAtATime();
    void runKeepsWhatADayAtATimeKeeps_data();
    void runKeepsWhatADayAtATimeKeeps();
    void rowsReadBack();
    void field_data();
    void field();
    void fileBytes_data();
    void fileBytes();
    void writeGoesWholeOrNotAtAll();
    void dayBytes_data();
    void dayBytes();
    void bytesAgreeWithDecodedLines();
    void readsInProgressEndBeforeTheProgram();

private:
    // The program folder of the running test. It is empty until init makes it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and before each row of a table, so no case sees the
// files of another.
void TestArchiveSearch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ProgramFolder::setPathForTests(m_dir->path());
}

void TestArchiveSearch::cleanup()
{
    // The path is cleared before the folder goes, so the program folder does not name a directory
    // that has been deleted.
    ProgramFolder::setPathForTests({});
    m_dir.reset();
}

// Each row gives the two ends of a period, the end that is at fault and the warning. A period in
// order has no fault and an empty warning.
void TestArchiveSearch::period_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("warning");

    // The enumeration travels through the table as int, so the table needs no type of its own for
    // it.
    const int none = int(Period::Fault::Day::None);
    const int first = int(Period::Fault::Day::First);
    const int last = int(Period::Fault::Day::Last);
    const QString noSuchDay = QStringLiteral("Attenzione: la data indicata non esiste.");
    const QString reversed =
        QStringLiteral("Attenzione: la data iniziale è successiva alla data finale.");
    const QString tooLong =
        QStringLiteral("Attenzione: indicare un periodo non superiore a dieci anni.");
    QTest::newRow("one day") << QDate(2024, 3, 5) << QDate(2024, 3, 5) << none << QString();
    QTest::newRow("a month") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << none << QString();
    // The limit is exclusive: ten years from 6 March 2014 is 6 March 2024, and the last day comes
    // one day before it, so the period passes.
    QTest::newRow("one day short of ten years")
        << QDate(2014, 3, 6) << QDate(2024, 3, 5) << none << QString();
    // One day more than the row above. The last day now falls exactly ten years after the first
    // and is refused, with the fault on the last day.
    QTest::newRow("ten years") << QDate(2014, 3, 5) << QDate(2024, 3, 5) << last << tooLong;
    QTest::newRow("more than ten years")
        << QDate(2000, 1, 1) << QDate(2024, 3, 5) << last << tooLong;
    // From 29 February ten years on is 28 February.
    QTest::newRow("from a leap day, ten years")
        << QDate(2016, 2, 29) << QDate(2026, 2, 28) << last << tooLong;
    QTest::newRow("from a leap day, a day short")
        << QDate(2016, 2, 29) << QDate(2026, 2, 27) << none << QString();
    // A single day out of order is enough. The fault goes to the first day, although both dates
    // exist.
    QTest::newRow("first after last")
        << QDate(2024, 3, 5) << QDate(2024, 3, 4) << first << reversed;
    QTest::newRow("no first day") << QDate() << QDate(2024, 3, 5) << first << noSuchDay;
    QTest::newRow("no last day") << QDate(2024, 3, 5) << QDate() << last << noSuchDay;
    // With both ends missing one fault is given, and it names the first.
    QTest::newRow("no day at all") << QDate() << QDate() << first << noSuchDay;
    // The first day that does not exist is told before the order of the two.
    QTest::newRow("no first day, last long ago")
        << QDate() << QDate(1990, 1, 1) << first << noSuchDay;
}

void TestArchiveSearch::period()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, day);
    QFETCH(QString, warning);
    const Period::Fault fault = Period{first, last}.Check();
    // Compared as numbers, to match the int column of the table.
    QCOMPARE(int(fault.day), day);
    QCOMPARE(fault.warning, warning);
}

// The title writes dates with slashes, while the file name uses underscores, because a slash would
// separate folders in a path. Day and month keep two digits in both, as in 01/03.
void TestArchiveSearch::periodNames()
{
    const Period period{QDate(2024, 3, 1), QDate(2024, 11, 15)};
    QCOMPARE(period.Title(), QStringLiteral("dal 01/03/2024 al 15/11/2024"));
    QCOMPARE(period.FileName(QStringLiteral("Statistiche"), QStringLiteral("png")),
             QStringLiteral("Statistiche_dal_01_03_2024_al_15_11_2024.png"));
}

// Follows one search step by step over the turn of the year. The texts differ in case from the
// lines, the same line occurs twice in a day, and one day in the middle has no file.
void TestArchiveSearch::daysInOrderOneAtATime()
{
    const QDate first(2024, 12, 30);
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(first), {Rossi, "rossi a mano", Rossi}));
    // 31 December: no register.
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2025, 1, 1)), {"nessuno", Rossi}));
    // This day lies just after the period. Its line matches, so a search that ran one day too far
    // would give a fifth row.
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2025, 1, 2)), {Rossi}));

    ArchiveSearch search(QStringLiteral("ROSSI"), first, QDate(2025, 1, 1));
    // Both ends count: 30 and 31 December and 1 January make three days.
    QCOMPARE(search.daysInPeriod(), 3);
    QCOMPARE(search.daysSearched(), 0);
    QVERIFY(!search.atEnd());
    search.SearchDay();
    QCOMPARE(search.lastSearched(), first);
    QCOMPARE(search.rows().size(), 3);
    QCOMPARE(search.daysFound(), 1);
    // The day without a register still counts as searched, but adds no row.
    search.SearchDay();
    QCOMPARE(search.rows().size(), 3);
    // Run carries on from where the single steps stopped, so only 1 January is left for it.
    search.Run();
    QVERIFY(search.atEnd());
    QCOMPARE(search.daysSearched(), 3);
    QCOMPARE(search.lastSearched(), QDate(2025, 1, 1));
    // Rows come in order of day and then of line, and the two equal lines of 30 December both
    // stay.
    QCOMPARE(search.rows(), (QStringList{"30/12/2024   " + Rossi, "30/12/2024   rossi a mano",
                                         "30/12/2024   " + Rossi, "01/01/2025   " + Rossi}));
    // Counts days with at least one row: the four rows come from two days.
    QCOMPARE(search.daysFound(), 2);
    // A finished search stays finished.
    search.SearchDay();
    QCOMPARE(search.rows().size(), 4);
}

// The number of days searched singly before Run takes over. With 60 days in all, 59 leaves a
// single day without a second to pair it with, and 60 leaves Run nothing to do.
void TestArchiveSearch::runKeepsWhatADayAtATimeKeeps_data()
{
    QTest::addColumn<int>("daysBefore");
    QTest::newRow("from the first day") << 0;
    QTest::newRow("after a day") << 1;
    QTest::newRow("the last day left") << 59;
    QTest::newRow("none left") << 60;
}

// A run looks at two days at once; it keeps what one day at a time keeps, in
// the same order, whatever the size of each day.
void TestArchiveSearch::runKeepsWhatADayAtATimeKeeps()
{
    QFETCH(int, daysBefore);
    const QDate first(2024, 1, 1);
    const int days = 60;
    // The reader is given a path and no date, so this table leads back from the path to the number
    // of the day.
    QHash<QString, int> dayOf;
    for (int d = 0; d < days; ++d)
        dayOf.insert(VisitLine::DayFilePath(first.addDays(d)), d);
    ArchiveSearch::setDayReaderForTests([dayOf](const QString& path) {
        const int d = dayOf.value(path);
        // Nine of the days, from 3 to 59 in steps of seven, give no bytes and a false flag. Day 38
        // meets this condition and the next one too, and this one decides because it comes first.
        if (d % 7 == 3)
            return ArchiveSearch::DayBytes{std::nullopt, false};
        // Days 5, 16, 27 and 49 give no bytes either, but with the flag true, so both forms of a
        // day without bytes occur in the period.
        if (d % 11 == 5)
            return ArchiveSearch::DayBytes{std::nullopt, true};
        QByteArray bytes;
        // Sizes jump from one day to the next: day 0 has no lines, day 1 has 997, day 2 has 1994
        // and day 4 has 988. On day 1 the matching lines are 1, 402 and 803. A pair of
        // neighbouring days therefore seldom takes equal time to search.
        for (int line = 0; line < (d * 997) % 3000; ++line)
            bytes += line % 401 == d % 5 ? "Rossi " + QByteArray::number(line) + "\r\n"
                                         : QByteArray("Bianchi\r\n");
        return ArchiveSearch::DayBytes{bytes, true};
    });
    const QDate last = first.addDays(days - 1);
    // The reference: one day after the other, with no pairing at all.
    ArchiveSearch oneByOne(QStringLiteral("rossi"), first, last);
    while (!oneByOne.atEnd())
        oneByOne.SearchDay();
    ArchiveSearch run(QStringLiteral("rossi"), first, last);
    // These steps move the start of the run, so the days are paired differently from one row of
    // the table to the next.
    for (int d = 0; d < daysBefore; ++d)
        run.SearchDay();
    run.Run();
    ArchiveSearch::setDayReaderForTests({});

    QVERIFY(run.atEnd());
    QCOMPARE(run.daysSearched(), days);
    QCOMPARE(run.lastSearched(), last);
    // Guards the comparison below, which would also hold if both searches had found nothing.
    QVERIFY(oneByOne.rows().size() > 100);
    QCOMPARE(run.rows(), oneByOne.rows());
    QCOMPARE(run.daysFound(), oneByOne.daysFound());
    QCOMPARE(run.daysUnread(), oneByOne.daysUnread());
    // Shows that the days counted as unread were really met, so the equality above is not merely
    // zero with zero.
    QVERIFY(run.daysUnread() > 0);
}

// A row is the date, three spaces and the line. The line here has two leading blanks of its own,
// which makes five spaces in the row, and RowLine gives back those two and the trailing ones.
void TestArchiveSearch::rowsReadBack()
{
    const QString row = ArchiveSearch::Row(QDate(2024, 2, 29), QStringLiteral("  a  "));
    QCOMPARE(row, QStringLiteral("29/02/2024     a  "));
    QCOMPARE(ArchiveSearch::RowDate(row), QDate(2024, 2, 29));
    QCOMPARE(ArchiveSearch::RowLine(row), QStringLiteral("  a  "));
    // An empty line still makes a row, and comes back as an empty line.
    QCOMPARE(ArchiveSearch::RowLine(ArchiveSearch::Row(QDate(2024, 1, 1), QString())), QString());
}

// Two rules meet here. A semicolon, a quote or a line break puts the field in quotes, with inner
// quotes doubled; a leading sign that a spreadsheet takes for a formula gets an apostrophe in
// front.
void TestArchiveSearch::field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << "Mario Rossi"
                           << "Mario Rossi";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("accents") << "Niccolò È"
                             << "Niccolò È";
    QTest::newRow("semicolon") << "a;b"
                               << "\"a;b\"";
    QTest::newRow("quote") << "Rossi \"Il Grande\""
                           << "\"Rossi \"\"Il Grande\"\"\"";
    QTest::newRow("line feed") << "a\nb"
                               << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb"
                                     << "\"a\rb\"";
    QTest::newRow("equals") << "=SOMMA(A1:A9)"
                            << "'=SOMMA(A1:A9)";
    QTest::newRow("plus") << "+39 333"
                          << "'+39 333";
    QTest::newRow("minus") << "-12"
                           << "'-12";
    QTest::newRow("at") << "@casa"
                        << "'@casa";
    // The apostrophe goes in before the quoting, so it stands inside the quotes. Outside them it
    // would break the quoted field.
    QTest::newRow("formula and semicolon") << "=A1;B1"
                                           << "\"'=A1;B1\"";
    QTest::newRow("formula and quote") << "=\"x\""
                                       << "\"'=\"\"x\"\"\"";
    // The same signs further inside the text change nothing, since a formula is recognised by its
    // first character.
    QTest::newRow("sign inside") << "a=b-c+d@e"
                                 << "a=b-c+d@e";
    QTest::newRow("apostrophe") << "l'auto"
                                << "l'auto";
}

void TestArchiveSearch::field()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvExport::Field(text), field);
}

void TestArchiveSearch::fileBytes_data()
{
    QTest::addColumn<QList<CsvExport::Row>>("rows");
    QTest::addColumn<QByteArray>("bytes");

    // The literal is split after the mark because "D" and "a" are hexadecimal digits and would
    // otherwise be read as part of the last escape.
    const QByteArray head = "\xEF\xBB\xBF"
                            "Data;Ingresso;Visitatore;Pass n.;Uscita;Note\r\n";
    const QDate day(2024, 3, 5);
    // Composes a real visit line, so Format has to take the fields apart again before it writes
    // them.
    const auto visit = [&](const char* in, const QString& who, const char* pass, const char* out,
                           const QString& note) {
        return CsvExport::Row{day, VisitLine::Compose({in, who, pass, out, note})};
    };

    // Without rows the file still holds the mark and the column titles.
    QTest::newRow("header only") << QList<CsvExport::Row>{} << head;
    // Quotes, separators and formula signs fall in different columns, which shows that each field
    // is escaped by itself. The empty exit time leaves two semicolons side by side.
    QTest::newRow("awkward fields")
        << QList<CsvExport::Row>{visit("09:05", "Rossi \"Il Grande\"", "7", "10:30", "a;b"),
                                 visit("09:10", "=HYPERLINK(\"x\")", "-12", "", "@casa"),
                                 visit("09:15", QStringLiteral("Niccolò Èrcole"), "+3", "11:00",
                                       QString()),
                                 visit("09:20", "Anna Verdi", "8", "12:00", "-5 minuti")}
        << head +
               "05/03/2024;09:05;\"Rossi \"\"Il Grande\"\"\";7;10:30;\"a;b\"\r\n"
               "05/03/2024;09:10;\"'=HYPERLINK(\"\"x\"\")\";'-12;;'@casa\r\n" +
               QStringLiteral("05/03/2024;09:15;Niccolò Èrcole;'+3;11:00;\r\n").toUtf8() +
               "05/03/2024;09:20;Anna Verdi;8;12:00;'-5 minuti\r\n";
    // A line out of the layout goes whole into the note, trimmed; so does a
    // line whose note is longer than a window writes, rather than losing its
    // end. An empty line is no row.
    const QString longNote =
        VisitLine::Compose({"09:05", "Mario Rossi", "7", "", ""}) + QString(61, QLatin1Char('n'));
    // Four rows go in and three come out, since the empty line is dropped. The semicolon in the
    // handwritten line puts the note in quotes, and the last row carries its own date.
    QTest::newRow("not visit lines") << QList<CsvExport::Row>{{day, "  scritto a mano; da Rossi  "},
                                                              {day, QString()},
                                                              {day, "Ingresso: 9:30 Rossi"},
                                                              {QDate(2025, 1, 1), longNote}}
                                     << head +
                                            "05/03/2024;;;;;\"scritto a mano; da Rossi\"\r\n"
                                            "05/03/2024;;;;;Ingresso: 9:30 Rossi\r\n"
                                            "01/01/2025;;;;;" +
                                            longNote.toUtf8() + "\r\n";
    // A pass number with a leading zero starts with a word joiner, which
    // spreadsheets show as nothing, and so stays text; a tab is quoted.
    QTest::newRow("leading zero, tab")
        << QList<CsvExport::Row>{visit("09:05", "Mario Rossi", "007", "", ""),
                                 visit("09:06", "Anna Verdi", "0", "", "01x"),
                                 {day, "a\tb"}}
        << head + "05/03/2024;09:05;Mario Rossi;\xE2\x81\xA0"
                  "007;;\r\n"
                  "05/03/2024;09:06;Anna Verdi;0;;01x\r\n"
                  "05/03/2024;;;;;\"a\tb\"\r\n";
    // Trimmed lines as the day file gives them back: an open visit ends at
    // the colon of Uscita, a completed one without a note after its time.
    QTest::newRow("trimmed visit lines")
        << QList<CsvExport::Row>{{day, VisitLine::Compose({"9:30", "Mario Rossi", "7", "", ""})
                                           .trimmed()},
                                 {day, VisitLine::Compose({"09:30", " Mario ", "", "10:00", ""})
                                           .trimmed()}}
        << head + "05/03/2024;9:30;Mario Rossi;7;;\r\n"
                  "05/03/2024;09:30;Mario;;10:00;\r\n";
}

void TestArchiveSearch::fileBytes()
{
    QFETCH(QList<CsvExport::Row>, rows);
    QFETCH(QByteArray, bytes);
    // Compared as whole bytes, so the mark, the line ends and the order of the rows count as well
    // as the text.
    QCOMPARE(CsvExport::Format(rows), bytes);
}

void TestArchiveSearch::writeGoesWholeOrNotAtAll()
{
    const QList<CsvExport::Row> rows = {{QDate(2024, 3, 5), Rossi}};
    const QString path = m_dir->filePath("visite.csv");
    {
        // The block closes the old file before the export replaces it; on Windows an open file
        // could stand in the way.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("vecchio");
    }
    QVERIFY(CsvExport::Write(path, rows));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Nothing of the old content may remain, neither in front of the new bytes nor after them.
    QCOMPARE(written.readAll(), CsvExport::Format(rows));

    // A folder in the file's place cannot be replaced; nothing is left beside it.
    const QString folder = m_dir->filePath("cartella.csv");
    QVERIFY(QDir().mkdir(folder));
    // The failed write logs a warning with the path. Announcing it here keeps it out of the
    // output, and Qt Test fails the test if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cartella\\.csv"));
    QVERIFY(!CsvExport::Write(folder, rows));
    QVERIFY(QFileInfo(folder).isDir());
    // Hidden files are listed too, so a temporary file left by the failed write would show. The
    // folder itself is left out because only files are listed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"visite.csv"});
}

// The bytes of a day are searched before they are decoded; what is found is
// what the decoded lines hold.
void TestArchiveSearch::dayBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    // The same line twice, decoded here and in the bytes of the ANSI file below. The searches run
    // on the bytes, and the rows must hold the decoded form.
    const QString accented = QStringLiteral("Niccolò Èrcole Šimon Ÿves €");
    const QByteArray ansi = "Niccol\xF2 \xC8rcole \x8Aimon \x9Fves \x80\r\n";
    QTest::newRow("accent, small to capital") << ansi << "NICCOLÒ" << QStringList{accented};
    QTest::newRow("accent, capital to small") << ansi << "èrcole" << QStringList{accented};
    // Case is ignored but accents are not: "ercole" must not find "Èrcole".
    QTest::newRow("accent never dropped") << ansi << "ercole" << QStringList{};
    QTest::newRow("accent never added") << QByteArray("Ercole\r\n") << "èrcole" << QStringList{};
    QTest::newRow("caron") << ansi << "ŠIMON" << QStringList{accented};
    QTest::newRow("y diaeresis") << ansi << "ÿves" << QStringList{accented};
    QTest::newRow("euro") << ansi << "€" << QStringList{accented};
    // The character has no byte in this code page, so the search finds nothing rather than
    // something that resembles it.
    QTest::newRow("a character the code page lacks") << ansi << "李" << QStringList{};
    const QByteArray grave = "Universit\xE0 di Mos\xE8 \xC0 PIET\xC0\r\n";
    const QString graveLine = QStringLiteral("Università di Mosè À PIETÀ");
    QTest::newRow("à small in the file, capital in the text")
        << grave << "UNIVERSITÀ" << QStringList{graveLine};
    QTest::newRow("è small in the file, capital in the text")
        << grave << "MOSÈ" << QStringList{graveLine};
    QTest::newRow("À capital in the file, small in the text")
        << grave << "à pietà" << QStringList{graveLine};
    QTest::newRow("à never dropped") << grave << "universita" << QStringList{};
    QTest::newRow("à never added") << QByteArray("Universita\r\n") << "università" << QStringList{};
    QTest::newRow("à is not è") << grave << "universitè" << QStringList{};
    // The text starts at the surname and ends nine characters after the start of "Pass", so it
    // runs across whatever Compose puts between the two fields.
    const qsizetype name = Rossi.indexOf("Rossi");
    QTest::newRow("across the field separator")
        << (Rossi.toLatin1() + "\r\n")
        << Rossi.mid(name, Rossi.indexOf("Pass") + 9 - name).toUpper() << QStringList{Rossi};
    QTest::newRow("last line without its end")
        << QByteArray("Bianchi\r\nMario Rossi") << "rossi" << QStringList{"Mario Rossi"};
    QTest::newRow("last line without its end, blanks after")
        << QByteArray("Bianchi\r\nMario Rossi \t ") << "rossi" << QStringList{"Mario Rossi"};
    // Lines are trimmed before they count. The blanks after the name are in the bytes, but a text
    // that ends in a blank must not match them.
    QTest::newRow("trailing blanks are not in the line")
        << QByteArray("Mario Rossi   \r\nRossi\r\n") << "rossi " << QStringList{};
    QTest::newRow("leading blanks are not in the line")
        << QByteArray("  Rossi\r\n") << " rossi" << QStringList{};
    QTest::newRow("inner blanks are")
        << QByteArray("  Mario  Rossi  \r\n") << "o  r" << QStringList{"Mario  Rossi"};
    QTest::newRow("not across a line end")
        << QByteArray("Mario\r\nRossi\r\n") << "mario rossi" << QStringList{};
    // A lone CR, a lone LF and the pair each end a line. The final "d" has no end and no match,
    // and the empty line gives no row.
    QTest::newRow("CR, LF and CR LF end lines")
        << QByteArray("a Rossi\rb Rossi\nc Rossi\r\n\r\nd") << "rossi"
        << QStringList{"a Rossi", "b Rossi", "c Rossi"};
    // The length is given because the literal holds a NUL, at which it would otherwise stop: 11,
    // 12 and 11 bytes make 34. The line with the NUL is kept up to it, and the matching line after
    // it is not found.
    QTest::newRow("the text ends at a NUL")
        << QByteArray("Rossi uno\r\nRossi d\0ue\r\nRossi tre\r\n", 34) << "rossi"
        << QStringList{"Rossi uno", "Rossi d"};
    QTest::newRow("nothing after a NUL is found")
        << QByteArray("Rossi\r\nBi\0anchi\r\nBianchi\r\n", 26) << "bianchi" << QStringList{};
    QTest::newRow("not across a NUL")
        << QByteArray("Rossi d\0ue\r\n", 12) << "rossi due" << QStringList{};
    QTest::newRow("a NUL first") << QByteArray("\0Rossi\r\n", 8) << "rossi" << QStringList{};
    QTest::newRow("one letter") << QByteArray("x\r\nX\r\ny\r\n") << "x" << QStringList{"x", "X"};
    // A row stands for a line and not for an occurrence, so three matches give one row.
    QTest::newRow("several in a line, one row")
        << QByteArray("Rossi Rossi Rossi\r\n") << "rossi" << QStringList{"Rossi Rossi Rossi"};
    // An empty text finds nothing, rather than every line.
    QTest::newRow("empty text") << QByteArray("Rossi\r\n") << "" << QStringList{};
    QTest::newRow("empty file") << QByteArray() << "rossi" << QStringList{};

    // The array ends up three bytes short of 524288, so the five letters of "Rossi" lie on both
    // sides of that offset. A search that treated the two stretches apart would lose the match.
    // The second "Rossi" lacks the "aa" before it and must not be found.
    QByteArray longLine(1 << 19, 'a');
    longLine.chop(3);
    QTest::newRow("across the bytes between two looks at a stop")
        << (longLine + "Rossi\r\nRossi") << "aarossi" << QStringList{longLine + "Rossi"};

    // Accents that the code page has, together with a character it lacks, so the UTF-8 cases go
    // beyond what an ANSI file could hold.
    const QString wide = QStringLiteral("Niccolò Èrcole 李");
    const QByteArray utf8 = "\xEF\xBB\xBF" + wide.toUtf8() + "\r\nRossi\r\n";
    QTest::newRow("UTF-8 with its mark, accent") << utf8 << "niccolò" << QStringList{wide};
    QTest::newRow("UTF-8 with its mark, capital accent") << utf8 << "ÈRCOLE" << QStringList{wide};
    QTest::newRow("UTF-8 with its mark, beyond the code page") << utf8 << "李" << QStringList{wide};
    QTest::newRow("UTF-8 with its mark, plain") << utf8 << "ROSSI" << QStringList{"Rossi"};
    // In UTF-8 both "ò" and "È" begin with the byte C3. Searching for the character of that number
    // must find nothing, which shows that the text is compared as characters.
    QTest::newRow("UTF-8 with its mark, not its bytes")
        << utf8 << QString::fromLatin1("\xC3") << QStringList{};
    QTest::newRow("UTF-8 with its mark, no end to the last line")
        << QByteArray("\xEF\xBB\xBF" + wide.toUtf8()) << "NICCOLÒ" << QStringList{wide};
    // The 33 bytes are the mark and lines of 7, 12 and 11 bytes. As in an ANSI file, the text
    // stops at the NUL, so the third line is not found.
    QTest::newRow("UTF-8 with its mark, a NUL")
        << QByteArray("\xEF\xBB\xBFRossi\r\nRossi\0 due\r\nRossi tre\r\n", 33) << "rossi"
        << QStringList{"Rossi", "Rossi"};
    // Built by hand with the low byte first, as this mark announces, so the bytes are the same on
    // any machine.
    QByteArray utf16("\xFF\xFE");
    const QString twoLines = QStringLiteral("Città\r\nRossi\r\n");
    for (const QChar c : twoLines)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("UTF-16 with its mark") << utf16 << "CITTÀ" << QStringList{"Città"};
}

void TestArchiveSearch::dayBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QCOMPARE(rowsOfBytes(bytes, text), found);
}

// Days of random bytes, rich in what the bytes could get wrong, searched for
// random texts: the rows are those of the decoded lines, in their order.
void TestArchiveSearch::bytesAgreeWithDecodedLines()
{
    // Small and capital forms, with and without accents, stand beside blanks, both line end
    // characters and a control character. Short random strings of these soon produce the awkward
    // neighbours.
    const QByteArray alphabet("aAeE\xE8\xC8\x8A\x9A\xFF\x9F  \t\r\n\x01xX");
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(40);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        const int size = int(random.bounded(400));
        for (int i = 0; i < size; ++i)
            bytes.append(alphabet[int(random.bounded(alphabet.size()))]);
        // One round in ten gets a NUL, at any place from before the first byte to after the last.
        if (round % 10 == 0)
            bytes.insert(int(random.bounded(size + 1)), '\0');
        // The upper bound must be positive. With three bytes, size - 4 is -1, so the bound becomes
        // 1 and the position 0.
        const int at = int(random.bounded(qMax(1, size - 4)));
        // Taken from the bytes themselves, one to four of them, so that many searches do find
        // something.
        QByteArray picked = bytes.mid(at, 1 + int(random.bounded(4)));
        // Cut where the lines are cut, as a typed text would be.
        picked = picked.split('\r').first().split('\n').first().split('\0').first();
        const QString text = LineMatch::Fold(AnsiCodec::decode(picked));
        // The slow way to the same answer: decode the day into lines, then test each line in turn.
        QStringList expected;
        for (const QString& line : DayFile::Parse(bytes))
            if (LineMatch::ContainsFolded(line, text))
                expected.append(line);
        QCOMPARE(rowsOfBytes(bytes, text), expected);
    }
}

// A scan let go in the middle of a read does not wait for it; at the end of
// the program every read still in progress is waited for, so that none runs
// on while the program comes apart.
void TestArchiveSearch::readsInProgressEndBeforeTheProgram()
{
    const QDate day(2025, 1, 2);
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(day), {Rossi}));
    // Gate and counter are shared pointers because the reader can still be running on its thread
    // after the search that started it is gone.
    const auto gate = std::make_shared<ReadGate>();
    const auto readsEnded = std::make_shared<std::atomic<int>>(0);
    DayScan::setDayReaderForTests([gate, readsEnded](const QString& path) {
        gate->Pass();
        const QByteArray bytes = FileAccess::ReadWhole(path).bytes;
        // Counted after the file has been read, so the number tells of reads ended and not of
        // reads begun.
        ++*readsEnded;
        return DayScan::DayBytes{bytes, true};
    });
    {
        // The block ends as soon as the read has reached the gate, and the search is destroyed
        // there while the read is still held. If its destructor waited for the read, the test
        // would hang.
        ArchiveSearch search(QStringLiteral("Rossi"), day, day);
        search.Start();
        QTRY_COMPARE_WITH_TIMEOUT(gate->reading.load(), 1, 60000);
    }
    DayScan::setDayReaderForTests({});
    // The gate is still shut: no read has ended, and the thread outlives its search.
    QCOMPARE(readsEnded->load(), 0);
    QCOMPARE(DayScan::ThreadsLeft(), 1);

    // StopAll waits for the read, so the gate is opened from another thread. Opened on this one
    // after the call, it would never be reached.
    std::thread opener([gate] { gate->set(true); });
    DayScan::StopAll();
    opener.join();
    // The read ran to its end rather than being dropped, and its thread is gone when StopAll
    // returns.
    QCOMPARE(readsEnded->load(), 1);
    QCOMPARE(DayScan::ThreadsLeft(), 0);
}

// Runs without a graphical application, since nothing tested here needs a window. The moc output
// is included below because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestArchiveSearch)
#include "tst_archivesearch.moc"
