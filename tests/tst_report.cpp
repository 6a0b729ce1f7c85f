#include "RegisterFixture.h"

#include "archive/MenuStorico.h"
#include "archive/Storico_Visite.h"
#include "platform/PrintDialog.h"
#include "register/VisitLine.h"
#include "report/Report.h"

#include <QComboBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// The text of a printed PDF, page by page, as pdftotext lays it out.
QStringList pdfPages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString line(int n)
{
    return VisitLine::Compose({"09:05",
                               QStringLiteral("Visitatore %1").arg(n, 3, 10, QLatin1Char('0')),
                               QString::number(n), "10:30", QStringLiteral("Nota %1").arg(n)});
}

struct PrintToPdf
{
    QString pdf;
    int dialogs = 0;
    bool confirm = true;

    explicit PrintToPdf(const TestEnvironment& env) : pdf(env.file("report.pdf"))
    {
        PrintDialog::setAnswerForTests([this](QPrinter* printer) {
            ++dialogs;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return confirm;
        });
    }
    ~PrintToPdf() { PrintDialog::setAnswerForTests({}); }
};

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneLineOnePage();
    void hundredLinesSplitOverPages();
    void printingTwiceGivesTheSamePages();
    void textPrintsAsTyped();
    void emptyListOnlyWarns();
    void cancelledDialogPrintsNothing();
    void failedPrintIsToldAndTheProgramGoesOn();
    void archivedDayPrintsItsOwnDate();
};

void TestReport::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed pages");
}

void TestReport::oneLineOnePage()
{
    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line(1).toLatin1() + "\r\n");
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(env.takeBoxes().isEmpty());

    auto* report = reg.frm->findChild<Report::TReport*>("frxReport");
    QVERIFY(report);
    QCOMPARE(report->FindMemo("txtRiepilogo")->rect.height(), 12.822);
    QCOMPARE(report->FindBand("MasterData")->height, 22.822);
    QCOMPARE(report->pages().size(), size_t(1));

    const QStringList pages = pdfPages(printed.pdf);
    QCOMPARE(pages.size(), 1);
    const QStringList rows = pages[0].split('\n', Qt::SkipEmptyParts);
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

    const QStringList pages = pdfPages(printed.pdf);
    QCOMPARE(pages.size(), 2);
    QStringList printedLines;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList rows = pages[p].split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.first().contains("Registro visite del"), p == 0);
        QCOMPARE(rows.last().contains("Stampa eseguita in data"), p == pages.size() - 1);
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
    const QStringList first = pdfPages(printed.pdf);
    reg.click("cmdStampa");
    QCOMPARE(pdfPages(printed.pdf), first);
    QCOMPARE(first.size(), 2);
}

void TestReport::textPrintsAsTyped()
{
    TestEnvironment env;
    const QString brackets = VisitLine::Compose({"09:05", "[Rossi] & <co>", "7", "", "[DATE] [x]"});
    const QString wide = QStringLiteral("Ingresso: ") + QString(200, QLatin1Char('w')) + "END";
    env.writeFile("Registro_Visite_del_05_03_2024.acx",
                  (brackets + "\r\n" + wide + "\r\n").toLatin1());
    PrintToPdf printed(env);
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    const QString text = pdfPages(printed.pdf).join('\f');
    QVERIFY2(text.contains("[Rossi] & <co>"), qPrintable(text));
    QVERIFY(text.contains("[DATE] [x]"));
    // A line wider than the page is cut at the edge, not wrapped.
    QVERIFY(text.contains("Ingresso: wwww"));
    QVERIFY(!text.contains("END"));
}

void TestReport::emptyListOnlyWarns()
{
    TestEnvironment env;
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
    printed.pdf = env.file("no such folder/report.pdf");
    Register reg(env);
    reg.open();
    reg.click("cmdStampa");
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Plain);
    QVERIFY(!boxes[0].text.isEmpty());
    QVERIFY(reg.frm->isVisible());
    QCOMPARE(reg.list->count(), 1);
}

void TestReport::archivedDayPrintsItsOwnDate()
{
    TestEnvironment env;
    env.writeFile("Registro_Visite_del_04_03_2024.acx", line(7).toLatin1() + "\r\n");
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line(1).toLatin1() + "\r\n");
    PrintToPdf printed(env);
    TScreens screens;
    screens.CreateAll();
    screens.frmAvvio->show();
    QTest::mouseClick(child<TImage>(screens.frmAvvio, "btnStorico"), Qt::LeftButton);
    child<QComboBox>(screens.frmMenuStorico, "txtGiornoInizio")->lineEdit()->setText("04");
    child<QComboBox>(screens.frmMenuStorico, "txtMeseInizio")->lineEdit()->setText("Marzo");
    child<QLineEdit>(screens.frmMenuStorico, "txtAnno")->setText("2024");
    QTest::mouseClick(child<QPushButton>(screens.frmMenuStorico, "btnRiepiloga"), Qt::LeftButton);
    QVERIFY(screens.frmStorico_Visite->isVisible());

    QTest::mouseClick(child<QPushButton>(screens.frmStorico_Visite, "btnStampaRiepilogo"),
                      Qt::LeftButton);
    QCOMPARE(printed.dialogs, 1);
    const QStringList rows = pdfPages(printed.pdf).join('\n').split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].trimmed(), QStringLiteral("Registro visite del 04/03/2024"));
    QCOMPARE(rows[1].simplified(), line(7).simplified());
    QCOMPARE(rows[2].trimmed(), QStringLiteral("Stampa eseguita in data 05/03/2024"));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
