/*
 * Drives the program's real windows with key presses, mouse clicks and window requests, and checks
 * how they answer: where Enter and Escape lead, what has the focus, where a window stands and what
 * a list or field shows first. Each test makes its own TestEnvironment before any window, writes
 * the register files it needs there, and then opens the windows as a user would. Dialogs are
 * handled by a callback given to OnModal before the call that opens them. The callback works on
 * the dialog and leaves its findings in local variables, which the test reads once the opening
 * call has returned.
 */
#include "RegisterFixture.h"

#include "core/access/PasswordStore.h"
#include "core/register/VisitLine.h"
#include "gui/access/Password.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/help/Guida.h"
#include "gui/help/HelpTopics.h"
#include "report/PrintDialog.h"
#include "widgets/Translations.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// Gives a line for a visitor who is still inside: the pass is fixed at 7 and the fourth value, the
// exit time, stays empty.
QString visit(const char* time, const QString& name, const char* note = "")
{
    return VisitLine::Compose({time, name, "7", "", note});
}

// The offscreen platform loses track of the active window when one window is
// shown and another hidden at once.
void activate(QWidget* window)
{
    // Key presses and focus checks depend on the active window, so tests call this before relying
    // on either. A failed QVERIFY leaves only this helper: the failure is recorded, but the
    // calling test goes on.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Qt reports the two Enter keys with different codes, Key_Return for the main one and Key_Enter
// for the keypad. A window that handles just one of them passes half of the rows.
void pressEnter(QWidget* widget, bool keypad)
{
    if (keypad)
        QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(widget, Qt::Key_Return);
}

} // namespace

// Qt Test calls the private slots one by one. A slot ending in _data only fills a table, and the
// slot of the same name then runs once for each row, starting again with new windows.
class TestManners : public QObject
{
    Q_OBJECT

private slots:
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterInADialogPressesItsFocusedButton_data();
    void enterInADialogPressesItsFocusedButton();
    void escapeLeavesTheVisitWindowsOpen_data();
    void escapeLeavesTheVisitWindowsOpen();
    void programmaticFocusShowsTheTabFrame();
    void centredAtEveryShowing();
    void noCurrentRowWithoutSelection();
    void eachShowingStartsAtTheLeft_data();
    void eachShowingStartsAtTheLeft();
    void prefilledFieldsShowTheirBeginning();
    void minimisedFixedWindowComesBack();
    void printDialogSpeaksItalian();
};

void TestManners::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("keypad");
    // Four windows with two keys each give eight rows, such as "login, Return" and "login, keypad
    // Enter".
    for (const char* window : {"login", "register", "date selection", "archive viewer"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Return").arg(window)))
            << QString::fromLatin1(window) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, keypad Enter").arg(window)))
            << QString::fromLatin1(window) << true;
    }
}

// The Enter chain of each window ends on a button; the next Enter presses it.
void TestManners::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(bool, keypad);
    TestEnvironment env;
    // In both day files "Anna Verdi" is the second line, so the search further down can expect row
    // 1 whichever file its window shows.
    env.writeFile("Registro_Visite_del_05_03_2024.acx",
                  (visit("09:05", "Mario Rossi") + "\r\n" + visit("09:10", "Anna Verdi") + "\r\n")
                      .toLatin1());
    env.writeFile("Registro_Visite_del_04_03_2024.acx",
                  (visit("08:00", "Luca Bianchi") + "\r\n" + visit("08:30", "Anna Verdi") + "\r\n")
                      .toLatin1());
    // Written before the screens are created; the login branch types the same word.
    QVERIFY(PasswordStore::WritePassword(env.file("unins000.dll"), u"segreta"));
    Screens screens;
    screens.CreateAll();

    if (window == "login") {
        screens.frmPassword()->show();
        activate(screens.frmPassword());
        QTest::keyClicks(screens.frmPassword()->txtPassword(), "segreta");
        auto* ok = child<QPushButton>(screens.frmPassword(), "cmdOK");
        // The focus is set on the button directly, so this branch tests only the press: the start
        // window must appear and the login window must go.
        ok->setFocus(Qt::TabFocusReason);
        pressEnter(ok, keypad);
        QVERIFY(screens.frmAvvio()->isVisible());
        QVERIFY(!screens.frmPassword()->isVisible());
        return;
    }
    screens.frmAvvio()->show();
    if (window == "register" || window == "archive viewer") {
        QWidget* list = screens.frmVisite_Giornaliere();
        if (window == "register") {
            QTest::mouseClick(child<TImage>(screens.frmAvvio(), "btnOdierne"), Qt::LeftButton);
        } else {
            OpenArchive(screens);
            LookUpDay(screens, "04", "Marzo", "2024");
            list = screens.frmStorico_Visite();
        }
        QVERIFY(list->isVisible());
        activate(list);
        auto* records = child<TListBox>(list, "lstRecords");
        auto* search = child<QLineEdit>(list, "txtTrova");
        // Typed in lower case on purpose: the search has to find "Anna Verdi" all the same.
        QTest::keyClicks(search, "verdi");
        // The first Enter only moves the focus to the search button, with row 0 still selected.
        // The second presses the button, and the selection goes to row 1.
        pressEnter(search, keypad);
        auto* trova = child<QPushButton>(list, "btnTrova");
        QCOMPARE(QApplication::focusWidget(), trova);
        QCOMPARE(records->itemIndex(), 0); // Enter in the field does not search
        pressEnter(trova, keypad);
        QCOMPARE(records->itemIndex(), 1);
        return;
    }
    // Date selection: day, month, year, then the lookup button.
    OpenArchive(screens);
    activate(screens.frmMenuStorico());
    // The text goes straight into the edit lines of the two combo boxes without moving the focus.
    // The chain is entered at the year, its last field, so only the step from there to the button
    // is tested.
    child<QComboBox>(screens.frmMenuStorico(), "txtGiornoInizio")->lineEdit()->setText("04");
    child<QComboBox>(screens.frmMenuStorico(), "txtMeseInizio")->lineEdit()->setText("Marzo");
    auto* year = child<QLineEdit>(screens.frmMenuStorico(), "txtAnno");
    year->setFocus();
    pressEnter(year, keypad);
    auto* lookup = child<QPushButton>(screens.frmMenuStorico(), "btnRiepiloga");
    QCOMPARE(QApplication::focusWidget(), lookup);
    // Checked between the two key presses, since an Enter in the year that already opened the
    // viewer would otherwise go unnoticed.
    QVERIFY(!screens.frmStorico_Visite()->isVisible());
    pressEnter(lookup, keypad);
    QVERIFY(screens.frmStorico_Visite()->isVisible());
    QCOMPARE(child<TListBox>(screens.frmStorico_Visite(), "lstRecords")->count(), 2);
}

void TestManners::enterInADialogPressesItsFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    // The number of lines in the list once the dialog is closed. No register file is written, so
    // the list starts empty and only the confirmed entry brings it to 1.
    QTest::addColumn<int>("lines");
    QTest::newRow("entry: Aggiungi voce all'elenco") << "btnApplica" << 1;
    QTest::newRow("entry: Annulla") << "btnAnnulla" << 0;
    QTest::newRow("help: Chiudi") << "btnChiudi" << 0;
}

void TestManners::enterInADialogPressesItsFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, lines);
    TestEnvironment env;
    Register reg(env);
    reg.open();
    // Starts as false, so a callback that leaves early at a failed check also fails the test after
    // the dialog.
    bool closed = false;
    OnModal([&](QDialog* d) {
        // The entry dialog and the help window both come through this callback, so the name is
        // typed only where the field is found.
        if (auto* name = child<QLineEdit>(d, "txtVisitatore"))
            QTest::keyClicks(name, "Mario Rossi");
        auto* target = d->findChild<QPushButton*>(button);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // Read here, while the dialog surely still exists; after the opening call the pointer may
        // no longer be valid.
        closed = !d->isVisible();
    });
    if (button == "btnChiudi")
        TfrmGuida::ShowTopic(reg.frm, HelpTopics::Register());
    else
        reg.click("cmdAggiungi");
    QVERIFY(closed);
    QCOMPARE(reg.list->count(), lines);
}

void TestManners::escapeLeavesTheVisitWindowsOpen_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("entry") << "cmdAggiungi";
    QTest::newRow("exit") << "cmdModifica";
}

// Left by the two buttons only: Escape does nothing, a close request from the
// window manager is "Annulla".
void TestManners::escapeLeavesTheVisitWindowsOpen()
{
    QFETCH(QString, command);
    TestEnvironment env;
    const QString line = visit("09:05", "Mario Rossi");
    // One visit without an exit time, so that the exit command has a line to work on.
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line.toLatin1() + "\r\n");
    Register reg(env);
    reg.open();
    const QStringList before = reg.list->items();
    // QDialog reports 0 for rejected and 1 for accepted, so -1 means that the dialog has not
    // finished yet.
    int result = -1;
    OnModal([&](QDialog* d) {
        QObject::connect(d, &QDialog::finished, [&](int r) { result = r; });
        auto* note = child<QLineEdit>(d, "txtNote");
        QTest::keyClicks(note, "scritto");
        // Escape goes once to the field and once to the dialog itself, because a plain QDialog
        // rejects itself on that key. The typed note must survive both.
        QTest::keyClick(note, Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QCOMPARE(note->text(), QStringLiteral("scritto"));
        QCOMPARE(result, -1);
        // Stands for the window manager's close request. It must end the dialog as rejected and,
        // as checked below, leave the list as it was.
        d->close();
        QVERIFY(!d->isVisible());
    });
    reg.click(qPrintable(command));
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(reg.list->items(), before);
}

// The Enter chain moves the focus to the confirm button: it shows the frame a
// Tab would give it.
void TestManners::programmaticFocusShowsTheTabFrame()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    OnModal([&](QDialog* d) {
        activate(d);
        auto* apply = child<QPushButton>(d, "btnApplica");
        auto* note = child<QLineEdit>(d, "txtNote");
        note->setFocus();
        QTest::keyClick(note, Qt::Key_Return);
        QVERIFY(apply->hasFocus());
        // The button is compared as a picture, because having the focus does not yet mean that a
        // frame is drawn.
        const QImage byEnter = apply->grab().toImage();

        note->setFocus();
        QVERIFY(!apply->hasFocus());
        // Without this third picture the comparison of Enter with Tab would also hold if neither
        // of them drew a frame.
        const QImage unfocused = apply->grab().toImage();
        QVERIFY(byEnter != unfocused);

        // Tab order: the container, then the confirm button.
        QTest::keyClick(note, Qt::Key_Tab);
        QVERIFY(apply->hasFocus());
        QCOMPARE(apply->grab().toImage(), byEnter);

        // After a message box the focus is put back by the program alike.
        QTest::mouseClick(apply, Qt::LeftButton);
        // The visitor was never filled in, so confirming brings up one message box, and the focus
        // then has to land on the empty field.
        QCOMPARE(env.takeBoxes().size(), 1);
        auto* visitor = child<QLineEdit>(d, "txtVisitatore");
        QVERIFY(visitor->hasFocus());
        // initFrom takes the keyboard flag from the field's window. Styles can use it to tell
        // focus moved by keys from focus given by a click, so both states are needed for the frame
        // to show.
        QStyleOptionFrame option;
        option.initFrom(visitor);
        QVERIFY(option.state & QStyle::State_HasFocus);
        QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
    });
    reg.click("cmdAggiungi");
}

void TestManners::centredAtEveryShowing()
{
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    TfrmPassword* login = screens.frmPassword();
    // The available area leaves out task bars and the like, so this can differ from the centre of
    // the whole screen.
    const QPoint centre = login->screen()->availableGeometry().center();
    login->show();
    QVERIFY(QTest::qWaitForWindowExposed(login));
    const QRect first = login->frameGeometry();
    // QRect rounds its centre to whole pixels, so a difference of one pixel is allowed, x and y
    // added together.
    QVERIFY2((first.center() - centre).manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(first.x()).arg(first.y())));
    login->hide();
    // Moved away while hidden: a window that merely kept its last position would come back at 0,0.
    // The second showing must match the first exactly.
    login->move(0, 0);
    login->show();
    QVERIFY(QTest::qWaitForWindowExposed(login));
    QCOMPARE(login->frameGeometry(), first);
}

// After an exit no line is selected, and the list taking the focus back does
// not make its first line current.
void TestManners::noCurrentRowWithoutSelection()
{
    TestEnvironment env;
    env.writeFile("Registro_Visite_del_05_03_2024.acx",
                  (visit("09:05", "Mario Rossi") + "\r\n" + visit("09:10", "Anna Verdi") + "\r\n")
                      .toLatin1());
    Register reg(env);
    reg.open();
    reg.showWhole();
    activate(reg.frm);
    OnModal([&](QDialog* d) {
        // Recording the exit time is what clears the selection, hence the -1 expected after the
        // dialog.
        child<QLineEdit>(d, "txtOraUscita")->setText("10:30");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdModifica");
    QCOMPARE(reg.list->itemIndex(), -1);
    activate(reg.frm);
    reg.search()->setFocus();
    // Taken while the search field has the focus, to compare with the list once it has the focus
    // itself.
    const QImage unfocused = reg.list->viewport()->grab().toImage();
    reg.list->setFocus(Qt::TabFocusReason);
    QVERIFY(reg.list->hasFocus());
    // A Qt item view may make its first row current when it gains the focus. The index must stay
    // invalid, and the equal pictures show that no row is framed either.
    QVERIFY(!reg.list->currentIndex().isValid());
    QCOMPARE(reg.list->viewport()->grab().toImage(), unfocused);

    // A line clicked is selected and current as before.
    const QRect second = reg.list->visualRect(reg.list->model()->index(1, 0));
    QTest::mouseClick(reg.list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(reg.list->itemIndex(), 1);
}

void TestManners::eachShowingStartsAtTheLeft_data()
{
    QTest::addColumn<bool>("archive");
    QTest::newRow("today's register") << false;
    QTest::newRow("archive viewer") << true;
}

void TestManners::eachShowingStartsAtTheLeft()
{
    QFETCH(bool, archive);
    TestEnvironment env;
    const QString line = visit("09:05", "Mario Rossi", "una nota lunga");
    env.writeFile("Registro_Visite_del_05_03_2024.acx", line.toLatin1() + "\r\n");
    Register reg(env);
    QWidget* window = reg.frm;
    // Used for both showings, so the second takes the same path as the first. For the archive it
    // also points window at the viewer, so window has its final value only after the first call.
    const auto open = [&] {
        if (!archive) {
            reg.open();
            return;
        }
        OpenArchive(reg.screens);
        LookUpDay(reg.screens, "05", "Marzo", "2024");
        window = reg.screens.frmStorico_Visite();
    };
    open();
    QVERIFY(window->isVisible());
    window->setWindowState(Qt::WindowNoState);
    // A fixed size in the normal state leaves the list narrower than its line. The scroll range
    // follows only after the layout, which is why the test waits for it before scrolling to the
    // far right.
    window->resize(1016, 713);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* list = child<TListBox>(window, "lstRecords");
    QScrollBar* sideways = list->horizontalScrollBar();
    QTRY_VERIFY(sideways->maximum() > 0);
    sideways->setValue(sideways->maximum());
    // The list and its scroll bar are used again after reopening, so closing must hide the window
    // and not destroy it.
    window->close();
    QVERIFY(!window->isVisible());
    open();
    QVERIFY(window->isVisible());
    QCOMPARE(sideways->value(), 0);
}

void TestManners::prefilledFieldsShowTheirBeginning()
{
    TestEnvironment env;
    const QString name = QStringLiteral("Maria Antonietta Bianchi Della Rovere Esposito");
    const QString note = QStringLiteral("Consegna documenti per la riunione del consiglio");
    env.writeFile("Registro_Visite_del_05_03_2024.acx",
                  visit("09:05", name, qPrintable(note)).toLatin1() + "\r\n");
    Register reg(env);
    reg.open();
    OnModal([&](QDialog* d) {
        for (const char* field : {"txtVisitatore", "txtNote"}) {
            auto* edit = child<QLineEdit>(d, field);
            // The name has 46 characters and the note 48. Both must arrive whole in the dialog, or
            // the checks on the cursor would prove little.
            QVERIFY2(edit->text().size() > 40, field);
            // QLineEdit leaves the cursor at the end after setText, which scrolls a long text to
            // its tail. Position 0, drawn within 20 pixels of the left edge, means that the
            // beginning is visible.
            QCOMPARE(edit->cursorPosition(), 0);
            // The first letters are on show.
            QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 20);
        }
        d->reject();
    });
    reg.click("cmdModifica");
}

void TestManners::minimisedFixedWindowComesBack()
{
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    TfrmPassword* login = screens.frmPassword();
    login->show();
    QVERIFY(QTest::qWaitForWindowExposed(login));
    login->setWindowState(Qt::WindowMinimized);
    // The window restores itself after the state change, possibly some events later, so the check
    // is repeated until it holds or times out.
    QTRY_VERIFY(!login->isMinimized());
    QVERIFY(login->isVisible());
}

void TestManners::printDialogSpeaksItalian()
{
    TestEnvironment env;
    // Comes before the dialog is built, so that its widgets get Italian texts from the start. For
    // a text no catalogue knows, translate returns the English source, which the comparisons below
    // would catch.
    Translations::InstallItalian();
    // Texts that Qt's own Italian catalogue leaves in English.
    QCOMPARE(QCoreApplication::translate("QPrintPropertiesWidget", "Advanced"),
             QStringLiteral("Avanzate"));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Invalid Pages Definition"),
             QStringLiteral("Definizione delle pagine non valida"));
    // Qt's own catalogue still answers the rest.
    QCOMPARE(QCoreApplication::translate("QPrintPropertiesWidget", "Page"),
             QStringLiteral("Pagina"));

    QStringList shown;
    OnModal([&](QDialog* d) {
        // findChildren searches all levels and finds hidden widgets too, so texts on pages not in
        // front are also collected.
        for (auto* button : d->findChildren<QAbstractButton*>())
            shown.append(button->text());
        for (auto* group : d->findChildren<QGroupBox*>())
            shown.append(group->title());
        for (auto* label : d->findChildren<QLabel*>())
            shown.append(label->text());
        for (auto* tabs : d->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                shown.append(tabs->tabText(i));
        d->reject();
    });
    QPrinter printer;
    QWidget owner;
    PrintDialog::Exec(&printer, &owner);
    // One Italian text has to be there first: with an empty list, the checks for missing English
    // words would all pass.
    QVERIFY(shown.contains(QStringLiteral("Pagine")));
    for (const char* english : {"Pages", "Off", "Long side binding", "Short side binding",
                                "Double Sided Printing", "Copies", "Options"})
        QVERIFY2(!shown.contains(QString::fromLatin1(english)), english);
}

// Makes a QApplication, which widgets need. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestManners)
#include "tst_manners.moc"
