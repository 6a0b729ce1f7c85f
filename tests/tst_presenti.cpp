/*
 * Drives the register window, the dialog of the visitors still inside and its printed list as a
 * user would. A test writes a day file into its environment, opens the register on it, and hands
 * OnModal a handler before the click or key that opens the dialog. The handler acts on the dialog
 * while it is up and has to close it; what it noted down, the register's selection, the file and
 * the printed PDF are checked afterwards.
 */
#include "PdfText.h"
#include "RegisterFixture.h"

#include "core/desk/RollCall.h"
#include "core/register/OpenVisits.h"
#include "core/register/TodayRegister.h"
#include "core/register/VisitLine.h"
#include "gui/register/Presenti.h"
#include "report/PrintDialog.h"
#include "widgets/Look.h"
#include "widgets/TText.h"

#include <QDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

// Tests that set no clock still expect the register of 05/03/2024, so this name has to match the
// day the environment starts with.
const QString DayFile = QStringLiteral("Registro_Visite_del_05_03_2024.acx");

// The exit field is left empty, which is what makes the line count as a visitor still inside.
QString open(const QString& time, const QString& name, const QString& pass = "7",
             const QString& note = {})
{
    return VisitLine::Compose({time, name, pass, "", note});
}

// The fixed exit time of 10:30 keeps such a line out of the count, the dialog and the printed
// list.
QString completed(const QString& time, const QString& name)
{
    return VisitLine::Compose({time, name, "3", "10:30", "Ditta Bianchi"});
}

// The day file as a text editor would write it, lines read back trimmed.
QByteArray dayFile(const QStringList& lines)
{
    // Each line gets its CR LF, the last one too, and no lines give an empty file. The bytes are
    // Latin-1, so sample names have to stay within that character set.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// Makes the text of a printed page comparable: the runs of blanks between columns shrink to one,
// so a row reads "08:30 Anna Verdi 12 Auto AB123CD" wherever its columns stand. Only lines without
// a single character are dropped; one made of blanks would stay as an empty row.
QStringList rowsOf(const QString& page)
{
    QStringList rows;
    for (const QString& row : page.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        // Compatibility form: a ligature such as "ﬁ" reads as its letters.
        rows.append(row.normalized(QString::NormalizationForm_KC).simplified());
    return rows;
}

TText* countLabel(const Register& reg)
{
    return child<TText>(reg.frm, "lblPresenti");
}

TListBox* openList(QDialog* d)
{
    return child<TListBox>(d, "lstPresenti");
}

QString heading(QDialog* d)
{
    return child<QLabel>(d, "lblIntestazione")->text();
}

// The row is that of the dialog's list, not of the register, and has to be scrolled into view,
// since the click goes to a point of the viewport.
void doubleClick(TListBox* list, int row)
{
    // Items are wider than the list: a point near their left end is in sight.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const QPoint at(20, rect.center().y());
    // As the system delivers it: a click, then the second press as a double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Each test builds its own environment and register, so none relies on what an earlier one left. A
// slot ending in _data fills the table for the test of the same name, which then runs once for
// each row.
class TestPresenti : public QObject
{
    Q_OBJECT

private slots:
    void countAfterEachChange();
    void countLabelInTheTitleBand();
    void openedByClickAndByCtrlE_data();
    void openedByClickAndByCtrlE();
    void dialogListsTheOpenVisits();
    void dialogWithNobodyInside();
    void dialogShowsTheLinesAndTheCallItIsGiven();
    void choosingALineSelectsItInTheRegister_data();
    void choosingALineSelectsItInTheRegister();
    void closingLeavesTheRegisterAlone_data();
    void closingLeavesTheRegisterAlone();
    void evacuationListOnPaper();
    void longEvacuationListGoesOnOverPages();
    void longNameAndNoteKeepEveryLetter();
    void cancelledPrintPrintsNothing();
    void fileNameOffered_data();
    void fileNameOffered();
};

// Follows one register through an entry, an exit, two deletions and a reload. The count has to go
// 0, 2, 3, 2, 1, 1, 1: deleting a line that is no open visit leaves it as it was.
void TestPresenti::countAfterEachChange()
{
    TestEnvironment env;
    env.writeFile(DayFile, dayFile({open("08:30", "Anna Verdi"), completed("08:45", "Luca Neri"),
                                    "Consegna pacco alle 9", open("09:05", "Mario Rossi")}));
    Register reg(env);
    // Before the day is opened there are no lines to count, so the label starts at 0 instead of
    // being empty.
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: 0"));
    reg.open();
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: 2"));

    // An entry.
    OnModal([](QDialog* d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtVisitatore"), "Paolo Bianchi");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    // The click returns only after the handler has closed the dialog, so the list and the label
    // can be checked right below.
    reg.click("cmdAggiungi");
    QCOMPARE(reg.list->count(), 5);
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: 3"));

    // An exit.
    reg.list->setItemIndex(0);
    OnModal([](QDialog* d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtOraUscita"), "11:00");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdModifica");
    QVERIFY(!OpenVisits::IsOpen(reg.list->item(0)));
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: 2"));

    // Deleting an open visit, then a line that is not one.
    const int before = int(OpenVisits::Count(reg.list->items()));
    // Row 3 is an open visit, as only row 0 was given an exit. After it goes, row 2 is still the
    // hand-written line about the parcel.
    reg.list->setItemIndex(3);
    // The reply has to be set before the click, because the question comes up while the click is
    // being handled. Each of the two deletions sets its own.
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: %1").arg(before - 1));
    reg.list->setItemIndex(2);
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
    QCOMPARE(reg.list->count(), 3);
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: %1").arg(before - 1));

    // Leaving and coming back reads the day file again.
    reg.click("cmdApplica");
    // The file is replaced while the register is closed, so a count of 1 can only come from
    // reading it again and not from the lines held before.
    env.writeFile(DayFile, dayFile({open("08:30", "Anna Verdi")}));
    reg.open();
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: 1"));
}

void TestPresenti::countLabelInTheTitleBand()
{
    TestEnvironment env;
    QStringList lines;
    // Twelve visits give the label a number of two digits, so its place is checked with a longer
    // text than most days here would give.
    for (int n = 0; n < 12; ++n)
        lines.append(open("09:05", QStringLiteral("Visitatore %1").arg(n)));
    env.writeFile(DayFile, dayFile(lines));
    Register reg(env);
    reg.open();
    reg.showWhole();

    TText* label = countLabel(reg);
    auto* title = child<QLabel>(reg.frm, "lblTitolo");
    QCOMPARE(label->text(), QStringLiteral("Presenti: 12"));
    QCOMPARE(label->font(), title->font());
    QCOMPARE(label->color(), Look::argb(0xFFFFFF00));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    // At the right end of the black band; the title keeps its place.
    QCOMPARE(label->geometry().right(), 967);
    QCOMPARE(label->y(), 19);
    // QRect::right() is left plus width less one: 140 + 828 - 1 = 967, the very value expected of
    // the label. Both end at the same pixel.
    QCOMPARE(title->geometry(), QRect(140, 19, 828, 24));
    QCOMPARE(title->alignment(), Qt::AlignCenter);
    QCOMPARE(title->text(), QStringLiteral("Registro visite del 05/03/2024"));
    QVERIFY(label->isVisible());
    // The title is centred in its 828 pixels from 140, so its text ends at 140 + (828 + its width)
    // / 2. With a text 300 wide that is 704, and the label has to begin to the right of it.
    QVERIFY(label->geometry().left() > 140 + (828 + title->sizeHint().width()) / 2);

    QTest::mouseMove(label);
    // The hint follows from the mouse event, which may still be waiting in the event loop, so the
    // check is repeated until it holds or times out.
    QTRY_COMPARE(reg.status(), QStringLiteral("Mostra l'elenco dei visitatori ancora presenti."));
    QTest::mouseMove(reg.list->viewport());
    QTRY_COMPARE(reg.status(), QString());

    // Held down, it turns orange as the other clickable texts do.
    QTest::mousePress(label, Qt::LeftButton);
    QCOMPARE(label->color(), TText::LinkPressed());
    // It is the release that completes the click and opens the dialog. The handler must be in
    // place by then, or the modal dialog would hold up the test.
    OnModal([](QDialog* d) { d->reject(); });
    QTest::mouseRelease(label, Qt::LeftButton);
    QCOMPARE(label->color(), Look::argb(0xFFFFFF00));
}

void TestPresenti::openedByClickAndByCtrlE_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("Ctrl+E in the search field") << "txtTrova";
    // Where the field's own binding would move the cursor to the end.
    QTest::newRow("Ctrl+E in the search field with text") << "txtTrova with text";
    QTest::newRow("Ctrl+E in the list") << "lstRecords";
}

// Besides naming the case, the value serves in the last branch as the object name of the widget
// that gets the key, so those rows must be spelled like the widgets.
void TestPresenti::openedByClickAndByCtrlE()
{
    QFETCH(QString, how);
    TestEnvironment env;
    env.writeFile(DayFile, dayFile({open("09:05", "Mario Rossi")}));
    Register reg(env);
    reg.open();
    QVERIFY(QTest::qWaitForWindowActive(reg.frm));

    int opened = 0;
    // The second round shows that closing the dialog leaves the way to open it working, and that
    // it opens once for each click or key.
    for (int time = 0; time < 2; ++time) {
        QDialog* seen = nullptr;
        OnModal([&](QDialog* d) {
            ++opened;
            seen = d;
            QCOMPARE(d->metaObject()->className(), "TfrmPresenti");
            QCOMPARE(d->parentWidget(), reg.frm);
            QVERIFY(d->isModal());
            d->reject();
        });
        // Where no window manager gives the activation back after a dialog.
        reg.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(reg.frm));
        if (how == "click") {
            QTest::mouseClick(countLabel(reg), Qt::LeftButton);
        } else if (how == "txtTrova with text") {
            reg.search()->setText("Rossi");
            reg.search()->setFocus();
            // The cursor starts at the left so that a move to the end would show: it must still be
            // at 0 after Ctrl+E, while End takes it to 5, the length of "Rossi".
            reg.search()->setCursorPosition(0);
            QTest::keyClick(reg.search(), Qt::Key_E, Qt::ControlModifier);
            QCOMPARE(reg.search()->cursorPosition(), 0);
            // The field keeps its End key.
            QTest::keyClick(reg.search(), Qt::Key_End);
            QCOMPARE(reg.search()->cursorPosition(), 5);
            // Emptied for the next round and for the check after the loop, which expects no text
            // in the field.
            reg.search()->clear();
        } else {
            QWidget* target = child<QWidget>(reg.frm, qPrintable(how));
            target->setFocus();
            QTest::keyClick(target, Qt::Key_E, Qt::ControlModifier);
        }
        QCOMPARE(opened, time + 1);
        // A fresh window each time, gone when it closes.
        QTRY_VERIFY(reg.frm->findChildren<TfrmPresenti*>().isEmpty());
    }
    // Ctrl+E must not leave a character behind in the search field.
    QCOMPARE(reg.search()->text(), QString());
}

void TestPresenti::dialogListsTheOpenVisits()
{
    TestEnvironment env;
    // The 50 seconds show that the heading cuts the time to the minute: 10:42, not 10:43.
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 42, 50)));
    const QStringList lines = {open("08:30", "Anna Verdi", "12", "Auto AB123CD"),
                               completed("08:45", "Luca Neri"), "Consegna pacco alle 9",
                               open("09:05", "Mario Rossi")};
    env.writeFile(DayFile, dayFile(lines));
    Register reg(env);
    reg.open();

    bool seen = false;
    OnModal([&](QDialog* d) {
        seen = true;
        QCOMPARE(d->windowTitle(), QStringLiteral(" Visitatori presenti"));
        // Equal smallest and largest sizes mean that the dialog cannot be resized.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(heading(d), QStringLiteral("Visitatori presenti alle 10:42 del 05/03/2024: 2"));
        TListBox* list = openList(d);
        QVERIFY(list->isVisible());
        // The columns of the printed list, each as wide as its longest text.
        QCOMPARE(child<QLabel>(d, "lblColonne")->text(),
                 QStringLiteral("Ingresso  Visitatore   Pass n.  Note"));
        // The columns are 8, 11 and 7 characters wide, after "Ingresso", "Mario Rossi" and "Pass
        // n.", with two blanks between them. So "08:30" is followed by five blanks, and the line
        // without a note ends in the blanks that fill its pass column.
        QCOMPARE(list->items(), QStringList({"08:30     Anna Verdi   12       Auto AB123CD",
                                             "09:05     Mario Rossi  7        "}));
        QCOMPARE(list->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(list->font().pixelSize(), 13);
        // Nothing out of sight to the right.
        const QFontMetrics metrics(list->font());
        // The first line is the one to measure, as it carries the note and is the longer of the
        // two.
        QVERIFY(metrics.horizontalAdvance(list->item(0)) < list->viewport()->width());
        QVERIFY(!child<QLabel>(d, "lblNessuno")->isVisible());
        auto* print = child<QPushButton>(d, "btnStampa");
        auto* close = child<QPushButton>(d, "btnChiudi");
        QCOMPARE(print->text(), QStringLiteral("&Stampa elenco"));
        QCOMPARE(close->text(), QStringLiteral("&Chiudi"));
        QVERIFY(print->isEnabled());
        QCOMPARE(print->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(d->focusWidget(), list);
        d->reject();
    });
    QTest::mouseClick(countLabel(reg), Qt::LeftButton);
    // If no dialog came up, none of the checks in the handler would run and the test would pass
    // without them.
    QVERIFY(seen);
    QCOMPARE(reg.list->items().size(), 4);
}

// The window needs no register window: the lines and the roll call it is
// given are what it shows, and it follows them.
void TestPresenti::dialogShowsTheLinesAndTheCallItIsGiven()
{
    TestEnvironment env;
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 42, 50));
    env.setNow(now);
    env.writeFile(DayFile, dayFile({open("08:30", "Anna Verdi"), completed("08:45", "Luca Neri"),
                                    open("09:05", "Mario Rossi")}));
    TodayRegister today;
    QVERIFY(today.Load(env.file(DayFile)).read);
    RollCall call;
    {
        // The call has not been started here, so the window shows its list with both open visits.
        // The block ends the window before the second part starts the call.
        TfrmPresenti window(today, call, nullptr);
        window.show();
        QCOMPARE(heading(&window),
                 QStringLiteral("Visitatori presenti alle 10:42 del 05/03/2024: 2"));
        QCOMPARE(openList(&window)->count(), 2);
        QVERIFY(openList(&window)->item(1).contains(QStringLiteral("Mario Rossi")));
    }

    // As the register window has it: the call follows the desk first.
    QObject::connect(
        &today, &TodayRegister::lineTexts,
        [&call](const QString& before, const QString& after) { (void)call.Follow(before, after); });
    // Only the first line goes into the call although Mario Rossi is inside too. One row in the
    // table therefore shows that the window follows the call and not the open lines.
    call.Start({today.lines()[0]}, now, true);
    // Built after the connection above, since Qt runs the slots of a signal in the order they were
    // connected: a connection the window makes comes second and finds the call already brought up
    // to date.
    TfrmPresenti window(today, call, nullptr);
    window.show();
    auto* table = child<QTableWidget>(&window, "tblAppello");
    QVERIFY(table->isVisible());
    QVERIFY(!openList(&window)->isVisible());
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Anna Verdi"));
    // An entry at the desk joins the call under way.
    QVERIFY(today.Add(open("10:40", "Paolo Bianchi")));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("Paolo Bianchi"));
}

void TestPresenti::dialogWithNobodyInside()
{
    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(18, 2)));
    // A completed visit, an empty line and a hand-written one: three lines, none of which counts
    // as a visitor inside.
    env.writeFile(DayFile, dayFile({completed("08:45", "Luca Neri"), "", "Consegna pacco alle 9"}));
    PrintToPdf printed(env, "presenti.pdf");
    Register reg(env);
    reg.open();
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: 0"));

    bool seen = false;
    OnModal([&](QDialog* d) {
        seen = true;
        QCOMPARE(heading(d), QStringLiteral("Visitatori presenti alle 18:02 del 05/03/2024: 0"));
        auto* nobody = child<QLabel>(d, "lblNessuno");
        QVERIFY(nobody->isVisible());
        QCOMPARE(nobody->text(), QStringLiteral("Nessun visitatore presente."));
        QVERIFY(!openList(d)->isVisible());
        auto* print = child<QPushButton>(d, "btnStampa");
        QVERIFY(!print->isEnabled());
        // A disabled button ignores the click: the dialog stays open, and the count of print
        // dialogs is still 0 at the end.
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(d->isVisible());
        QTest::mouseClick(child<QPushButton>(d, "btnChiudi"), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    // A key shortcut works only in the active window, so the test waits for the activation before
    // it sends Ctrl+E.
    QVERIFY(QTest::qWaitForWindowActive(reg.frm));
    QTest::keyClick(reg.frm, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(seen);
    QCOMPARE(printed.dialogs, 0);
}

void TestPresenti::choosingALineSelectsItInTheRegister_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void TestPresenti::choosingALineSelectsItInTheRegister()
{
    QFETCH(bool, byKeys);
    TestEnvironment env;
    // The open visits are at rows 0, 3 and 4 of the register and at 0, 1 and 2 of the dialog. Row
    // 1 of the dialog has to lead to row 3, which a plain copy of the index would miss.
    env.writeFile(DayFile, dayFile({open("08:30", "Anna Verdi"), completed("08:45", "Luca Neri"),
                                    "Consegna pacco alle 9", open("09:05", "Mario Rossi"),
                                    open("09:10", "Paolo Bianchi")}));
    Register reg(env);
    reg.open();
    // The selection starts on another row, so the 3 expected later can only come from the choice
    // made in the dialog.
    QCOMPARE(reg.list->itemIndex(), 0);

    int result = -1;
    OnModal([&](QDialog* d) {
        TListBox* list = openList(d);
        QCOMPARE(list->count(), 3);
        if (byKeys) {
            // The dialog opens with its first line current, so one step down reaches Mario Rossi.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            doubleClick(list, 1);
        }
        QVERIFY(!d->isVisible());
        result = d->result();
    });
    QTest::mouseClick(countLabel(reg), Qt::LeftButton);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(reg.list->itemIndex(), 3);

    // "Registra uscita" now applies to the chosen visitor.
    QString visitor;
    OnModal([&](QDialog* d) {
        visitor = child<QLineEdit>(d, "txtVisitatore")->text();
        d->reject();
    });
    reg.click("cmdModifica");
    QCOMPARE(visitor, QStringLiteral("Mario Rossi"));
}

void TestPresenti::closingLeavesTheRegisterAlone_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Chiudi") << false;
    QTest::newRow("Escape") << true;
}

void TestPresenti::closingLeavesTheRegisterAlone()
{
    QFETCH(bool, byEscape);
    TestEnvironment env;
    // Kept as bytes so that the end of the test can tell whether opening and closing the dialog
    // wrote anything to the file.
    const QByteArray file = dayFile({open("08:30", "Anna Verdi"), open("09:05", "Mario Rossi")});
    env.writeFile(DayFile, file);
    Register reg(env);
    reg.open();
    reg.list->setItemIndex(1);

    OnModal([&](QDialog* d) {
        // The two selections are made to differ, row 1 in the register and row 0 in the dialog. If
        // closing carried the dialog's row over, the register would end on 0.
        openList(d)->setItemIndex(0);
        if (byEscape)
            QTest::keyClick(openList(d), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(d, "btnChiudi"), Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    });
    QTest::mouseClick(countLabel(reg), Qt::LeftButton);
    QCOMPARE(reg.list->itemIndex(), 1);
    QCOMPARE(reg.list->count(), 2);
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(env.readFile(DayFile), file);
}

void TestPresenti::evacuationListOnPaper()
{
    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 42)));
    env.writeFile(
        DayFile, dayFile({open("08:30", "Anna Verdi", "12", "Auto AB123CD"),
                          completed("08:45", "Luca Neri"), "Consegna pacco alle 9",
                          open("09:05", "Mario [Rossi]", "7"), open("9:30", "Paolo Bianchi", "")}));
    // Set up before the button is pressed, as it stands in for the print dialog: it counts the
    // dialogs, notes the file name offered and receives the PDF.
    PrintToPdf printed(env, "presenti.pdf");
    Register reg(env);
    reg.open();

    OnModal([&](QDialog* d) {
        // The list and its file name carry the moment of printing.
        env.setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 45)));
        QTest::mouseClick(child<QPushButton>(d, "btnStampa"), Qt::LeftButton);
        QVERIFY(d->isVisible());
        d->reject();
    });
    QTest::mouseClick(countLabel(reg), Qt::LeftButton);
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(printed.orientation, QPageLayout::Portrait);
    QCOMPARE(QFileInfo(printed.offeredFile).fileName(), "Presenti_05_03_2024_1045.pdf");

    // A4 is 210 by 297 mm, which is 595.28 by 841.89 points. The pattern takes 841 or 842 for the
    // height and any decimals, as the figures may be rounded.
    const QString info = PdfText::Run("pdfinfo", {printed.pdf});
    QVERIFY2(
        info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")),
        qPrintable(info));

    const QStringList pages = PdfText::Pages(printed.pdf);
    QCOMPARE(pages.size(), 1);
    const QStringList rows = rowsOf(pages[0]);
    // The last column has a heading only, so the rows end with the note, or earlier where note and
    // pass are empty. Brackets in a name and a time written "9:30" are printed as they were typed,
    // and the total leaves out the completed visit and the hand-written line.
    QCOMPARE(rows, QStringList({
                       "Elenco dei visitatori presenti alle 10:45 del 05/03/2024",
                       "Ingresso Visitatore Pass n. Note Verificato",
                       "08:30 Anna Verdi 12 Auto AB123CD",
                       "09:05 Mario [Rossi] 7",
                       "9:30 Paolo Bianchi",
                       "Totale presenti: 3",
                   }));
}

void TestPresenti::longEvacuationListGoesOnOverPages()
{
    TestEnvironment env;
    QStringList lines;
    QStringList expected;
    for (int n = 1; n <= 70; ++n) {
        // Padding to three digits makes every name from 001 to 070 contain "Visitatore 0", which
        // is how the rows are picked out of the pages below. From 100 on that would no longer
        // hold.
        const QString name = QStringLiteral("Visitatore %1").arg(n, 3, 10, QLatin1Char('0'));
        lines.append(open("09:05", name, QString::number(n)));
        // Ten completed visits are strewn among the seventy open ones. They must neither be
        // printed nor raise the total.
        if (n % 7 == 0)
            lines.append(completed("09:00", QStringLiteral("Uscito %1").arg(n)));
        expected.append(QStringLiteral("09:05 %1 %2").arg(name).arg(n));
    }
    env.writeFile(DayFile, dayFile(lines));
    PrintToPdf printed(env, "presenti.pdf");
    Register reg(env);
    reg.open();
    QCOMPARE(countLabel(reg)->text(), QStringLiteral("Presenti: 70"));

    OnModal([&](QDialog* d) {
        QCOMPARE(openList(d)->count(), 70);
        QTest::mouseClick(child<QPushButton>(d, "btnStampa"), Qt::LeftButton);
    });
    QTest::mouseClick(countLabel(reg), Qt::LeftButton);

    const QStringList pages = PdfText::Pages(printed.pdf);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QStringList printedRows;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList rows = rowsOf(pages[p]);
        // The title and the headings on every page.
        QVERIFY2(rows.first().startsWith("Elenco dei visitatori presenti alle"),
                 qPrintable(rows.first()));
        QCOMPARE(rows.at(1), QStringLiteral("Ingresso Visitatore Pass n. Note Verificato"));
        // The total belongs on the last page and on no other.
        QCOMPARE(rows.contains("Totale presenti: 70"), p == pages.size() - 1);
        for (const QString& row : rows)
            if (row.contains("Visitatore 0"))
                printedRows.append(row);
    }
    // Compared as one list over all pages, so a row lost, repeated or moved at a page break shows.
    QCOMPARE(printedRows, expected);
}

void TestPresenti::longNameAndNoteKeepEveryLetter()
{
    TestEnvironment env;
    const QString name = QStringLiteral("Alessandro Maria Ferraris Della Valle Montefeltro");
    const QString note =
        QStringLiteral("Ditta Bianchi S.p.A., riunione al terzo piano, sala Verdi");
    // One word without a blank, so it cannot be wrapped between words and has to be broken inside.
    const QString word = QStringLiteral("Castelnuovoberardengasanquiricodorciamontepulciano");
    QCOMPARE(name.size(), 49);
    QCOMPARE(word.size(), 50);
    env.writeFile(DayFile, dayFile({open("09:05", name, "7", note), open("09:06", word, "8")}));
    PrintToPdf printed(env, "presenti.pdf");
    Register reg(env);
    reg.open();
    OnModal(
        [&](QDialog* d) { QTest::mouseClick(child<QPushButton>(d, "btnStampa"), Qt::LeftButton); });
    QTest::mouseClick(countLabel(reg), Qt::LeftButton);

    // Too long for one line of their columns, they go on over a second one
    // within the column, letter for letter.
    QCOMPARE(PdfText::Pages(printed.pdf).size(), 1);
    // Reads one column of the page by cropping the text to a strip, given in millimetres from the
    // left edge. pdftotext counts at 72 dots per inch unless told otherwise, so its units are
    // points: 30 mm become 85 and 60 mm become 170. The height of 842 covers the whole A4 page.
    const auto column = [&](double left, double width) {
        const double pt = 72 / 25.4;
        QString text = PdfText::Run(
            "pdftotext", {"-layout", "-x", QString::number(qRound(left * pt)), "-y", "0", "-W",
                          QString::number(qRound(width * pt)), "-H", "842", printed.pdf, "-"});
        // All white space goes, so a text continued on a second line joins up again. The expected
        // texts lose their blanks in the same way.
        return text.remove(QRegularExpression("\\s"));
    };
    const QString visitors = column(10 + 20, 60);
    const QString notes = column(10 + 108, 64);
    QVERIFY2(visitors.contains(QString(name).remove(' ')), qPrintable(visitors));
    QVERIFY2(visitors.contains(word.simplified().remove(' ')), qPrintable(visitors));
    QVERIFY2(notes.contains(QString(note).remove(' ')), qPrintable(notes));
}

void TestPresenti::cancelledPrintPrintsNothing()
{
    TestEnvironment env;
    env.writeFile(DayFile, dayFile({open("09:05", "Mario Rossi")}));
    PrintToPdf printed(env, "presenti.pdf");
    // Makes the print dialog end as if cancelled: it is counted as shown, but no PDF may appear
    // and no message may follow.
    printed.confirm = false;
    Register reg(env);
    reg.open();
    OnModal([&](QDialog* d) {
        QTest::mouseClick(child<QPushButton>(d, "btnStampa"), Qt::LeftButton);
        QVERIFY(d->isVisible());
    });
    QTest::mouseClick(countLabel(reg), Qt::LeftButton);
    QCOMPARE(printed.dialogs, 1);
    QVERIFY(!QFileInfo::exists(printed.pdf));
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestPresenti::fileNameOffered_data()
{
    QTest::addColumn<bool>("documentsFolder");
    QTest::newRow("in the documents folder") << true;
    QTest::newRow("at home, without a documents folder") << false;
}

void TestPresenti::fileNameOffered()
{
    QFETCH(bool, documentsFolder);
    // Declared before the guard below, so the variables are put back before this folder is
    // removed.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // With this variable unset Qt looks for the user's folder settings below HOME, which is the
    // empty temporary folder. The settings of the machine running the test then play no part.
    qunsetenv("XDG_CONFIG_HOME");
    // Runs on every way out, also when a failed check returns early, so later tests get the old
    // environment. A null value means that the variable was not set before, and it is then left
    // unset.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (!oldConfig.isNull())
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    if (documentsFolder)
        QVERIFY(QDir(home.path()).mkdir("Documents"));

    TestEnvironment env;
    // Day, month, hour and minute of one digit each show the padding in the file name:
    // 09_01_2025_0705.
    env.setNow(QDateTime(QDate(2025, 1, 9), QTime(7, 5)));
    env.writeFile("Registro_Visite_del_09_01_2025.acx", dayFile({open("07:01", "Mario Rossi")}));
    PrintToPdf printed(env, "presenti.pdf");
    // Only the name offered matters here, so the print itself is cancelled.
    printed.confirm = false;
    Register reg(env);
    reg.open();
    OnModal(
        [&](QDialog* d) { QTest::mouseClick(child<QPushButton>(d, "btnStampa"), Qt::LeftButton); });
    QTest::mouseClick(countLabel(reg), Qt::LeftButton);
    QCOMPARE(printed.dialogs, 1);
    const QString folder = documentsFolder ? home.path() + "/Documents" : home.path();
    QCOMPARE(printed.offeredFile, folder + "/Presenti_09_01_2025_0705.pdf");
}

// The tests show real windows, so this main creates the full application object that widgets need.
QTEST_MAIN(TestPresenti)
#include "tst_presenti.moc"
