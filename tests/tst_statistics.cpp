/*
 * Opens the statistics window from the start menu over a small set of registers and checks the
 * figures, the charts, the exports, the printed page and the use by keyboard. Most tests follow
 * one path: TestEnvironment first, then writeFixture, then Menu, whose inStatistics runs the
 * checks inside the modal dialog and returns after it is closed. Today is 5 March 2024 in these
 * tests, so the first count covers 5 February to 5 March. The expected numbers are sums over the
 * fixture: a change to one visit there moves figures in many tests.
 */
#include "PdfText.h"
#include "TestSupport.h"

#include "app/Screens.h"
#include "core/access/PasswordStore.h"
#include "core/archive/DayScan.h"
#include "core/io/FileAccess.h"
#include "core/privacy/AnonymousCounts.h"
#include "core/privacy/Settings.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"
#include "gui/start/Avvio.h"
#include "gui/statistics/StatisticsView.h"
#include "report/StatisticsCharts.h"
#include "widgets/ProgressWatch.h"
#include "widgets/SaveDialog.h"
#include "widgets/TImage.h"

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// An empty exit stands for a visitor who was not signed out; such a visit counts as an entry but
// adds no minutes of stay.
QString visit(const char* entry, const char* exit)
{
    return VisitLine::Compose({entry, "Mario Rossi", "7", exit, "nota"});
}

// February 2024 and the first days of March: a few registers, one day kept
// only as counts, one register that cannot be read.
void writeFixture(const TestEnvironment& env)
{
    // Outside the first period on purpose: these two visits are what the comparison with the 30
    // days before finds.
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 1, 20)),
                           {visit("09:00", "09:30"), visit("10:00", "")}));
    // Three entries in the hour from 9 and one from 14. The stays are 20, 90 and 30 minutes, 140
    // in all, and one visit has no exit.
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 2, 12)),
                           {visit("09:00", "09:20"), visit("09:30", "11:00"), visit("09:45", ""),
                            visit("14:00", "14:30")}));
    // The second visit ends after midnight: 23:30 to 00:20 is a stay of 50 minutes and not a
    // negative one. With the first visit's 30 minutes the day has 80.
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 2, 13)),
                           {visit("09:10", "09:40"), visit("23:30", "00:20")}));
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 3, 5)), {visit("08:50", "")}));
    // A folder stands where the register should be, so something exists at the path but cannot be
    // read as a file. That is different from a day without a register, which is not reported.
    QVERIFY(QDir().mkpath(VisitLine::DayFilePath(QDate(2024, 2, 20))));
    // For this day there are counts and no register. The parts have to agree with each other: the
    // 3 entries of hour 9 are the 3 visits, and all 3 have an exit.
    AnonymousCounts::DayCounts kept;
    kept.date = QDate(2024, 2, 9);
    kept.visits = 3;
    kept.entriesPerHour[9] = 3;
    kept.withExit = 3;
    kept.minutesOfStay = 90;
    QVERIFY(AnonymousCounts::Append({kept}));
    // Not read here. Asking for it means that a caller has an environment in place before the
    // registers are written.
    Q_UNUSED(env);
}

struct SaveAnswer
{
    QStringList offered;
    QString answer;

    explicit SaveAnswer(const QString& path) : answer(path)
    {
        // The callback holds this object's address, so the object must stay where it is while the
        // callback is set.
        SaveDialog::setAnswerForTests([this](const QString& name) {
            // The file name alone is kept, because the folder offered depends on the machine.
            offered.append(QFileInfo(name).fileName());
            return answer;
        });
    }
    // Takes the answer away again, so that a later test gets the real dialog;
    // saveDialogOfEachExport depends on that.
    ~SaveAnswer() { SaveDialog::setAnswerForTests({}); }
};

// The start menu, and the statistics window opened from it.
struct Menu
{
    Screens screens;

    Menu()
    {
        screens.CreateAll();
        screens.frmAvvio()->show();
    }

    // Runs f in the statistics window, once its first count is done unless
    // told not to wait.
    void inStatistics(std::function<void(QDialog*)> f, bool counted = true)
    {
        bool ran = false;
        OnModal([&](QDialog* dialog) {
            ran = true;
            // Focus and shortcuts work in the active window, and the keyboard tests need this to
            // be the dialog.
            QApplication::setActiveWindow(dialog);
            // Aggiorna is disabled while a count runs, so its being enabled again is the sign that
            // the count has ended.
            if (counted)
                QTRY_VERIFY_WITH_TIMEOUT(button(dialog, "btnAggiorna")->isEnabled(), 60000);
            f(dialog);
        });
        QTest::mouseClick(child<TImage>(screens.frmAvvio(), "imgStatistiche"), Qt::LeftButton);
        // Without this, a window that did not open would let every check in f be skipped
        // unnoticed.
        QVERIFY(ran);
    }

    static QPushButton* button(QDialog* dialog, const char* name)
    {
        return child<QPushButton>(dialog, name);
    }
};

// A new period counted to its end.
void count(QDialog* dialog, const QDate& first, const QDate& last)
{
    // The two fields are set one after the other and nothing is counted until the click. The first
    // date must not be after the last, or a warning comes and the old figures stay.
    child<QDateEdit>(dialog, "dtDal")->setDate(first);
    child<QDateEdit>(dialog, "dtAl")->setDate(last);
    QTest::mouseClick(Menu::button(dialog, "btnAggiorna"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Menu::button(dialog, "btnAggiorna")->isEnabled(), 60000);
}

} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void opensFromTheStartMenu();
    void figuresOfThePeriod();
    void cancelWhileAFileIsRead();
    void printedPage();
    void exportedImage();
    void exportedCsv();
    void saveDialogOfEachExport_data();
    void saveDialogOfEachExport();
    void failedExportIsTold();
    void checks_data();
    void checks();
    void enterCountsAndOldFiguresAreDimmed();
    void typedDates_data();
    void typedDates();
    void figuresReadByAScreenReader();
};

void TestStatistics::opensFromTheStartMenu()
{
    TestEnvironment env;
    Menu menu;
    TImage* picture = child<TImage>(menu.screens.frmAvvio(), "imgStatistiche");
    QVERIFY(picture);
    QCOMPARE(picture->statusTip(),
             QStringLiteral("Mostra quante visite sono state registrate per giorno, per ora e per "
                            "giorno della settimana."));
    QCOMPARE(picture->accessibleName(), QStringLiteral("Statistiche"));
    // Beside the settings, on the same row, overlapping nothing.
    TImage* settings = child<TImage>(menu.screens.frmAvvio(), "imgImpostazioni");
    // The settings picture is the fixed point: the statistics picture has to share its row, and
    // the loop then compares it with every other picture of the menu.
    QCOMPARE(picture->y(), settings->y());
    for (const QWidget* other : menu.screens.frmAvvio()->findChildren<TImage*>())
        if (other != picture)
            QVERIFY2(!other->geometry().intersects(picture->geometry()),
                     qPrintable(other->objectName()));

    menu.inStatistics([](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Accolix - Statistiche delle visite"));
        QVERIFY(dialog->windowState() & Qt::WindowMaximized);
        // The last 30 days up to today.
        QCOMPARE(child<QDateEdit>(dialog, "dtDal")->date(), QDate(2024, 2, 5));
        // Both ends count: 25 days from 5 to 29 February, since 2024 is a leap year, and 5 in
        // March make 30.
        QCOMPARE(child<QDateEdit>(dialog, "dtAl")->date(), QDate(2024, 3, 5));
        for (const char* name :
             {"btnAggiorna", "btnStampa", "btnEsportaImmagine", "btnEsportaCsv", "btnChiudi"})
            QVERIFY2(Menu::button(dialog, name)->isVisible(), name);
        QCOMPARE(Menu::button(dialog, "btnEsportaImmagine")->text(),
                 QStringLiteral("Esporta &immagine..."));
        QCOMPARE(Menu::button(dialog, "btnEsportaCsv")->text(), QStringLiteral("Esporta CS&V..."));
        // Annulla belongs to a running count, and this one has ended.
        QVERIFY(!Menu::button(dialog, "btnAnnulla")->isVisible());
        Menu::button(dialog, "btnChiudi")->click();
        QVERIFY(!dialog->isVisible());
    });
    // The statistics are a dialog over the start menu, which is not hidden as it is for the
    // register and the archive.
    QVERIFY(menu.screens.frmAvvio()->isVisible());
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestStatistics::figuresOfThePeriod()
{
    TestEnvironment env;
    writeFixture(env);
    Menu menu;
    menu.inStatistics([](QDialog* dialog) {
        const VisitStatistics::Summary& s = child<StatisticsView>(dialog, "icoGrafici")->summary();
        // 3 kept for 09/02, 4 on 12/02, 2 on 13/02, 1 today; 20/02 unread.
        QCOMPARE(s.visits, 10);
        // 9 February is the one day taken from counts. It adds to the visits but is reported apart
        // from the days read from registers.
        QCOMPARE(s.daysFromCounts, 1);
        // An unreadable day is named and not taken as a day with no visits.
        QCOMPARE(s.unread, QList<QDate>{QDate(2024, 2, 20)});
        // The period before has the same length, 6 January to 4 February, and holds the 2 visits
        // of 20 January.
        QCOMPARE(s.previousVisits, 2);
        // Hour 9 has 3 entries on the 9th, 3 on the 12th and 1 on the 13th, 7 in all; the other
        // hours have 1 at most.
        QCOMPARE(s.busiestHour, 9);
        QCOMPARE(s.busiestDay, QDate(2024, 2, 12));
        const QStringList lines = VisitStatistics::FigureLines(s);
        QVERIFY(lines.contains("Visite in tutto: 10"));
        QVERIFY(lines.contains("1 registro non letto: 20/02/2024"));

        // Another period: the figures are those of the new one.
        count(dialog, QDate(2024, 2, 11), QDate(2024, 2, 13));
        const VisitStatistics::Summary& two =
            child<StatisticsView>(dialog, "icoGrafici")->summary();
        // 4 visits on 12 February and 2 on the 13th; the 11th has no register.
        QCOMPARE(two.visits, 6);
        // Three days are now compared with the three before, 8 to 10 February, where the kept
        // counts give 3.
        QCOMPARE(two.previousVisits, 3);
        // Classes of stay from short to long, with the visits without exit in the last place. The
        // stays are 20, 30, 30, 50 and 90 minutes: 20 falls in the second class, 30, 30 and 50 in
        // the third, 90 in the fourth. The six numbers add up to the 6 visits.
        QCOMPARE(two.stays, (std::array<int, 7>{0, 1, 3, 1, 0, 0, 1}));
    });
}

void TestStatistics::cancelWhileAFileIsRead()
{
    TestEnvironment env;
    writeFixture(env);
    // The read of 13 February blocks until it is released.
    const auto gate = std::make_shared<ReadGate>();
    // The gate is shared and captured by value, because a read may still be using it after the
    // window that started it has closed.
    DayScan::setDayReaderForTests([gate](const QString& path) {
        if (path.endsWith("13_02_2024.acx"))
            gate->Pass();
        FileAccess::ReadResult file = FileAccess::ReadWhole(path);
        // Two answers for each day: the bytes, if they could be read, and whether there was
        // anything at the path. Missing gives no bytes and false, a read error no bytes and true,
        // and the count treats the two differently.
        return DayScan::DayBytes{file.ok() ? std::optional(file.bytes) : std::nullopt,
                                 file.status != FileAccess::ReadResult::Missing};
    });
    Menu menu;
    menu.inStatistics(
        [&](QDialog* dialog) {
            QPushButton* annulla = Menu::button(dialog, "btnAnnulla");
            // One read has reached the gate, so the count is now held at 13 February and cannot
            // end before the checks below.
            QTRY_VERIFY(gate->reading == 1);
            // The window answers while the read goes on: the progress shows
            // after its half second, and Annulla ends the count at once.
            env.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 31)));
            // The clock was moved by hand, so the wait is for the window to look at it again and
            // not for half a second to pass.
            QTRY_VERIFY(annulla->isVisible());
            QVERIFY(child<QProgressBar>(dialog, "prgCalcolo")->isVisible());
            QVERIFY(!Menu::button(dialog, "btnAggiorna")->isEnabled());
            QTest::mouseClick(annulla, Qt::LeftButton);
            // A plain QVERIFY, without waiting: the button must be back as soon as the click
            // returns, although the read is still blocked.
            QVERIFY(Menu::button(dialog, "btnAggiorna")->isEnabled());
            QVERIFY(!annulla->isVisible());
            // The days up to 12 February stay counted: 9 and 12 February,
            // and 20 January in the period before.
            const StatisticsView* view = child<StatisticsView>(dialog, "icoGrafici");
            // 3 visits of 9 February and 4 of the 12th. The 13th was being read when the count was
            // stopped and must not be added in part.
            QCOMPARE(view->summary().visits, 7);
            QCOMPARE(view->summary().previousVisits, 2);
            QCOMPARE(child<QLabel>(dialog, "panInfo")->text(),
                     QStringLiteral("Calcolo interrotto al 12/02/2024: i giorni successivi non "
                                    "sono contati."));
            // The read let go later adds nothing: once it has ended, and
            // all it could have posted is handled, the window looks no more.
            gate->set(true);
            // The gate is opened before this call, since a read still held there could not come to
            // its end.
            DayScan::StopAll();
            QCoreApplication::processEvents();
            QVERIFY(!dialog->findChild<ProgressWatch*>()->Watching());
            QCOMPARE(view->summary().visits, 7);

            // Closing the window while a read blocks does not wait for it.
            gate->set(false);
            // The clock goes back to its earlier second, so the second count starts from the same
            // time as the first.
            env.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 30)));
            QTest::mouseClick(Menu::button(dialog, "btnAggiorna"), Qt::LeftButton);
            // The second count has come to the gate as well: 2 is the total of both counts.
            QTRY_VERIFY(gate->reading == 2);
            QTest::mouseClick(Menu::button(dialog, "btnChiudi"), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        },
        false);
    // Opened again, or the read left behind by the closed window would stay blocked.
    gate->set(true);
    // The reader is global; left in place, it would send the reads of later tests through this
    // gate.
    DayScan::setDayReaderForTests({});
}

void TestStatistics::printedPage()
{
    TestEnvironment env;
    writeFixture(env);
    // Written before the window opens, so the name of the site can be looked for on the page
    // below.
    QVERIFY(
        Settings::Write(PasswordStore::Path(), {"Sede Nord", "Rossi S.p.A.", "dpo@rossi.it", 0}));
    PrintToPdf printed(env, "statistiche.pdf");
    Menu menu;
    menu.inStatistics([](QDialog* dialog) {
        QTest::mouseClick(Menu::button(dialog, "btnStampa"), Qt::LeftButton);
    });
    // One dialog for one click, already set to landscape.
    QCOMPARE(printed.dialogs, 1);
    QCOMPARE(printed.orientation, QPageLayout::Landscape);
    QVERIFY(
        printed.offeredFile.endsWith("Statistiche_delle_visite_dal_05_02_2024_al_05_03_2024.pdf"));
    const QStringList pages = PdfText::Pages(printed.pdf);
    // The charts and the figures have to fit on a single page.
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    // One text from each part of the page: title, site, the four charts, the figures, the date of
    // printing and labels inside the charts. They are found as text, so the charts are not printed
    // as a plain picture.
    for (const char* text :
         {"Statistiche delle visite dal 05/02/2024 al 05/03/2024", "Sede Nord", "Visite per giorno",
          "Ingressi per ora del giorno", "Media delle visite per giorno della settimana",
          "Durata della permanenza", "Dati del periodo", "Visite in tutto: 10",
          "Giorno con più visite: 12/02/2024 (4)", "Stampato il 05/03/2024", "senza uscita", "lun"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), text);
    // A4 in landscape, 297 by 210 mm, in points of 1/72 inch. Either the exact or the rounded size
    // is accepted.
    const QString size = PdfText::Run(QStringLiteral("pdfinfo"), {printed.pdf});
    QVERIFY2(size.contains(QStringLiteral("841.89 x 595.276")) ||
                 size.contains(QStringLiteral("842 x 595")),
             qPrintable(size));
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestStatistics::exportedImage()
{
    TestEnvironment env;
    writeFixture(env);
    SaveAnswer save(env.savedAs("grafici.png"));
    Menu menu;
    QSize shown;
    menu.inStatistics([&](QDialog* dialog) {
        // Read while the window is open, since the view cannot be asked after the dialog has gone.
        shown = child<StatisticsView>(dialog, "icoGrafici")->size();
        QTest::mouseClick(Menu::button(dialog, "btnEsportaImmagine"), Qt::LeftButton);
    });
    QCOMPARE(save.offered, QStringList{"Statistiche_dal_05_02_2024_al_05_03_2024.png"});
    QCOMPARE(shown, QSize(946, 450));
    // The first bytes are the PNG signature, so the format is right whatever the file is called.
    QVERIFY(env.readFile("grafici.png").startsWith("\x89PNG\r\n\x1a\n"));
    const QImage image(env.file("grafici.png"));
    // Drawn at double resolution for print: 946 by 450 on the screen gives 1892 by 900 in the
    // file.
    QCOMPARE(image.size(), shown * 2);
    // A drawing, not an empty picture: the bars are drawn in their colour.
    int bar = 0;
    // Every second pixel both ways, which is one sample for each pixel of the view. The colour has
    // to match exactly, so the blended edges of the bars are not counted.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            bar += image.pixelColor(x, y) == QColor(0x46, 0x82, 0xB4);
    QVERIFY(bar > 100);
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestStatistics::exportedCsv()
{
    TestEnvironment env;
    writeFixture(env);
    SaveAnswer save(env.savedAs("giorni.csv"));
    Menu menu;
    menu.inStatistics([](QDialog* dialog) {
        // A shorter period than the first one, so the file name and the lines must follow the
        // dates counted last.
        count(dialog, QDate(2024, 2, 9), QDate(2024, 2, 13));
        QTest::mouseClick(Menu::button(dialog, "btnEsportaCsv"), Qt::LeftButton);
    });
    QCOMPARE(save.offered, QStringList{"Statistiche_visite_dal_09_02_2024_al_13_02_2024.csv"});
    // The file starts with the UTF-8 byte order mark, and the heading is the one used by the
    // anonymous counts, so both files have the same columns.
    QByteArray expected = "\xEF\xBB\xBF" + AnonymousCounts::Heading();
    // Date, visits, the entries of the 24 hours from 0 to 23, visits with exit, minutes of stay.
    // The 3 stands in the tenth hour column, hour 9. 10 and 11 February have nothing kept and get
    // no line, because the whole file is compared.
    expected += "09/02/2024;3;0;0;0;0;0;0;0;0;0;3;0;0;0;0;0;0;0;0;0;0;0;0;0;0;3;90\r\n";
    // 140 is 20 + 90 + 30; the visit without exit is in the 4 and not in the 3 before the minutes.
    expected += "12/02/2024;4;0;0;0;0;0;0;0;0;0;3;0;0;0;0;1;0;0;0;0;0;0;0;0;0;3;140\r\n";
    // The late visit is counted in hour 23, when it began, and its 50 minutes belong wholly to
    // this day: 30 + 50 = 80.
    expected += "13/02/2024;2;0;0;0;0;0;0;0;0;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;1;2;80\r\n";
    QCOMPARE(env.readFile("giorni.csv"), expected);
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestStatistics::saveDialogOfEachExport_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::newRow("image") << "btnEsportaImmagine"
                           << " Accolix - Esporta immagine"
                           << "Immagine PNG (*.png)"
                           << "Statistiche_dal_05_02_2024_al_05_03_2024.png";
    QTest::newRow("CSV") << "btnEsportaCsv"
                         << " Accolix - Esporta CSV"
                         << "File CSV (*.csv)"
                         << "Statistiche_visite_dal_05_02_2024_al_05_03_2024.csv";
}

// Each export asks in the save dialog for its own type of file, and writes
// the file chosen there.
void TestStatistics::saveDialogOfEachExport()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(QString, name);
    TestEnvironment env;
    writeFixture(env);
    // The suffix comes from the expected name, so each row chooses a file of its own type.
    const QString chosen = env.savedAs("scelto." + QFileInfo(name).suffix());
    Menu menu;
    menu.inStatistics([&](QDialog* dialog) {
        bool asked = false;
        // A second modal dialog over the first. The handler is set inside the statistics window
        // because the save dialog opens from there.
        OnModal([&](QDialog* save) {
            asked = true;
            // The cast fails unless the window is Qt's own file dialog, the one kind whose caption
            // and filters a test can read.
            auto* files = qobject_cast<QFileDialog*>(save);
            QVERIFY(files);
            QCOMPARE(files->windowTitle(), caption);
            QCOMPARE(files->nameFilters(), QStringList{filter});
            QCOMPARE(QFileInfo(files->selectedFiles().value(0)).fileName(), name);
            files->selectFile(chosen);
            // QFileDialog keeps accept() protected, but it is a slot and can be called by name.
            // invokeMethod returns false if there is no such slot.
            QVERIFY(QMetaObject::invokeMethod(files, "accept"));
        });
        QTest::mouseClick(Menu::button(dialog, qPrintable(button)), Qt::LeftButton);
        QVERIFY(asked);
    });
    // The file at the chosen path must have content; a file saved under the offered name would not
    // pass.
    QVERIFY(QFileInfo(chosen).size() > 0);
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestStatistics::failedExportIsTold()
{
    TestEnvironment env;
    writeFixture(env);
    // A folder with the name of the file makes the saving fail on any system, whatever the rights
    // of the user.
    QVERIFY(QDir().mkpath(env.file("giorni.csv")));
    SaveAnswer save(env.savedAs("giorni.csv"));
    Menu menu;
    menu.inStatistics([](QDialog* dialog) {
        // Both exports get the same answer, so the image is sent to that path too, and each must
        // report its own failure.
        QTest::mouseClick(Menu::button(dialog, "btnEsportaCsv"), Qt::LeftButton);
        QTest::mouseClick(Menu::button(dialog, "btnEsportaImmagine"), Qt::LeftButton);
    });
    const QList<MsgBox::Shown> boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 2);
    for (const MsgBox::Shown& box : boxes)
        QCOMPARE(box.text, QStringLiteral("Attenzione: impossibile salvare il file."));
    // What stood at the path is still there: a failed export must not clear the way by removing
    // it.
    QVERIFY(QFileInfo(env.file("giorni.csv")).isDir());
}

void TestStatistics::checks_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("warning");

    QTest::newRow("first after last")
        << QDate(2024, 3, 5) << QDate(2024, 3, 4)
        << "Attenzione: la data iniziale è successiva alla data finale.";
    // With both ends counted this is ten years and one day, just over the limit.
    QTest::newRow("ten years") << QDate(2014, 3, 5) << QDate(2024, 3, 5)
                               << "Attenzione: indicare un periodo non superiore a dieci anni.";
}

void TestStatistics::checks()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, warning);
    TestEnvironment env;
    Menu menu;
    menu.inStatistics([&](QDialog* dialog) {
        child<QDateEdit>(dialog, "dtDal")->setDate(first);
        child<QDateEdit>(dialog, "dtAl")->setDate(last);
        // The click must end in a warning and start no count, so there is no waiting for the
        // button here.
        QTest::mouseClick(Menu::button(dialog, "btnAggiorna"), Qt::LeftButton);
        // The figures shown are still those of the last period counted.
        QCOMPARE(child<StatisticsView>(dialog, "icoGrafici")->summary().first, QDate(2024, 2, 5));
    });
    const QList<MsgBox::Shown> boxes = env.takeBoxes();
    // One warning for one click; the first count, made when the window opened, gave none.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, warning);
}

// Enter in a date field counts the new period; until then the figures of the
// old one are dimmed and say so.
void TestStatistics::enterCountsAndOldFiguresAreDimmed()
{
    TestEnvironment env;
    writeFixture(env);
    Menu menu;
    menu.inStatistics([&](QDialog* dialog) {
        auto* view = child<StatisticsView>(dialog, "icoGrafici");
        auto* notice = child<QLabel>(dialog, "lblAvviso");
        auto* from = child<QDateEdit>(dialog, "dtDal");
        QVERIFY(!view->stale());
        QVERIFY(!notice->isVisible());
        // Arriving by Tab selects what the field holds, as it does for a user, so the digits typed
        // next replace the old date.
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(from, "11022024");
        // The figures are marked old while the date is being typed, before it is confirmed.
        QVERIFY(view->stale());
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), "Premere Aggiorna per i dati del nuovo periodo");
        auto* first = child<QLabel>(dialog, "lblDato1");
        QVERIFY(!first->isEnabled());
        // The colour is copied now, to be compared after the count, when the label is enabled
        // again.
        const QColor dimmed = first->palette().color(QPalette::WindowText);
        // Typing alone has changed no figure: the summary still belongs to the first period.
        QCOMPARE(view->summary().first, QDate(2024, 2, 5));

        QTest::keyClick(from, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(Menu::button(dialog, "btnAggiorna")->isEnabled(), 60000);
        QCOMPARE(view->summary().first, QDate(2024, 2, 11));
        // From 11 February on: 4 + 2 + 1. The 3 visits of the 9th have fallen out of the period.
        QCOMPARE(view->summary().visits, 7);
        QVERIFY(!view->stale());
        QVERIFY(!notice->isVisible());
        QVERIFY(child<QLabel>(dialog, "lblDato1")->isEnabled());
        // Lighter while dimmed than once counted.
        QVERIFY(
            dimmed.lightness() >
            child<QLabel>(dialog, "lblDato1")->palette().color(QPalette::WindowText).lightness());

        // Back to the dates counted, the figures are theirs again.
        child<QDateEdit>(dialog, "dtAl")->setDate(QDate(2024, 3, 4));
        QVERIFY(view->stale());
        // No count is started here. The figures are old when the dates differ from those counted,
        // not because a field was touched.
        child<QDateEdit>(dialog, "dtAl")->setDate(QDate(2024, 3, 5));
        QVERIFY(!view->stale());
    });
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestStatistics::typedDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid for a date that does not exist
    // Day, month, year without separators; the rows below give the same date in shorter forms,
    // where 26 is read as 2026.
    QTest::newRow("eight digits") << "01032026" << QDate(2026, 3, 1);
    QTest::newRow("six digits") << "010326" << QDate(2026, 3, 1);
    QTest::newRow("slashes, short year") << "1/3/26" << QDate(2026, 3, 1);
    QTest::newRow("slashes") << "15/02/2024" << QDate(2024, 2, 15);
    // Each part is possible by itself, yet February has no 31st, so the date must be checked as a
    // whole.
    QTest::newRow("no such day") << "31022026" << QDate();
    QTest::newRow("no such month") << "011326" << QDate();
}

// A date typed is read when the field is left by Tab; a date that does not
// exist is told, and the field keeps the focus and the text.
void TestStatistics::typedDates()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    TestEnvironment env;
    Menu menu;
    menu.inStatistics([&](QDialog* dialog) {
        auto* from = child<QDateEdit>(dialog, "dtDal");
        auto* to = child<QDateEdit>(dialog, "dtAl");
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(from, typed);
        // Leaving the field is what has the typed text read and checked.
        QTest::keyClick(from, Qt::Key_Tab);
        if (date.isValid()) {
            QCOMPARE(from->date(), date);
            QCOMPARE(QApplication::focusWidget(), to);
            // Whatever form was typed, the field then shows the date in full.
            QCOMPARE(from->text(), date.toString("dd/MM/yyyy"));
            // Leaves the lambda alone; the check for message boxes at the end of the test still
            // runs.
            return;
        }
        QList<MsgBox::Shown> boxes;
        // The expression is run again at each try, and takeBoxes gives each box once, so the boxes
        // are added up in the list. A plain comparison of the call would lose a box already taken.
        QTRY_VERIFY((boxes += env.takeBoxes()).size() == 1);
        QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
        QCOMPARE(boxes[0].text, "Attenzione: la data indicata non esiste.");
        // The focus goes back after the warning has been closed, perhaps a moment later, so it is
        // waited for.
        QTRY_COMPARE(QApplication::focusWidget(), from);
        QCOMPARE(from->text(), typed);
        // The wrong text is left for the user to correct, while the date behind it remains the
        // last good one, here the start of the first period.
        QCOMPARE(from->date(), QDate(2024, 2, 5));
    });
    if (date.isValid())
        QVERIFY(env.takeBoxes().isEmpty());
}

// Every figure is a text a screen reader reads; each chart names its figures,
// and its values are a table the keyboard reaches.
void TestStatistics::figuresReadByAScreenReader()
{
    TestEnvironment env;
    writeFixture(env);
    Menu menu;
    menu.inStatistics([&](QDialog* dialog) {
        auto* view = child<StatisticsView>(dialog, "icoGrafici");
        const QStringList figures = VisitStatistics::FigureLines(view->summary());
        QStringList read;
        // The labels are numbered from 1, one for each line of figures, and must come in the same
        // order for the comparison below.
        for (int n = 1; n <= figures.size(); ++n) {
            auto* label = child<QLabel>(dialog, qPrintable(QStringLiteral("lblDato%1").arg(n)));
            QVERIFY(label && label->isVisible());
            // Asks Qt's accessibility layer for what a screen reader would be given, instead of
            // the widget's own text.
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
            QCOMPARE(iface->role(), QAccessible::StaticText);
            read.append(iface->text(QAccessible::Name));
        }
        QCOMPARE(read, figures);
        QVERIFY(read.contains("Giorno con più visite: 12/02/2024 (4)"));

        QStringList names;
        QStringList descriptions;
        for (QWidget* chart : view->charts()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(chart);
            QCOMPARE(iface->role(), QAccessible::Chart);
            names.append(iface->text(QAccessible::Name));
            descriptions.append(iface->text(QAccessible::Description));
        }
        QCOMPARE(names, (QStringList{"Visite per giorno", "Ingressi per ora del giorno",
                                     "Media delle visite per giorno della settimana",
                                     "Durata della permanenza"}));
        // The description gives the highest value first and then every day in order, including
        // those with 0 visits such as 5 February.
        QVERIFY2(descriptions[0].startsWith("Visite per giorno. Valore più alto: 12/02 con 4. "
                                            "Visite: 05/02: 0; "),
                 qPrintable(descriptions[0]));
        QVERIFY(descriptions[0].contains("; 09/02: 3; "));
        // The 7 is the sum 3 + 3 + 1 over the 9th, 12th and 13th, the same as in the table further
        // down.
        QVERIFY2(descriptions[1].contains("Valore più alto: dalle 9 alle 10 con 7."),
                 qPrintable(descriptions[1]));
        QVERIFY(descriptions[1].contains("dalle 23 alle 24: 1."));
        QVERIFY2(descriptions[2].contains("lunedì: "), qPrintable(descriptions[2]));
        // The last class of the stays, the visits without exit. It is taken from the summary, so
        // the text, the table and the figure are checked against one another.
        const QString noExit = QString::number(view->summary().stays[6]);
        QVERIFY2(descriptions[3].endsWith("senza uscita: " + noExit + "."),
                 qPrintable(descriptions[3]));

        // By keyboard: from "Aggiorna" to the first chart, then the tables.
        Menu::button(dialog, "btnAggiorna")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // value() gives null where an index would be out of range, so a missing chart fails the
        // comparison and does not crash.
        QCOMPARE(QApplication::focusWidget(), view->charts().value(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->charts().value(1));
        // A mnemonic presses its button as a click does, a moment later.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(view->showsTables());
        // The text now offers the way back, and with it the shortcut changes from T to R, which is
        // used at the end.
        QCOMPARE(Menu::button(dialog, "btnTabella")->text(), "Mostra g&rafici");
        QTableWidget* hours = view->tables().value(1);
        QVERIFY(hours->isVisible());
        // The focus was on the second chart and must go to the second table, so that the reader
        // stays with the same figures.
        QCOMPARE(QApplication::focusWidget(), hours);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(hours);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), "Tabella: Ingressi per ora del giorno");
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        // One row for each hour, empty ones included, so row 9 is the hour from 9 to 10.
        QCOMPARE(cells->rowCount(), 24);
        QCOMPARE(cells->columnDescription(0), "Ora");
        QCOMPARE(cells->columnDescription(1), "Ingressi");
        QCOMPARE(cells->cellAt(9, 0)->text(QAccessible::Name), "dalle 9 alle 10");
        QCOMPARE(cells->cellAt(9, 1)->text(QAccessible::Name), "7");
        // Tab leaves the table instead of moving from cell to cell, or the keyboard would have to
        // pass all 24 rows to reach the next one.
        QTest::keyClick(hours, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->tables().value(2));
        // Row 6 answers to place 6 of the stays: the table lists the classes in the order of the
        // array.
        QCOMPARE(view->tables().value(3)->item(6, 0)->text(), "senza uscita");
        QCOMPARE(view->tables().value(3)->item(6, 1)->text(), noExit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(!view->showsTables());
        QVERIFY(!hours->isVisible());
    });
}

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
