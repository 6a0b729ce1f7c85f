/*
 * Drives the register window as an operator would and checks the list, the message boxes and the
 * day file's bytes. The usual path is to write a day file, open the register, change the list,
 * leave, and read the file back. TestEnvironment holds the folder, the clock and the recorded
 * boxes, so it is made before the Register that works in it. Taking the boxes also empties the
 * record, so each count covers what happened since the last take. Answers to questions must be set
 * before the click that raises them.
 */
#include "RegisterFixture.h"

#include "app/Screens.h"
#include "core/register/VisitLine.h"
#include "gui/register/Visite_Giornaliere.h"
#include "gui/start/Avvio.h"
#include "widgets/TImage.h"
#include "widgets/TListBox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString DayFileName = QStringLiteral("Registro_Visite_del_05_03_2024.acx");
// Shared by the delete and exit commands, which give the same warning on an empty list.
const QString EmptyList = QStringLiteral("Attenzione: l'elenco non contiene nessuna voce.");
// Compared as a whole with the box's text, so the \n\r\n\r order of the line breaks matters.
const QString SaveFailed = QStringLiteral(
    "Attenzione: il sistema non permette di salvare i dati.\n\r\n\rAccertarsi che il file non sia "
    "già aperto.");

// Only the time and the name vary between calls; the other fields are fixed. The name is read as
// UTF-8, so a caller with an accented letter passes its UTF-8 bytes. The result is padded at the
// end, which matters where a line is compared after being read back.
QString visit(const char* time, const char* name)
{
    return VisitLine::Compose({time, name, "7", "", ""});
}

} // namespace

// Each test builds its own environment and register, so the order of the slots carries no meaning.
// Slots ending in _data fill the table for the test of the same name.
class TestRegister : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void loadsTodaysDayFile();
    void missingDayFileStartsEmpty();
    void savesOnEveryWayOfLeaving_data();
    void savesOnEveryWayOfLeaving();
    void eachShowingReadsTheFileAgain();
    void keepsTheDateOfItsShowing();
    void failedSaveKeepsTheWindowAndItsLines();
    void unreadableDayFileIsMovedAsideNotReplaced();
    void commandChecks_data();
    void commandChecks();
    void deleteAsksFirst();
    void statusLine_data();
    void statusLine();
    void statusLineKeptAcrossShowings();
    void largeDayFile();
};

void TestRegister::layout()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    QCOMPARE(reg.frm->windowTitle(), QStringLiteral(" Accolix - Registro visite odierne"));
    // The state is a set of flags, so the maximized bit is tested by itself.
    QVERIFY(reg.frm->windowState() & Qt::WindowMaximized);
    // The container keeps this fixed size although the window around it is maximized.
    QCOMPARE(child<QWidget>(reg.frm, "panContainer")->size(), QSize(994, 692));
    // Each rectangle is left, top, width, height, relative to the widget's parent.
    const std::pair<const char*, QRect> places[] = {
        {"lblTitolo", {140, 19, 828, 24}},    {"cmdAggiungi", {22, 140, 182, 32}},
        {"cmdModifica", {214, 140, 182, 32}}, {"cmdElimina", {406, 140, 182, 32}},
        {"cmdStampa", {598, 140, 182, 32}},   {"cmdApplica", {790, 140, 182, 32}},
        {"txtTrova", {28, 198, 810, 22}},     {"btnTrova", {846, 194, 120, 30}},
        {"lstRecords", {24, 250, 946, 376}},  {"btnGuida", {944, 58, 29, 28}},
        {"shpContainer", {8, 8, 978, 675}},   {"shpSezione01", {16, 242, 962, 392}},
        {"shpInfo", {16, 642, 962, 32}},      {"bkgTitolo", {130, 16, 848, 30}},
    };
    // The name is passed as the message, so a failure says which widget is out of place.
    for (const auto& [name, rect] : places)
        QVERIFY2(child<QWidget>(reg.frm, name)->geometry() == rect, name);
    QCOMPARE(child<QLabel>(reg.frm, "panInfo")->pos(), QPoint(22, 650));
    // Hidden, but still filled in: loadsTodaysDayFile reads the day file's path from it.
    QVERIFY(!child<QLabel>(reg.frm, "lblFile")->isVisible());

    const QFont line = reg.list->font();
    // family() gives the name that was asked for, not the font the machine found, so this holds
    // without Courier New installed. Sizes are in pixels and do not change with the screen's
    // resolution.
    QCOMPARE(line.family(), QStringLiteral("Courier New"));
    QCOMPARE(line.pixelSize(), 13);
    QCOMPARE(line.styleHint(), QFont::Monospace);
    QCOMPARE(reg.list->palette().color(QPalette::Text), QColor(0, 0, 0));
    QCOMPARE(child<QLabel>(reg.frm, "lblTitolo")->font().pixelSize(), 12);
    QCOMPARE(child<QLabel>(reg.frm, "lblTitolo")->palette().color(QPalette::WindowText),
             QColor(255, 255, 0));
    QCOMPARE(child<QLabel>(reg.frm, "panInfo")->font().family(), QStringLiteral("Tahoma"));
    QVERIFY(reg.search()->font().bold());
}

void TestRegister::loadsTodaysDayFile()
{
    TestEnvironment env;
    // The first line has spaces at both ends. Reading strips those, but the three spaces inside
    // the line must stay.
    env.writeFile(DayFileName, "  Ingresso: 08:00   A  \r\nIngresso: 08:30   B\r\n");
    Register reg(env);
    // Set before opening to show that loading a day file clears the search field. Without a day
    // file the text stays, as missingDayFileStartsEmpty checks.
    reg.search()->setText("rossi");
    reg.open();

    QVERIFY(reg.frm->isVisible());
    QVERIFY(!reg.screens.frmAvvio()->isVisible());
    QCOMPARE(reg.title(), QStringLiteral("Registro visite del 05/03/2024"));
    QCOMPARE(child<QLabel>(reg.frm, "lblFile")->text(), env.file(DayFileName));
    QCOMPARE(reg.list->items(), QStringList({"Ingresso: 08:00   A", "Ingresso: 08:30   B"}));
    QCOMPARE(reg.list->itemIndex(), 0);
    QCOMPARE(reg.list->itemWidth(), 1600);
    QCOMPARE(reg.search()->text(), QString());
    // Asks the window for its own focus widget, which does not depend on the window being the
    // active one on the desktop.
    QCOMPARE(reg.frm->focusWidget(), reg.search());
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestRegister::missingDayFileStartsEmpty()
{
    TestEnvironment env;
    Register reg(env);
    reg.search()->setText("rossi");
    reg.open();
    QCOMPARE(reg.title(), QStringLiteral("Registro visite del 05/03/2024"));
    QCOMPARE(reg.list->count(), 0);
    // With no lines there is nothing to select, while a loaded list starts on its first line.
    QCOMPARE(reg.list->itemIndex(), -1);
    QCOMPARE(reg.search()->text(), QStringLiteral("rossi"));
    QVERIFY(env.takeBoxes().isEmpty());

    // Nothing was entered: nothing is written.
    reg.click("cmdApplica");
    QVERIFY(!reg.frm->isVisible());
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    QVERIFY(!QFileInfo::exists(env.file(DayFileName)));
}

void TestRegister::savesOnEveryWayOfLeaving_data()
{
    // The column name must match the variable name in QFETCH, and so must the type.
    QTest::addColumn<bool>("byCloseButton");
    QTest::newRow("Applica e chiudi") << false;
    QTest::newRow("title-bar close button") << true;
}

void TestRegister::savesOnEveryWayOfLeaving()
{
    QFETCH(bool, byCloseButton);
    TestEnvironment env;
    Register reg(env);
    reg.open();
    reg.add(visit("09:05", "Mario Rossi"));
    // The temporary byte array lives until the end of the whole statement, so the pointer stays
    // valid while visit() uses it.
    reg.add(visit("09:10", QString::fromUtf8("Nicolò Bianchi").toUtf8().constData()));
    if (byCloseButton)
        QVERIFY(reg.frm->close());
    else
        reg.click("cmdApplica");

    QVERIFY(!reg.frm->isVisible());
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    // The file is Latin-1 when the text allows it: the ò, two bytes in the UTF-8 literal, is one
    // byte in the file. No mark comes before the first line.
    QCOMPARE(env.readFile(DayFileName), visit("09:05", "Mario Rossi").toLatin1() + "\r\n" +
                                            visit("09:10", "Nicol\xc3\xb2 Bianchi").toLatin1() +
                                            "\r\n");
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestRegister::eachShowingReadsTheFileAgain()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    const QString open = visit("09:05", "Mario Rossi");
    reg.add(open);
    reg.click("cmdApplica");
    // Added behind the register's back while it is closed, with outer spaces that reading will
    // strip.
    env.writeFile(DayFileName, env.readFile(DayFileName) + "   typed by hand  \r\n");

    const QByteArray byHand = env.readFile(DayFileName);

    reg.open();
    // The composed line ends in padding; what is left of it after reading is its first 101
    // characters.
    QCOMPARE(reg.list->items(), QStringList({open.left(101), "typed by hand"}));
    // Left unchanged, the file stays exactly as it was written.
    reg.click("cmdApplica");
    // The list no longer has the outer spaces, so writing it back would change the file. Equal
    // bytes show that an unchanged register is not written.
    QCOMPARE(env.readFile(DayFileName), byHand);
    reg.open();
    reg.add(open);
    reg.click("cmdApplica");
    // One addition causes the whole list to be written. The two lines that were read go back
    // trimmed, while the line added in this showing keeps its padding until it is read in turn.
    QCOMPARE(env.readFile(DayFileName),
             open.left(101).toLatin1() + "\r\ntyped by hand\r\n" + open.toLatin1() + "\r\n");
}

void TestRegister::keepsTheDateOfItsShowing()
{
    TestEnvironment env;
    // One minute before midnight, so that the day changes while the register is open.
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
    Register reg(env);
    reg.open();
    reg.add(visit("23:58", "Late"));
    env.setNow(QDateTime(QDate(2024, 3, 6), QTime(0, 10)));
    reg.click("cmdApplica");
    QCOMPARE(reg.title(), QStringLiteral("Registro visite del 05/03/2024"));
    // The file follows the day of the opening, not the clock at the time of saving; no file for 6
    // March may appear.
    QVERIFY(env.readFile(DayFileName).startsWith("Ingresso: 23:58"));
    QVERIFY(!QFileInfo::exists(env.file("Registro_Visite_del_06_03_2024.acx")));
}

void TestRegister::failedSaveKeepsTheWindowAndItsLines()
{
    TestEnvironment env;
    env.writeFile(DayFileName, "Ingresso: 08:00   A\r\n");
    Register reg(env);
    reg.open();
    reg.add(visit("09:05", "Mario Rossi"));
    const QStringList lines = reg.list->items();

    // The disk is full.
    {
        // Set after the line was added, so it is the save that meets the limit. Four bytes are too
        // few for even one line.
        FileSizeLimit full(4);
        reg.click("cmdApplica");
        // Told, and asked whether to save a copy elsewhere: no.
        QCOMPARE(env.takeBoxes().size(), 2);
        QVERIFY(reg.frm->isVisible());
        QVERIFY(!reg.screens.frmAvvio()->isVisible());
        QCOMPARE(reg.list->items(), lines);

        // The title-bar route must refuse too. The boxes of the first attempt have been taken, so
        // the two found next belong to this one.
        QVERIFY(!reg.frm->close());
        const auto boxes = env.takeBoxes();
        QCOMPARE(boxes.size(), 2);
        // The failure is a plain message, the offer to save elsewhere a question. No answer was
        // set, and it counts as no.
        QCOMPARE(boxes[0].kind, MsgBox::Kind::Plain);
        QCOMPARE(boxes[0].text, SaveFailed);
        QCOMPARE(boxes[1].kind, MsgBox::Kind::Confirmation);
        QVERIFY(reg.frm->isVisible());
        // Two failed attempts must leave the earlier content whole.
        QCOMPARE(env.readFile(DayFileName), QByteArray("Ingresso: 08:00   A\r\n"));
    }

    // The limit is gone with its block. The same click now saves, which shows that a failure
    // leaves the register fit for another try.
    reg.click("cmdApplica");
    QVERIFY(env.takeBoxes().isEmpty());
    QVERIFY(!reg.frm->isVisible());
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    QCOMPARE(env.readFile(DayFileName), (lines.join("\r\n") + "\r\n").toLatin1());
}

void TestRegister::unreadableDayFileIsMovedAsideNotReplaced()
{
    TestEnvironment env;
    // The folder has something inside, so the checks below can tell that it was moved as a whole
    // and not replaced by an empty one.
    QVERIFY(QDir(env.folder()).mkpath(DayFileName + "/inside"));
    Register reg(env);
    reg.open();
    QCOMPARE(reg.list->count(), 0);
    // Kept aside at once, and the operator is told.
    QVERIFY(QFileInfo(env.file(DayFileName + ".illeggibile/inside")).isDir());
    QCOMPARE(env.takeBoxes().size(), 1);
    reg.add(visit("09:05", "Mario Rossi"));

    reg.click("cmdApplica");
    // The day file's name has been free since the opening, so this is an ordinary save with
    // nothing more to tell.
    QVERIFY(env.takeBoxes().isEmpty());
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    QVERIFY(QFileInfo(env.file(DayFileName + ".illeggibile/inside")).isDir());
    QCOMPARE(env.readFile(DayFileName), visit("09:05", "Mario Rossi").toLatin1() + "\r\n");
}

void TestRegister::commandChecks_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("warning");
    QTest::newRow("delete, empty list") << "cmdElimina" << QStringList{} << EmptyList;
    // Lines added through the fixture do not become selected, which gives the case of a filled
    // list without a selection.
    QTest::newRow("delete, no line selected")
        << "cmdElimina" << QStringList{"a", "b"}
        << QStringLiteral("Attenzione: selezionare dall'elenco la voce che si vuole eliminare "
                          "prima di premere il pulsante Elimina voce.");
    QTest::newRow("exit, empty list") << "cmdModifica" << QStringList{} << EmptyList;
    QTest::newRow("exit, no line selected")
        << "cmdModifica" << QStringList{"a"}
        << QStringLiteral("Attenzione: per registrare l'uscita bisogna prima selezionare il "
                          "visitatore dall'elenco.");
}

// A command that needs a selected line only warns, and the list stays.
void TestRegister::commandChecks()
{
    QFETCH(QString, command);
    QFETCH(QStringList, lines);
    QFETCH(QString, warning);
    TestEnvironment env;
    Register reg(env);
    reg.open();
    for (const QString& line : lines)
        reg.add(line);
    // The converted name is a temporary that lasts until the click has returned.
    reg.click(command.toLatin1().constData());
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
    QCOMPARE(boxes[0].text, warning);
    QCOMPARE(reg.list->items(), lines);
}

void TestRegister::deleteAsksFirst()
{
    TestEnvironment env;
    env.writeFile(DayFileName, "a\r\nb\r\nc\r\n");
    Register reg(env);
    reg.open();
    reg.list->setItemIndex(1);

    // Drops whatever was recorded so far, so that the count below is the question alone.
    env.takeBoxes();
    MsgBox::setNextAnswerForTests(QMessageBox::No);
    reg.click("cmdElimina");
    auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Confirmation);
    QCOMPARE(boxes[0].text, QStringLiteral("Attenzione: i dati cancellati non potranno essere "
                                           "recuperati.\r\n\r\nSi conferma l'eliminazione della "
                                           "voce corrente?"));
    QCOMPARE(reg.list->items(), QStringList({"a", "b", "c"}));
    // A refusal leaves the selection in place as well as the lines.
    QCOMPARE(reg.list->itemIndex(), 1);
    QCOMPARE(env.readFile(DayFileName), QByteArray("a\r\nb\r\nc\r\n"));

    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
    QCOMPARE(reg.list->items(), QStringList({"a", "c"}));
    // After b is deleted, c moves up to row 1 but is not selected. A second press on the button
    // therefore warns instead of deleting the next visitor.
    QCOMPARE(reg.list->itemIndex(), -1);
    // A confirmed deletion changes the list alone; the day file waits until the register is left.
    QCOMPARE(env.readFile(DayFileName), QByteArray("a\r\nb\r\nc\r\n"));

    // Deleting the last line leaves nothing selected.
    reg.list->setItemIndex(1);
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
    QCOMPARE(reg.list->items(), QStringList({"a"}));
    QCOMPARE(reg.list->itemIndex(), -1);
    env.takeBoxes();
    // The list still holds a, so the warning must be the one about the missing selection, not the
    // one about an empty list.
    reg.click("cmdModifica");
    boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].text.contains("selezionare il visitatore"));

    reg.click("cmdApplica");
    QCOMPARE(env.readFile(DayFileName), QByteArray("a\r\n"));
}

void TestRegister::statusLine_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("status");
    QTest::newRow("cmdAggiungi") << "cmdAggiungi"
                                 << "Registra l'ingresso di un nuovo visitatore.";
    QTest::newRow("cmdModifica") << "cmdModifica"
                                 << "Registra l'uscita del visitatore selezionato.";
    QTest::newRow("cmdElimina") << "cmdElimina"
                                << "Elimina la voce selezionata.";
    QTest::newRow("cmdStampa") << "cmdStampa"
                               << "Stampa il riepilogo dei visitatori di oggi.";
    QTest::newRow("cmdApplica") << "cmdApplica"
                                << "Salva le voci in elenco e chiudi questa schermata.";
    QTest::newRow("btnGuida") << "btnGuida"
                              << "Visualizza la guida in linea.";
    QTest::newRow("btnTrova") << "btnTrova"
                              << "Trova la voce in elenco contenente il testo indicato.";
    // Passing over these surfaces clears the hint, so their expected text is empty.
    for (const char* surface : {"lstRecords", "shpContainer", "shpSezione01", "shpInfo", "shpNuovo",
                                "sfoIstruzioni", "icoIstruzioni", "bkgTitolo", "panContainer"})
        QTest::newRow(surface) << surface << "";
}

void TestRegister::statusLine()
{
    QFETCH(QString, widget);
    QFETCH(QString, status);
    TestEnvironment env;
    Register reg(env);
    reg.open();
    reg.showWhole();

    // Start from a hint, so that an emptied line shows.
    QTest::mouseMove(child<QWidget>(reg.frm, "cmdElimina"));
    QCOMPARE(reg.status(), QStringLiteral("Elimina la voce selezionata."));
    // Looked up directly because the name comes from the table as a QString.
    auto* target = reg.frm->findChild<QWidget*>(widget);
    QVERIFY(target);
    // A point of the widget that no other widget covers.
    QPoint where(2, 2);
    // A list box receives mouse moves in its viewport, the inner widget that shows the rows, so
    // the move has to be sent there.
    if (auto* list = qobject_cast<TListBox*>(target))
        target = list->viewport();
    QTest::mouseMove(target, where);
    QCOMPARE(reg.status(), status);

    // The passive parts without a handler leave the line as it is.
    for (const char* passive : {"lblTitolo", "txtTrova", "icoLogo"}) {
        // The expected text is still that of the widget visited before: these three neither set a
        // hint nor clear it.
        QTest::mouseMove(child<QWidget>(reg.frm, passive), QPoint(3, 3));
        QVERIFY2(reg.status() == status, passive);
    }
}

void TestRegister::statusLineKeptAcrossShowings()
{
    TestEnvironment env;
    Register reg(env);
    // The text is there before the first showing, and opening does not replace it.
    QCOMPARE(reg.status(), QStringLiteral("Pronto per aggiungere una nuova voce..."));
    reg.open();
    QCOMPARE(reg.status(), QStringLiteral("Pronto per aggiungere una nuova voce..."));
    reg.showWhole();
    QTest::mouseMove(child<QWidget>(reg.frm, "cmdApplica"));
    reg.click("cmdApplica");
    reg.open();
    // The hint from the last mouse move survives closing and reopening; the initial text does not
    // come back.
    QCOMPARE(reg.status(), QStringLiteral("Salva le voci in elenco e chiudi questa schermata."));
}

void TestRegister::largeDayFile()
{
    TestEnvironment env;
    QByteArray bytes;
    // The names run from 12 characters (Visitatore 0) to 16 (Visitatore 99999), yet the lines end
    // up equally long because the fields are padded to fixed widths.
    for (int i = 0; i < 100000; ++i)
        bytes += VisitLine::Compose({"09:05", QStringLiteral("Visitatore %1").arg(i), "7", "", ""})
                     .toLatin1() +
                 "\r\n";
    env.writeFile(DayFileName, bytes);
    Register reg(env);
    reg.open();
    QCOMPARE(reg.list->count(), 100000);
    // The last row of 100000; deleting it also makes the register changed, without which leaving
    // would not write the file.
    reg.list->setItemIndex(99999);
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
    QCOMPARE(reg.list->count(), 99999);
    reg.click("cmdApplica");
    // Each line is written back trimmed, as it was read.
    QCOMPARE(env.readFile(DayFileName).size(), 99999 * 103);
}

// Each test source is a program of its own with its own main(), and the moc output for its class
// is included at the end.
QTEST_MAIN(TestRegister)
#include "tst_register.moc"
