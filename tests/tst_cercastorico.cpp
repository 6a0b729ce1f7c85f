/*
 * Works the archive search window and the day viewer with clicks and keys, and compares the rows,
 * messages, printed pages and CSV files that come out. A test writes day files into its
 * TestEnvironment, Archive opens the windows on them, and Search reaches the controls by name. The
 * search window is modal, so its checks run inside a function handed to inSearchWindow. A search
 * goes on in the background while events are handled, which is why tests wait for btnCerca to be
 * enabled again. Hooks for the save dialog and the day reader outlast a test unless they are taken
 * out.
 */
#include "PdfText.h"
#include "RegisterFixture.h"

#include "app/Screens.h"
#include "core/archive/ArchiveSearch.h"
#include "core/archive/DayScan.h"
#include "core/io/FileAccess.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"
#include "core/text/Text.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/start/Avvio.h"
#include "report/PrintDialog.h"
#include "report/SearchReport.h"
#include "widgets/ProgressWatch.h"
#include "widgets/SaveDialog.h"
#include "widgets/TImage.h"
#include "widgets/TListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// The word rossi stands in four of these lines, in different case, and not in Verdi, the line a
// search for it has to leave out.
const QString Rossi = VisitLine::Compose({"09:05", "Mario Rossi", "7", "10:30", "Ditta Bianchi"});
const QString Verdi = VisitLine::Compose({"11:00", "Anna Verdi", "8", "", ""});
// Rossini holds "rossi" but not "rossi " with a blank after it, so the trailing-blank search finds
// every other Rossi line but not this one.
const QString Accents =
    VisitLine::Compose({"14:10", "Niccolò Rossini", "12", "15:00", "È arrivato con l'auto"});
// Without the fixed layout of a composed line it has no fields to split: print and export put it
// whole into the note.
const QString HandWritten = QStringLiteral("rossi è passato a ritirare le chiavi");
// A note at its full length of 60 characters, which must print whole.
const QString LongNote =
    VisitLine::Compose({"16:00", "Luca ROSSI", "A-1234567890", "17:45",
                        "Consegna documenti contratto annuale; ritiro badge n. 00042"});

// A row of the results: the date and the line as read from its day file.
QString row(const char* date, const QString& line)
{
    // Lines come back from a day file trimmed, so a composed one is trimmed the same way before it
    // is compared.
    return QString::fromLatin1(date) + QStringLiteral("   ") + Text::Trim(line);
}

// The archive of a few days around a leap day: one day without a register,
// one written by hand in UTF-8 with a byte-order mark.
void writeFixture(const TestEnvironment& env)
{
    // Seven files for the eight days from 28 February to 6 March. A failed QVERIFY leaves only
    // this lambda, so the days after it are still written.
    const auto day = [&](int d, int m, const QStringList& lines) {
        QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, m, d)), lines));
    };
    day(28, 2, {Rossi});
    day(29, 2, {Verdi, Rossi});
    day(1, 3, {LongNote});
    // 2 March: no register.
    env.writeFile("Registro_Visite_del_03_03_2024.acx",
                  "\xEF\xBB\xBF" + (Accents + "\r\n" + HandWritten + "\r\n").toUtf8());
    day(4, 3, {Verdi});
    day(5, 3, {Verdi, Rossi});
    day(6, 3, {Rossi});
}

// -layout keeps the columns where they stand on the page, so positions can be compared. Empty
// lines and page ends are dropped: an index counts printed rows only, over all pages.
QStringList pdfRows(const QString& pdf)
{
    return PdfText::Run(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .split(QRegularExpression(QStringLiteral("[\n\f]")), Qt::SkipEmptyParts);
}

// The archive's date selection window, and the search window opened from it.
struct Archive
{
    // Held by reference: the environment must be declared before the Archive and outlive it.
    TestEnvironment& env;
    Screens screens;

    explicit Archive(TestEnvironment& e) : env(e)
    {
        screens.CreateAll();
        screens.frmAvvio()->show();
        OpenArchive(screens);
    }

    // Runs f in the search window while it is open; the window is closed
    // afterwards if f left it open.
    void inSearchWindow(std::function<void(QDialog*)> f)
    {
        bool ran = false;
        // The function is registered before the click, because the click does not return until the
        // modal window is closed.
        OnModal([&](QDialog* dialog) {
            ran = true;
            // Qt reports a focus widget only for the active window, and several checks ask for it.
            QApplication::setActiveWindow(dialog);
            f(dialog);
        });
        QTest::mouseClick(child<TImage>(screens.frmMenuStorico(), "imgCerca"), Qt::LeftButton);
        // A window that never opened would run no check at all, and the test would pass.
        QVERIFY(ran);
    }

    // The archive viewer showing a day chosen in the date selection window.
    void view(const char* day, const char* month, const char* year)
    {
        LookUpDay(screens, day, month, year);
        QVERIFY(screens.frmStorico_Visite()->isVisible());
    }
};

// The search window's controls.
struct Search
{
    // Not owned, and only there while inSearchWindow runs its function, so a Search is made inside
    // that function and not kept.
    QDialog* dialog;

    QLineEdit* text() const { return child<QLineEdit>(dialog, "txtTesto"); }
    QDateEdit* from() const { return child<QDateEdit>(dialog, "dtDal"); }
    QDateEdit* to() const { return child<QDateEdit>(dialog, "dtAl"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(dialog, name); }
    TListBox* results() const { return child<TListBox>(dialog, "lstRisultati"); }
    QString total() const { return child<QLabel>(dialog, "lblTotale")->text(); }
    QProgressBar* progress() const { return child<QProgressBar>(dialog, "prgRicerca"); }
    // Read from the button: it is disabled from the start of a search until its end or
    // cancellation.
    bool running() const { return !button("btnCerca")->isEnabled(); }

    // Returns with the search still going, or with none begun if a check refused the input.
    // setDate goes past the keyboard handling, which typedDates() tests with real keys.
    void start(const QString& t, const QDate& first, const QDate& last)
    {
        text()->setText(t);
        from()->setDate(first);
        to()->setDate(last);
        QTest::mouseClick(button("btnCerca"), Qt::LeftButton);
    }
    // A search to its end.
    void run(const QString& t, const QDate& first, const QDate& last)
    {
        start(t, first, last);
        // The wait handles events, without which the results would not reach the window. The long
        // limit leaves room for periods of up to ten years.
        QTRY_VERIFY_WITH_TIMEOUT(!running(), 60000);
    }
};

// Answers the save dialog for as long as it lives: it notes each name offered and returns the path
// set in answer. An empty answer counts as cancelled. answer is read at each call, so a test may
// change it between two exports.
struct SaveAnswer
{
    QStringList offered;
    QString answer;

    explicit SaveAnswer(const QString& path) : answer(path)
    {
        // The lambda keeps this, so the object must stay where it is, and the destructor has to
        // take the hook out before the members go.
        SaveDialog::setAnswerForTests([this](const QString& name) {
            offered.append(name);
            return answer;
        });
    }
    ~SaveAnswer() { SaveDialog::setAnswerForTests({}); }
};

// The name offered in the user's documents folder (the home folder when
// there is none).
QString documents(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(QDir(folder).exists() ? folder : QDir::homePath()).filePath(name);
}

// Two literals, because D and a are hexadecimal digits and would otherwise be read as part of the
// \xBF escape.
const QByteArray CsvHeader = "\xEF\xBB\xBF"
                             "Data;Ingresso;Visitatore;Pass n.;Uscita;Note\r\n";

} // namespace

// Qt Test calls the private slots in this order. One ending in _data fills the table of the test
// it is named after, which then runs once per row. Each test makes its own environment, so no day
// file passes from one to the next.
class TestCercaStorico : public QObject
{
    Q_OBJECT

private slots:
    void windowOpensFromTheDateSelection();
    void matching_data();
    void matching();
    void accentedLetters_data();
    void accentedLetters();
    void typedDates_data();
    void typedDates();
    void ctrlFOpensTheSearch();
    void unreadDaysAreTold();
    void cancelWhileAFileIsRead();
    void checks_data();
    void checks();
    void enterMovesToCerca();
    void printedResults();
    void longResultsPrintWhole();
    void nothingToPrintOrExport();
    void exportFromTheSearch();
    void exportFromTheViewer();
    void failedExportIsTold();
    void cancelledLongSearch();
};

void TestCercaStorico::windowOpensFromTheDateSelection()
{
    TestEnvironment env;
    Archive archive(env);
    archive.inSearchWindow([](QDialog* dialog) {
        Search s{dialog};
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Accolix - Ricerca nello storico visite"));
        // The current month up to today.
        QCOMPARE(s.from()->date(), QDate(2024, 3, 1));
        // The environment's clock starts on 5 March 2024; tests that need a later today set it
        // first.
        QCOMPARE(s.to()->date(), QDate(2024, 3, 5));
        QCOMPARE(s.from()->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(s.from()->calendarPopup() && s.to()->calendarPopup());
        QCOMPARE(s.from()->text(), QStringLiteral("01/03/2024"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.text()));
        // The ampersand makes V the shortcut key; it is part of text() but not shown on the
        // button.
        QCOMPARE(s.button("btnEsporta")->text(), QStringLiteral("Esporta CS&V..."));
        QVERIFY(!s.progress()->isVisible());
        QVERIFY(!s.button("btnAnnulla")->isVisible());
        child<QPushButton>(dialog, "btnChiudi")->click();
        QVERIFY(!dialog->isVisible());
    });
    // A dialog: the date selection window is still there behind it.
    QVERIFY(archive.screens.frmMenuStorico()->isVisible());
    // takeBoxes() hands over the messages shown since the last call and forgets them, so an empty
    // list means that none came up.
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestCercaStorico::matching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("rows");
    // Days are counted by their hits, not by the period: five rows in four days, as 3 March has
    // two, while 2 March has no register and 4 March no match.
    QTest::addColumn<QString>("total");

    // 28 February and 6 March also hold a Rossi line, so an end of the period that slipped by one
    // day would show as an extra row.
    const QDate leap(2024, 2, 29), end(2024, 3, 5);
    // Both ends of the period included, the days outside left out, the day
    // without a register skipped, days in order and lines in file order.
    QTest::newRow("ends included, case of A-Z folded")
        << "rossi" << leap << end
        << QStringList{row("29/02/2024", Rossi), row("01/03/2024", LongNote),
                       row("03/03/2024", Accents), row("03/03/2024", HandWritten),
                       row("05/03/2024", Rossi)}
        << "Visite trovate: 5 in 4 giorni";
    QTest::newRow("capitals find the same")
        << "ROSSI" << leap << end
        << QStringList{row("29/02/2024", Rossi), row("01/03/2024", LongNote),
                       row("03/03/2024", Accents), row("03/03/2024", HandWritten),
                       row("05/03/2024", Rossi)}
        << "Visite trovate: 5 in 4 giorni";
    QTest::newRow("one day") << "verdi" << end << end << QStringList{row("05/03/2024", Verdi)}
                             << "Visite trovate: 1 in 1 giorno";
    QTest::newRow("leap day alone")
        << "rossi" << leap << leap << QStringList{row("29/02/2024", Rossi)}
        << "Visite trovate: 1 in 1 giorno";
    QTest::newRow("accents from a UTF-8 register")
        << "niccolò" << leap << end << QStringList{row("03/03/2024", Accents)}
        << "Visite trovate: 1 in 1 giorno";
    // The text is not trimmed: a blank after it is part of it.
    QTest::newRow("trailing blank")
        << "rossi " << leap << end
        << QStringList{row("29/02/2024", Rossi), row("01/03/2024", LongNote),
                       row("03/03/2024", HandWritten), row("05/03/2024", Rossi)}
        << "Visite trovate: 4 in 4 giorni";
    // A missing register is not an unread one: the total says only that nothing was found.
    QTest::newRow("a day without a register") << "rossi" << QDate(2024, 3, 2) << QDate(2024, 3, 2)
                                              << QStringList{} << "Nessuna visita trovata.";
}

void TestCercaStorico::matching()
{
    QFETCH(QString, text);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);

    TestEnvironment env;
    writeFixture(env);
    const QByteArray before = env.readFile("Registro_Visite_del_03_03_2024.acx");
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        s.run(text, first, last);
        QCOMPARE(s.results()->items(), rows);
        QCOMPARE(s.total(), total);
    });
    QVERIFY(env.takeBoxes().isEmpty());
    // The registers are only read.
    QCOMPARE(env.readFile("Registro_Visite_del_03_03_2024.acx"), before);
    // The fixture's seven files and no more: searching 2 March has not created a register for it.
    QCOMPARE(QDir(env.folder()).entryList(QDir::Files).size(), 7);
}

void TestCercaStorico::accentedLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    // Every letter folds, accented ones too; an accent is never dropped.
    const QStringList accents = {row("03/03/2024", Accents)};
    QTest::newRow("small accented") << "niccolò" << accents;
    QTest::newRow("capital accented") << "NICCOLÒ" << accents;
    QTest::newRow("capital in the line") << "è arrivato" << accents;
    QTest::newRow("capital in both") << "È ARRIVATO" << accents;
    QTest::newRow("small in the line, capital typed")
        << "È PASSATO" << QStringList{row("03/03/2024", HandWritten)};
    QTest::newRow("no accent is not an accent") << "e arrivato" << QStringList{};
    QTest::newRow("accent where the line has none") << "nìccolò" << QStringList{};
}

void TestCercaStorico::accentedLetters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    TestEnvironment env;
    writeFixture(env);
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        s.run(text, QDate(2024, 2, 28), QDate(2024, 3, 6));
        QCOMPARE(s.results()->items(), rows);
    });
}

void TestCercaStorico::typedDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");

    // Typed over the shown date, with or without separators; an invalid
    // date for a date that does not exist.
    QTest::newRow("slashes") << "16/11/2026" << QDate(2026, 11, 16);
    QTest::newRow("digits only") << "16112026" << QDate(2026, 11, 16);
    QTest::newRow("one-digit day") << "1/11/2026" << QDate(2026, 11, 1);
    QTest::newRow("one-digit day and month") << "1/2/2024" << QDate(2024, 2, 1);
    QTest::newRow("dots") << "29.02.2024" << QDate(2024, 2, 29);
    QTest::newRow("no 29 February") << "29/02/2023" << QDate();
    QTest::newRow("no month 13") << "16/13/2026" << QDate();
    QTest::newRow("day 32") << "32012026" << QDate();
    // Two digits of the year stand for 2026, not 1926, with separators or without.
    QTest::newRow("short year") << "16/11/26" << QDate(2026, 11, 16);
    QTest::newRow("six digits") << "161126" << QDate(2026, 11, 16);
    // Seven digits are neither ddMMyy nor ddMMyyyy, so the date is refused and not guessed.
    QTest::newRow("too few digits") << "1611202" << QDate();
}

void TestCercaStorico::typedDates()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);

    TestEnvironment env;
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        // Without a text the missing-text warning would come up instead and no search would start.
        s.text()->setText("rossi");
        for (QDateEdit* field : {s.from(), s.to()}) {
            const QDate before = field->date();
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(field, typed);
            // No Tab in between: the typed date must be taken by the time the click starts the
            // checks.
            QTest::mouseClick(s.button("btnCerca"), Qt::LeftButton);
            // For a valid date the boxes are taken but not compared: a first date of 16/11/2026
            // with the last still at 05/03/2024 brings the warning for reversed dates, and no
            // search. The second turn sets both to the same day.
            const auto boxes = env.takeBoxes();
            if (date.isValid()) {
                QCOMPARE(field->date(), date);
                // Shown in full however it was typed: 1/2/2024 becomes 01/02/2024.
                QCOMPARE(field->text(), date.toString("dd/MM/yyyy"));
                // The button stays disabled while a search runs, and the next field needs it
                // again.
                QTRY_VERIFY(!s.running());
            } else {
                QCOMPARE(boxes.size(), 1);
                QCOMPARE(boxes[0].text, QStringLiteral("Attenzione: la data indicata non esiste."));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
                QCOMPARE(field->date(), before);
                QCOMPARE(s.total(), QString());
                // A date typed again over it is taken.
                field->selectAll();
                // This also leaves the first field valid, so that in the second turn only the
                // other one is at fault.
                QTest::keyClicks(field, before.toString("ddMMyyyy"));
                QTest::keyClick(field, Qt::Key_Tab);
                QCOMPARE(field->text(), before.toString("dd/MM/yyyy"));
            }
        }
    });
}

void TestCercaStorico::ctrlFOpensTheSearch()
{
    TestEnvironment env;
    Archive archive(env);
    bool opened = false;
    // Registered before the key is sent. reject() ends the modal window, without which keyClick
    // would not return.
    OnModal([&](QDialog* dialog) {
        opened = true;
        dialog->reject();
    });
    // From the day field, which has the focus when the window opens.
    QWidget* menu = archive.screens.frmMenuStorico();
    // Without an active window focusWidget() gives null, and the key would have nowhere to go.
    QApplication::setActiveWindow(menu);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(opened);
}

void TestCercaStorico::unreadDaysAreTold()
{
    TestEnvironment env;
    // The clock's date comes back in the last printed line.
    env.setNow(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    writeFixture(env);
    // Two days whose files cannot be read: a folder and a pipe in their places.
    QVERIFY(QFile::remove(VisitLine::DayFilePath(QDate(2024, 3, 4))));
    QVERIFY(QDir(env.folder()).mkdir("Registro_Visite_del_04_03_2024.acx"));
    QVERIFY(QFile::remove(VisitLine::DayFilePath(QDate(2024, 3, 6))));
    // A plain open of a pipe that nobody writes to waits for a writer, so the reader has to turn
    // it down instead of reading it.
    QCOMPARE(QProcess::execute("mkfifo", {VisitLine::DayFilePath(QDate(2024, 3, 6))}), 0);
    // Six rows: one each on 28 and 29 February, 1 and 5 March, two on 3 March. The unread days are
    // 4 and 6 March; 2 March has no file and is not counted.
    const QString total = QStringLiteral("Visite trovate: 6 in 5 giorni, 2 registri non letti");

    PrintToPdf printed(env, "ricerca.pdf");
    SaveAnswer save(env.savedAs("ricerca.csv"));
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        s.run("rossi", QDate(2024, 2, 28), QDate(2024, 3, 6));
        QCOMPARE(s.total(), total);
        QTest::mouseClick(s.button("btnStampa"), Qt::LeftButton);
        QTest::mouseClick(s.button("btnEsporta"), Qt::LeftButton);
        // One day left unread.
        s.run("verdi", QDate(2024, 3, 4), QDate(2024, 3, 5));
        QCOMPARE(s.total(), QStringLiteral("Visite trovate: 1 in 1 giorno, 1 registro non letto"));
        // Even with nothing found the unread day is told, since it might have held a visit.
        s.run("nessuno", QDate(2024, 3, 4), QDate(2024, 3, 4));
        QCOMPARE(s.total(), QStringLiteral("Nessuna visita trovata, 1 registro non letto."));
    });
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(pdfRows(printed.pdf).last().trimmed(),
             total + QStringLiteral(" - Stampa eseguita in data 07/03/2024"));
    // The total is added to the CSV only because days were left unread: exportFromTheSearch() has
    // no such line.
    QVERIFY(env.readFile("ricerca.csv").endsWith(("\r\n" + total + "\r\n").toUtf8()));

    // The archive viewer shows such a day empty, and says why.
    archive.view("04", "Marzo", "2024");
    QCOMPARE(archive.screens.frmStorico_Visite()->lstRecords()->count(), 0);
    QCOMPARE(
        child<QLabel>(archive.screens.frmStorico_Visite(), "panInfo")->text(),
        QStringLiteral("Attenzione: il registro di questo giorno esiste ma non può essere letto."));
    archive.screens.frmStorico_Visite()->close();
    // A day that can be read must bring back the usual text, so the warning does not stay from the
    // day before.
    OpenArchive(archive.screens);
    archive.view("05", "Marzo", "2024");
    QCOMPARE(child<QLabel>(archive.screens.frmStorico_Visite(), "panInfo")->text(),
             QStringLiteral("Pronto per aggiungere una nuova voce..."));
}

void TestCercaStorico::cancelWhileAFileIsRead()
{
    TestEnvironment env;
    writeFixture(env);
    // The read of 1 March blocks until it is released.
    const auto gate = std::make_shared<ReadGate>();
    // A held read can outlast the window that asked for it, so the reader shares ownership of the
    // gate instead of pointing to it.
    ArchiveSearch::setDayReaderForTests([gate](const QString& path) {
        if (path.endsWith("01_03_2024.acx"))
            gate->Pass();
        FileAccess::ReadResult file = FileAccess::ReadWhole(path);
        // No bytes with true means a file that is there but cannot be read; no bytes with false
        // means a day without a register. The totals keep these two apart.
        return ArchiveSearch::DayBytes{file.ok() ? std::optional(file.bytes) : std::nullopt,
                                       file.status != FileAccess::ReadResult::Missing};
    });

    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        QPushButton* annulla = s.button("btnAnnulla");
        s.start("rossi", QDate(2024, 2, 28), QDate(2024, 3, 6));
        // With the read held at the gate both days of February are done and the third cannot end,
        // so the checks below do not depend on the machine's speed.
        QTRY_VERIFY(gate->reading == 1);
        // The window answers while the read goes on: the progress shows
        // after its half second, and Annulla ends the search at once.
        env.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 31)));
        // The half second is measured by the test clock, which has just been moved on, so no real
        // time has to pass.
        QTRY_VERIFY(annulla->isVisible());
        QVERIFY(s.running());
        QCOMPARE(s.progress()->value(), 2);
        QTest::mouseClick(annulla, Qt::LeftButton);
        QVERIFY(!s.running());
        QCOMPARE(s.results()->items(),
                 QStringList({row("28/02/2024", Rossi), row("29/02/2024", Rossi)}));
        // 29 February is the last day finished; 1 March, still held, is not counted.
        QCOMPARE(s.total(),
                 QStringLiteral("Ricerca interrotta al 29/02/2024: visite trovate 2 in 2 giorni"));
        // The first row selected, the focus on the results.
        QCOMPARE(s.results()->itemIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.results()));
        // The read let go later adds nothing: once it has ended, and all
        // it could have posted is handled, the window looks no more.
        gate->set(true);
        // The gate is opened first, because StopAll() waits for the read to end. Events are
        // handled only after it, so a late result is already in the queue when they are.
        DayScan::StopAll();
        QCoreApplication::processEvents();
        QVERIFY(!dialog->findChild<ProgressWatch*>()->Watching());
        QCOMPARE(s.results()->count(), 2);

        // Closing the window while a read blocks does not wait for it.
        gate->set(false);
        env.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 30)));
        s.start("rossi", QDate(2024, 2, 28), QDate(2024, 3, 6));
        // The gate's count goes on from the first search, so 2 means that the second one is being
        // held.
        QTRY_VERIFY(gate->reading == 2);
        QTest::mouseClick(s.button("btnChiudi"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    });
    // The second read is still held. Opening the gate lets it end, and taking the hook out gives
    // the tests after this one the normal reader.
    gate->set(true);
    ArchiveSearch::setDayReaderForTests({});
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestCercaStorico::checks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // An empty warning marks a row where the search has to run.
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("focus");

    const QString noText = QStringLiteral("Attenzione: indicare il testo da cercare.");
    const QString reversed =
        QStringLiteral("Attenzione: la data iniziale è successiva alla data finale.");
    const QString tooLong =
        QStringLiteral("Attenzione: indicare un periodo non superiore a dieci anni.");
    // One check at a time, in their order.
    QTest::newRow("no text before the dates")
        << "" << QDate(2024, 3, 5) << QDate(2000, 1, 1) << noText << "txtTesto";
    // This period is reversed and sixteen years long at once, and only the first of the two
    // warnings comes.
    QTest::newRow("reversed before too long")
        << "rossi" << QDate(2040, 3, 5) << QDate(2024, 3, 4) << reversed << "dtDal";
    // Both ends count: from 1 January 2015 the ten years are full on 31 December 2024, and the
    // next day is one too many. The text is a single blank, which passes the first check.
    QTest::newRow("ten years and a day")
        << " " << QDate(2015, 1, 1) << QDate(2025, 1, 1) << tooLong << "dtAl";
    QTest::newRow("ten years exactly") << "rossi" << QDate(2015, 1, 1) << QDate(2024, 12, 31) << ""
                                       << "";
    QTest::newRow("a blank is a text") << " " << QDate(2024, 3, 5) << QDate(2024, 3, 5) << ""
                                       << "";
}

void TestCercaStorico::checks()
{
    QFETCH(QString, text);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, warning);
    QFETCH(QString, focus);

    TestEnvironment env;
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        // The text field has the focus when the window opens, so it is moved away to prove that
        // the check itself puts it where expected.
        s.button("btnChiudi")->setFocus();
        s.start(text, first, last);
        const auto boxes = env.takeBoxes();
        if (warning.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(!s.running(), 60000);
            QCOMPARE(s.total(), QStringLiteral("Nessuna visita trovata."));
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
        QCOMPARE(boxes[0].text, warning);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(!s.running());
        QCOMPARE(s.total(), QString());
    });
}

void TestCercaStorico::enterMovesToCerca()
{
    TestEnvironment env;
    writeFixture(env);
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        s.from()->setDate(QDate(2024, 2, 29));
        QTest::keyClicks(s.text(), "verdi");
        QTest::keyClick(s.text(), Qt::Key_Return);
        // Enter only moves on; the search starts from the button.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.button("btnCerca")));
        QCOMPARE(s.total(), QString());
        QVERIFY(dialog->isVisible());
        QTest::keyClick(s.button("btnCerca"), Qt::Key_Return);
        QTRY_VERIFY(!s.running());
        // The last day is still the clock's 5 March, so the period has Verdi on 29 February, 4
        // March and 5 March.
        QCOMPARE(s.total(), QStringLiteral("Visite trovate: 3 in 3 giorni"));
    });
}

void TestCercaStorico::printedResults()
{
    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    writeFixture(env);
    PrintToPdf printed(env, "ricerca.pdf");
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        s.run("rossi", QDate(2024, 2, 28), QDate(2024, 3, 6));
        // A text typed after the search does not change what is printed.
        s.text()->setText("altro");
        QTest::mouseClick(s.button("btnStampa"), Qt::LeftButton);
    });
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(env.takeBoxes().isEmpty());

    // The rows in columns under their headings, at 8 pt: the fields without
    // the line's labels, the longest note whole, a line written by hand in the
    // note's column.
    const QStringList rows = pdfRows(printed.pdf);
    const QString rossi = QStringLiteral(" 09:05 Mario Rossi 7 10:30 Ditta Bianchi");
    // Blanks in a row are folded to one by simplified(), so these rows test the words; the columns
    // are tested by position below.
    const QStringList expected = {
        QStringLiteral("28/02/2024") + rossi,
        QStringLiteral("29/02/2024") + rossi,
        QStringLiteral("01/03/2024 16:00 Luca ROSSI A-1234567890 17:45 Consegna documenti "
                       "contratto annuale; ritiro badge n. 00042"),
        QStringLiteral("03/03/2024 14:10 Niccolò Rossini 12 15:00 È arrivato con l'auto"),
        QStringLiteral("03/03/2024 rossi è passato a ritirare le chiavi"),
        QStringLiteral("05/03/2024") + rossi,
        QStringLiteral("06/03/2024") + rossi};
    // The three more are the title, the headings and the total.
    QCOMPARE(rows.size(), expected.size() + 3);
    QCOMPARE(rows.first().trimmed(),
             QStringLiteral("Ricerca di \"rossi\" dal 28/02/2024 al 06/03/2024"));
    QCOMPARE(rows[1].simplified(), QStringLiteral("Data Ingresso Visitatore Pass n. Uscita Note"));
    // Each column starts where its heading does.
    QCOMPARE(rows[4].indexOf(QStringLiteral("Luca")),
             rows[1].indexOf(QStringLiteral("Visitatore")));
    // Row 4 is the third result, after title and headings: the line of 1 March. Row 6 is the line
    // written by hand.
    QCOMPARE(rows[4].indexOf(QStringLiteral("Consegna")), rows[1].indexOf(QStringLiteral("Note")));
    QCOMPARE(rows[6].indexOf(QStringLiteral("rossi")), rows[1].indexOf(QStringLiteral("Note")));
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(rows[i + 2].simplified(), expected[i]);
    QCOMPARE(rows.last().trimmed(),
             QStringLiteral("Visite trovate: 7 in 6 giorni - Stampa eseguita in data 07/03/2024"));
}

// A note longer than its column, as a line written by hand may be, goes on
// whole on the lines below, in its column; every page of a long list starts
// with the title and the headings.
void TestCercaStorico::longResultsPrintWhole()
{
    const QString note = QStringLiteral("Il visitatore ha consegnato i documenti firmati del "
                                        "contratto annuale e ritirato il badge numero 00042 "
                                        "per il collega assente, da restituire entro venerdì");
    // Some 150 characters do not fit into two lines of 65, so three is the least.
    const QStringList lines = SearchReport::Lines({ArchiveSearch::Row(QDate(2024, 3, 1), note)});
    QCOMPARE(lines.size(), 3);
    // Measured on the first line; the lines after it must be blank up to this column.
    const qsizetype noteAt = lines[0].indexOf(QStringLiteral("Il visitatore"));
    QCOMPARE(lines[0].left(noteAt).trimmed(), QStringLiteral("01/03/2024"));
    QStringList pieces{lines[0].mid(noteAt)};
    for (const QString& more : lines.mid(1)) {
        QCOMPARE(more.left(noteAt), QString(noteAt, QLatin1Char(' ')));
        pieces.append(more.mid(noteAt));
    }
    for (const QString& line : lines)
        QVERIFY2(line.size() <= noteAt + 65, qPrintable(line));
    // Cut between words, nothing lost.
    QCOMPARE(pieces.join(QLatin1Char(' ')), note);

    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    for (int d = 1; d <= 30; ++d) {
        QString day;
        // Three visits a day at 10:00, 11:00 and 12:00, ninety in all, enough for more than one
        // page.
        for (int v = 0; v < 3; ++v)
            day += VisitLine::Compose({QStringLiteral("1%1:00").arg(v), "Mario Rossi",
                                       QString::number(d), "", ""}) +
                   QStringLiteral("\r\n");
        env.writeFile(VisitLine::DayFileName(QDate(2024, 3, d)), day.toLatin1());
    }
    PrintToPdf printed(env, "ricerca.pdf");
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        s.run("rossi", QDate(2024, 3, 1), QDate(2024, 3, 30));
        QCOMPARE(s.results()->count(), 90);
        QTest::mouseClick(s.button("btnStampa"), Qt::LeftButton);
    });
    // Split by page here, because pdfRows() would lose where each page begins.
    const QStringList pages =
        PdfText::Run(QStringLiteral("pdftotext"),
                     {QStringLiteral("-layout"), printed.pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    int rows = 0;
    for (const QString& page : pages) {
        const QStringList pageRows = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A piece without text has no title to check.
        if (pageRows.join(QString()).trimmed().isEmpty())
            continue;
        QCOMPARE(pageRows[0].trimmed(),
                 QStringLiteral("Ricerca di \"rossi\" dal 01/03/2024 al 30/03/2024"));
        QCOMPARE(pageRows[1].simplified(),
                 QStringLiteral("Data Ingresso Visitatore Pass n. Uscita Note"));
        rows += int(pageRows.filter(QStringLiteral("Mario Rossi")).size());
    }
    // On a single page the repeated headings would not be tested. Ninety rows mean that none was
    // lost or printed twice at a page break.
    QVERIFY(pages.size() >= 2);
    QCOMPARE(rows, 90);
}

void TestCercaStorico::nothingToPrintOrExport()
{
    TestEnvironment env;
    int dialogs = 0;
    // Counts the call and answers as if the dialog had been cancelled.
    PrintAnswer answer([&](QPrinter*) { return ++dialogs, false; });
    SaveAnswer save(env.savedAs("x.csv"));
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        // Before any search, and after one that found nothing.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(s.button("btnStampa"), Qt::LeftButton);
            QTest::mouseClick(s.button("btnEsporta"), Qt::LeftButton);
            const auto boxes = env.takeBoxes();
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
            QCOMPARE(boxes[0].text, QStringLiteral("Attenzione: nessuna visita da stampare."));
            QCOMPARE(boxes[1].kind, MsgBox::Kind::Warning);
            QCOMPARE(boxes[1].text, QStringLiteral("Attenzione: nessuna visita da esportare."));
            // Sets the stage for the second round: afterwards the list is empty because a search
            // found nothing.
            s.run("nessuno", QDate(2024, 1, 1), QDate(2024, 3, 5));
        }
    });
    QCOMPARE(dialogs, 0);
    QVERIFY(save.offered.isEmpty());
    QVERIFY(!QFileInfo::exists(env.file("x.csv")));

    // An archived day without visits has nothing to export either.
    archive.view("02", "Marzo", "2024");
    QTest::mouseClick(child<QPushButton>(archive.screens.frmStorico_Visite(), "btnEsporta"),
                      Qt::LeftButton);
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Attenzione: nessuna visita da esportare."));
    QVERIFY(save.offered.isEmpty());
}

// Compares the file byte for byte. Only the note of 1 March is in quotes, as it holds the
// semicolon that separates the columns. The line written by hand has its date and four empty
// fields before the note.
void TestCercaStorico::exportFromTheSearch()
{
    TestEnvironment env;
    writeFixture(env);
    SaveAnswer save(env.savedAs("ricerca.csv"));
    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        s.run("rossi", QDate(2024, 2, 29), QDate(2024, 3, 5));
        QTest::mouseClick(s.button("btnEsporta"), Qt::LeftButton);
    });
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(save.offered,
             QStringList{documents("Ricerca_visite_dal_29_02_2024_al_05_03_2024.csv")});
    // Accents intact in UTF-8; a line written by hand goes whole into the note.
    QCOMPARE(env.readFile("ricerca.csv"),
             CsvHeader +
                 "29/02/2024;09:05;Mario Rossi;7;10:30;Ditta Bianchi\r\n"
                 "01/03/2024;16:00;Luca ROSSI;A-1234567890;17:45;\"Consegna documenti "
                 "contratto annuale; ritiro badge n. 00042\"\r\n" +
                 QStringLiteral("03/03/2024;14:10;Niccolò Rossini;12;15:00;È arrivato con "
                                "l'auto\r\n03/03/2024;;;;;rossi è passato a ritirare le "
                                "chiavi\r\n")
                     .toUtf8() +
                 "05/03/2024;09:05;Mario Rossi;7;10:30;Ditta Bianchi\r\n");
}

void TestCercaStorico::exportFromTheViewer()
{
    TestEnvironment env;
    writeFixture(env);
    SaveAnswer save(env.savedAs("giorno.csv"));
    Archive archive(env);
    archive.view("29", "Febbraio", "2024");
    QTest::mouseClick(child<QPushButton>(archive.screens.frmStorico_Visite(), "btnEsporta"),
                      Qt::LeftButton);
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(save.offered, QStringList{documents("Registro_visite_del_29_02_2024.csv")});
    // The open visit keeps an empty exit time.
    QCOMPARE(env.readFile("giorno.csv"), CsvHeader + "29/02/2024;11:00;Anna Verdi;8;;\r\n"
                                                     "29/02/2024;09:05;Mario Rossi;7;10:30;"
                                                     "Ditta Bianchi\r\n");

    // Cancelling the save dialog writes nothing.
    save.answer.clear();
    // Removed first, or the file of the export before would still be there.
    QFile::remove(env.file("giorno.csv"));
    QTest::mouseClick(child<QPushButton>(archive.screens.frmStorico_Visite(), "btnEsporta"),
                      Qt::LeftButton);
    QCOMPARE(save.offered.size(), 2);
    QVERIFY(!QFileInfo::exists(env.file("giorno.csv")));
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestCercaStorico::failedExportIsTold()
{
    TestEnvironment env;
    writeFixture(env);
    // A folder in the file's place: the write cannot take it.
    QVERIFY(QDir(env.folder()).mkdir("giorno.csv"));
    // A folder with something in it cannot be replaced by a file moved into its place, and the
    // text shows later that it was left alone.
    env.writeFile("giorno.csv/dentro.txt", "resta");
    SaveAnswer save(env.savedAs("giorno.csv"));
    Archive archive(env);
    archive.view("05", "Marzo", "2024");
    QTest::mouseClick(child<QPushButton>(archive.screens.frmStorico_Visite(), "btnEsporta"),
                      Qt::LeftButton);
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
    QCOMPARE(boxes[0].text, QStringLiteral("Attenzione: impossibile salvare il file."));
    QCOMPARE(env.readFile("giorno.csv/dentro.txt"), QByteArray("resta"));
    // Hidden entries are listed too: no half-written file stays beside the folder.
    QCOMPARE(QDir(env.folder()).entryList({"*.csv*"}, QDir::AllEntries | QDir::Hidden),
             QStringList{"giorno.csv"});
    QVERIFY(archive.screens.frmStorico_Visite()->isVisible());
}

void TestCercaStorico::cancelledLongSearch()
{
    TestEnvironment env;
    // A register of 1,000 lines for each of 200 days, one visit of Rossi in
    // each, at a different place every day.
    const int days = 200;
    const QDate first(2023, 6, 1);
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines.append(VisitLine::Compose({"08:00", QStringLiteral("Visitatore %1").arg(i),
                                         QString::number(i), "09:00", "Sala riunioni"}));
    QStringList expected;
    for (int d = 0; d < days; ++d) {
        const QDate date = first.addDays(d);
        QStringList day = lines;
        day[(d * 7) % 1000] = Rossi;
        QVERIFY(DayFile::Write(VisitLine::DayFilePath(date), day));
        // One row per day, so the index in expected is the number of the day.
        expected.append(date.toString("dd/MM/yyyy") + "   " + Rossi);
    }

    // However fast the machine, the search is still going when Annulla is
    // pressed: the read of the 51st day waits for the test.
    const int stopAt = 50;
    const QString held = VisitLine::DayFilePath(first.addDays(stopAt));
    const auto gate = std::make_shared<ReadGate>();
    ArchiveSearch::setDayReaderForTests([gate, held](const QString& path) {
        if (path == held)
            gate->Pass();
        FileAccess::ReadResult file = FileAccess::ReadWhole(path);
        return ArchiveSearch::DayBytes{file.ok() ? std::optional(file.bytes) : std::nullopt,
                                       file.status != FileAccess::ReadResult::Missing};
    });

    Archive archive(env);
    archive.inSearchWindow([&](QDialog* dialog) {
        Search s{dialog};
        QPushButton* annulla = s.button("btnAnnulla");
        s.start("rossi", first, first.addDays(days - 1));
        QVERIFY(s.running());
        // Half a second later the search shows its progress and can be
        // stopped; in between the window goes on reacting.
        QTRY_VERIFY(gate->reading == 1);
        env.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 31)));
        QTRY_VERIFY(annulla->isVisible());
        QVERIFY(s.running());
        QVERIFY(s.progress()->isVisible());
        // Days 0 to 49 are done, and day 50 is the one held.
        QCOMPARE(s.progress()->value(), stopAt);
        QVERIFY2(s.total().startsWith("Visite trovate: "), qPrintable(s.total()));
        // While the list still grows it cannot be printed.
        QVERIFY(!s.button("btnStampa")->isEnabled());
        QTest::mouseClick(annulla, Qt::LeftButton);

        // What was found so far: the first days, in order.
        QVERIFY(!s.running());
        QVERIFY(!annulla->isVisible());
        QVERIFY(!s.progress()->isVisible());
        const QStringList found = s.results()->items();
        // Fifty rows stand for fifty days, so the last day searched is first plus 49, 20 July
        // 2023, and the message below must name it.
        QCOMPARE(found, expected.mid(0, stopAt));
        // Where it stopped: the last day searched, not the end asked for.
        QCOMPARE(s.total(), QStringLiteral("Ricerca interrotta al %1: visite trovate %2 in %2 %3")
                                .arg(first.addDays(found.size() - 1).toString("dd/MM/yyyy"))
                                .arg(found.size())
                                .arg(found.size() == 1 ? "giorno" : "giorni"));
        QVERIFY(s.button("btnStampa")->isEnabled());

        // Closing the window in the middle of a search stops it.
        env.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 30)));
        s.start("rossi", first, first.addDays(days - 1));
        QVERIFY(s.running());
        QTRY_VERIFY(gate->reading == 2);
        QTest::mouseClick(s.button("btnChiudi"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    });
    // The read left by the closed window is still held and ends only now.
    gate->set(true);
    ArchiveSearch::setDayReaderForTests({});
    QVERIFY(env.takeBoxes().isEmpty());
    QVERIFY(archive.screens.frmMenuStorico()->isVisible());
}

// Widgets need a QApplication, which this macro makes.
QTEST_MAIN(TestCercaStorico)
#include "tst_cercastorico.moc"
