#include "PdfText.h"
#include "TestSupport.h"

#include "access/PasswordStore.h"
#include "desk/Attesi.h"
#include "desk/ExpectedList.h"
#include "desk/RollCall.h"
#include "platform/OpenDialog.h"
#include "platform/PrintDialog.h"
#include "platform/TListBox.h"
#include "privacy/Settings.h"
#include "register/VisitLine.h"
#include "report/AppelloReport.h"
#include "report/BadgeReport.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QDate Day(2024, 3, 5);

QStringList rowsOf(const QString& page)
{
    QStringList rows;
    for (const QString& row : page.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.append(row.normalized(QString::NormalizationForm_KC).simplified());
    return rows;
}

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
    if (!size.hasMatch())
        return {};
    return QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * 25.4 / 72;
}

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
    QStringList lines;
    QList<ExpectedVisitors::Visitor> checkedIn;
    std::unique_ptr<TfrmAttesi> frm;

    explicit Desk(TestEnvironment& e) : env(e)
    {
        (void)list.Load(Day);
        list.SetRegister(lines);
        frm = std::make_unique<TfrmAttesi>(nullptr);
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
    void threeHundredExpectedFiftyCheckedIn();
    void rollCallPrintout_data();
    void rollCallPrintout();
    void badgePageAndText_data();
    void badgePageAndText();
    void badgeRemembersPrinterAndSize();
};

void TestAttesi::importShowsTheCountsAndTheList()
{
    TestEnvironment env;
    env.writeFile("ospiti.csv", "Nome;Note\nMario Rossi;Ditta Bianchi\n;x\nAnna Verdi;\n");
    Desk desk(env);
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 0");
    QVERIFY(child<QLabel>(desk.frm.get(), "lblNessuno")->isVisible());
    desk.import(env.file("ospiti.csv"));
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Plain);
    QCOMPARE(boxes[0].text, "Importati 2 visitatori attesi (1 righe ignorate).");
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 2");
    QCOMPARE(desk.rows()->count(), 2);
    QVERIFY(desk.rows()->item(0).startsWith("Mario Rossi "));
    QVERIFY(desk.rows()->item(0).endsWith("  Ditta Bianchi"));
    QCOMPARE(desk.rows()->itemIndex(), 0);
    QCOMPARE(env.readFile("Visitatori_Attesi_del_05_03_2024.txt"),
             "\xEF\xBB\xBFMario Rossi\tDitta Bianchi\r\nAnna Verdi\t\r\n");
}

void TestAttesi::importThatFailsIsTold()
{
    TestEnvironment env;
    Desk desk(env);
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
    env.writeFile("Visitatori_Attesi_del_05_03_2024.txt",
                  "\xEF\xBB\xBFMario Rossi\tsala A\r\nAnna Verdi\t\r\nLuca Neri\tB\r\n"
                  "Carla Bo\t\r\n");
    Desk desk(env);
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 4");

    doubleClick(desk.rows(), 1);
    QCOMPARE(desk.checkedIn.size(), 1);
    QCOMPARE(desk.checkedIn[0], (ExpectedVisitors::Visitor{"Anna Verdi", ""}));
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 3");
    // The row below takes the place of the one that went.
    QCOMPARE(desk.rows()->itemIndex(), 1);
    QVERIFY(desk.rows()->item(1).startsWith("Luca Neri"));

    desk.rows()->setFocus();
    QTest::keyClick(desk.rows(), Qt::Key_Return);
    QCOMPARE(desk.checkedIn.last(), (ExpectedVisitors::Visitor{"Luca Neri", "B"}));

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
    desk.rows()->setItemIndex(0);
    desk.click("btnRimuovi");
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 1");
    QCOMPARE(env.readFile("Visitatori_Attesi_del_05_03_2024.txt"), "\xEF\xBB\xBF"
                                                                   "Anna Verdi\t\r\n");
    QVERIFY(env.takeBoxes().isEmpty());
    QVERIFY(desk.checkedIn.isEmpty());
}

void TestAttesi::withoutASelectionTheWindowWarns()
{
    TestEnvironment env;
    Desk desk(env);
    desk.click("btnRegistra");
    desk.click("btnRimuovi");
    env.writeFile("ospiti.csv", "Mario Rossi\n");
    desk.import(env.file("ospiti.csv"));
    desk.rows()->setItemIndex(-1);
    desk.click("btnRegistra");
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 4);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
    QCOMPARE(boxes[0].text, "Attenzione: l'elenco non contiene nessuna voce.");
    QCOMPARE(boxes[1].text, "Attenzione: l'elenco non contiene nessuna voce.");
    QCOMPARE(boxes[3].kind, MsgBox::Kind::Warning);
    QCOMPARE(boxes[3].text, "Attenzione: selezionare il visitatore dall'elenco.");
    QVERIFY(desk.checkedIn.isEmpty());
}

void TestAttesi::threeHundredExpectedFiftyCheckedIn()
{
    TestEnvironment env;
    QByteArray table = "Nome;Note\r\n";
    for (int n = 1; n <= 300; ++n)
        table += "Ospite " + QByteArray::number(n) + ";Convegno\r\n";
    env.writeFile("convegno.csv", table);
    Desk desk(env);
    desk.import(env.file("convegno.csv"));
    QCOMPARE(env.takeBoxes()[0].text, "Importati 300 visitatori attesi (0 righe ignorate).");
    for (int n = 0; n < 50; ++n)
        doubleClick(desk.rows(), 0);
    QCOMPARE(desk.checkedIn.size(), 50);
    QCOMPARE(desk.checkedIn.last().name, "Ospite 50");
    QCOMPARE(desk.heading(), "Visitatori attesi oggi: 250");
    QCOMPARE(desk.list.WaitingCount(), 250);
}

void TestAttesi::rollCallPrintout_data()
{
    QTest::addColumn<bool>("drill");
    QTest::addColumn<QStringList>("rows");
    const auto rows = [](const char* kind, const QStringList& more) {
        return QStringList{"Appello del 05/03/2024",
                           kind,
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
    QTest::newRow("a drill") << true << rows("ESERCITAZIONE", {});
    QTest::newRow("an emergency with an exit meanwhile")
        << false
        << rows("EMERGENZA", {"Usciti durante l'appello: 1", "Ingresso Visitatore Pass n. Note",
                              "09:10 Anna Verdi 8"});
}

void TestAttesi::rollCallPrintout()
{
    QFETCH(bool, drill);
    QFETCH(QStringList, rows);
    TestEnvironment env;
    RollCall call;
    call.Start(
        {line("09:00", "Mario Rossi", "7", {}, "Ditta Bianchi"), line("09:20", "Luca Neri", "9")},
        QDateTime(Day, QTime(10, 42)), drill);
    call.SetFound(0, true);
    if (!drill) {
        call.LineAdded(line("09:10", "Anna Verdi", "8"));
        call.LineChanged(line("09:10", "Anna Verdi", "8"),
                         line("09:10", "Anna Verdi", "8", "10:50"));
    }
    PrintToPdf printed(env);
    QWidget window;
    AppelloReport::Print(call.End(QDateTime(Day, QTime(10, 58)), "Sede Centrale"), &window);
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(printed.orientation, QPageLayout::Portrait);
    QCOMPARE(QFileInfo(printed.offeredFile).fileName(), "Appello_del_05_03_2024_10_42.pdf");
    const QSizeF size = pageSize(printed.pdf);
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
    const QString pdf = env.file("badge.pdf");
    PrintAnswer answer([&](QPrinter* printer) {
        printer->setPageSize(BadgeReport::PageSize(BadgeReport::Format(format)));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    QWidget window;
    BadgeReport::Print({name, "7", Day, "Sede Centrale"}, &window);
    QVERIFY(env.takeBoxes().isEmpty());
    const QSizeF got = pageSize(pdf);
    QVERIFY2(qAbs(got.width() - size.width()) < 0.5 && qAbs(got.height() - size.height()) < 0.5,
             qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    const QStringList pages = PdfText::Pages(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(rowsOf(pages[0]), rows);
}

void TestAttesi::badgeRemembersPrinterAndSize()
{
    TestEnvironment env;
    env.writeFile("unins000.dll", "[Accesso]\r\nValore=41\r\n");
    QList<QSizeF> offered;
    BadgeReport::Format choose = BadgeReport::Format::Card;
    PrintAnswer answer([&](QPrinter* printer) {
        offered.append(printer->pageLayout().pageSize().size(QPageSize::Millimeter));
        printer->setPageSize(BadgeReport::PageSize(choose));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(env.file("badge.pdf"));
        return true;
    });
    QWidget window;
    BadgeReport::Print({"Mario Rossi", "7", Day, {}}, &window);
    choose = BadgeReport::Format::Label;
    BadgeReport::Print({"Mario Rossi", "7", Day, {}}, &window);
    BadgeReport::Print({"Mario Rossi", "7", Day, {}}, &window);
    // First the label, then the size chosen the time before.
    QCOMPARE(offered, (QList<QSizeF>{QSizeF(89, 36), QSizeF(86, 54), QSizeF(89, 36)}));
    const Result<Settings::Badge> kept = Settings::ReadBadge(PasswordStore::Path());
    QVERIFY(kept);
    QCOMPARE(kept->format, "89x36");
    QVERIFY(env.readFile("unins000.dll").startsWith("[Accesso]\r\nValore=41\r\n"));
    QVERIFY(env.readFile("unins000.dll").contains("BadgeFormato=89x36"));
}

QTEST_MAIN(TestAttesi)
#include "tst_attesi.moc"
