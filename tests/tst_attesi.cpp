/*
 * Drives the desk side of the register as an operator would: the list of expected visitors, the
 * roll call of those present, and the badges and lists that are printed. Some tests open the
 * expected visitors' window alone over a small register kept in memory, while others open the
 * whole register on files in a test folder. Modal windows block the call that opens them, so each
 * test installs a handler or an answer first and then clicks. Message boxes are recorded and taken
 * by the test, and printouts go to PDF files whose text and page size are read back. Results are
 * checked both on the screen and in the files written.
 */
#include "PdfText.h"
#include "RegisterFixture.h"

#include "core/access/PasswordStore.h"
#include "core/desk/ExpectedList.h"
#include "core/desk/RollCall.h"
#include "core/privacy/Settings.h"
#include "core/register/VisitLine.h"
#include "gui/register/Attesi.h"
#include "report/AppelloReport.h"
#include "report/BadgeReport.h"
#include "report/PrintDialog.h"
#include "report/Report.h"
#include "widgets/OpenDialog.h"
#include "widgets/TListBox.h"
#include "widgets/TText.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QtTest>

namespace {

// The day on which these tests take place. The names of the files and the dates expected on the
// printouts follow from it.
const QDate Day(2024, 3, 5);

// Text taken from a PDF may hold ligatures and wide gaps between columns. The normal form turns
// ligatures back into letters and simplified() leaves one blank between words, so rows can be
// compared as plain text.
QStringList rowsOf(const QString& page)
{
    QStringList rows;
    for (const QString& row : page.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.append(row.normalized(QString::NormalizationForm_KC).simplified());
    return rows;
}

// Visitors still inside are the usual case, so exit and note are empty unless given.
QString line(const QString& time, const QString& name, const QString& pass = "7",
             const QString& exit = {}, const QString& note = {})
{
    return VisitLine::Compose({time, name, pass, exit, note});
}

// The page size of a PDF's first page, in millimetres.
QSizeF pageSize(const QString& pdf)
{
    const QString info = PdfText::Run("pdfinfo", {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    // An invalid size, which no expected size matches, so a failing pdfinfo makes the test fail
    // rather than pass.
    if (!size.hasMatch())
        return {};
    // A point is 1/72 of an inch and an inch is 25.4 mm: 595 x 842 points give about 210 x 297 mm,
    // an A4 sheet.
    return QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * 25.4 / 72;
}

// A plain click comes first, at the same point, as when a hand double-clicks. The row must be in
// sight, since the position comes from its rectangle in the viewport.
void doubleClick(TListBox* list, int row)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const QPoint at(20, rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The window as the register opens it, over a list of today and a register
// of lines that each check-in extends.
struct Desk
{
    TestEnvironment& env;
    ExpectedList list;
    // The list is given the address of these lines, so additions made here are seen by it without
    // another call.
    QStringList lines;
    // The visitors the window asked to check in, in order, as a record for the tests.
    QList<ExpectedVisitors::Visitor> checkedIn;
    // Declared last and so destroyed first, while the list and the lines it works on still exist.
    std::unique_ptr<TfrmAttesi> frm;

    // The list is loaded and tied to the register before the window gets it, so the first heading
    // is already right. The handler keeps a pointer to this object, which must therefore stay in
    // place as long as the window lives.
    explicit Desk(TestEnvironment& e) : env(e)
    {
        (void)list.Load(Day);
        list.SetRegister(&lines);
        frm = std::make_unique<TfrmAttesi>(nullptr);
        // Plays the part of the register: it notes the visitor, adds a line at a fixed time with
        // pass 1, tells the list of that line and reports success. Without LineAdded the visitor
        // would still count as expected.
        frm->Use(&list, [this](const auto& visitor) {
            checkedIn.append(visitor);
            lines.append(line("10:00", visitor.name, "1", {}, visitor.note));
            list.LineAdded(lines.last());
            return true;
        });
        frm->show();
    }
    TListBox* rows() const { return child<TListBox>(frm.get(), "lstAttesi"); }
    QString heading() const { return child<QLabel>(frm.get(), "lblIntestazione")->text(); }
    void click(const char* name) const
    {
        QTest::mouseClick(child<QPushButton>(frm.get(), name), Qt::LeftButton);
    }
    // The answer is set before the click, because the file dialog is asked for during it, and is
    // cleared afterwards. An empty path means that the dialog was cancelled.
    void import(const QString& file)
    {
        OpenDialog::setAnswerForTests([file] { return file; });
        click("btnImporta");
        OpenDialog::setAnswerForTests({});
    }
};

} // namespace

class TestAttesi : public QObject
{
    Q_OBJECT

private slots:
    void importShowsTheCountsAndTheList();
    void importThatFailsIsTold();
    void checkInByDoubleClickEnterAndButton();
    void removeTakesTheVisitorOffTheFile();
    void withoutASelectionTheWindowWarns();
    void rollCallPrintout_data();
    void rollCallPrintout();
    void badgePageAndText_data();
    void badgePageAndText();
    void longNameOnTheBadge_data();
    void longNameOnTheBadge();
    void badgeRemembersPrinterAndSize();
    void registerCountsAndChecksInTheExpected_data();
    void registerCountsAndChecksInTheExpected();
    void conferenceMorningAtTheDesk();
    void expectedListKeptAsideIsTold();
    void entryWindowOffersExpectedNames();
    void badgeFromTheRegister_data();
    void badgeFromTheRegister();
    void rollCallInTheListOfThosePresent_data();
    void rollCallInTheListOfThosePresent();
    void rollCallQuestion_data();
    void rollCallQuestion();
    void endingTheRollCallAsksFirst();
    void rollCallOutlivesTheProgram_data();
    void rollCallOutlivesTheProgram();
    void rollCallThatCannotBeWritten();
    void searchFiltersAsOneTypes();
    void checkInSeveralAtOnce_data();
    void checkInSeveralAtOnce();
    void badgesOfSeveral_data();
    void badgesOfSeveral();
    void tenCardsToASheet();
    void longNamesInTheLists();
    void longNamesOnThePrintouts_data();
    void longNamesOnThePrintouts();
};

void TestAttesi::importShowsTheCountsAndTheList()
{
    TestEnvironment env;
    // A heading, two visitors and a row with a note but no name. That row is the one reported as
    // ignored; the heading is not counted.
    env.writeFile("ospiti.csv", "Nome;Note\nMario Rossi;Ditta Bianchi\n;x\nAnna Verdi;\n");
    Desk desk(env);
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 0");
    QVERIFY(child<QLabel>(desk.frm.get(), "lblNessuno")->isVisible());
    desk.import(env.file("ospiti.csv"));
    // Takes the boxes recorded so far, so a later call sees just the ones that came after.
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Plain);
    QCOMPARE(boxes[0].text, "Importati 2 visitatori attesi (1 righe ignorate).");
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 2");
    QCOMPARE(desk.rows()->count(), 2);
    // The name is padded to its column and the note stands at the end of the row.
    QVERIFY(desk.rows()->item(0).startsWith("Mario Rossi "));
    QVERIFY(desk.rows()->item(0).endsWith("  Ditta Bianchi"));
    // The first visitor is selected after an import, ready to be checked in.
    QCOMPARE(desk.rows()->itemIndex(), 0);
    // The import is on the disk at once, in the list's own form: a mark, a tab between name and
    // note even when the note is empty, and CR LF.
    QCOMPARE(env.readFile("Visitatori_Attesi_del_05_03_2024.txt"),
             "\xEF\xBB\xBFMario Rossi\tDitta Bianchi\r\nAnna Verdi\t\r\n");
}

void TestAttesi::importThatFailsIsTold()
{
    TestEnvironment env;
    Desk desk(env);
    // The file does not exist. The failure is told in one box.
    desk.import(env.file("non-esiste.csv"));
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             "Impossibile importare l'elenco dei visitatori attesi dal file indicato.");
    // Cancelling the file dialog does nothing.
    desk.import(QString());
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestAttesi::checkInByDoubleClickEnterAndButton()
{
    TestEnvironment env;
    // Four visitors, so that each of the three ways of checking in has one and one is left over to
    // be counted.
    env.writeFile("Visitatori_Attesi_del_05_03_2024.txt",
                  "\xEF\xBB\xBFMario Rossi\tsala A\r\nAnna Verdi\t\r\nLuca Neri\tB\r\n"
                  "Carla Bo\t\r\n");
    Desk desk(env);
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 4");

    // Row 1 is the second visitor, which shows that the row clicked decides and not the one
    // selected at the start.
    doubleClick(desk.rows(), 1);
    QCOMPARE(desk.checkedIn.size(), 1);
    QCOMPARE(desk.checkedIn[0], (ExpectedVisitors::Visitor{"Anna Verdi", ""}));
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 3");
    // The row below takes the place of the one that went.
    QCOMPARE(desk.rows()->itemIndex(), 1);
    QVERIFY(desk.rows()->item(1).startsWith("Luca Neri"));

    // Enter acts on the selected row, now Luca Neri, who moved up when Anna Verdi went.
    desk.rows()->setFocus();
    QTest::keyClick(desk.rows(), Qt::Key_Return);
    QCOMPARE(desk.checkedIn.last(), (ExpectedVisitors::Visitor{"Luca Neri", "B"}));

    // Back to the top for the button, so the visitor taken is again not simply the next one down.
    desk.rows()->setItemIndex(0);
    desk.click("btnRegistra");
    QCOMPARE(desk.checkedIn.last(), (ExpectedVisitors::Visitor{"Mario Rossi", "sala A"}));
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 1");
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestAttesi::removeTakesTheVisitorOffTheFile()
{
    TestEnvironment env;
    env.writeFile("Visitatori_Attesi_del_05_03_2024.txt",
                  "\xEF\xBB\xBFMario Rossi\t\r\nAnna Verdi\t\r\n");
    Desk desk(env);
    // The first of the two, so the second must move up and be the one left in the file.
    desk.rows()->setItemIndex(0);
    desk.click("btnRimuovi");
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 1");
    // The literal is split after the mark because the "A" of the name is a hexadecimal digit and
    // would lengthen the escape. The file is rewritten by the removal itself.
    QCOMPARE(env.readFile("Visitatori_Attesi_del_05_03_2024.txt"), "\xEF\xBB\xBF"
                                                                   "Anna Verdi\t\r\n");
    QVERIFY(env.takeBoxes().isEmpty());
    // A removal is not an arrival: the register is not asked to add a line.
    QVERIFY(desk.checkedIn.isEmpty());
}

void TestAttesi::withoutASelectionTheWindowWarns()
{
    TestEnvironment env;
    Desk desk(env);
    // On an empty list both buttons give the same warning, which differs from the one for a list
    // without a selection.
    desk.click("btnRegistra");
    desk.click("btnRimuovi");
    env.writeFile("ospiti.csv", "Mario Rossi\n");
    desk.import(env.file("ospiti.csv"));
    // The import selected its first row, so the selection must be taken away to reach the second
    // warning.
    desk.rows()->setItemIndex(-1);
    desk.click("btnRegistra");
    const auto boxes = env.takeBoxes();
    // Two warnings on the empty list, the count of the import, and the warning for the missing
    // selection.
    QCOMPARE(boxes.size(), 4);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
    QCOMPARE(boxes[0].text, "Attenzione: l'elenco non contiene nessuna voce.");
    QCOMPARE(boxes[1].text, "Attenzione: l'elenco non contiene nessuna voce.");
    QCOMPARE(boxes[3].kind, MsgBox::Kind::Warning);
    QCOMPARE(boxes[3].text, "Attenzione: selezionare il visitatore dall'elenco.");
    QVERIFY(desk.checkedIn.isEmpty());
}

void TestAttesi::rollCallPrintout_data()
{
    QTest::addColumn<bool>("drill");
    QTest::addColumn<QStringList>("rows");
    // The rows shared by both kinds of call. What differs is the title and, where someone left
    // meanwhile, a last section given in "more".
    const auto rows = [](const char* kind, const QStringList& more) {
        return QStringList{kind,
                           "del 05/03/2024",
                           "Iniziato alle 10:42, terminato alle 10:58",
                           "Sede: Sede Centrale",
                           "Rilevati: 1 - Non rilevati: 1 - Totale: 2",
                           "Rilevati al punto di raccolta: 1",
                           "Ingresso Visitatore Pass n. Note",
                           "09:00 Mario Rossi 7 Ditta Bianchi",
                           "Non rilevati: 1",
                           "Ingresso Visitatore Pass n. Note",
                           "09:20 Luca Neri 9"} +
               more;
    };
    // The drill has no exits, so the page ends with those not found and shows no empty section.
    QTest::newRow("a drill") << true << rows("Appello - Esercitazione", {});
    QTest::newRow("an emergency with an exit meanwhile")
        << false
        << rows("Appello - Emergenza", {"Usciti durante l'appello: 1",
                                        "Ingresso Visitatore Pass n. Note", "09:10 Anna Verdi 8"});
}

void TestAttesi::rollCallPrintout()
{
    QFETCH(bool, drill);
    QFETCH(QStringList, rows);
    TestEnvironment env;
    // The roll call is built directly, without a window, and ended only at the moment of printing,
    // which gives the page both of its times.
    RollCall call;
    call.Start(
        {line("09:00", "Mario Rossi", "7", {}, "Ditta Bianchi"), line("09:20", "Luca Neri", "9")},
        QDateTime(Day, QTime(10, 42)), drill);
    // Index 0 is Mario Rossi; Luca Neri stays unticked and is printed among those not found.
    call.SetFound(0, true);
    // Anna Verdi enters after the start and leaves before the end. She goes to the section of
    // exits and the total stays at two.
    if (!drill) {
        call.LineAdded(line("09:10", "Anna Verdi", "8"));
        call.LineChanged(line("09:10", "Anna Verdi", "8"),
                         line("09:10", "Anna Verdi", "8", "10:50"));
    }
    // Takes the place of the print dialog from here on, counting how often it is asked for and
    // recording the layout and file name offered.
    PrintToPdf printed(env);
    QWidget window;
    QVERIFY(
        AppelloReport::Print(call.End(QDateTime(Day, QTime(10, 58)), "Sede Centrale"), &window));
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(printed.orientation, QPageLayout::Portrait);
    // The name carries the time at which the call started, so two calls on one day get different
    // files.
    QCOMPARE(QFileInfo(printed.offeredFile).fileName(), "Appello_del_05_03_2024_10_42.pdf");
    const QSizeF size = pageSize(printed.pdf);
    // A millimetre of tolerance covers the rounding of the page size to points.
    QVERIFY2(qAbs(size.width() - 210) < 1 && qAbs(size.height() - 297) < 1,
             qPrintable(QString::number(size.width())));
    const QStringList pages = PdfText::Pages(printed.pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(rowsOf(pages[0]), rows);
}

void TestAttesi::badgePageAndText_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    // Label and card hold the same four rows and differ in the page alone, so a change to one
    // layout that loses a row shows here.
    QTest::newRow("label") << int(BadgeReport::Format::Label) << QSizeF(89, 36) << "Mario Rossi"
                           << QStringList{"VISITATORE", "Mario Rossi", "Pass n. 7 05/03/2024",
                                          "Sede Centrale"};
    QTest::newRow("card") << int(BadgeReport::Format::Card) << QSizeF(86, 54) << "Mario Rossi"
                          << QStringList{"VISITATORE", "Mario Rossi", "Pass n. 7 05/03/2024",
                                         "Sede Centrale"};
    // A long name goes on two lines rather than being cut.
    const QString longName = "Maria Alessandra Bevilacqua Castelfranchi Sforza";
    QTest::newRow("label, long name")
        << int(BadgeReport::Format::Label) << QSizeF(89, 36) << longName
        << QStringList{"VISITATORE", "Maria Alessandra Bevilacqua", "Castelfranchi Sforza",
                       "Pass n. 7 05/03/2024", "Sede Centrale"};
}

void TestAttesi::badgePageAndText()
{
    QFETCH(int, format);
    QFETCH(QSizeF, size);
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    TestEnvironment env;
    const QString pdf = env.savedAs("badge.pdf");
    // Answers the print dialog as an operator who picks this format and a PDF file. Returning true
    // accepts the dialog.
    PrintAnswer answer([&](QPrinter* printer) {
        printer->setPageSize(BadgeReport::PageSize(BadgeReport::Format(format)));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    QWidget window;
    QVERIFY(BadgeReport::Print({name, "7", Day, "Sede Centrale"}, &window));
    QVERIFY(env.takeBoxes().isEmpty());
    const QSizeF got = pageSize(pdf);
    // Closer than for an A4 sheet: half a millimetre, since label and card are small and 89 and 86
    // mm lie only three apart.
    QVERIFY2(qAbs(got.width() - size.width()) < 0.5 && qAbs(got.height() - size.height()) < 0.5,
             qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    const QStringList pages = PdfText::Pages(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(rowsOf(pages[0]), rows);
}

void TestAttesi::longNameOnTheBadge_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    // Exactly sixty characters, the longest name the test allows. Its last word is short and would
    // be the first to go if the name were cut.
    const QString sixty = "Maria Alessandra Bevilacqua Castelfranchi Sforza Visconti Tu";
    QTest::newRow("label, sixty characters") << int(BadgeReport::Format::Label) << sixty;
    QTest::newRow("card, sixty characters") << int(BadgeReport::Format::Card) << sixty;
    QTest::newRow("label, two lines")
        << int(BadgeReport::Format::Label) << "Maria Alessandra Bevilacqua Castelfranchi Sforza";
}

// A long name shrinks and takes two lines, each whole and in sight between
// the band and the pass number: nothing of it is cut or covered.
void TestAttesi::longNameOnTheBadge()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    QVERIFY(name.size() <= 60);
    TestEnvironment env;
    const QString pdf = env.savedAs("badge.pdf");
    PrintAnswer answer([&](QPrinter* printer) {
        printer->setPageSize(BadgeReport::PageSize(BadgeReport::Format(format)));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    QWidget window;
    QVERIFY(BadgeReport::Print({name, "7", Day, "Sede Centrale"}, &window));
    // Every word with its box, top and bottom, in points from the top.
    const QString boxes = PdfText::Run("pdftotext", {"-bbox", pdf, "-"});
    // Captures the top, the bottom and the text of a word. The horizontal limits are matched but
    // not kept.
    static const QRegularExpression word("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" "
                                         "xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QStringList words;
    double bandBottom = 0;
    double passTop = 0;
    QList<std::pair<double, double>> nameBoxes;
    for (const QRegularExpressionMatch& m : word.globalMatch(boxes)) {
        // The tool writes its text escaped, so an apostrophe has to be turned back before it is
        // compared.
        const QString text = m.captured(3).replace("&apos;", "'");
        const double top = m.captured(1).toDouble();
        const double bottom = m.captured(2).toDouble();
        // The title in the band gives the upper limit for the name, and the first "Pass" below
        // gives the lower one.
        if (text == "VISITATORE")
            bandBottom = bottom;
        else if (text == "Pass" && passTop == 0)
            passTop = top;
        else if (name.split(' ').contains(text)) {
            words.append(text);
            nameBoxes.append({top, bottom});
        }
    }
    // The words come back in reading order, none missing and none cut short.
    QCOMPARE(words.join(' '), name);
    // Both limits must have been found, and in this order; left at zero they would make the test
    // below meaningless.
    QVERIFY(bandBottom > 0 && passTop > bandBottom);
    // The tops of the words, rounded to whole points. Words on one line share a top, so two
    // different values mean two lines.
    QSet<int> lines;
    for (const auto& [top, bottom] : std::as_const(nameBoxes)) {
        QVERIFY2(top >= bandBottom && bottom <= passTop,
                 qPrintable(QStringLiteral("%1-%2 outside %3-%4")
                                .arg(top)
                                .arg(bottom)
                                .arg(bandBottom)
                                .arg(passTop)));
        lines.insert(qRound(top));
    }
    QCOMPARE(lines.size(), 2);
}

void TestAttesi::badgeRemembersPrinterAndSize()
{
    TestEnvironment env;
    // The file in which the settings are kept already has a section of its own, to show that
    // remembering a badge size leaves it alone.
    env.writeFile("unins000.dll", "[Accesso]\r\nValore=41\r\n");
    // What each print dialog proposes, noted before the answer changes it.
    QList<QSizeF> offered;
    BadgeReport::Format choose = BadgeReport::Format::Card;
    // The size is read first and then changed, so the list holds what was remembered and not what
    // is chosen this time.
    PrintAnswer answer([&](QPrinter* printer) {
        offered.append(printer->pageLayout().pageSize().size(QPageSize::Millimeter));
        printer->setPageSize(BadgeReport::PageSize(choose));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(env.savedAs("badge.pdf"));
        return true;
    });
    QWidget window;
    QVERIFY(BadgeReport::Print({"Mario Rossi", "7", Day, {}}, &window));
    // The handler holds this variable by reference, so the change counts from the second print on.
    choose = BadgeReport::Format::Label;
    QVERIFY(BadgeReport::Print({"Mario Rossi", "7", Day, {}}, &window));
    QVERIFY(BadgeReport::Print({"Mario Rossi", "7", Day, {}}, &window));
    // First the label, then the size chosen the time before.
    QCOMPARE(offered, (QList<QSizeF>{QSizeF(89, 36), QSizeF(86, 54), QSizeF(89, 36)}));
    const Result<Settings::Badge> kept = Settings::ReadBadge(PasswordStore::Path());
    QVERIFY(kept);
    QCOMPARE(kept->format, "89x36");
    // The section that was there stays as it was at the head of the file, and the chosen size is
    // added to the same file.
    QVERIFY(env.readFile("unins000.dll").startsWith("[Accesso]\r\nValore=41\r\n"));
    QVERIFY(env.readFile("unins000.dll").contains("BadgeFormato=89x36"));
}

namespace {

// The register and the expected visitors' list of Day, under the names by which the program looks
// for them.
const QString DayName = QStringLiteral("Registro_Visite_del_05_03_2024.acx");
const QString ListName = QStringLiteral("Visitatori_Attesi_del_05_03_2024.txt");

// The bytes of a register file, one Latin-1 line after the other with CR LF. Names outside Latin-1
// would not survive this.
QByteArray dayFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& text : lines)
        bytes += text.toLatin1() + "\r\n";
    return bytes;
}

// The count of expected visitors as the register's title band shows it.
QString attesi(const Register& reg)
{
    return child<TText>(reg.frm, "lblAttesi")->text();
}

// The list of those inside opened from today's register, f run in it.
void openPresent(Register& reg, const std::function<void(QDialog*)>& f)
{
    // Without this flag a window that failed to open would go unnoticed, because the checks inside
    // f would simply not run.
    bool seen = false;
    // Installed before the click, which does not return until the window is closed.
    OnModal([&](QDialog* d) {
        seen = true;
        f(d);
    });
    QTest::mouseClick(child<TText>(reg.frm, "lblPresenti"), Qt::LeftButton);
    QVERIFY(seen);
}

QString heading(QDialog* d)
{
    return child<QLabel>(d, "lblIntestazione")->text();
}

} // namespace

// Three ways to open the same window. The last row holds the name of the widget that receives the
// keys.
void TestAttesi::registerCountsAndChecksInTheExpected_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a click on the count") << "click";
    QTest::newRow("Ctrl+T in the search field") << "search";
    QTest::newRow("Ctrl+T on the list") << "lstRecords";
}

void TestAttesi::registerCountsAndChecksInTheExpected()
{
    QFETCH(QString, how);
    TestEnvironment env;
    // The visitor is in the register with small letters and a trailing blank and still counts as
    // arrived, so two of the three below are expected.
    env.writeFile(DayName, dayFile({line("08:30", "anna verdi ")}));
    env.writeFile(ListName, "\xEF\xBB\xBF"
                            "Anna Verdi\t\r\nMario Rossi\tsala A\r\nLuca Neri\t\r\n");
    Register reg(env);
    // In place during the whole test so that a print dialog nobody asked for would be counted.
    PrintToPdf printed(env);
    reg.open();
    QCOMPARE(attesi(reg), "Attesi: 2");
    // In the title band, left of the count of those present, in its look.
    const TText* label = child<TText>(reg.frm, "lblAttesi");
    const TText* present = child<TText>(reg.frm, "lblPresenti");
    // The two counts must look alike and stand on one line, without touching each other.
    QCOMPARE(label->font(), present->font());
    QCOMPARE(label->geometry().center().y(), present->geometry().center().y());
    QVERIFY(label->geometry().right() < present->geometry().left());

    bool seen = false;
    // Runs inside the window. The handler for the entry window is installed from here, just before
    // the double click that opens it.
    OnModal([&](QDialog* d) {
        seen = true;
        QCOMPARE(d->windowTitle(), " Visitatori attesi");
        auto* rows = child<TListBox>(d, "lstAttesi");
        QCOMPARE(rows->count(), 2);
        QVERIFY(rows->item(0).startsWith("Mario Rossi"));
        // The entry window arrives filled with the name, the note and the present time. The pass
        // number is what is left to type, so the cursor waits there.
        OnModal([&](QDialog* entry) {
            QCOMPARE(entry->windowTitle(), " Registrazione ingresso");
            QCOMPARE(child<QLineEdit>(entry, "txtVisitatore")->text(), "Mario Rossi");
            QCOMPARE(child<QLineEdit>(entry, "txtNote")->text(), "sala A");
            QCOMPARE(child<QLineEdit>(entry, "txtOraIngresso")->text(), "09:05");
            QCOMPARE(entry->focusWidget(), child<QLineEdit>(entry, "txtPass"));
            QTest::keyClicks(child<QLineEdit>(entry, "txtPass"), "12");
            QTest::mouseClick(child<QPushButton>(entry, "btnApplica"), Qt::LeftButton);
        });
        doubleClick(rows, 0);
        // The visitor leaves the list and the count in the title band falls while the window is
        // still open.
        QCOMPARE(rows->count(), 1);
        QCOMPARE(attesi(reg), "Attesi: 1");
        // Cancelled, the entry window registers nothing.
        OnModal([](QDialog* entry) { entry->reject(); });
        doubleClick(rows, 0);
        QCOMPARE(rows->count(), 1);
    });
    // Shortcuts reach the active window only, so the test waits for the register to become active
    // before it sends keys.
    QVERIFY(QTest::qWaitForWindowActive(reg.frm));
    if (how == "click") {
        QTest::mouseClick(child<TText>(reg.frm, "lblAttesi"), Qt::LeftButton);
    } else {
        // The shortcut must work wherever the cursor is, in a field that takes text as well as in
        // the list.
        QWidget* target = how == "search" ? reg.search() : child<QWidget>(reg.frm, qPrintable(how));
        target->setFocus();
        QTest::keyClick(target, Qt::Key_T, Qt::ControlModifier);
    }
    QVERIFY(seen);
    QCOMPARE(reg.list->count(), 2);
    // The entry cancelled afterwards left no line, so the one from the expected list is the last.
    QCOMPARE(reg.list->item(1), line("09:05", "Mario Rossi", "12", {}, "sala A"));
    // An entry prints no badge by itself.
    QCOMPARE(printed.dialogs, 0);
    QCOMPARE(attesi(reg), "Attesi: 1");

    // An exit keeps the visitor arrived; deleting the line awaits him again.
    reg.list->setItemIndex(1);
    // Deleting asks for confirmation; the answer must be set before the click that asks.
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
    QCOMPARE(attesi(reg), "Attesi: 2");
    QVERIFY(env.takeBoxes().size() == 1);
}

// Three hundred guests imported, fifty checked in with a double click each,
// their pass numbers typed in the entry window.
void TestAttesi::conferenceMorningAtTheDesk()
{
    TestEnvironment env;
    // Three hundred guests with the same note, numbered so that each can be recognised in the
    // register.
    QByteArray table = "Nome;Note\r\n";
    for (int n = 1; n <= 300; ++n)
        table += "Ospite " + QByteArray::number(n) + ";Convegno\r\n";
    env.writeFile("convegno.csv", table);
    Register reg(env);
    reg.open();
    bool seen = false;
    OnModal([&](QDialog* d) {
        seen = true;
        // The import takes place in the open window, with the file chosen by this answer and no
        // dialog shown.
        OpenDialog::setAnswerForTests([&] { return env.file("convegno.csv"); });
        QTest::mouseClick(child<QPushButton>(d, "btnImporta"), Qt::LeftButton);
        OpenDialog::setAnswerForTests({});
        QCOMPARE(env.takeBoxes().value(0).text,
                 "Importati 300 visitatori attesi (0 righe ignorate).");
        auto* rows = child<TListBox>(d, "lstAttesi");
        // The double click goes to the top row each time. As a visitor leaves, the next moves up,
        // so round n meets guest n and gives him pass n.
        for (int n = 1; n <= 50; ++n) {
            OnModal([n](QDialog* entry) {
                QTest::keyClicks(child<QLineEdit>(entry, "txtPass"), QByteArray::number(n));
                QTest::mouseClick(child<QPushButton>(entry, "btnApplica"), Qt::LeftButton);
            });
            doubleClick(rows, 0);
        }
        // 300 less the 50 checked in.
        QCOMPARE(child<QLabel>(d, "lblIntestazione")->text(), "Visitatori attesi oggi: 250");
    });
    QTest::mouseClick(child<TText>(reg.frm, "lblAttesi"), Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(reg.list->count(), 50);
    // The fiftieth line, at index 49, holds guest 50 with pass 50: no entry was skipped or doubled
    // on the way.
    QCOMPARE(reg.list->item(49), line("09:05", "Ospite 50", "50", {}, "Convegno"));
    QCOMPARE(attesi(reg), "Attesi: 250");
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestAttesi::expectedListKeptAsideIsTold()
{
    TestEnvironment env;
    // The NUL makes the list unreadable as a whole. The length of 13 is given because the literal
    // would otherwise end at it.
    env.writeFile(ListName, QByteArray("Mario\0Rossi\r\n", 13));
    Register reg(env);
    reg.open();
    // The box comes when the register opens, before the operator has touched the list.
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             "Attenzione: l'elenco dei visitatori attesi del giorno 05/03/2024 non è stato letto "
             "per intero ed è stato conservato a parte con il nome "
             "Visitatori_Attesi_del_05_03_2024.txt.illeggibile.");
    // The damaged list counts as empty, and its bytes are kept unchanged under the other name.
    QCOMPARE(attesi(reg), "Attesi: 0");
    QCOMPARE(env.readFile(ListName + ".illeggibile"), QByteArray("Mario\0Rossi\r\n", 13));
}

void TestAttesi::entryWindowOffersExpectedNames()
{
    TestEnvironment env;
    QByteArray list = "\xEF\xBB\xBF";
    // Twelve names that share a beginning, two more than are offered at once, and one different
    // name added after them.
    for (int n = 1; n <= 12; ++n)
        list += "Rossi " + QByteArray::number(n) + "\tnota " + QByteArray::number(n) + "\r\n";
    list += "Carla Bo\tditta Bo\r\n";
    env.writeFile(ListName, list);
    Register reg(env);
    reg.open();
    bool seen = false;
    OnModal([&](QDialog* d) {
        seen = true;
        auto* name = child<QLineEdit>(d, "txtVisitatore");
        QCompleter* completer = name->findChild<QCompleter*>("cmpVisitatore");
        QVERIFY(completer);
        // Reads the names from the completer's model and not from its popup, so it works even when
        // nothing is offered and no popup is open.
        const auto offered = [&] {
            QStringList names;
            for (int row = 0; row < completer->model()->rowCount(); ++row)
                names << completer->model()->index(row, 0).data().toString();
            return names;
        };
        // Capitals find the names as well. Of twelve that match, the first ten of the list are
        // offered.
        TypeText(name, "ROSSI");
        QCOMPARE(offered().size(), 10);
        QCOMPARE(offered().first(), "Rossi 1");
        QVERIFY(completer->popup()->isVisible());
        name->clear();
        // The text lies in the middle of the name and across its blank, so a match need not start
        // a word.
        TypeText(name, "la b");
        QCOMPARE(offered(), QStringList{"Carla Bo"});
        // Choosing the name fills the note.
        emit completer->activated("Carla Bo");
        QCOMPARE(name->text(), "Carla Bo");
        QCOMPARE(child<QLineEdit>(d, "txtNote")->text(), "ditta Bo");
        name->clear();
        // No name holds this text, and the offers from before must not remain.
        TypeText(name, "zz");
        QVERIFY(offered().isEmpty());
    });
    reg.click("cmdAggiungi");
    QVERIFY(seen);
}

// The badge can be asked for by key or from the menu, and both must behave the same, with and
// without a selection.
void TestAttesi::badgeFromTheRegister_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Ctrl+B") << false;
    QTest::newRow("the list's menu") << true;
}

void TestAttesi::badgeFromTheRegister()
{
    QFETCH(bool, byMenu);
    TestEnvironment env;
    // The name of the site comes from the settings and must appear as the last row of the badge.
    env.writeFile("unins000.dll", "[Accesso]\r\nValore=41\r\n[Impostazioni]\r\nSede=Sede Nord\r\n");
    env.writeFile(DayName,
                  dayFile({line("08:30", "Anna Verdi", "12"), line("09:00", "Luca Neri", "3")}));
    Register reg(env);
    reg.open();
    PrintToPdf printed(env);
    QAction* menuEntry = reg.frm->findChild<QAction*>("actStampaBadge");
    QVERIFY(menuEntry);
    QCOMPARE(menuEntry->text(), "Stampa badge");
    QCOMPARE(reg.list->contextMenuPolicy(), Qt::CustomContextMenu);
    // Asks for the badge in the way under test. The menu entry is triggered directly, while the
    // key needs an active window and the list in focus.
    const auto ask = [&] {
        if (byMenu) {
            menuEntry->trigger();
        } else {
            reg.frm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(reg.frm));
            reg.list->setFocus();
            QTest::keyClick(reg.list, Qt::Key_B, Qt::ControlModifier);
        }
    };
    // Without a selection the warning comes before any print dialog, which is why the count of
    // dialogs stays at zero.
    reg.list->setItemIndex(-1);
    ask();
    auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
    QCOMPARE(boxes[0].text, "Attenzione: selezionare il visitatore di cui stampare il badge.");
    QCOMPARE(printed.dialogs, 0);

    // The first visitor: her name and her pass, 12, must be on the badge and not those of the
    // other line.
    reg.list->setItemIndex(0);
    ask();
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(rowsOf(PdfText::Pages(printed.pdf).value(0)),
             (QStringList{"VISITATORE", "Anna Verdi", "Pass n. 12 05/03/2024", "Sede Nord"}));
}

// The kind of call changes the title and the record. The steps in between are the same.
void TestAttesi::rollCallInTheListOfThosePresent_data()
{
    QTest::addColumn<bool>("drill");
    QTest::newRow("a drill") << true;
    QTest::newRow("an emergency") << false;
}

void TestAttesi::rollCallInTheListOfThosePresent()
{
    QFETCH(bool, drill);
    const QString title = drill ? "Appello - Esercitazione" : "Appello - Emergenza";
    TestEnvironment env;
    // Set before the register opens; the start of the call is taken from this clock.
    env.setNow(QDateTime(Day, QTime(10, 42)));
    // Four lines, one with an exit time. The visitor who has left is not called, so three remain.
    env.writeFile(DayName, dayFile({line("08:30", "Anna Verdi", "12"),
                                    line("08:40", "Gia Uscita", "1", "09:00"),
                                    line("09:00", "Luca Neri", "3", {}, "Ditta Bianchi"),
                                    line("09:10", "Carla Bo", "4")}));
    Register reg(env);
    reg.open();
    PrintToPdf printed(env);
    openPresent(reg, [&](QDialog* d) {
        auto* call = child<QPushButton>(d, "btnAppello");
        auto* table = child<QTableWidget>(d, "tblAppello");
        QCOMPARE(call->text(), "&Appello");
        QVERIFY(!table->isVisible());
        // The number counts the buttons from the left: 0 is the drill, 1 the emergency.
        MsgBox::setNextChoiceForTests(drill ? 0 : 1);
        QTest::mouseClick(call, Qt::LeftButton);
        const auto boxes = env.takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, MsgBox::Kind::Choice);
        QCOMPARE(boxes[0].text, "Appello dei visitatori presenti: si tratta di un'esercitazione "
                                "o di un'emergenza?");
        QCOMPARE(boxes[0].buttons, (QStringList{"Esercitazione", "Emergenza", "Annulla"}));
        // The same button starts the call and ends it, and its text tells which comes next. The
        // ampersand marks the key that works with Alt.
        QCOMPARE(call->text(), "&Termina appello");
        QVERIFY(table->isVisible());
        QVERIFY(!child<TListBox>(d, "lstPresenti")->isVisible());
        QCOMPARE(table->horizontalHeaderItem(0)->text(), "Presente al punto di raccolta");
        // The three without an exit time. The table takes the place of the plain list for as long
        // as the call runs.
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(heading(d), title + " - iniziato alle 10:42 - presenti 0 di 3");
        QCOMPARE(table->item(1, 2)->text(), "Luca Neri");
        // Ticked with the mouse, as at the assembly point.
        const QRect box = table->visualItemRect(table->item(1, 0));
        // Aimed twelve pixels from the left edge of the cell, where the check box is drawn; the
        // middle of the cell would miss it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          QPoint(box.left() + 12, box.center().y()));
        QCOMPARE(table->item(1, 0)->checkState(), Qt::Checked);
        QCOMPARE(heading(d), title + " - iniziato alle 10:42 - presenti 1 di 3");

        // The desk goes on meanwhile: an entry and an exit show at once.
        TodayRegister& today = reg.frm->Register();
        (void)today.Add(line("10:45", "Paolo Esposito", "15"));
        // The visitor who came in during the call is added to those to be found, unticked.
        QCOMPARE(table->rowCount(), 4);
        (void)today.SetLine(0, line("08:30", "Anna Verdi", "12", "10:50"));
        // Four less the one who left. The heading stays at one of three because she had not been
        // ticked.
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(heading(d), title + " - iniziato alle 10:42 - presenti 1 di 3");
        // Luca Neri was in row 1 and moves up to row 0. His tick goes with him and does not stay
        // behind with the row.
        QCOMPARE(table->item(0, 2)->text(), "Luca Neri");
        QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
        // A double click anywhere on a row ticks it, and another takes it back.
        const QPoint name = table->visualItemRect(table->item(1, 2)).center();
        // A whole double click, the first click included, since that click alone must not change
        // the tick.
        const auto twice = [&] {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, name);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, name);
        };
        twice();
        // Carla Bo in row 1 is the second to be found; the next double click takes her back.
        QCOMPARE(heading(d), title + " - iniziato alle 10:42 - presenti 2 di 3");
        twice();
        QCOMPARE(table->item(1, 0)->checkState(), Qt::Unchecked);
    });
    // Closed meanwhile, the call goes on and is there again.
    openPresent(reg, [&](QDialog* d) {
        QCOMPARE(heading(d), title + " - iniziato alle 10:42 - presenti 1 di 3");
        // The clock is moved on before the call is ended, so start and end differ in the record.
        env.setNow(QDateTime(Day, QTime(10, 58)));
        MsgBox::setNextAnswerForTests(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(d, "btnAppello"), Qt::LeftButton);
        QCOMPARE(child<QPushButton>(d, "btnAppello")->text(), "&Appello");
        QVERIFY(!child<QTableWidget>(d, "tblAppello")->isVisible());
    });
    // Ending the call prints its outcome once.
    QCOMPARE(printed.dialogs, 1);
    const auto asked = env.takeBoxes();
    // The single question on ending; nothing was reported as failed.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, "Terminare l'appello? I visitatori non spuntati restano segnati come "
                            "non trovati.");
    // "No" is the default, so that a stray Enter does not close a call still going on.
    QVERIFY(asked[0].noByDefault);
    QCOMPARE(QFileInfo(printed.offeredFile).fileName(), "Appello_del_05_03_2024_10_42.pdf");
    const QByteArray kind = drill ? "Esercitazione" : "Emergenza";
    // The record is written beside the printout, under the time of the start. One found and two
    // not found make three; the visitor who left is listed apart and is not in that total.
    QCOMPARE(env.readFile("Appello_del_05_03_2024_10_42.txt"),
             "\xEF\xBB\xBF"
             "Appello del 05/03/2024 - " +
                 kind +
                 "\r\n"
                 "Iniziato alle 10:42, terminato alle 10:58\r\n"
                 "Rilevati: 1 - Non rilevati: 2 - Totale: 3\r\n"
                 "\r\n"
                 "Rilevati al punto di raccolta: 1\r\n"
                 "09:00\tLuca Neri\tPass n. 3\tDitta Bianchi\r\n"
                 "\r\n"
                 "Non rilevati: 2\r\n"
                 "09:10\tCarla Bo\tPass n. 4\r\n"
                 "10:45\tPaolo Esposito\tPass n. 15\r\n"
                 "\r\n"
                 "Usciti durante l'appello: 1\r\n"
                 "08:30\tAnna Verdi\tPass n. 12\r\n");
    // The printed page must agree with the record, including the visitor who came in after the
    // start.
    const QStringList rows = rowsOf(PdfText::Pages(printed.pdf).value(0));
    QCOMPARE(rows.mid(0, 4),
             (QStringList{title, "del 05/03/2024", "Iniziato alle 10:42, terminato alle 10:58",
                          "Rilevati: 1 - Non rilevati: 2 - Totale: 3"}));
    QVERIFY(rows.contains("Non rilevati: 2"));
    QVERIFY(rows.contains("10:45 Paolo Esposito 15"));
}

namespace {

// The program's own message box, shown: f answers it.
void withRealBoxes(const std::function<void()>& f)
{
    // With interception off the real box opens as a modal window, so its keys and default button
    // can be tried. It must be on again afterwards, or the next box would wait for a hand.
    MsgBox::interceptForTests(false);
    f();
    MsgBox::interceptForTests(true);
}

// Button texts may hold an ampersand for the shortcut key, so it is removed before comparing. A
// null pointer means that the box has no such button.
QPushButton* buttonOf(QDialog* box, const QString& text)
{
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

} // namespace

// Each way out of the question, with the title of the call it starts. Enter is among those that
// start none, so the default button is not one of the two kinds.
void TestAttesi::rollCallQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title"); // none when no call starts
    QTest::newRow("Escape") << "Escape" << QString();
    QTest::newRow("the close button") << "close" << QString();
    QTest::newRow("Enter") << "Enter" << QString();
    QTest::newRow("Annulla") << "Annulla" << QString();
    QTest::newRow("Esercitazione") << "Esercitazione"
                                   << "Appello - Esercitazione";
    QTest::newRow("Emergenza") << "Emergenza"
                               << "Appello - Emergenza";
}

// Only a kind chosen starts a roll call; every other way out of the
// question starts nothing and writes nothing.
void TestAttesi::rollCallQuestion()
{
    QFETCH(QString, answer);
    QFETCH(QString, title);
    TestEnvironment env;
    env.setNow(QDateTime(Day, QTime(10, 42)));
    env.writeFile(DayName, dayFile({line("08:30", "Anna Verdi", "12")}));
    Register reg(env);
    reg.open();
    // The question is asked from inside the list of those present. The handler for it is ready
    // before the button is clicked.
    openPresent(reg, [&](QDialog* d) {
        bool asked = false;
        withRealBoxes([&] {
            OnModal([&](QDialog* box) {
                asked = true;
                QVERIFY(qobject_cast<QMessageBox*>(box));
                QCOMPARE(static_cast<QMessageBox*>(box)->text(),
                         "Appello dei visitatori presenti: si tratta di un'esercitazione o di "
                         "un'emergenza?");
                // The three choices must be there in any case, whichever one the row goes on to
                // use.
                for (const char* text : {"Esercitazione", "Emergenza", "Annulla"})
                    QVERIFY2(buttonOf(box, text), text);
                if (answer == "Escape")
                    QTest::keyClick(box, Qt::Key_Escape);
                else if (answer == "Enter")
                    QTest::keyClick(box, Qt::Key_Return);
                else if (answer == "close")
                    box->close();
                else
                    QTest::mouseClick(buttonOf(box, answer), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(d, "btnAppello"), Qt::LeftButton);
        });
        QVERIFY(asked);
        // The table is in sight exactly when a call was started.
        QCOMPARE(child<QTableWidget>(d, "tblAppello")->isVisible(), !title.isEmpty());
        if (title.isEmpty()) {
            // Without a call the window shows its ordinary heading. The return leaves this
            // handler, and the checks after the window still run.
            QCOMPARE(heading(d), "Visitatori presenti alle 10:42 del 05/03/2024: 1");
            return;
        }
        QCOMPARE(heading(d), title + " - iniziato alle 10:42 - presenti 0 di 1");
    });
    // The file of the call in progress exists from its start, so its absence shows that nothing
    // was written.
    QCOMPARE(QFile::exists(env.file("Appello_in_corso.txt")), !title.isEmpty());
    QVERIFY(env.takeBoxes().isEmpty());
}

// "Termina appello" asks first, and Enter or Escape there goes on with the call.
void TestAttesi::endingTheRollCallAsksFirst()
{
    TestEnvironment env;
    env.setNow(QDateTime(Day, QTime(10, 42)));
    env.writeFile(DayName, dayFile({line("08:30", "Anna Verdi", "12")}));
    Register reg(env);
    reg.open();
    PrintToPdf printed(env);
    openPresent(reg, [&](QDialog* d) {
        // Starts a drill through an answer given beforehand. Its recorded box is taken at once,
        // since this test is about the question at the end.
        MsgBox::setNextChoiceForTests(0);
        auto* call = child<QPushButton>(d, "btnAppello");
        QTest::mouseClick(call, Qt::LeftButton);
        env.takeBoxes();
        // Both keys are tried on the same call, one after the other, which also shows that
        // declining once leaves it able to be ended later.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            bool asked = false;
            withRealBoxes([&] {
                OnModal([&](QDialog* box) {
                    asked = true;
                    auto* question = qobject_cast<QMessageBox*>(box);
                    QVERIFY(question);
                    QCOMPARE(question->text(), "Terminare l'appello? I visitatori non spuntati "
                                               "restano segnati come non trovati.");
                    // Enter works through the default button, so that button has to be "No".
                    QCOMPARE(question->defaultButton(), question->button(QMessageBox::No));
                    QTest::keyClick(box, key);
                });
                // Enter on the focused button stands for a hand that presses the key once too
                // often: the first opens the question, the next answers it.
                call->setFocus();
                QTest::keyClick(call, Qt::Key_Return);
            });
            QVERIFY(asked);
            QCOMPARE(call->text(), "&Termina appello");
            QVERIFY(QFile::exists(env.file("Appello_in_corso.txt")));
        }
        // Interception is on again here, so this answer is taken and no box opens.
        MsgBox::setNextAnswerForTests(QMessageBox::Yes);
        QTest::keyClick(call, Qt::Key_Return);
        QCOMPARE(call->text(), "&Appello");
    });
    QCOMPARE(printed.dialogs, 1);
    // On ending, the file of the call in progress goes and the record under its start time takes
    // over.
    QVERIFY(!QFile::exists(env.file("Appello_in_corso.txt")));
    QVERIFY(QFile::exists(env.file("Appello_del_05_03_2024_10_42.txt")));
}

// The day of the restart decides between going on with the call and putting it aside.
void TestAttesi::rollCallOutlivesTheProgram_data()
{
    QTest::addColumn<QDate>("restart");
    QTest::newRow("started again the same day") << Day;
    QTest::newRow("started again the next day") << Day.addDays(1);
}

// The program ends in the middle of a roll call, as a machine that loses its
// power does; started again, it takes the call up where it stood.
void TestAttesi::rollCallOutlivesTheProgram()
{
    QFETCH(QDate, restart);
    TestEnvironment env;
    env.setNow(QDateTime(Day, QTime(10, 42)));
    env.writeFile(DayName, dayFile({line("08:30", "Anna Verdi", "12"),
                                    line("09:00", "Luca Neri", "3", {}, "Ditta Bianchi"),
                                    line("09:10", "Carla Bo", "4")}));
    {
        // The register is destroyed at the end of this block with the call still running, so
        // nothing but the files passes to the next one.
        Register reg(env);
        reg.open();
        openPresent(reg, [&](QDialog* d) {
            MsgBox::setNextChoiceForTests(1);
            QTest::mouseClick(child<QPushButton>(d, "btnAppello"), Qt::LeftButton);
            // Luca Neri in row 1 is ticked. The tick has to reach the disk by itself, since the
            // call is never ended here.
            child<QTableWidget>(d, "tblAppello")->item(1, 0)->setCheckState(Qt::Checked);
            QCOMPARE(heading(d), "Appello - Emergenza - iniziato alle 10:42 - presenti 1 di 3");
        });
        (void)reg.frm->Register().SetLine(0, line("08:30", "Anna Verdi", "12", "10:50"));
        // The question at the start is taken away, so that the boxes counted after the restart
        // belong to the restart.
        env.takeBoxes();
    }

    // Thirteen minutes later, on the same day or on the next.
    env.setNow(QDateTime(restart, QTime(10, 55)));
    Register reg(env);
    reg.open();
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Plain);
    if (restart != Day) {
        // A day's call is not carried into another: it is kept beside.
        QCOMPARE(boxes[0].text,
                 "Attenzione: l'appello del giorno 05/03/2024 non è stato terminato ed è stato "
                 "conservato a parte con il nome Appello_del_05_03_2024_10_42.txt.non_terminato.");
        // The file put aside still holds the tick, written as "[X] ".
        QVERIFY(env.readFile("Appello_del_05_03_2024_10_42.txt.non_terminato").contains("[X] "));
        QVERIFY(!QFile::exists(env.file("Appello_in_corso.txt")));
        // On another day there is no call to go on with, so the rest of the test does not apply.
        return;
    }
    QCOMPARE(boxes[0].text, "Attenzione: l'appello iniziato alle 10:42 non è stato terminato e "
                            "prosegue nell'elenco dei presenti.");
    PrintToPdf printed(env);
    openPresent(reg, [&](QDialog* d) {
        auto* table = child<QTableWidget>(d, "tblAppello");
        QVERIFY(table->isVisible());
        // Two are left of three, because the visitor who went out at 10:50 was taken off the call
        // before the program ended.
        QCOMPARE(heading(d), "Appello - Emergenza - iniziato alle 10:42 - presenti 1 di 2");
        // The tick belongs to Luca Neri although he now stands in row 0.
        QCOMPARE(table->item(0, 2)->text(), "Luca Neri");
        QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
        MsgBox::setNextAnswerForTests(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(d, "btnAppello"), Qt::LeftButton);
    });
    // The question on ending and no complaint about the files.
    QCOMPARE(env.takeBoxes().size(), 1);
    QCOMPARE(printed.dialogs, 1);
    const QByteArray outcome = env.readFile("Appello_del_05_03_2024_10_42.txt");
    // The record has the old start with the new end, and the exit from before the restart is still
    // in its section.
    QVERIFY(outcome.contains("Emergenza\r\nIniziato alle 10:42, terminato alle 10:55\r\n"));
    QVERIFY(outcome.contains("Usciti durante l'appello: 1\r\n08:30\tAnna Verdi"));
    QVERIFY(!QFile::exists(env.file("Appello_in_corso.txt")));
}

// The operator learns once that the ticks are not on the disk, and the call
// goes on in the window all the same.
void TestAttesi::rollCallThatCannotBeWritten()
{
    TestEnvironment env;
    env.setNow(QDateTime(Day, QTime(10, 42)));
    env.writeFile(DayName,
                  dayFile({line("08:30", "Anna Verdi", "12"), line("09:00", "Luca Neri", "3")}));
    Register reg(env);
    reg.open();
    // A folder under the name of the file makes writing impossible on any system. It is made after
    // the register has opened, so the opening does not meet it as a call left over.
    QVERIFY(QDir(env.folder()).mkdir("Appello_in_corso.txt"));
    openPresent(reg, [&](QDialog* d) {
        MsgBox::setNextChoiceForTests(0);
        QTest::mouseClick(child<QPushButton>(d, "btnAppello"), Qt::LeftButton);
        auto boxes = env.takeBoxes();
        // The question about the kind comes first and the warning about the file second.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].text, "Attenzione: impossibile salvare l'appello in corso nel file "
                                "Appello_in_corso.txt: se il programma si chiude, le spunte "
                                "andranno perse.");
        auto* table = child<QTableWidget>(d, "tblAppello");
        // This tick cannot be saved either, but it shows in the heading and no second warning
        // comes.
        table->item(0, 0)->setCheckState(Qt::Checked);
        QVERIFY(env.takeBoxes().isEmpty());
        QCOMPARE(heading(d), "Appello - Esercitazione - iniziato alle 10:42 - presenti 1 di 2");
        QTest::mouseClick(child<QPushButton>(d, "btnChiudi"), Qt::LeftButton);
    });
    // The folder is still a folder: the program has neither removed nor replaced it.
    QVERIFY(QFileInfo(env.file("Appello_in_corso.txt")).isDir());
}

namespace {

// Four visitors in an order that is not alphabetical. "Rossi" is the surname of the first and part
// of the note of the second, so a search can be seen to look at both.
const QByteArray Group = "\xEF\xBB\xBF"
                         "Mario Rossi\tDitta Bianchi\r\n"
                         "Anna Verdi\tRossi Impianti\r\n"
                         "Luca Neri\t\r\n"
                         "Carla Bo\tsala A\r\n";

// Clicks with Ctrl add rows one at a time, but take away a row that is already selected. The
// selection is therefore emptied first; with no rows given it stays empty.
void selectRows(TListBox* list, const QList<int>& rows)
{
    list->setItemIndex(-1);
    for (const int row : rows) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(20, rect.center().y()));
    }
}

} // namespace

// As one types, the list keeps the visitors whose name or note holds the
// text; Escape empties the field, and a second Escape closes the window.
void TestAttesi::searchFiltersAsOneTypes()
{
    TestEnvironment env;
    env.writeFile("Visitatori_Attesi_del_05_03_2024.txt", Group);
    Desk desk(env);
    auto* search = child<QLineEdit>(desk.frm.get(), "txtCerca");
    // The window must be active for the field to hold the focus and get the keys.
    QApplication::setActiveWindow(desk.frm.get());
    search->setFocus();
    // Matches the name of Mario Rossi and the note of Anna Verdi. The heading keeps the full count
    // of four and tells apart how many are shown.
    QTest::keyClicks(search, "ross");
    QCOMPARE(desk.rows()->count(), 2);
    QVERIFY(desk.rows()->item(0).startsWith("Mario Rossi "));
    QVERIFY(desk.rows()->item(1).startsWith("Anna Verdi "));
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 4 (mostrati 2)");
    // The text goes on to "rossi imp", which is in Anna Verdi's note alone.
    QTest::keyClicks(search, "i imp");
    QCOMPARE(desk.rows()->count(), 1);
    // What the search keeps is what the buttons act on.
    desk.click("btnRegistra");
    QCOMPARE(desk.checkedIn.value(0).name, "Anna Verdi");
    // The text stays in the field after the check-in, so the list is empty although three visitors
    // are still expected. The label says that nothing matches, not that nobody is expected.
    QCOMPARE(desk.rows()->count(), 0);
    QCOMPARE(child<QLabel>(desk.frm.get(), "lblNessuno")->text(),
             "Nessun visitatore atteso corrisponde alla ricerca.");

    // The first Escape empties the field and leaves the window open, with the three who remain in
    // view.
    QTest::keyClick(search, Qt::Key_Escape);
    QCOMPARE(search->text(), "");
    QCOMPARE(desk.rows()->count(), 3);
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 3");
    QVERIFY(desk.frm->isVisible());
    // With the field empty the same key closes the window.
    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(!desk.frm->isVisible());
    QVERIFY(env.takeBoxes().isEmpty());
}

// The second row declines the question and must leave both the list and the register as they were.
void TestAttesi::checkInSeveralAtOnce_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("not confirmed") << false;
}

// Several visitors chosen at once enter together, at this minute, once the
// count is confirmed.
void TestAttesi::checkInSeveralAtOnce()
{
    QFETCH(bool, confirm);
    TestEnvironment env;
    env.setNow(QDateTime(Day, QTime(10, 42)));
    env.writeFile(DayName, dayFile({line("08:30", "Paolo Esposito", "12")}));
    env.writeFile(ListName, Group);
    Register reg(env);
    reg.open();
    bool seen = false;
    OnModal([&](QDialog* d) {
        seen = true;
        auto* rows = child<TListBox>(d, "lstAttesi");
        // The rows chosen are not all neighbours, so the one between them, Anna Verdi, must be
        // left out.
        selectRows(rows, {0, 2, 3});
        QCOMPARE(rows->itemIndexes(), (QList<int>{0, 2, 3}));
        // The answer is given before the click, as the question is asked during it.
        MsgBox::setNextAnswerForTests(confirm ? QMessageBox::Yes : QMessageBox::No);
        QTest::mouseClick(child<QPushButton>(d, "btnRegistra"), Qt::LeftButton);
        const auto boxes = env.takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, MsgBox::Kind::Confirmation);
        QCOMPARE(boxes[0].text, "Registrare l'ingresso di 3 visitatori?");
        // Four less the three chosen, or all four when the question is declined.
        QCOMPARE(rows->count(), confirm ? 1 : 4);
        QCOMPARE(heading(d), confirm ? "Visitatori attesi oggi: 1" : "Visitatori attesi oggi: 4");
    });
    QTest::mouseClick(child<TText>(reg.frm, "lblAttesi"), Qt::LeftButton);
    QVERIFY(seen);
    // The line read from the day file, as every line read, trimmed.
    QStringList expected{line("08:30", "Paolo Esposito", "12").trimmed()};
    // No entry window opens for a group, so the pass numbers are empty and the notes come from the
    // list. The lines follow the order of the list.
    if (confirm)
        expected << line("10:42", "Mario Rossi", "", {}, "Ditta Bianchi")
                 << line("10:42", "Luca Neri", "") << line("10:42", "Carla Bo", "", {}, "sala A");
    QCOMPARE(reg.list->items(), expected);
    // The count in the title band agrees with the window after it has closed.
    QCOMPARE(attesi(reg), confirm ? "Attesi: 1" : "Attesi: 4");
}

void TestAttesi::badgesOfSeveral_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("answer"); // to the question of which, -1 when none is asked
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("pages");
    // The visitors of Group in alphabetical order. In the list itself Mario Rossi is row 0, Anna
    // Verdi 1, Luca Neri 2 and Carla Bo 3.
    const QStringList all = {"Anna Verdi", "Carla Bo", "Luca Neri", "Mario Rossi"};
    QTest::newRow("cards, all, none selected")
        << int(BadgeReport::Format::Card) << QList<int>{} << -1 << all << 1;
    // Rows 0 and 3 are Mario Rossi and Carla Bo; on the sheet they change places, since the order
    // is that of the names.
    QTest::newRow("cards, the two selected") << int(BadgeReport::Format::Card) << QList<int>{0, 3}
                                             << 0 << QStringList{"Carla Bo", "Mario Rossi"} << 1;
    // Button 1 of the question is "Tutti", so the selection is set aside and four labels make four
    // pages.
    QTest::newRow("labels, all though one is selected")
        << int(BadgeReport::Format::Label) << QList<int>{2} << 1 << all << 4;
    // Selected from the bottom up, and still printed by name: neither the order of the clicks nor
    // that of the list counts.
    QTest::newRow("labels, the two selected") << int(BadgeReport::Format::Label) << QList<int>{3, 1}
                                              << 0 << QStringList{"Anna Verdi", "Carla Bo"} << 2;
}

// One print for the badges of those chosen, or of all those expected, in
// alphabetical order: cards ten to an A4 sheet, labels one a label.
void TestAttesi::badgesOfSeveral()
{
    QFETCH(int, format);
    QFETCH(QList<int>, selected);
    QFETCH(int, answer);
    QFETCH(QStringList, names);
    QFETCH(int, pages);
    TestEnvironment env;
    // The name of the site is stored before the window is used, because the labels are to show it.
    QVERIFY(Settings::Write(PasswordStore::Path(), {"Sede Nord", "", "", 0}));
    env.writeFile(ListName, Group);
    const bool card = format == int(BadgeReport::Format::Card);
    const QString pdf = env.savedAs("badge.pdf");
    QStringList offered;
    PrintAnswer print([&](QPrinter* printer) {
        for (const QPageSize& size :
             {BadgeReport::PageSize(BadgeReport::Format::Label), BadgeReport::CardSheet()})
            offered.append(size.name());
        // The operator's choice in the dialog: the A4 sheet for cards or the label itself. It
        // decides how the badges are laid out.
        printer->setPageSize(card ? BadgeReport::CardSheet()
                                  : BadgeReport::PageSize(BadgeReport::Format::Label));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    Desk desk(env);
    selectRows(desk.rows(), selected);
    // Set only where a question is expected. With nothing selected the badges of everyone are
    // printed without asking.
    if (answer >= 0)
        MsgBox::setNextChoiceForTests(answer);
    desk.click("btnBadge");
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(boxes[0].kind, MsgBox::Kind::Choice);
        QCOMPARE(boxes[0].text, QStringLiteral("Stampare i badge dei visitatori selezionati (%1) "
                                               "o di tutti i visitatori attesi (4)?")
                                    .arg(selected.size()));
        QCOMPARE(boxes[0].buttons, (QStringList{"Selezionati", "Tutti", "Annulla"}));
    }
    const QStringList text = PdfText::Pages(pdf);
    QCOMPARE(text.size(), pages);
    // Read from the first page: cards come on a full sheet even when there are just two of them,
    // while a label has its own size.
    const QSizeF size = pageSize(pdf);
    const QSizeF want = card ? QSizeF(210, 297) : QSizeF(89, 36);
    QVERIFY2(qAbs(size.width() - want.width()) < 1 && qAbs(size.height() - want.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    // The names in alphabetical order, on one sheet or one label each.
    QStringList printed;
    // One row of a sheet can hold the names of two cards side by side, so a row is tried against
    // each name and may add more than one.
    for (const QString& page : text)
        for (const QString& row : rowsOf(page))
            for (const QString& name : names)
                if (row.contains(name))
                    printed.append(name);
    QCOMPARE(printed, names);
    // A label page must match as a whole. It has no "Pass n.", since visitors not yet arrived have
    // no pass; the date stands alone.
    if (!card)
        for (qsizetype i = 0; i < text.size(); ++i)
            QCOMPARE(rowsOf(text[i]).join("|"),
                     (QStringList{"VISITATORE", names[i], "05/03/2024", "Sede Nord"}).join("|"));
    // Choosing the A4 sheet is remembered as the card format and not as a paper size.
    QCOMPARE(Settings::ReadBadge(PasswordStore::Path())->format, card ? "86x54" : "89x36");
}

// Cards two across and five down fill an A4 sheet; the eleventh begins the next.
void TestAttesi::tenCardsToASheet()
{
    QList<BadgeReport::Content> badges;
    // Twelve badges, given from the last to the first so that their order on the sheet shows the
    // sorting. Two digits in the numbers make alphabetical and numerical order the same.
    for (int n = 12; n >= 1; --n)
        badges.append(
            {QStringLiteral("Visitatore %1").arg(n, 2, 10, QLatin1Char('0')), {}, Day, {}});
    const auto report = BadgeReport::CreateAll(badges, BadgeReport::Format::Card);
    QVERIFY(report->Prepare());
    QCOMPARE(report->pages().size(), size_t(2));
    // A band holds two cards side by side, so five bands make the ten cards of the first page and
    // one band holds the last two.
    QCOMPARE(report->pages()[0].size(), size_t(5));
    QCOMPARE(report->pages()[1].size(), size_t(1));
    QCOMPARE(report->pageLayout().pageSize().id(), QPageSize::A4);
    // The first row holds the first two names in order, side by side.
    QStringList first;
    for (const Report::MemoView& memo : report->pages()[0][0].band->memos)
        if (memo.name == "txtVisitatore")
            first.append(memo.lines.join(" "));
    QCOMPARE(first, (QStringList{"Visitatore 01", "Visitatore 02"}));
}

// A name too long for its column ends in "…" in the lists, and is whole in
// the tooltip and to a screen reader.
void TestAttesi::longNamesInTheLists()
{
    // Long enough to overrun its column in both lists. The second row of each list has a short
    // name, for comparison.
    const QString name = "Maria Alessandra Bevilacqua Castelfranchi Sforza";
    TestEnvironment env;
    env.setNow(QDateTime(Day, QTime(10, 42)));
    env.writeFile(DayName, dayFile({line("08:30", name, "12", {}, "Ditta Bianchi"),
                                    line("09:00", "Luca Neri", "3")}));
    // Expected, and not arrived: another name as long.
    const QString awaited = "Giovanna Maria Bevilacqua Castelfranchi Sforza";
    env.writeFile(ListName, "\xEF\xBB\xBF" + (awaited + "\tsala A\r\nCarla Bo\t\r\n").toUtf8());
    Register reg(env);
    reg.open();
    // Checks the first two rows of a list: "whole" is the name that was cut, "spoken" the text a
    // screen reader gets for the row.
    const auto check = [&](TListBox* list, const QString& whole, const QString& spoken) {
        const QModelIndex cut = list->model()->index(0, 0);
        // The row as drawn must hold the ellipsis, and so cannot hold the name in full.
        QVERIFY2(list->item(0).contains(QChar(0x2026)), qPrintable(list->item(0)));
        QVERIFY(!list->item(0).contains(whole));
        QCOMPARE(cut.data(Qt::ToolTipRole).toString(), whole);
        // Asks the way a screen reader does. The fields are read separated by commas, without the
        // padding that lines up the columns.
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
        QAccessibleInterface* first = rows->child(0);
        QVERIFY(first);
        QCOMPARE(first->text(QAccessible::Name), spoken);
        // A name that fits is read as it is shown.
        QVERIFY(!list->model()->index(1, 0).data(Qt::ToolTipRole).isValid());
        QCOMPARE(rows->child(1)->text(QAccessible::Name), list->item(1));
    };
    openPresent(reg, [&](QDialog* d) {
        check(child<TListBox>(d, "lstPresenti"), name, "08:30, " + name + ", 12, Ditta Bianchi");
        // In the roll call's table the cell holds the whole name.
        MsgBox::setNextChoiceForTests(0);
        QTest::mouseClick(child<QPushButton>(d, "btnAppello"), Qt::LeftButton);
        auto* table = child<QTableWidget>(d, "tblAppello");
        // A table shortens the text while it draws, so the cell keeps the full name and the
        // tooltip repeats it for the eye.
        QCOMPARE(table->item(0, 2)->text(), name);
        QCOMPARE(table->item(0, 2)->toolTip(), name);
        QCOMPARE(table->textElideMode(), Qt::ElideRight);
    });
    // Takes the question that started the roll call.
    env.takeBoxes();
    bool seen = false;
    OnModal([&](QDialog* d) {
        seen = true;
        check(child<TListBox>(d, "lstAttesi"), awaited, awaited + ", sala A");
    });
    QTest::mouseClick(child<TText>(reg.frm, "lblAttesi"), Qt::LeftButton);
    QVERIFY(seen);
}

// Both printouts start from the window of those present, the one by its print button and the other
// by ending a roll call.
void TestAttesi::longNamesOnThePrintouts_data()
{
    QTest::addColumn<QString>("printout");
    QTest::newRow("those present") << "presenti";
    QTest::newRow("roll call") << "appello";
}

// On the printed lists a long name takes two lines rather than being cut.
void TestAttesi::longNamesOnThePrintouts()
{
    QFETCH(QString, printout);
    const QString name = "Maria Alessandra Bevilacqua Castelfranchi Sforza";
    TestEnvironment env;
    env.setNow(QDateTime(Day, QTime(10, 42)));
    env.writeFile(DayName, dayFile({line("08:30", name, "12", {}, "Ditta Bianchi")}));
    Register reg(env);
    reg.open();
    PrintToPdf printed(env);
    openPresent(reg, [&](QDialog* d) {
        // The list is printed straight away. The return leaves the handler, so that no roll call
        // is started in this case.
        if (printout == "presenti") {
            QTest::mouseClick(child<QPushButton>(d, "btnStampa"), Qt::LeftButton);
            return;
        }
        // For the other case a call is started as an emergency and ended at once. Each answer is
        // set before its click, since the same button asks both questions.
        MsgBox::setNextChoiceForTests(1);
        QTest::mouseClick(child<QPushButton>(d, "btnAppello"), Qt::LeftButton);
        MsgBox::setNextAnswerForTests(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(d, "btnAppello"), Qt::LeftButton);
    });
    // Either way one print, so the page read below is the one meant.
    QCOMPARE(printed.dialogs, 1);
    const QStringList rows = rowsOf(PdfText::Pages(printed.pdf).value(0));
    const QString joined = rows.join(" ");
    // The halves are looked for separately, because the text of other columns can come between the
    // two lines of the name once the rows are joined.
    QVERIFY2(joined.contains("Maria Alessandra Bevilacqua"), qPrintable(joined));
    QVERIFY2(joined.contains("Castelfranchi Sforza"), qPrintable(joined));
    // The ellipsis is the sign of a cut name in the lists on the screen; on paper it must not
    // occur.
    QVERIFY(!joined.contains(QChar(0x2026)));
}

// A full widget application, since real windows are opened and clicked here. The moc output
// follows because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestAttesi)
#include "tst_attesi.moc"
