#include "PdfText.h"
#include "RegisterFixture.h"

#include "core/io/LateLibrary.h"
#include "core/register/VisitLine.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "report/PrintDialog.h"
#include "report/QtPrinter.h"
#include "report/Report.h"
#include "widgets/QtSvgPicture.h"

#include <QComboBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// One word of a printed PDF as pdftotext -bbox places it, in points.
struct Word
{
    // Counted from 0, whereas the printed "Pagina 1 di 3" counts from 1.
    int page;
    QRectF box;
    QString text;
};

// Walks the pdftotext output in order, so a word belongs to the page whose tag was met last. A PDF
// without text gives an empty list.
QList<Word> pdfWords(const QString& pdf)
{
    // One pattern with two alternatives keeps page tags and words in their original sequence; two
    // separate searches would lose which page a word stands on. The word text is taken as
    // pdftotext escapes it for markup.
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = -1;
    for (auto it = item.globalMatch(PdfText::Run(
             QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
         it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A page tag leaves the four coordinate captures empty, so it must be handled before they
        // are read as numbers. The first tag takes the counter from -1 to 0.
        if (m.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({page, QRectF(topLeft, bottomRight), m.captured(5)});
    }
    return words;
}

// The pattern is anchored at both ends: a visit whose note happens to contain "Pagina 1 di 2" is
// not taken for a page number.
bool isPageNumber(const QString& row)
{
    static const QRegularExpression number(QStringLiteral("^\\s*Pagina \\d+ di \\d+\\s*$"));
    return number.match(row).hasMatch();
}

constexpr double PtPerMm = 72 / 25.4;

// Composes a visit recognisable by its number, which appears in three fields: line(7) has
// "Visitatore 007", pass "7" and "Nota 7". The name is padded to three digits, so it has the same
// width for numbers up to 999 and the columns after it line up.
QString line(int n)
{
    return VisitLine::Compose({"09:05",
                               QStringLiteral("Visitatore %1").arg(n, 3, 10, QLatin1Char('0')),
                               QString::number(n), "10:30", QStringLiteral("Nota %1").arg(n)});
}

} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which supply the rows for
// the slot of the same name.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void oneLineOnePage();
    void hundredLinesSplitOverPages();
    void printingTwiceGivesTheSamePages();
    void textPrintsAsTyped();
    void emptyListOnlyWarns();
    void cancelledDialogPrintsNothing();
    void failedPrintIsToldAndTheProgramGoesOn();
    void fullDiskLeavesNoPartialPdf();
    void archivedDayPrintsItsOwnDate();
    void pageNumbers_data();
    void pageNumbers();
    void controlCharactersPrintAsOneBlank();
    void bodyPrintsAtEightPoints();
    void printedFileIsOfferedUnderTheDay();
    void chosenPagesArePrinted_data();
    void chosenPagesArePrinted();
    void theLateLibrariesLoadFromBesideTheProgram_data();
    void theLateLibrariesLoadFromBesideTheProgram();
    void pagination_data();
    void pagination();
};

void TestReport::oneLineOnePage()
{
    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line(1).toLatin1() + "\r\n");
    // Stands in for the print dialog: it counts the times it is asked and sends the output to its
    // pdf path. It must be in place before the click, or the real dialog would open and wait.
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(env.takeBoxes().isEmpty());

    auto* report = reg.frm->findChild<Report::TReport*>("frxReport");
    QVERIFY(report);
    // With a single visit the band is 10 units taller than its memo: 22.822 against 12.822. Both
    // heights follow from the number of lines, so a changed line height shows up here first.
    QCOMPARE(report->FindMemo("txtRiepilogo")->rect.height(), 12.822);
    QCOMPARE(report->FindBand("MasterData")->height, 22.822);
    QCOMPARE(report->pages().size(), size_t(1));

    const QStringList pages = PdfText::Pages(printed.pdf);
    QCOMPARE(pages.size(), 1);
    const QStringList rows = pages[0].split('\n', Qt::SkipEmptyParts);
    // Title, visit and closing line. A fourth row would be a page number, which a single page must
    // not have.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].trimmed(), QStringLiteral("Registro visite del 05/03/2024"));
    QCOMPARE(rows[1].simplified(), line(1).simplified());
    QCOMPARE(rows[2].trimmed(), QStringLiteral("Stampa eseguita in data 05/03/2024"));
}

void TestReport::hundredLinesSplitOverPages()
{
    TestEnvironment env;
    QByteArray file;
    for (int n = 1; n <= 100; ++n)
        file += line(n).toLatin1() + "\r\n";
    env.writeFile("Registro_Visite_del_05_03_2024.acx", file);
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");

    const QStringList pages = PdfText::Pages(printed.pdf);
    QCOMPARE(pages.size(), 2);
    QStringList printedLines;
    for (int p = 0; p < pages.size(); ++p) {
        QStringList rows = pages[p].split('\n', Qt::SkipEmptyParts);
        // takeLast also removes the page number from the rows, so that rows.last() two lines below
        // can be the closing line on the last page.
        QVERIFY(isPageNumber(rows.takeLast()));
        QCOMPARE(rows.first().contains("Registro visite del"), p == 0);
        QCOMPARE(rows.last().contains("Stampa eseguita in data"), p == pages.size() - 1);
        // Gathers the visits across both pages in reading order; comparing the whole list catches
        // a line lost, doubled or swapped at the page break. Both sides are simplified because
        // pdftotext pads with blanks to imitate the layout.
        for (const QString& row : rows)
            if (row.trimmed().startsWith("Ingresso:"))
                printedLines.append(row.simplified());
    }
    QStringList expected;
    for (int n = 1; n <= 100; ++n)
        expected.append(line(n).simplified());
    QCOMPARE(printedLines, expected);
    // The columns stay aligned in the fixed-pitch font.
    for (const QString& page : pages) {
        // Collects the distinct positions of "Pass n." on one page. Exactly one entry means that
        // the column is aligned and also that the page holds at least one visit.
        QSet<qsizetype> columns;
        for (const QString& row : page.split('\n'))
            if (row.contains("Pass n."))
                columns.insert(row.indexOf("Pass n."));
        QCOMPARE(columns.size(), 1);
    }
}

void TestReport::printingTwiceGivesTheSamePages()
{
    TestEnvironment env;
    QByteArray file;
    for (int n = 1; n <= 60; ++n)
        file += line(n).toLatin1() + "\r\n";
    env.writeFile("Registro_Visite_del_05_03_2024.acx", file);
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    // Has to be read before the second click, which prints to the same path. Sixty lines need two
    // pages, so pages left over from the first run would show in the comparison.
    const QStringList first = PdfText::Pages(printed.pdf);
    reg.click("cmdStampa");
    QCOMPARE(PdfText::Pages(printed.pdf), first);
    QCOMPARE(first.size(), 2);
}

void TestReport::textPrintsAsTyped()
{
    TestEnvironment env;
    // Square brackets, an ampersand and angle brackets could be mistaken for expressions or markup
    // in a report text; they must reach the paper unchanged.
    const QString brackets = VisitLine::Compose({"09:05", "[Rossi] & <co>", "7", "", "[DATE] [x]"});
    // "END" starts at column 210. At 4.8 points a column that is 1008 points from the start of the
    // text, beyond the 842 points of a landscape A4 sheet, so it can appear only if the line is
    // wrapped or shrunk.
    const QString wide = QStringLiteral("Ingresso: ") + QString(200, QLatin1Char('w')) + "END";
    env.writeFile("Registro_Visite_del_05_03_2024.acx",
                  (brackets + "\r\n" + wide + "\r\n").toLatin1());
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    const QString text = PdfText::Pages(printed.pdf).join('\f');
    QVERIFY2(text.contains("[Rossi] & <co>"), qPrintable(text));
    QVERIFY(text.contains("[DATE] [x]"));
    // A line wider than the page is cut at the edge, not wrapped.
    QVERIFY(text.contains("Ingresso: wwww"));
    QVERIFY(!text.contains("END"));
}

void TestReport::emptyListOnlyWarns()
{
    TestEnvironment env;
    // No register file is written, so the list is empty. The dialog is replaced all the same, to
    // prove by its count of 0 that the warning comes before any dialog.
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
    QCOMPARE(boxes[0].text, QStringLiteral("Attenzione: l'elenco non contiene nessuna voce."));
    QCOMPARE(printed.dialogs, 0);
}

void TestReport::cancelledDialogPrintsNothing()
{
    TestEnvironment env;
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line(1).toLatin1() + "\r\n");
    PrintToPdf printed(env);
    // The dialog is still asked for once, but answers no. Cancelling is not an error, hence
    // neither a file nor a message box.
    printed.confirm = false;
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(!QFileInfo::exists(printed.pdf));
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestReport::failedPrintIsToldAndTheProgramGoesOn()
{
    TestEnvironment env;
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line(1).toLatin1() + "\r\n");
    PrintToPdf printed(env);
    // The folder does not exist, so the file cannot be created. The dialog itself succeeds and the
    // failure arises during printing.
    printed.pdf = env.file("no such folder/report.pdf");
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    // The kind tells this message from the Warning shown for an empty list. The text is only
    // required to be non-empty, as its wording may depend on the system.
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Plain);
    QVERIFY(!boxes[0].text.isEmpty());
    QVERIFY(reg.frm->isVisible());
    QCOMPARE(reg.list->count(), 1);
}

// A PDF that cannot be written whole is not written at all: no empty or
// cut file is left, and one that stood there stays as it was.
void TestReport::fullDiskLeavesNoPartialPdf()
{
    TestEnvironment env;
    QByteArray day;
    // The day must be long enough for its PDF to outgrow the 4096 bytes allowed below; with a
    // short one the limit might never be reached.
    for (int n = 1; n <= 300; ++n)
        day += line(n).toLatin1() + "\r\n";
    env.writeFile("Registro_Visite_del_05_03_2024.acx", day);
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    // A null array stands for no earlier file, the other for a printout already there. The null
    // case must come first, since the second pass leaves a file behind.
    for (const QByteArray& before : {QByteArray(), QByteArray("%PDF-1.4 an earlier printout")}) {
        if (!before.isNull())
            env.writeFile("report.pdf", before);
        {
            // The limit ends with this block. The checks after it, the second pass's writeFile and
            // the final print need to write or read without it.
            FileSizeLimit full(4096);
            reg.click("cmdStampa");
        }
        QCOMPARE(env.takeBoxes().size(), 1);
        QCOMPARE(env.readFile("report.pdf"), before.isNull() ? QByteArray("<missing>") : before);
        // The output's temporary neighbour must be gone too, not just the target unharmed.
        QVERIFY(!QFileInfo::exists(env.file("report.pdf.accolix-tmp")));
    }
    // The same form prints normally once there is room, replacing the earlier printout: a failed
    // print leaves nothing behind that blocks the next one.
    reg.click("cmdStampa");
    QVERIFY(env.takeBoxes().isEmpty());
    QVERIFY(PdfText::Pages(printed.pdf).size() > 1);
}

void TestReport::archivedDayPrintsItsOwnDate()
{
    TestEnvironment env;
    // Both days have a file with a different visit, so printing today's list instead of the
    // archived one would show as visitor 001 in place of 007.
    env.writeFile("Registro_Visite_del_04_03_2024.acx", line(7).toLatin1() + "\r\n");
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line(1).toLatin1() + "\r\n");
    PrintToPdf printed(env);
    Screens screens;
    screens.CreateAll();
    screens.frmAvvio()->show();
    ViewDay(screens, "04", "Marzo", "2024");

    QTest::mouseClick(child<QPushButton>(screens.frmStorico_Visite(), "btnStampaRiepilogo"),
                      Qt::LeftButton);
    QCOMPARE(printed.dialogs, 1);
    const QStringList rows = PdfText::Pages(printed.pdf).join('\n').split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    // The title carries the day being viewed, while the closing line carries the day of printing;
    // the two differ here on purpose.
    QCOMPARE(rows[0].trimmed(), QStringLiteral("Registro visite del 04/03/2024"));
    QCOMPARE(rows[1].simplified(), line(7).simplified());
    QCOMPARE(rows[2].trimmed(), QStringLiteral("Stampa eseguita in data 05/03/2024"));
}

void TestReport::pageNumbers_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::newRow("one page: no number") << 1 << 1;
    QTest::newRow("three pages") << 120 << 3;
}

void TestReport::pageNumbers()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    TestEnvironment env;
    QByteArray file;
    for (int n = 1; n <= lines; ++n)
        file += line(n).toLatin1() + "\r\n";
    env.writeFile("Registro_Visite_del_05_03_2024.acx", file);
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");

    const QList<Word> words = pdfWords(printed.pdf);
    QVERIFY(!words.isEmpty());
    // Works because the last page also has text: the closing line or at least its page number.
    QCOMPARE(words.last().page + 1, pages);
    // The number stands in a strip at the foot of the band area, at least
    // 10 mm above the paper's edge; a single page has no strip.
    const double bandsFoot = (210 - 10 - (pages > 1 ? 7 : 0)) * PtPerMm;
    // In points from the top left of a landscape A4 sheet: the bands end at 193 mm, about 547.1,
    // with several pages and at 200 mm, about 566.9, with one. This margin lies at 287 mm, about
    // 813.5.
    const double rightMargin = (297 - 10) * PtPerMm;
    for (int page = 0; page < pages; ++page) {
        QStringList number;
        QRectF numberBox;
        for (const Word& word : words) {
            if (word.page != page)
                continue;
            // Vertical positions grow downwards, so a word starting above the limit belongs to a
            // band and must also end above it, with half a point of tolerance. Whatever starts
            // lower is counted as page number.
            if (word.box.top() < bandsFoot) {
                // Everything of the bands stays above the bottom margin.
                QVERIFY2(word.box.bottom() <= bandsFoot + 0.5, qPrintable(word.text));
                continue;
            }
            number.append(word.text);
            // Grows to enclose all the words of the number, so that its right edge is that of the
            // page count, the last word.
            numberBox = numberBox.isNull() ? word.box : numberBox.united(word.box);
        }
        if (pages == 1) {
            QVERIFY2(number.isEmpty(), qPrintable(number.join(' ')));
            continue;
        }
        QCOMPARE(number.join(' '), QStringLiteral("Pagina %1 di %2").arg(page + 1).arg(pages));
        QVERIFY(numberBox.bottom() <= (210 - 10) * PtPerMm);
        QVERIFY2(qAbs(numberBox.right() - rightMargin) < 1,
                 qPrintable(QString::number(numberBox.right())));
        // Small: smaller than the body's words.
        for (const Word& word : words)
            if (word.page == page && word.text == QStringLiteral("Ingresso:"))
                QVERIFY(numberBox.height() < word.box.height());
    }
}

void TestReport::controlCharactersPrintAsOneBlank()
{
    TestEnvironment env;
    const QString tabbed =
        VisitLine::Compose({"09:05", "Mario\tRossi", "7", "10:30", "Ditta\tBianchi fine"});
    // The vertical tab overwrites one character instead of being inserted, so the line keeps its
    // length and its later columns should not move.
    QString controls = line(2);
    controls[40] = QChar(0x0B);
    env.writeFile("Registro_Visite_del_05_03_2024.acx",
                  (line(1) + "\r\n" + tabbed + "\r\n" + controls + "\r\n").toLatin1());
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");

    const QStringList rows = PdfText::Pages(printed.pdf).join('\n').split('\n', Qt::SkipEmptyParts);
    // Title, three visits and closing line. A sixth row would mean that the vertical tab had
    // broken its line in two.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[2].simplified(), QString(tabbed).replace('\t', ' ').simplified());
    // One blank per control character: the columns after it stay in place.
    QCOMPARE(rows[2].indexOf("Pass n."), rows[1].indexOf("Pass n."));
    QCOMPARE(rows[3].indexOf("Pass n."), rows[1].indexOf("Pass n."));
    QVERIFY(rows[3].contains("Nota 2"));
}

void TestReport::bodyPrintsAtEightPoints()
{
    TestEnvironment env;
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line(1).toLatin1() + "\r\n");
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");

    const QList<Word> words = pdfWords(printed.pdf);
    // Finds the first word with exactly this text. A null rectangle means that it was not printed,
    // which is checked before the positions are used.
    const auto at = [&](const QString& text) {
        for (const Word& word : words)
            if (word.text == text)
                return word.box;
        return QRectF();
    };
    const QRectF ingresso = at("Ingresso:"), pass = at("Pass");
    QVERIFY(!ingresso.isNull() && !pass.isNull());
    // Courier New advances 0.6 of its size: 4.8 points a column at 8 points.
    const int columns = int(line(1).indexOf("Pass"));
    // Distance between two words divided by the number of characters between their starts, which
    // works because "Ingresso:" opens the line. Measuring over many columns keeps rounding in the
    // coordinates small.
    const double pitch = (pass.left() - ingresso.left()) / columns;
    QVERIFY2(qAbs(pitch - 4.8) < 0.01, qPrintable(QString::number(pitch, 'f', 4)));
}

void TestReport::printedFileIsOfferedUnderTheDay()
{
    TestEnvironment env;
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line(1).toLatin1() + "\r\n");
    QString docName;
    Register reg(env);
    reg.open();
    {
        // Takes the name the program gave the job and answers no, so nothing is printed. The block
        // ends the replacement before the real dialog is needed.
        const PrintAnswer answer([&](QPrinter* printer) {
            docName = printer->docName();
            return false;
        });
        reg.click("cmdStampa");
    }
    QCOMPARE(docName, QStringLiteral("Registro_visite_del_05_03_2024"));

    // The real dialog offers that name in the documents folder.
    QPrinter printer;
    printer.setDocName(docName);
    QString offered;
    // Must be arranged before Exec, which does not return until the dialog is closed. Rejecting it
    // makes Exec return false. If the file field is not found, offered stays empty and the
    // comparisons below fail.
    OnModal([&](QDialog* dialog) {
        QVERIFY(qobject_cast<QPrintDialog*>(dialog));
        if (auto* file = dialog->findChild<QLineEdit*>("filename"))
            offered = file->text();
        dialog->reject();
    });
    QVERIFY(!PrintDialog::Exec(&printer, reg.frm));
    QCOMPARE(offered, PrintDialog::OfferedFile(docName));
    QVERIFY(offered.endsWith("/Registro_visite_del_05_03_2024.pdf"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A test machine may have no documents folder; the location is then not compared, but the file
    // name still is.
    if (QDir(documents).exists())
        QCOMPARE(QFileInfo(offered).absolutePath(), QDir(documents).absolutePath());
}

// What the dialog leaves on the printer: the pages typed count only where
// "Pagine" is chosen, and a dialog keeps them typed when "Tutte" is chosen.
void TestReport::chosenPagesArePrinted_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("printed");
    QTest::newRow("all") << int(QPrinter::AllPages) << QString() << QList<int>{1, 2, 3};
    QTest::newRow("pages 2-3") << int(QPrinter::PageRange) << "2-3" << QList<int>{2, 3};
    QTest::newRow("page 3") << int(QPrinter::PageRange) << "3" << QList<int>{3};
    QTest::newRow("all, pages typed before")
        << int(QPrinter::AllPages) << "2" << QList<int>{1, 2, 3};
}

void TestReport::chosenPagesArePrinted()
{
    QFETCH(int, range);
    QFETCH(QString, typed);
    QFETCH(QList<int>, printed);
    TestEnvironment env;
    QByteArray file;
    for (int n = 1; n <= 120; ++n)
        file += line(n).toLatin1() + "\r\n";
    env.writeFile("Registro_Visite_del_05_03_2024.acx", file);
    const QString pdf = env.savedAs("pages.pdf");
    const PrintAnswer answer([&](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // Set independently of the range: the row "all, pages typed before" leaves page 2 typed
        // and must still print all three pages.
        if (!typed.isEmpty())
            printer->setPageRanges(QPageRanges::fromString(typed));
        printer->setPrintRange(QPrinter::PrintRange(range));
        return true;
    });
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    QVERIFY(env.takeBoxes().isEmpty());

    const QStringList pages = PdfText::Pages(pdf);
    QCOMPARE(pages.size(), printed.size());
    // Numbers refer to the whole report, not to the pages chosen: for "2-3" the PDF has two pages,
    // reading "Pagina 2 di 3" and "Pagina 3 di 3".
    for (qsizetype i = 0; i < pages.size(); ++i)
        QVERIFY2(pages[i].contains(QStringLiteral("Pagina %1 di 3").arg(printed[i])),
                 qPrintable(pages[i]));
}

// The program is built without Qt's printing and SVG libraries and loads them
// with its own beside it; this test, linked with those, holds the same ones.
void TestReport::theLateLibrariesLoadFromBesideTheProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("function");
    QTest::newRow("printer") << "libaccolix_printing.so" << QByteArray(NewQtPrinterFunction);
    QTest::newRow("pictures") << "libaccolix_svg.so" << QByteArray(ReadQtSvgPictureFunction);
}

void TestReport::theLateLibrariesLoadFromBesideTheProgram()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, function);
    const QString beside = QStringLiteral(ACCOLIX_BUILT_PROGRAM_DIR) + name;
    const Result<void*> loaded = LateLibrary::Load(beside, function.constData());
    QVERIFY2(loaded, qPrintable(loaded.reason()));
    // Loading by path must give the very address already present in this process; a second copy of
    // the library would give another one.
    QCOMPARE(*loaded, LateLibrary::Held(function.constData()));
    QCOMPARE(LateLibrary::Function(name, function.constData()), loaded);

    TestEnvironment env;
    // A folder without the library, then a library without the function: both must fail with a
    // reason that names what was not found.
    const Result<void*> missing = LateLibrary::Load(env.file(name), function.constData());
    QVERIFY(!missing);
    QVERIFY2(missing.reason().contains(env.file(name)), qPrintable(missing.reason()));
    const Result<void*> unknown = LateLibrary::Load(beside, "accolix_NoSuchFunction");
    QVERIFY(!unknown);
    QVERIFY2(unknown.reason().contains("accolix_NoSuchFunction"), qPrintable(unknown.reason()));
    QVERIFY(!LateLibrary::Held("accolix_NoSuchFunction"));
}

// The engine alone: a title band, a body that splits line by line, a footer,
// on pages with room for exactly ten body lines.
void TestReport::pagination_data()
{
    QTest::addColumn<int>("titleLines");
    QTest::addColumn<int>("bodyLines");
    QTest::addColumn<int>("footerLines");
    QTest::addColumn<QList<int>>("linesPerPage");
    QTest::addColumn<int>("footerPage");
    QTest::addColumn<QList<int>>("goesOn");

    // Title, body and footer fill the ten lines: 2 + 6 + 2. One body line more makes 11, and the
    // footer moves to the next page whole.
    QTest::newRow("exact fit") << 2 << 6 << 2 << QList<int>{6} << 0 << QList<int>{};
    QTest::newRow("one line over") << 2 << 7 << 2 << QList<int>{7} << 1 << QList<int>{};
    // Two pages or more keep a strip at the foot for the page number.
    QTest::newRow("body one line over") << 2 << 9 << 0 << QList<int>{7, 2} << 1 << QList<int>{};
    // An empty body is still placed once, with 0 lines, which is why the expected list holds a 0
    // instead of being empty.
    QTest::newRow("empty body") << 2 << 0 << 2 << QList<int>{0} << 0 << QList<int>{};
    // With the strip nine whole lines fit: 7 after the two title lines, then 9 and 9. The footer
    // needs 2 more and goes to a fourth page.
    QTest::newRow("body taller than a page")
        << 2 << 25 << 2 << QList<int>{7, 9, 9} << 3 << QList<int>{};
    QTest::newRow("footer taller than a page")
        << 2 << 3 << 14 << QList<int>{3} << 1 << QList<int>{};
    // Lines 5 to 7 are one row: it moves to the next page whole.
    QTest::newRow("a row kept whole") << 2 << 9 << 0 << QList<int>{5, 4} << 1 << QList<int>{6, 7};
    QTest::newRow("a row on the page's end")
        << 2 << 9 << 0 << QList<int>{7, 2} << 1 << QList<int>{5, 6, 8};
    // A row longer than a page is split where the page ends.
    QTest::newRow("a row longer than a page")
        << 2 << 12 << 0 << QList<int>{1, 9, 2} << 2 << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

void TestReport::pagination()
{
    QFETCH(int, titleLines);
    QFETCH(int, bodyLines);
    QFETCH(int, footerLines);
    QFETCH(QList<int>, linesPerPage);
    QFETCH(int, footerPage);
    QFETCH(QList<int>, goesOn);

    Report::TReport report;
    // Derived from the page itself, so the rows of the table hold for any paper size with a strip
    // lower than one line.
    const double step = report.bandArea().height() / 10;
    report.addBand("Title", Report::BandKind::ReportTitle, titleLines * step);
    Report::Band& body = report.addBand("Body", Report::BandKind::MasterData, bodyLines * step);
    body.allowSplit = true;
    Report::MemoView memo;
    memo.name = "txtBody";
    memo.rect = QRectF(0, 0, 100, bodyLines * step);
    memo.lineHeight = step;
    memo.splitsBand = true;
    memo.goesOn = goesOn;
    for (int n = 0; n < bodyLines; ++n)
        memo.lines.append(QString::number(n));
    body.memos.push_back(memo);
    report.addBand("Footer", Report::BandKind::Footer, footerLines * step);
    QVERIFY(report.Prepare());

    const auto& pages = report.pages();
    QList<int> lines;
    int foundFooter = -1;
    for (size_t p = 0; p < pages.size(); ++p) {
        double used = 0;
        for (const Report::Placement& placed : pages[p]) {
            if (placed.band->name == "Body")
                lines.append(placed.lineCount);
            if (placed.band->name == "Footer")
                foundFooter = int(p);
            // Overwritten by each placement, so after the loop it holds the foot of the lowest
            // band on the page. The small allowance below absorbs rounding from adding up the
            // steps.
            used = placed.top + placed.height;
        }
        QVERIFY(used <= report.bandArea().height() + 1e-6);
    }
    QCOMPARE(lines, linesPerPage);
    QCOMPARE(foundFooter, footerPage);
    // The footer may need a page of its own after the body: for the body of 25 lines this is
    // max(3, 3 + 1) = 4.
    QCOMPARE(int(pages.size()), std::max(int(linesPerPage.size()), footerPage + 1));

    // Any paged device takes the pages; more than one page are numbered.
    TestEnvironment env;
    QPdfWriter pdf(env.file("engine.pdf"));
    QVERIFY(report.Print(pdf));
    QStringList numbers;
    for (const QString& row : PdfText::Pages(env.file("engine.pdf")).join('\n').split('\n'))
        if (isPageNumber(row))
            numbers.append(row.trimmed());
    QCOMPARE(numbers.size(), pages.size() > 1 ? int(pages.size()) : 0);
}

// Creates the QApplication that the forms need. The include after it is required because a
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
