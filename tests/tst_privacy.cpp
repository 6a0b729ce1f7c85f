/*
 * Checks the code that keeps, counts, logs and deletes visitors' data by running it on files in a
 * test folder and comparing the bytes it leaves. The settings and sharing tests write one store
 * and require its other sections to survive. The retention tests chain the calls as the code needs
 * them: Due finds the days past the limit, then Delete writes their counts, removes their files
 * and logs it. The change log and notice tests write, read back and compare. The tests share no
 * state beyond constants and helpers, so each can run alone.
 */
#include "CoreSupport.h"

#include "core/access/PasswordStore.h"
#include "core/desk/ExpectedVisitors.h"
#include "core/desk/RollCall.h"
#include "core/io/FileAccess.h"
#include "core/io/FileKinds.h"
#include "core/io/ProgramFolder.h"
#include "core/io/ProgramLock.h"
#include "core/io/SafeWrite.h"
#include "core/privacy/AnonymousCounts.h"
#include "core/privacy/ChangeLog.h"
#include "core/privacy/Notice.h"
#include "core/privacy/Retention.h"
#include "core/privacy/Settings.h"
#include "core/privacy/TextAppend.h"
#include "core/register/DayFile.h"
#include "core/register/Journal.h"
#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The UTF-8 byte order mark. The change log, the statistics and the notice are each expected to
// begin with it, and to have it once however often they are appended to.
const QByteArray Bom = "\xEF\xBB\xBF";

// The bare name of a day's file, for the calls of the environment that take names inside its
// folder; VisitLine::DayFilePath gives the path that DayFile::Write takes.
QString DayName(const QDate& date)
{
    return VisitLine::DayFileName(date);
}

// Makes visits one hour apart. Visit n enters at 8+n:15, and only even ones leave, at 8+n:45, so
// Visits(3) gives 08:15 to 08:45, 09:15 with no exit, and 10:15 to 10:45. Up to 16 visits keep the
// hour within the day, since 8 + 15 is 23.
QStringList Visits(int count)
{
    QStringList lines;
    for (int n = 0; n < count; ++n)
        lines << VisitLine::Compose(
            {QStringLiteral("%1:15").arg(8 + n, 2, 10, QLatin1Char('0')),
             QStringLiteral("Visitatore %1").arg(n), QString::number(n),
             n % 2 ? QString() : QStringLiteral("%1:45").arg(8 + n, 2, 10, QLatin1Char('0')),
             QStringLiteral("nota")});
    return lines;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data is not a
// test of its own: it fills the table of rows for the slot of the same name, which then runs once
// for each row. The class has no fields, so nothing is carried from one test to the next.
class TestPrivacy : public QObject
{
    Q_OBJECT

private slots:
    void settingsRoundTripKeepsTheAccessSection_data();
    void settingsRoundTripKeepsTheAccessSection();
    void settingsWithoutTheSectionAreTheDefaults();
    void sharingRoundTripKeepsTheOtherSections_data();
    void sharingRoundTripKeepsTheOtherSections();
    void sharingWithoutTheSectionIsOff();
    void retentionLimit_data();
    void retentionLimit();
    void fileKindsOfTheNamesTheProgramGives_data();
    void fileKindsOfTheNamesTheProgramGives();
    void everyFileKindIsInTheReadme();
    void retentionListsOldDaysWithTheirCopies();
    void retentionLeavesNoFileOfTheDaysItDeletes();
    void retentionDeletesCountsAndLogs();
    void retentionGoesOnAfterAFailedDeletion();
    void retentionDeletesNothingWhenTheCountsCannotBeWritten();
    void statisticsBytesAndNoDoubleCounting();
    void changeLogEventsAreWrittenAsLines_data();
    void changeLogEventsAreWrittenAsLines();
    void changeLogFailsWhenItCannotBeWritten();
    void changeLogTellsAChangeNotCompleted();
    void entryDataChanges_data();
    void entryDataChanges();
    void noticePlaceholdersAreFilled();
    void noticeRoundTrip();
};

// Each row is a store as it may be found on the disk before the settings are written: with either
// line ending, with a comment and a foreign section, with an older settings section, or with a
// byte order mark.
void TestPrivacy::settingsRoundTripKeepsTheAccessSection_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::newRow("crlf") << QByteArray("[Accesso]\r\nValore=A1B2C3\r\n");
    // The last line has no end, so the writer must end it before its own heading; otherwise the
    // heading would be joined to x=1 and read as part of that value.
    QTest::newRow("lf, comment, no final end")
        << QByteArray("; note\n[Accesso]\nValore = 0F\n[Altro]\nx=1");
    QTest::newRow("section already there") << QByteArray(
        "[Accesso]\r\nValore=A1\r\n[Impostazioni]\r\nSede=Vecchia\r\nConservazioneMesi=3\r\n");
    QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=A1\r\n");
}

// Writes settings into a store that also holds the access value, then checks them on three levels:
// as read back, as the access value still read by PasswordStore, and as bytes.
void TestPrivacy::settingsRoundTripKeepsTheAccessSection()
{
    QFETCH(QByteArray, store);
    CoreEnvironment env;
    env.writeFile(QStringLiteral("unins000.dll"), store);
    const QString path = PasswordStore::Path();
    // Read before the write, so that the comparison below is with what this store gave and not
    // with a value spelled out for each row.
    const Result<QString> valueBefore = PasswordStore::ReadValue(path);

    // The dash in the first value is outside ASCII; it is looked for below as its three UTF-8
    // bytes, E2 80 93.
    const Settings::Values values{QStringLiteral("Sede di Milano – Via Roma 1"),
                                  QStringLiteral("Rossi S.p.A."),
                                  QStringLiteral("privacy@example.com"), 6};
    QVERIFY(Settings::Write(path, values));
    QCOMPARE(Settings::Read(path), values);
    QCOMPARE(PasswordStore::ReadValue(path), valueBefore);

    const QByteArray written = env.readFile(QStringLiteral("unins000.dll"));
    // Everything up to the settings' section is the store as it was.
    const qsizetype at = written.indexOf("[Impostazioni]");
    // Fails both when the heading is missing, where indexOf gives -1, and when it stands at the
    // very start, where it would have displaced the access section.
    QVERIFY(at > 0);
    const qsizetype oldAt = store.indexOf("[Impostazioni]");
    // Without an old settings section the whole store must come first, byte for byte. With one,
    // only what stood before it must: in the third row that is 22 bytes, the access heading and
    // its value with their line ends.
    QVERIFY(written.startsWith(oldAt > 0 ? store.left(oldAt) : store));
    QVERIFY(written.contains("Sede=Sede di Milano \xE2\x80\x93 Via Roma 1"));
    QVERIFY(written.contains("ConservazioneMesi=6"));

    // Writing the same values again leaves the bytes as they are.
    QVERIFY(Settings::Write(path, values));
    QCOMPARE(env.readFile(QStringLiteral("unins000.dll")), written);
}

// Covers a missing section and a value out of range; neither is an error to the reader.
void TestPrivacy::settingsWithoutTheSectionAreTheDefaults()
{
    CoreEnvironment env;
    env.writeFile(QStringLiteral("unins000.dll"), "[Accesso]\r\nValore=A1\r\n");
    QCOMPARE(Settings::Read(PasswordStore::Path()), Settings::Values());
    env.writeFile(QStringLiteral("unins000.dll"),
                  "[Accesso]\r\nValore=A1\r\n[Impostazioni]\r\nConservazioneMesi=999\r\n");
    // 999 months is read as 0, which MonthsText shows as "senza limite". A bad number therefore
    // leads to nothing being deleted, not to a period that nobody chose.
    QCOMPARE(Settings::Read(PasswordStore::Path())->conservazioneMesi, 0);
    QCOMPARE(Settings::MonthsText(0), QStringLiteral("senza limite"));
    QCOMPARE(Settings::MonthsText(1), QStringLiteral("1 mese"));
    // The input has 7 + 70 = 77 characters, and would still have more than 60 without the blanks
    // at its start, so a result of exactly 60 shows the limit at work.
    QCOMPARE(Settings::Clean(QStringLiteral("  a\tb  ") + QString(70, QLatin1Char('x')), 60).size(),
             60);
}

void TestPrivacy::sharingRoundTripKeepsTheOtherSections_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::newRow("access only") << QByteArray("[Accesso]\r\nValore=A1B2C3\r\n");
    QTest::newRow("lf, no final end") << QByteArray("[Accesso]\nValore = 0F\n[Altro]\nx=1");
    QTest::newRow("with the settings")
        << QByteArray("[Accesso]\r\nValore=A1\r\n[Impostazioni]\r\nSede=Vecchia\r\n"
                      "ConservazioneMesi=3\r\n");
    // Here the section to rewrite lies between two others, so what follows it must survive as well
    // as what comes before it.
    QTest::newRow("section already there")
        << QByteArray("[Accesso]\r\nValore=A1\r\n[Condivisione]\r\nAttiva=0\r\nPorta=6543\r\n"
                      "[Impostazioni]\r\nSede=Vecchia\r\n");
}

// The counterpart of the settings round trip for the sharing section: here the settings are among
// the things that must not change.
void TestPrivacy::sharingRoundTripKeepsTheOtherSections()
{
    QFETCH(QByteArray, store);
    CoreEnvironment env;
    env.writeFile(QStringLiteral("unins000.dll"), store);
    const QString path = PasswordStore::Path();
    const Result<QString> valueBefore = PasswordStore::ReadValue(path);
    // Two rows have no settings section, so this holds the defaults there; the write of the
    // sharing must not bring settings into being either.
    const Result<Settings::Values> settingsBefore = Settings::Read(path);

    // Database, certificate and key are left as the constructor sets them. The bytes expected
    // below still name them, so the writer must spell out defaults too.
    Settings::Sharing sharing;
    sharing.active = true;
    sharing.server = QStringLiteral("registro.example.com");
    sharing.port = 6432;
    sharing.desk = QStringLiteral("Ingresso-Nord");
    sharing.authority = QStringLiteral("/etc/accolix/Autorità.crt");
    QVERIFY(Settings::WriteSharing(path, sharing));
    QCOMPARE(Settings::ReadSharing(path), sharing);
    QCOMPARE(PasswordStore::ReadValue(path), valueBefore);
    QCOMPARE(Settings::Read(path), settingsBefore);

    const QByteArray written = env.readFile(QStringLiteral("unins000.dll"));
    const qsizetype oldAt = store.indexOf("[Condivisione]");
    QVERIFY(written.startsWith(oldAt > 0 ? store.left(oldAt) : store));
    // New lines must follow the line ending the store already uses: the row with bare line feeds
    // expects bare line feeds in the added section, the others carriage return and line feed.
    const QByteArray eol = store.contains("\r\n") ? "\r\n" : "\n";
    // The exact block is compared only where the section is new. Where it was there already, the
    // values read back above and the bytes before it are what is checked.
    if (oldAt < 0)
        QVERIFY2(written.contains("[Condivisione]" + eol + "Attiva=1" + eol +
                                  "Server=registro.example.com" + eol + "Porta=6432" + eol +
                                  "Database=accolix" + eol + "Postazione=Ingresso-Nord" + eol +
                                  "Certificato=Postazione.crt" + eol + "Chiave=Postazione.key" +
                                  eol + "Autorita=/etc/accolix/Autorit\xC3\xA0.crt" + eol),
                 written.constData());

    // The same values again leave the bytes as they are; the settings of the
    // other section leave these as they are.
    QVERIFY(Settings::WriteSharing(path, sharing));
    QCOMPARE(env.readFile(QStringLiteral("unins000.dll")), written);
    // The other direction: a settings write, here with two empty texts and 2 months, must leave
    // the sharing as it reads.
    QVERIFY(Settings::Write(path, {QStringLiteral("Sede"), {}, {}, 2}));
    QCOMPARE(Settings::ReadSharing(path), sharing);
}

// A store that says nothing about sharing must read as sharing turned off, with usable defaults
// for the remaining fields.
void TestPrivacy::sharingWithoutTheSectionIsOff()
{
    CoreEnvironment env;
    env.writeFile(QStringLiteral("unins000.dll"), "[Accesso]\r\nValore=A1\r\n");
    const Result<Settings::Sharing> none = Settings::ReadSharing(PasswordStore::Path());
    QCOMPARE(none, Settings::Sharing());
    QVERIFY(!none->active);
    QCOMPARE(none->port, 5432);
    QCOMPARE(none->database, QStringLiteral("accolix"));
    QCOMPARE(none->certificate, QStringLiteral("Postazione.crt"));
    QCOMPARE(none->key, QStringLiteral("Postazione.key"));
    QCOMPARE(none->authority, QStringLiteral("Autorita.crt"));

    // Both values are out of range: 2 is not taken as a yes, and 99999 is past 65535, the highest
    // port there is, so the default 5432 is given in its place.
    env.writeFile(QStringLiteral("unins000.dll"),
                  "[Accesso]\r\nValore=A1\r\n[Condivisione]\r\nAttiva=2\r\nPorta=99999\r\n");
    QVERIFY(!Settings::ReadSharing(PasswordStore::Path())->active);
    QCOMPARE(Settings::ReadSharing(PasswordStore::Path())->port, 5432);

    // A bare name belongs to the program folder, while an absolute path is used as it is.
    // ProgramFolder::path() is joined with no separator, so it has to end in one.
    QCOMPARE(Settings::SharingFile(QStringLiteral("Postazione.crt")),
             ProgramFolder::path() + QStringLiteral("Postazione.crt"));
    // Built on the root of the running system, so that the path is absolute under Windows too,
    // where a leading slash alone is not enough.
    const QString absolute = QDir::rootPath() + QStringLiteral("chiavi/Postazione.key");
    QCOMPARE(Settings::SharingFile(absolute), absolute);
}

// The first day kept is the day before today, moved back by the months. For 15 September 2024 and
// 6 months: 14 September, then 14 March. Zero months means no limit, told by a null date.
void TestPrivacy::retentionLimit_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("firstKept");
    QTest::newRow("none") << QDate(2024, 9, 15) << 0 << QDate();
    QTest::newRow("six months") << QDate(2024, 9, 15) << 6 << QDate(2024, 3, 14);
    // The day before is 29 August, and six months earlier February 2024 does have a 29th, so the
    // day stays the same.
    QTest::newRow("to 29 February") << QDate(2024, 8, 30) << 6 << QDate(2024, 2, 29);
    // The day before is 28 February 2025. Going back twelve months keeps the number of the day and
    // not the end of the month, so the limit is the 28th although February 2024 has a 29th.
    QTest::newRow("from 29 February to 28") << QDate(2025, 3, 1) << 12 << QDate(2024, 2, 28);
    // The day before is 29 February 2024; 2023 has no such day, so it falls back to the 28th.
    // Subtracting the months first and the day afterwards would give 28 February as well here, but
    // not in each row above.
    QTest::newRow("1 March in a leap year") << QDate(2024, 3, 1) << 12 << QDate(2023, 2, 28);
    QTest::newRow("ten years") << QDate(2024, 1, 1) << 120 << QDate(2013, 12, 31);
}

void TestPrivacy::retentionLimit()
{
    QFETCH(QDate, today);
    QFETCH(int, months);
    QFETCH(QDate, firstKept);
    QCOMPARE(Retention::Limit(today, months), firstKept);
}

// Most names come from the functions that the program itself uses to build them, so a change in
// how a file is named shows up here when the table of kinds does not follow it.
void TestPrivacy::fileKindsOfTheNamesTheProgramGives_data()
{
    using FileKinds::Id;
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id"); // -1: not the program's
    QTest::addColumn<QDate>("day");
    const QDate day(2024, 3, 5);
    const QString dayFile = VisitLine::DayFilePath(day);
    // Keeps only the file name, so the folder that the paths point into does not matter, and uses
    // it as the name of the row too, which makes a failure name the file.
    const auto row = [](const QString& path, int id, const QDate& date) {
        const QString name = QFileInfo(path).fileName();
        QTest::newRow(qPrintable(name)) << name << id << date;
    };
    row(dayFile, int(Id::DayFile), day);
    row(Journal::PathFor(dayFile), int(Id::Journal), day);
    // Copies may carry a number after their suffix; the rows use 2, 3 and 12, with one digit and
    // with two.
    row(Journal::PathFor(dayFile) + ".danneggiato.2", int(Id::DamagedJournal), day);
    row(Journal::PathFor(dayFile) + ".illeggibile", int(Id::UnreadJournal), day);
    row(dayFile + ".illeggibile.12", int(Id::UnreadDayFile), day);
    row(dayFile + ".esterno", int(Id::OutsideDayFile), day);
    // A temporary file takes the day of the file it is written for, so one left behind by an
    // interrupted save can go with that day.
    row(SafeWrite::TemporaryFor(dayFile), int(Id::Temporary), day);
    row(SafeWrite::TemporaryFor(Journal::PathFor(dayFile)), int(Id::Temporary), day);
    row(ExpectedVisitors::Path(day), int(Id::ExpectedList), day);
    row(ExpectedVisitors::Path(day) + ".illeggibile", int(Id::UnreadExpectedList), day);
    row(SafeWrite::TemporaryFor(ExpectedVisitors::Path(day)), int(Id::Temporary), day);
    // The name holds a time as well, 10:42, yet only the day is expected back from it.
    const QString outcome = RollCall::FileName(QDateTime(day, QTime(10, 42)));
    row(outcome, int(Id::RollCallOutcome), day);
    row(outcome + ".non_terminato", int(Id::RollCallUnended), day);
    // A roll call under way has no date in its name, so its day is null; its unreadable copy, two
    // rows further down, does carry one.
    row(RollCall::Path(), int(Id::RollCallUnderWay), QDate());
    row(SafeWrite::TemporaryFor(RollCall::Path()), int(Id::Temporary), QDate());
    row("Appello_in_corso_del_05_03_2024.txt.illeggibile.3", int(Id::UnreadRollCall), day);
    row(PasswordStore::Path(), int(Id::PasswordStore), QDate());
    row(SafeWrite::TemporaryFor(PasswordStore::Path()), int(Id::Temporary), QDate());
    row(AnonymousCounts::Path(), int(Id::Counts), QDate());
    row(Notice::Path(), int(Id::Notice), QDate());
    row(ChangeLog::Path(), int(Id::ChangeLog), QDate());
    row(SafeWrite::TemporaryFor(ChangeLog::Path()), int(Id::Temporary), QDate());
    row(ProgramLock::Path(), int(Id::Lock), QDate());
    row("Guida.pdf", int(Id::Guide), QDate());
    row("Guida.pdf.part", int(Id::GuidePart), QDate());
    row("fonts", int(Id::Fonts), QDate());
    row("libaccolix_printing.so", int(Id::ProgramLibraries), QDate());
    row("libaccolix_svg.so", int(Id::ProgramLibraries), QDate());
    // Names the program never gives, whoever wrote them: never touched.
    row("Registro_Visite_del_31_02_2024.acx", -1, QDate());
    row("Registro_Visite_del_05_03_2024.acx.backup", -1, QDate());
    // Zero is not a number that a copy gets, so the name is not recognised although the suffix
    // alone would be.
    row("Registro_Visite_del_05_03_2024.acx.esterno.0", -1, QDate());
    // The suffix of a temporary file is not enough: what stands before it must itself be a name of
    // the program. Otherwise another program's file could be deleted as a leftover.
    row("notes.accolix-tmp", -1, QDate());
    row("Guida.pdf.part.accolix-tmp", -1, QDate());
    row("altro.acx", -1, QDate());
    row("libaccolix_svg.so.1", -1, QDate());
}

// Every name the program gives a file is of a kind of its table, with the
// day it belongs to; no other name is.
void TestPrivacy::fileKindsOfTheNamesTheProgramGives()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QDate, day);
    CoreEnvironment env;
    const FileKinds::Found found = FileKinds::Of(name);
    // Of answers with a null kind for a name it does not know, which is turned into the -1 of the
    // table.
    QCOMPARE(found.kind ? int(found.kind->id) : -1, id);
    QCOMPARE(found.day, day);
    // What holds a visitor's data of a day goes with it.
    if (found.kind && found.day.isValid())
        QVERIFY(found.kind->personal && found.kind->goes != FileKinds::Goes::Never);
}

// The README's table of the program's files and the program's own table
// name the same kinds, and say alike how long each is kept.
void TestPrivacy::everyFileKindIsInTheReadme()
{
    QFile readme(QStringLiteral(README_PATH));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    // The whole line is looked for, so rewording a column's title in the README fails the test at
    // the check below.
    const qsizetype heading =
        lines.indexOf(QStringLiteral("| File | What it holds | How long it is kept |"));
    QVERIFY(heading >= 0);
    QMap<QString, QString> kept;
    // Starts two lines down to skip the heading and the dashes under it, and ends at the first
    // line that is not a row of the table.
    for (qsizetype i = heading + 2; i < lines.size() && lines[i].startsWith(u'|'); ++i) {
        // The bars at both ends of a row have no blank on their outer side, so they stay in the
        // first and last cell and a row splits into exactly three.
        const QStringList cells = lines[i].split(QStringLiteral(" | "));
        QCOMPARE(cells.size(), 3);
        // The text between the first two backticks of the cell.
        const QString name = cells[0].section(u'`', 1, 1);
        // The README writes names with placeholders, which Of would not recognise. Each is
        // replaced with a sample, so DD_MM_YYYY becomes 05_03_2024, and a slash that marks a
        // folder is dropped.
        QVERIFY2(
            FileKinds::Of(QString(name)
                              .replace(QStringLiteral("DD_MM_YYYY"), QStringLiteral("05_03_2024"))
                              .replace(QStringLiteral("HH_MM"), QStringLiteral("10_42"))
                              .replace(QStringLiteral("NAME"), QStringLiteral("Informativa.txt"))
                              .remove(QStringLiteral("/")))
                .kind,
            qPrintable(name));
        // The last two characters are the blank and the bar that close the row.
        kept[name] = cells[2].chopped(2);
    }
    // The loop above showed that each name in the README is known to the program; this one shows
    // the reverse, that no kind of the program is left out of the README.
    for (const FileKinds::Kind& kind : FileKinds::All()) {
        QVERIFY2(kept.contains(kind.shown), qPrintable(kind.shown));
        const QString said = kept[kind.shown];
        // The order of the cases matters: a temporary file is described by the end of its write,
        // whatever its kind says about when it goes.
        const char* expected =
            kind.temporary                             ? "Removed when its write ends"
            : kind.goes == FileKinds::Goes::AfterUse   ? "Removed once it has served"
            : kind.goes == FileKinds::Goes::WithItsDay ? "With its day, once that "
                                                         "day is past the retention "
                                                         "period"
                                                       : "Kept";
        // Only the beginning is compared, so the README may say more after it.
        QVERIFY2(said.startsWith(QString::fromLatin1(expected)),
                 qPrintable(kind.shown + QStringLiteral(": ") + said));
    }
}

void TestPrivacy::retentionListsOldDaysWithTheirCopies()
{
    CoreEnvironment env;
    // The day before is 30 August; six months earlier would be 30 February, which becomes 29
    // February 2024. The 28th is thus the last day due and the 29th the first kept.
    const QDate today(2024, 8, 31);
    // Kept: from 29 February on (the day before today, six months before).
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 2, 28)), Visits(3)));
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 2, 29)), Visits(2)));
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(today), Visits(1)));
    env.writeFile(DayName(QDate(2024, 2, 28)) + QStringLiteral(".esterno"), "x\r\n");
    env.writeFile(DayName(QDate(2024, 2, 28)) + QStringLiteral(".illeggibile.2"), "x\r\n");
    // This day and 1 January below have no day file, only something left of their journal. They
    // must be found from those names alone.
    env.writeFile(DayName(QDate(2023, 12, 1)) + QStringLiteral(".recovery.danneggiato"), "x");
    env.writeFile(DayName(QDate(2024, 2, 29)) + QStringLiteral(".esterno"), "x\r\n");
    env.writeFile(DayName(QDate(2024, 1, 1)) + QStringLiteral(".recovery"), "x");
    // A date that does not exist and a name that is not the program's: neither may turn up among
    // the days due.
    env.writeFile(QStringLiteral("Registro_Visite_del_31_02_2024.acx"), "x\r\n");
    env.writeFile(QStringLiteral("altro.acx"), "x\r\n");

    const QList<Retention::Day> due = Retention::Due(today, 6);
    // The days come oldest first: 1 December, 1 January, 28 February. The copy of 29 February is
    // not among them, since its day is kept.
    QCOMPARE(due.size(), 3);
    QCOMPARE(due[0].date, QDate(2023, 12, 1));
    QVERIFY(due[0].dayFile.isEmpty());
    QCOMPARE(due[0].files, QStringList{env.file(DayName(due[0].date) + ".recovery.danneggiato")});
    // A journal left of a day long gone goes with it.
    QCOMPARE(due[1].date, QDate(2024, 1, 1));
    QCOMPARE(due[1].files, QStringList{env.file(DayName(due[1].date) + ".recovery")});
    QCOMPARE(due[2].date, QDate(2024, 2, 28));
    QCOMPARE(due[2].visits, 3);
    // The day file is listed first and its copies after it; its three lines are what the count of
    // visits above reports.
    QCOMPARE(due[2].files, (QStringList{env.file(DayName(due[2].date)),
                                        env.file(DayName(due[2].date) + ".esterno"),
                                        env.file(DayName(due[2].date) + ".illeggibile.2")}));

    // However short the period, today's register is never due.
    QVERIFY(Retention::Due(today, 0).isEmpty());
    for (const Retention::Day& day : Retention::Due(QDate(2030, 1, 1), 1))
        QVERIFY(day.date != QDate(2030, 1, 1));
}

// Whatever the kind of a file of a day past the period, it goes; every file
// of a day inside the period stays, and so do the files of no day.
void TestPrivacy::retentionLeavesNoFileOfTheDaysItDeletes()
{
    CoreEnvironment env;
    const QDate today(2024, 9, 15);
    const QDate old(2024, 1, 10);
    const QDate kept(2024, 6, 1);
    // Builds the names of a day from the program's own table of kinds, so a kind added there is
    // tested here without a change to this list.
    const auto names = [](const QDate& day) {
        QStringList list;
        for (const FileKinds::Kind& kind : FileKinds::All()) {
            QString name = kind.shown;
            // The placeholder of a temporary file is for the name it is written for; filling in
            // that of the day file gives it a day.
            if (kind.id == FileKinds::Id::Temporary)
                name.replace(QStringLiteral("NAME"), VisitLine::DayFileName(day));
            // Kinds with no date in their name belong to no day and are left out. Temporary files
            // are let through by their kind, since their date has already been filled in.
            if (!name.contains(QStringLiteral("DD_MM_YYYY")) && kind.id != FileKinds::Id::Temporary)
                continue;
            name.replace(QStringLiteral("DD_MM_YYYY"), FormatSettings::DateInFileName(day))
                .replace(QStringLiteral("HH_MM"), QStringLiteral("10_42"));
            list << name;
            // Adds a numbered second copy of the kinds that can have one; the four named here are
            // left with a single name for a day or a moment.
            if (kind.goes == FileKinds::Goes::WithItsDay && kind.id != FileKinds::Id::DayFile &&
                kind.id != FileKinds::Id::ExpectedList &&
                kind.id != FileKinds::Id::RollCallOutcome &&
                kind.id != FileKinds::Id::SharedChanges)
                list << name + QStringLiteral(".2");
        }
        return list;
    };
    for (const QDate& day : {old, kept})
        for (const QString& name : names(day))
            env.writeFile(name, "x\r\n");
    env.writeFile(QStringLiteral("Informativa.txt"), "x\r\n");
    // Guards the comparison below: if the filter above let next to nothing through, the lists
    // would agree without showing much.
    QVERIFY(names(old).size() >= 15);

    // With 15 September and 6 months the limit is 14 March, so 10 January is due and 1 June is
    // not.
    const QList<Retention::Day> due = Retention::Due(today, 6);
    QCOMPARE(due.size(), 1);
    QStringList listed;
    for (const QString& path : due[0].files)
        listed << QFileInfo(path).fileName();
    QStringList expected = names(old);
    expected.sort();
    listed.sort();
    QCOMPARE(listed, expected);
    const Retention::Outcome outcome =
        Retention::Delete(due, Retention::Limit(today, 6), QDateTime(today, QTime(8, 0)));
    QVERIFY(outcome.notRemoved.isEmpty());
    QCOMPARE(outcome.daysRemoved, 1);

    // The change log and the statistics were not written by the test: Delete makes them, the one
    // to record what it removed and the other to keep the counts.
    QStringList left = names(kept) + QStringList{QStringLiteral("Informativa.txt"),
                                                 QStringLiteral("Registro_Modifiche.txt"),
                                                 QStringLiteral("Statistiche.csv")};
    left.sort();
    QCOMPARE(env.files(), left);
}

void TestPrivacy::retentionDeletesCountsAndLogs()
{
    CoreEnvironment env;
    const QDate today(2024, 9, 15);
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 1, 10)), Visits(2)));
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 6, 1)), Visits(1)));
    env.writeFile(DayName(QDate(2024, 1, 10)) + QStringLiteral(".esterno"), "x\r\n");
    // An earlier event of the old day, one of a kept day, one of no day.
    QVERIFY(ChangeLog::Append({QDateTime(QDate(2024, 1, 10), QTime(9, 0)),
                               ChangeLog::Kind::LineDeleted,
                               QDate(2024, 1, 10),
                               QStringLiteral("Mario Rossi"),
                               {}}));
    QVERIFY(ChangeLog::Append({QDateTime(QDate(2024, 6, 1), QTime(9, 0)),
                               ChangeLog::Kind::LineDeleted,
                               QDate(2024, 6, 1),
                               QStringLiteral("Anna Verdi"),
                               {}}));
    QVERIFY(ChangeLog::Append(
        {QDateTime(QDate(2024, 6, 1), QTime(9, 1)), ChangeLog::Kind::PasswordChanged, {}, {}, {}}));

    const QList<Retention::Day> due = Retention::Due(today, 6);
    QCOMPARE(due.size(), 1);
    // Delete is given the limit besides the days, because it also clears the change log of events
    // about days before it.
    const Retention::Outcome outcome =
        Retention::Delete(due, Retention::Limit(today, 6), QDateTime(today, QTime(8, 0)));
    QVERIFY(outcome.countError.isEmpty());
    QVERIFY(outcome.notRemoved.isEmpty());
    QVERIFY(outcome.logged);

    // The environment answers with this text when there is no such file.
    QCOMPARE(env.readFile(DayName(QDate(2024, 1, 10))), QByteArray("<missing>"));
    QCOMPARE(env.readFile(DayName(QDate(2024, 1, 10)) + QStringLiteral(".esterno")),
             QByteArray("<missing>"));
    QVERIFY(env.readFile(DayName(QDate(2024, 6, 1))) != "<missing>");
    // The line end in front shows that the date starts a line of its own; the 2 after it is the
    // number of visits of that day.
    QVERIFY(env.readFile(QStringLiteral("Statistiche.csv")).contains("\r\n10/01/2024;2;"));

    const QByteArray log = env.readFile(QStringLiteral("Registro_Modifiche.txt"));
    QVERIFY(log.startsWith(Bom));
    // The earlier event held the name of a visitor of the deleted day, so keeping it would keep in
    // the log what was just deleted from the register.
    QVERIFY(!log.contains("Mario Rossi"));
    QVERIFY(log.contains("Anna Verdi"));
    QVERIFY(log.contains("Modifica password"));
    // One line for each file removed: the day file and its .esterno copy.
    QCOMPARE(log.count("Eliminazione per conservazione\t10/01/2024\t"), 2);
    QVERIFY(log.contains("Registro_Visite_del_10_01_2024.acx (2 visite)"));
}

void TestPrivacy::retentionGoesOnAfterAFailedDeletion()
{
    CoreEnvironment env;
    const QDate today(2024, 9, 15);
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 1, 10)), Visits(1)));
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 1, 11)), Visits(1)));
    // A copy that cannot be removed: a folder that is not empty.
    const QString stuck = DayName(QDate(2024, 1, 10)) + QStringLiteral(".illeggibile");
    // Something inside the folder is needed, because an empty one could be removed.
    QVERIFY(QDir().mkpath(env.file(stuck) + QStringLiteral("/dentro")));
    const QList<Retention::Day> due = Retention::Due(today, 6);
    QCOMPARE(due.size(), 2);
    QCOMPARE(due[0].files, (QStringList{env.file(DayName(QDate(2024, 1, 10))), env.file(stuck)}));
    const Retention::Outcome outcome =
        Retention::Delete(due, Retention::Limit(today, 6), QDateTime(today, QTime(8, 0)));
    // The names are given without their folder, while the list of files due holds whole paths.
    QCOMPARE(outcome.notRemoved, QStringList{stuck});
    // Only 11 January counts as removed. The day file of the 10th is gone as well, as the next
    // check shows, but a day counts only once nothing of it is left.
    QCOMPARE(outcome.daysRemoved, 1);
    QCOMPARE(env.readFile(DayName(QDate(2024, 1, 10))), QByteArray("<missing>"));
    QCOMPARE(env.readFile(DayName(QDate(2024, 1, 11))), QByteArray("<missing>"));
}

void TestPrivacy::retentionDeletesNothingWhenTheCountsCannotBeWritten()
{
    CoreEnvironment env;
    const QDate today(2024, 9, 15);
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 1, 10)), Visits(1)));
    // A folder under the name of the statistics file makes writing the counts fail, whatever
    // rights the test runs with.
    QVERIFY(QDir().mkpath(env.file(QStringLiteral("Statistiche.csv"))));
    const Retention::Outcome outcome = Retention::Delete(
        Retention::Due(today, 6), Retention::Limit(today, 6), QDateTime(today, QTime(8, 0)));
    QVERIFY(!outcome.countError.isEmpty());
    // The counts are made from the day file, so they must be on the disk before it goes; deleting
    // it first would lose them for good. The log stays unwritten too, since it would tell of a
    // deletion that did not happen.
    QVERIFY(env.readFile(DayName(QDate(2024, 1, 10))) != "<missing>");
    QCOMPARE(env.readFile(QStringLiteral("Registro_Modifiche.txt")), QByteArray("<missing>"));
}

void TestPrivacy::statisticsBytesAndNoDoubleCounting()
{
    CoreEnvironment env;
    // The last visit has no readable entry time: it counts among the visits but in none of the
    // hours. So 4 visits give 1 in hour 08 and 2 in hour 09.
    const QStringList lines = {
        VisitLine::Compose({"08:47", "Mario Rossi", "3", "09:40", "caldaia"}),
        VisitLine::Compose({"09:05", "Anna Verdi", "7", "10:15", ""}),
        VisitLine::Compose({"09:30", "Luca Bianchi", "12", "", "auto"}),
        VisitLine::Compose({"??", "Senza ora", "1", "", ""}),
    };
    const AnonymousCounts::DayCounts counts = AnonymousCounts::Count(QDate(2024, 3, 5), lines);
    QCOMPARE(counts.visits, 4);
    QCOMPARE(counts.withExit, 2);
    // 08:47 to 09:40 is 53 minutes and 09:05 to 10:15 is 70, in all 123. The visit with no exit
    // adds nothing.
    QCOMPARE(counts.minutesOfStay, 53 + 70);
    QVERIFY(AnonymousCounts::Append({counts}));
    // The first day is already in the file and must be skipped, while the second, with no visits,
    // still gets its line. This lets a deletion that was cut short be repeated without counting a
    // day twice.
    QVERIFY(AnonymousCounts::Append({counts, AnonymousCounts::Count(QDate(2024, 3, 6), {})}));

    QByteArray expected = Bom + AnonymousCounts::Heading();
    // After the date come the visits, the entries of the 24 hours from 00 to 23, the visits with
    // an exit and the minutes of stay. Eight zeros for 00 to 07 come before the 1 and the 2.
    expected += "05/03/2024;4;0;0;0;0;0;0;0;0;1;2;0;0;0;0;0;0;0;0;0;0;0;0;0;0;2;123\r\n";
    expected += "06/03/2024;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\r\n";
    QCOMPARE(env.readFile(QStringLiteral("Statistiche.csv")), expected);
    // Checks the heading by its text, since the bytes expected above took it from the same
    // function that writes it.
    QVERIFY(expected.startsWith(Bom + QByteArray("Data;Visite;Ingressi ore 00;")));
    // No name, pass number or note.
    QVERIFY(!expected.contains("Rossi") && !expected.contains("caldaia"));

    // A line torn by a crash is ended before the next day's line.
    env.writeFile(QStringLiteral("Statistiche.csv"), expected + "07/03/20");
    QVERIFY(AnonymousCounts::Append({AnonymousCounts::Count(QDate(2024, 3, 8), {})}));
    QVERIFY(env.readFile(QStringLiteral("Statistiche.csv"))
                .endsWith("07/03/20\r\n08/03/"
                          "2024;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\r\n"));
}

// A line is the time, the label of the kind, the day, the text before and the text after, parted
// by tabs. An empty field keeps its tab, so the password row ends in three of them.
void TestPrivacy::changeLogEventsAreWrittenAsLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QByteArray>("line");
    const QString visit = VisitLine::Compose({"09:05", "Anna Verdi", "7", "", "nota"});
    QTest::newRow("deletion") << int(ChangeLog::Kind::LineDeleted) << QDate(2024, 3, 5) << visit
                              << QString()
                              << ("05/03/2024 09:05:30\tEliminazione voce\t05/03/2024\t" +
                                  visit.toUtf8() + "\t\r\n");
    // The tab inside the new text is written as a blank; left as it was, it would add a field and
    // the line could not be split correctly when read.
    QTest::newRow("entry data") << int(ChangeLog::Kind::EntryChanged) << QDate(2024, 3, 5)
                                << QStringLiteral("a") << QStringLiteral("b\tc")
                                << QByteArray("05/03/2024 09:05:30\tModifica dati di ingresso\t"
                                              "05/03/2024\ta\tb c\r\n");
    QTest::newRow("password") << int(ChangeLog::Kind::PasswordChanged) << QDate() << QString()
                              << QString()
                              << QByteArray("05/03/2024 09:05:30\tModifica password\t\t\t\r\n");
    QTest::newRow("settings") << int(ChangeLog::Kind::SettingsChanged) << QDate()
                              << QStringLiteral("Sede: à") << QStringLiteral("Sede: è")
                              << QByteArray("05/03/2024 09:05:30\tModifica impostazioni\t\t"
                                            "Sede: \xC3\xA0\tSede: \xC3\xA8\r\n");
    QTest::newRow("retention") << int(ChangeLog::Kind::RetentionDeleted) << QDate(2023, 1, 2)
                               << QStringLiteral("f.acx") << QString()
                               << QByteArray("05/03/2024 09:05:30\tEliminazione per "
                                             "conservazione\t02/01/2023\tf.acx\t\r\n");
}

void TestPrivacy::changeLogEventsAreWrittenAsLines()
{
    QFETCH(int, kind);
    QFETCH(QDate, day);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QByteArray, line);
    CoreEnvironment env;
    const ChangeLog::Event event{QDateTime(QDate(2024, 3, 5), QTime(9, 5, 30)),
                                 ChangeLog::Kind(kind), day, before, after};
    QVERIFY(ChangeLog::Append(event));
    // The same event once more: the second call must add its line without another byte order mark
    // and without dropping the repeated text.
    QVERIFY(ChangeLog::Append(event));
    QCOMPARE(env.readFile(QStringLiteral("Registro_Modifiche.txt")), Bom + line + line);
    const Result<QList<ChangeLog::Event>> read = ChangeLog::Read();
    QVERIFY(read);
    QCOMPARE(read->size(), 2);
    QCOMPARE(read->first().kind, ChangeLog::Kind(kind));
    QCOMPARE(read->first().day, day);
}

void TestPrivacy::changeLogFailsWhenItCannotBeWritten()
{
    CoreEnvironment env;
    QVERIFY(QDir().mkpath(env.file(QStringLiteral("Registro_Modifiche.txt"))));
    const Result<> written = ChangeLog::Append(
        {QDateTime(QDate(2024, 3, 5), QTime(9, 0)), ChangeLog::Kind::PasswordChanged, {}, {}, {}});
    QVERIFY(!written);
    QVERIFY(!written.reason().isEmpty());
    // Reading must report the failure too, so that a log that cannot be opened is not taken for
    // one with no events.
    QVERIFY(!ChangeLog::Read());
    // Nor does a file-size limit let a line through.
    CoreEnvironment other;
    // Ten bytes hold not even the date and time that begin a line, so the line cannot be written
    // whole and Append has to say so.
    FileSizeLimit limit(10);
    QVERIFY(!ChangeLog::Append(
        {QDateTime(QDate(2024, 3, 5), QTime(9, 0)), ChangeLog::Kind::PasswordChanged, {}, {}, {}}));
}

// A change's line is written before the change; the line that it was
// completed follows once it is on the disk. Without that line, the change
// is read as not completed; when its day goes, both lines go, and so does a
// torn line that names that day.
void TestPrivacy::changeLogTellsAChangeNotCompleted()
{
    CoreEnvironment env;
    const QDateTime at(QDate(2024, 1, 10), QTime(9, 0));
    const ChangeLog::Event deleted{
        at, ChangeLog::Kind::LineDeleted, at.date(), QStringLiteral("Mario Rossi"), {}};
    // One minute later than the first event. The line of completion is matched by the time of the
    // event, so completing the first must not complete this one.
    const ChangeLog::Event password{at.addSecs(60), ChangeLog::Kind::PasswordChanged, {}, {}, {}};
    // 200 days after 10 January 2024 is 28 July, well inside the period kept by the call to
    // ForgetBefore below.
    const ChangeLog::Event kept{at.addDays(200),
                                ChangeLog::Kind::LineDeleted,
                                at.date().addDays(200),
                                QStringLiteral("Anna Verdi"),
                                {}};
    QVERIFY(ChangeLog::Append(deleted));
    QVERIFY(ChangeLog::Done(at));
    QVERIFY(ChangeLog::Append(password));
    QVERIFY(ChangeLog::Append(kept));
    QVERIFY(ChangeLog::Done(kept.at));
    QCOMPARE(env.readFile(QStringLiteral("Registro_Modifiche.txt")),
             Bom + ChangeLog::Line(deleted) + "10/01/2024 09:00:00\tCompletata\t\t\t\r\n" +
                 ChangeLog::Line(password) + ChangeLog::Line(kept) + ChangeLog::DoneLine(kept.at));
    // A line torn by a power cut in the middle of the name.
    const QByteArray torn =
        "10/01/2024 09:05:00\tEliminazione voce\t10/01/2024\tIngresso: 09:05   Lu";
    // Added with no line end, as a write cut short would leave it. It names its day in full, and
    // it is by this day that it can be removed later.
    QVERIFY(TextAppend::Lines(ChangeLog::Path(), {}, torn));

    Result<QList<ChangeLog::Event>> read = ChangeLog::Read();
    QVERIFY(read);
    ChangeLog::Event notDone = password;
    notDone.done = false;
    // The events come back in the order written, the torn line is not among them, and only the
    // password change is marked as not done.
    QCOMPARE(*read, (QList<ChangeLog::Event>{deleted, notDone, kept}));

    // The password event was logged in January too but stays, because the day an event is about
    // decides and not the time it was written; it is about no day.
    QVERIFY(ChangeLog::ForgetBefore(QDate(2024, 3, 1)));
    read = ChangeLog::Read();
    QVERIFY(read);
    QCOMPARE(*read, (QList<ChangeLog::Event>{notDone, kept}));
    const QByteArray log = env.readFile(QStringLiteral("Registro_Modifiche.txt"));
    // The line of completion of the first event has no day of its own and must go together with
    // the line it completes; the torn one goes as well.
    QCOMPARE(log, Bom + ChangeLog::Line(password) + ChangeLog::Line(kept) +
                      ChangeLog::DoneLine(kept.at));
}

// The visit compared with has no exit, while each row here has one at 10:00. Recording an exit is
// everyday work and not a change of entry data; a difference in any other field is.
void TestPrivacy::entryDataChanges_data()
{
    QTest::addColumn<VisitFields>("after");
    QTest::addColumn<bool>("differs");
    QTest::newRow("exit only") << VisitFields{"09:05", "Anna Verdi", "7", "10:00", "n"} << false;
    QTest::newRow("name") << VisitFields{"09:05", "Anna Verdini", "7", "10:00", "n"} << true;
    QTest::newRow("entry time") << VisitFields{"09:06", "Anna Verdi", "7", "10:00", "n"} << true;
    QTest::newRow("pass") << VisitFields{"09:05", "Anna Verdi", "8", "10:00", "n"} << true;
    QTest::newRow("note") << VisitFields{"09:05", "Anna Verdi", "7", "10:00", "m"} << true;
}

void TestPrivacy::entryDataChanges()
{
    QFETCH(VisitFields, after);
    QFETCH(bool, differs);
    const QString before = VisitLine::Compose({"09:05", "Anna Verdi", "7", "", "n"});
    QCOMPARE(ChangeLog::EntryDataDiffers(before, VisitLine::Compose(after)), differs);
}

// The default text must contain the placeholders, or the values of the settings would have no
// place to appear in the notice.
void TestPrivacy::noticePlaceholdersAreFilled()
{
    const QString text = Notice::DefaultText();
    for (const char* placeholder : {"{Sede}", "{Titolare}", "{Contatto}", "{Conservazione}"})
        QVERIFY2(text.contains(QLatin1String(placeholder)), placeholder);
    for (const char* part : {"Garante per la protezione dei dati personali", "legittimo interesse",
                             "rettifica", "opporsi", "emergenze", "pass"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    Settings::Values values{"Sede Nord", "Rossi S.p.A.", "dpo@rossi.it", 6};
    const QString filled = Notice::Filled(text, values);
    // No brace may remain: a placeholder that was not filled would be shown to visitors as it is.
    QVERIFY(!filled.contains(QLatin1Char('{')));
    QVERIFY(filled.contains(QStringLiteral("conservati per 6 mesi")));
    // With no limit there is no number of months to name, so the sentence takes another wording
    // instead of speaking of 0 months.
    values.conservazioneMesi = 0;
    QVERIFY(Notice::Filled(text, values)
                .contains(QStringLiteral("per il tempo necessario alle finalità indicate")));
}

void TestPrivacy::noticeRoundTrip()
{
    CoreEnvironment env;
    // Nothing has been written yet, and a missing file gives the default text and not an error.
    QCOMPARE(Notice::Read(), Notice::DefaultText());
    // Long on purpose, to run into the limit on length, with an empty line and an accented letter
    // near the start, where the bytes are compared.
    const QString text =
        QStringLiteral("Riga uno\nRiga due è\n\nFine") + QString(6000, QLatin1Char('x'));
    QVERIFY(Notice::Write(text));
    const QByteArray bytes = env.readFile(QStringLiteral("Informativa.txt"));
    QVERIFY(bytes.startsWith(Bom + QByteArray("Riga uno\r\nRiga due \xC3\xA8\r\n\r\nFine")));
    // The line ends are stored as carriage return and line feed but read back as a single line
    // feed, and what comes back is no longer than MaxLength.
    QCOMPARE(Notice::Read(), text.left(Notice::MaxLength));
}

// Runs the tests with a QCoreApplication, so no display is needed. The class is declared in a
// source file, so the code that moc makes for it has to be included after it.
QTEST_GUILESS_MAIN(TestPrivacy)
#include "tst_privacy.moc"
