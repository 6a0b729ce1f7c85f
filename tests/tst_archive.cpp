/*
 * Drives the archive windows of the visit register the way an operator does: from the start menu
 * to the date selection window, and from there to the viewer. Apart from the plain date check, a
 * test builds a TestEnvironment and then an Archive on top of it, opens the date selection, fills
 * in day, month and year and presses the lookup button. It then reads the outcome from several
 * places: the message boxes the environment has collected, the hidden labels that hold the
 * window's state, the focus, and which windows are visible. Tests that need a day file or a
 * certain clock prepare the environment before the lookup that depends on it.
 */
#include "RegisterFixture.h"

#include "app/Screens.h"
#include "core/register/VisitLine.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/register/Visite_Giornaliere.h"
#include "gui/start/Avvio.h"
#include "widgets/TImage.h"
#include "widgets/TListBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// These texts are compared with the message boxes character by character, so a change of wording
// in the window has to be repeated here.
const QString YearWarning =
    QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
const QString DayWarning =
    QStringLiteral("Attenzione: indicare il giorno selezionandolo dall'elenco a cascata.");
const QString MonthWarning =
    QStringLiteral("Attenzione: indicare il mese selezionandolo dall'elenco a cascata.");

// The date is inserted exactly as the window is expected to have composed it, which need not be
// what was typed: the year " 202" is reported as "05/03/202". lookup() recognises this message by
// its opening words, so they must stay different from those of the three warnings above.
QString noSuchDate(const QString& date)
{
    return QStringLiteral("Attenzione: la data ") + date +
           QStringLiteral(" non esiste.\n\r\n\rPer visualizzare il riepilogo è necessario "
                          "indicare una data valida.");
}

// The archive reached from the start menu, as the operator reaches it.
struct Archive
{
    // Only a reference is kept, so the environment has to outlive the Archive. The tests ensure
    // this by declaring env first, since locals are destroyed in reverse order.
    TestEnvironment& env;
    Screens screens;
    // Both pointers are fetched from screens in the constructor and are not deleted here. They
    // stay the same across repeated open() calls, which lets a test look at what an earlier lookup
    // left behind.
    TfrmMenuStorico* menu = nullptr;
    TfrmStorico_Visite* viewer = nullptr;

    // The windows are created before they are asked for, and the start menu is shown last. Tests
    // can therefore check that it disappears when the archive opens and returns when the archive
    // closes.
    explicit Archive(TestEnvironment& e) : env(e)
    {
        screens.CreateAll();
        menu = screens.frmMenuStorico();
        viewer = screens.frmStorico_Visite();
        screens.frmAvvio()->show();
    }

    // Focus changes, and with them the exit tests, need the active window.
    void open()
    {
        // May be called again after the archive has been left. Several tests do so to see which
        // state is reset and which survives.
        OpenArchive(screens);
        activate(menu);
    }
    // The offscreen platform loses track of the active window when one
    // window is shown and another hidden at once.
    static void activate(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        // A failing QVERIFY returns from this helper only. The calling test runs on with the
        // failure recorded, so later messages may be mere consequences of this one.
        QVERIFY(window->isActiveWindow());
    }
    QComboBox* day() const { return child<QComboBox>(menu, "txtGiornoInizio"); }
    QComboBox* month() const { return child<QComboBox>(menu, "txtMeseInizio"); }
    QLineEdit* year() const { return child<QLineEdit>(menu, "txtAnno"); }
    QPushButton* button() const { return child<QPushButton>(menu, "btnRiepiloga"); }
    // Works for hidden labels too, which is how the tests read the window's internal state.
    QString label(const char* name) const { return child<QLabel>(menu, name)->text(); }
    QWidget* focus() const { return QApplication::focusWidget(); }

    // Picks an entry with the pointer from the combo's drop-down list.
    void choose(QComboBox* combo, const QString& entry)
    {
        // findText() matches the whole text and is case-sensitive by default, and gives -1 when
        // nothing matches. "DICEMBRE" is therefore not found although "Dicembre" is in the list.
        const int row = combo->findText(entry);
        QVERIFY2(row >= 0, qPrintable(entry));
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // The drop-down list is a window of its own, and a click sent before it is on screen could
        // be lost.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QModelIndex index = view->model()->index(row, 0);
        // With 31 days the wanted row may lie outside the visible part of the list. Its rectangle
        // would then be outside the viewport and the click would miss it.
        view->scrollTo(index);
        // visualRect() is given in viewport coordinates, and an item view takes its mouse events
        // on the viewport, so the click goes there and not to the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // The list may close with a delay. Polling until it is gone keeps the next click from
        // landing while the popup is still open.
        QTRY_VERIFY(!view->window()->isVisible());
        QCOMPARE(combo->currentText(), entry);
    }
    // A text that only pasting can bring into a field.
    void paste(QComboBox* combo, const QString& text) { combo->lineEdit()->setText(text); }
    // setText() bypasses key handling, so letters, blanks and dots get in. The maximum length
    // still applies, which is why the odd years in lookup_data() are four characters long.
    void setYear(const QString& text) { year()->setText(text); }
    // The tests check boxes, labels and windows straight after this call, without waiting, so the
    // whole lookup has to be finished when the click returns.
    void lookup() { QTest::mouseClick(button(), Qt::LeftButton); }

    // Gives up the maximized state for a fixed size a little larger than the viewer's container of
    // 994 by 692. On a small screen a maximized window could cut off widgets that the mouse has to
    // reach.
    void showWhole(QWidget* window)
    {
        window->setWindowState(Qt::WindowNoState);
        window->resize(1016, 713);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    TListBox* list() const { return viewer->lstRecords(); }
    QLineEdit* search() const { return child<QLineEdit>(viewer, "txtTrova"); }
    QString title() const { return child<QLabel>(viewer, "lblTitolo")->text(); }
    QString status() const { return child<QLabel>(viewer, "panInfo")->text(); }
};

} // namespace

// Qt Test runs the private slots as test functions and takes the rows for a function from the slot
// of the same name with "_data" appended, so the two must be renamed together. There is no shared
// init or cleanup slot: tests that need windows build their own, and no state passes from one to
// the next.
class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void dateSelectionLayout();
    void showingFillsTheFields();
    void showingAfterAnEarlierLookup();
    void lookup_data();
    void lookup();
    void failedLookupKeepsOnlyTheTestedLabels();
    void correctedDateRunsAllTestsAgain();
    void dataValida_data();
    void dataValida();
    void dayAndMonthTakeNoTypedKey();
    void yearTakesDigitsAndEditingKeys();
    void enterFollowsTheTabOrder();
    void exitTests_data();
    void exitTests();
    void leavingTheDateSelection_data();
    void leavingTheDateSelection();
    void viewerLayout();
    void viewerShowsTheDay();
    void viewerWithoutDayFile();
    void viewerShowsTheSecondDateOnly();
    void viewerClosesToTheStartMenu_data();
    void viewerClosesToTheStartMenu();
    void viewerStatusLine_data();
    void viewerStatusLine();
    void dayWrittenByTodaysRegisterIsFound();
};

void TestArchive::dateSelectionLayout()
{
    TestEnvironment env;
    Archive a(env);
    a.open();
    QCOMPARE(a.menu->windowTitle(), QStringLiteral(" Accolix - Archivio storico visite"));
    // The flag is masked out rather than compared for equality, because the window state can carry
    // other bits, such as the active one, at the same time.
    QVERIFY(a.menu->windowState() & Qt::WindowMaximized);
    QCOMPARE(child<QWidget>(a.menu, "panContainer")->size(), QSize(995, 692));
    // The rectangles are x, y, width and height relative to the parent widget.
    const std::pair<const char*, QRect> places[] = {
        {"txtGiornoInizio", {450, 280, 80, 24}}, {"txtMeseInizio", {542, 280, 200, 24}},
        {"txtAnno", {754, 280, 93, 24}},         {"btnRiepiloga", {446, 374, 404, 44}},
        {"imgGuida", {26, 596, 141, 67}},        {"imgEsci", {826, 596, 140, 67}},
        {"imgCerca", {427, 596, 141, 67}},
    };
    for (const auto& [name, rect] : places)
        QVERIFY2(child<QWidget>(a.menu, name)->geometry() == rect, name);
    QCOMPARE(child<QLabel>(a.menu, "lblIstruzioni")->text(),
             QStringLiteral("Indicare la data di interesse e premere il pulsante sottostante."));
    QCOMPARE(a.button()->text(), QStringLiteral("Visualizza riepilogo visite giornaliere"));
    QCOMPARE(a.button()->font().pixelSize(), 14);
    QVERIFY(a.day()->font().bold());
    // The limits fit the longest valid entries: two digits for a day, nine letters for
    // "Settembre", four digits for a year. They also cut pasted text, which exitTests() relies on.
    QCOMPARE(a.day()->lineEdit()->maxLength(), 2);
    QCOMPARE(a.month()->lineEdit()->maxLength(), 9);
    QCOMPARE(a.year()->maxLength(), 4);
    QCOMPARE(a.day()->count(), 31);
    // Day entries carry a leading zero, so row 0 is "01" and row 30 is "31". Months are in
    // calendar order: row 8 is the ninth month.
    QCOMPARE(a.day()->itemText(0), QStringLiteral("01"));
    QCOMPARE(a.day()->itemText(30), QStringLiteral("31"));
    QCOMPARE(a.month()->count(), 12);
    QCOMPARE(a.month()->itemText(8), QStringLiteral("Settembre"));
    QCOMPARE(a.day()->view()->sizeHintForRow(0), 19);

    // Hidden labels with their texts at start.
    const std::pair<const char*, const char*> hidden[] = {
        {"lblMemory", "avvio"},
        {"lblDataInizio", "gg/mm/aaaa"},
        {"lblMeseInizio", "mese"},
        {"lblFile", "lblFile"},
    };
    // These values are the baseline for the other tests. A successful lookup turns lblMemory into
    // "riepiloga" and puts the path of the day file into lblFile, while a failed one leaves both
    // as they are here.
    for (const auto& [name, text] : hidden) {
        QVERIFY2(!child<QLabel>(a.menu, name)->isVisible(), name);
        QCOMPARE(a.label(name), QString::fromLatin1(text));
    }

    // The tab order: day, month, year, lookup button.
    QWidget* order[] = {a.day(), a.month(), a.year(), a.button()};
    // Four widgets make three steps. Focus is set anew at each start, so a step is tested on its
    // own and does not depend on where the one before it ended.
    for (int i = 0; i < 3; ++i) {
        order[i]->setFocus();
        QTest::keyClick(order[i], Qt::Key_Tab);
        QCOMPARE(a.focus(), order[i + 1]);
    }
}

void TestArchive::showingFillsTheFields()
{
    TestEnvironment env;
    // A year far from the environment's usual 2024 shows that the field is filled from the
    // environment's clock and not from a fixed value.
    env.setNow(QDateTime(QDate(2031, 12, 31), QTime(23, 0)));
    Archive a(env);
    a.open();
    QVERIFY(a.menu->isVisible());
    QVERIFY(!a.screens.frmAvvio()->isVisible());
    QCOMPARE(a.day()->currentText(), QString());
    // Index -1 means that no entry is selected. Empty text alone would not prove it, because an
    // editable combo can show text that differs from its current entry.
    QCOMPARE(a.day()->currentIndex(), -1);
    QCOMPARE(a.month()->currentText(), QString());
    QCOMPARE(a.month()->currentIndex(), -1);
    QCOMPARE(a.year()->text(), QStringLiteral("2031"));
    QCOMPARE(a.focus(), a.day());
}

void TestArchive::showingAfterAnEarlierLookup()
{
    TestEnvironment env;
    Archive a(env);
    a.open();
    a.choose(a.day(), "07");
    a.choose(a.month(), "Luglio");
    // The year is changed by keys this time: Backspace turns "2024" into "202", and the typed "0"
    // makes "2020".
    a.year()->setFocus();
    QTest::keyClick(a.year(), Qt::Key_Backspace);
    QTest::keyClicks(a.year(), "0");
    QCOMPARE(a.year()->text(), QStringLiteral("2020"));
    a.lookup();
    QVERIFY(a.viewer->isVisible());
    QTest::mouseClick(child<QPushButton>(a.viewer, "btnChiudi"), Qt::LeftButton);

    // On the second opening the fields are empty again, the year is back to that of the clock and
    // lblMemory is back to its start value, even though the lookup before it succeeded.
    a.open();
    QCOMPARE(a.day()->currentText(), QString());
    QCOMPARE(a.day()->currentIndex(), -1);
    QCOMPARE(a.month()->currentText(), QString());
    QCOMPARE(a.month()->currentIndex(), -1);
    QCOMPARE(a.year()->text(), QStringLiteral("2024"));
    QCOMPARE(a.focus(), a.day());
    QCOMPARE(a.label("lblMemory"), QStringLiteral("avvio"));
    // The other labels keep the earlier lookup.
    QCOMPARE(a.label("lblDataInizio"), QStringLiteral("07/07/2020"));
    QCOMPARE(a.label("lblMeseInizio"), QStringLiteral("07"));

    // Without a lookup, closing goes back to the start menu.
    QVERIFY(a.menu->close());
    QVERIFY(a.screens.frmAvvio()->isVisible());
    QVERIFY(!a.viewer->isVisible());
}

void TestArchive::lookup_data()
{
    QTest::addColumn<QString>("day");   // an entry chosen from the list, or a pasted text
    QTest::addColumn<QString>("month"); // likewise
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message"); // empty on success
    QTest::addColumn<QString>("focus");   // the field that gets the focus after a failure
    QTest::addColumn<QString>("file");    // the day file shown on success

    // Success rows leave message and focus empty, and failure rows leave file empty. lookup()
    // decides by the empty message which of its two sets of checks applies.
    const auto ok = [](const char* row, const char* d, const char* m, const char* y,
                       const char* file) {
        QTest::newRow(row) << d << m << y << QString() << QString() << file;
    };
    const auto fails = [](const char* row, const char* d, const char* m, const char* y,
                          const QString& message, const char* focus) {
        QTest::newRow(row) << d << m << y << message << focus << QString();
    };

    // The year is tested before the day, the day before the month.
    fails("two-digit year, day and month empty", "", "", "24", YearWarning, "txtAnno");
    fails("empty year", "05", "Marzo", "", YearWarning, "txtAnno");
    fails("year present, day and month empty", "", "", "2024", DayWarning, "txtGiornoInizio");
    fails("month empty", "05", "", "2024", MonthWarning, "txtMeseInizio");
    ok("an ordinary day", "05", "Marzo", "2024", "Registro_Visite_del_05_03_2024.acx");
    ok("29 February of a leap year", "29", "Febbraio", "2024",
       "Registro_Visite_del_29_02_2024.acx");
    fails("29 February of a common year", "29", "Febbraio", "2023", noSuchDate("29/02/2023"),
          "txtGiornoInizio");
    // 1900 is divisible by 100 but not by 400, so it has no 29 February. 2000 is divisible by 400
    // and has one.
    fails("29 February 1900", "29", "Febbraio", "1900", noSuchDate("29/02/1900"),
          "txtGiornoInizio");
    ok("29 February 2000", "29", "Febbraio", "2000", "Registro_Visite_del_29_02_2000.acx");
    fails("30 February", "30", "Febbraio", "2024", noSuchDate("30/02/2024"), "txtGiornoInizio");
    fails("31 April", "31", "Aprile", "2024", noSuchDate("31/04/2024"), "txtGiornoInizio");
    fails("31 June", "31", "Giugno", "2025", noSuchDate("31/06/2025"), "txtGiornoInizio");
    fails("31 September", "31", "Settembre", "2024", noSuchDate("31/09/2024"), "txtGiornoInizio");
    fails("31 November", "31", "Novembre", "2024", noSuchDate("31/11/2024"), "txtGiornoInizio");
    ok("31 December", "31", "Dicembre", "2024", "Registro_Visite_del_31_12_2024.acx");
    // Four digits pass the year test, but QDate knows no year 0, so the failure has to come from
    // the date test. Year 0001 in the next row is the lowest one accepted.
    fails("year 0000", "01", "Gennaio", "0000", noSuchDate("01/01/0000"), "txtGiornoInizio");
    ok("year 0001", "01", "Gennaio", "0001", "Registro_Visite_del_01_01_0001.acx");
    ok("year 9999", "31", "Dicembre", "9999", "Registro_Visite_del_31_12_9999.acx");
    ok("a future date", "05", "Marzo", "2099", "Registro_Visite_del_05_03_2099.acx");
    // Not an entry of the list, so lookup() pastes it. The month number must still come out as 12.
    ok("month name in capitals", "05", "DICEMBRE", "2024", "Registro_Visite_del_05_12_2024.acx");
    // Texts that only pasting brings in never reach the path.
    fails("pasted year with letters", "05", "Marzo", "20a4", noSuchDate("05/03/20a4"),
          "txtGiornoInizio");
    // The blank counts towards the four characters, so the year warning does not appear. The
    // reported date no longer contains it.
    fails("pasted year with a blank", "05", "Marzo", " 202", noSuchDate("05/03/202"),
          "txtGiornoInizio");
    fails("pasted path in the year", "05", "Marzo", "../x", noSuchDate("05/03/../x"),
          "txtGiornoInizio");
}

void TestArchive::lookup()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, file);

    TestEnvironment env;
    Archive a(env);
    a.open();
    // Empty texts are skipped, so the combo stays as open() left it. Texts found in the list are
    // picked with the pointer, and others are pasted.
    for (auto [combo, text] : {std::pair{a.day(), day}, std::pair{a.month(), month}}) {
        if (text.isEmpty())
            continue;
        if (combo->findText(text) >= 0)
            a.choose(combo, text);
        else
            a.paste(combo, text);
    }
    a.setYear(year);
    a.lookup();

    const auto boxes = env.takeBoxes();
    if (message.isEmpty()) {
        QVERIFY(boxes.isEmpty());
        // No day file is written in this test. Success means that the date was accepted, the path
        // formed and the viewer shown, not that there was anything to read.
        QVERIFY(a.viewer->isVisible());
        QVERIFY(!a.menu->isVisible());
        QCOMPARE(a.label("lblFile"), env.file(file));
        QCOMPARE(a.label("lblMemory"), QStringLiteral("riepiloga"));
        return;
    }
    // Exactly one box is expected even where several fields are wrong, because the lookup stops at
    // the first failing test.
    QCOMPARE(boxes.size(), 1);
    const bool dateTest = message.startsWith(QStringLiteral("Attenzione: la data "));
    // An impossible date is reported in a plain box, a missing or short entry in a warning box.
    QCOMPARE(boxes[0].kind, dateTest ? MsgBox::Kind::Plain : MsgBox::Kind::Warning);
    QCOMPARE(boxes[0].text, message);
    QVERIFY(a.menu->isVisible());
    QVERIFY(!a.viewer->isVisible());
    QCOMPARE(a.focus(), child<QWidget>(a.menu, focus.toLatin1()));
    QCOMPARE(a.label("lblMemory"), QStringLiteral("avvio"));
    QCOMPARE(a.label("lblFile"), QStringLiteral("lblFile"));
}

void TestArchive::failedLookupKeepsOnlyTheTestedLabels()
{
    TestEnvironment env;
    Archive a(env);
    a.open();
    a.choose(a.day(), "31");
    a.choose(a.month(), "Aprile");
    a.lookup();
    // The date and the month number are written before the date is tested, so they remain after
    // the failure. The file label is written only once the date has passed.
    QCOMPARE(a.label("lblDataInizio"), QStringLiteral("31/04/2024"));
    QCOMPARE(a.label("lblMeseInizio"), QStringLiteral("04"));
    QCOMPARE(a.label("lblFile"), QStringLiteral("lblFile"));

    // A failed presence test writes nothing.
    a.year()->setFocus();
    // Leaves "202", which is too short, so this lookup ends at the year test. Otherwise the date
    // label would change to "31/04/202".
    QTest::keyClick(a.year(), Qt::Key_Backspace);
    a.lookup();
    // Two boxes, because the one from the first lookup has not been taken yet.
    QCOMPARE(env.takeBoxes().size(), 2);
    QCOMPARE(a.label("lblDataInizio"), QStringLiteral("31/04/2024"));
}

void TestArchive::correctedDateRunsAllTestsAgain()
{
    TestEnvironment env;
    Archive a(env);
    a.open();
    a.choose(a.day(), "29");
    a.choose(a.month(), "Febbraio");
    a.setYear("2023");
    a.lookup();
    // Taking the boxes also empties the collection, so the next count starts from zero.
    QCOMPARE(env.takeBoxes().size(), 1);
    QCOMPARE(a.focus(), a.day());

    // The day is corrected but the year is now broken. The year warning must appear although the
    // year passed in the first lookup, so no test may be skipped because of an earlier result.
    a.choose(a.day(), "28");
    a.setYear("23");
    a.lookup();
    auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, YearWarning);

    a.setYear("2023");
    a.lookup();
    QVERIFY(env.takeBoxes().isEmpty());
    QVERIFY(a.viewer->isVisible());
    QCOMPARE(a.title(), QStringLiteral("Registro visite del 28/02/2023"));
}

void TestArchive::dataValida_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ordinary") << "05/03/2024" << true;
    QTest::newRow("leap year") << "29/02/2024" << true;
    QTest::newRow("common year") << "29/02/2023" << false;
    // Divisible by 100 but not by 400, so February has 28 days.
    QTest::newRow("century") << "29/02/2100" << false;
    QTest::newRow("four centuries") << "29/02/2000" << true;
    // Gregorian before its introduction too: 1500 is no leap year.
    QTest::newRow("1500") << "29/02/1500" << false;
    QTest::newRow("1600") << "29/02/1600" << true;
    QTest::newRow("year 4") << "29/02/0004" << true;
    QTest::newRow("year 1") << "01/01/0001" << true;
    QTest::newRow("year 0") << "01/01/0000" << false;
    QTest::newRow("year 9999") << "31/12/9999" << true;
    QTest::newRow("month 13") << "01/13/2024" << false;
    QTest::newRow("day 00") << "00/01/2024" << false;
    QTest::newRow("31 April") << "31/04/2024" << false;
    QTest::newRow("letters") << "05/03/20a4" << false;
    QTest::newRow("other separator") << "05-03-2024" << false;
    QTest::newRow("empty") << "" << false;
    // The text lblDataInizio holds before any lookup must not pass as a date.
    QTest::newRow("placeholder") << "gg/mm/aaaa" << false;
}

void TestArchive::dataValida()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QDate date;
    // Called as a static function, so neither windows nor an environment are needed.
    QCOMPARE(TfrmMenuStorico::DataValida(text, &date), valid);
    // Formatting the date back catches swapped parts: "05/03/2024" read as month and day would
    // return as "03/05/2024". The date is looked at only for valid texts, so nothing is required
    // of it after a failure.
    if (valid)
        QCOMPARE(date.toString(QStringLiteral("dd/MM/yyyy")), text);
}

void TestArchive::dayAndMonthTakeNoTypedKey()
{
    TestEnvironment env;
    Archive a(env);
    a.open();
    for (QComboBox* combo : {a.day(), a.month()}) {
        combo->setFocus();
        QTest::keyClicks(combo, "07 Luglio");
        // In an ordinary combo this key would step to the next entry and change the index from -1
        // to 0.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
        // Keys are also sent straight to the inner line edit, so that blocking them on the combo
        // alone would not be enough.
        QTest::keyClicks(combo->lineEdit(), "12");
        QCOMPARE(combo->currentText(), QString());
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(a.focus(), combo);
    }
    // The pointer remains the one way to choose an entry by hand, even after the keys have been
    // refused.
    a.choose(a.day(), "07");
    a.choose(a.month(), "Luglio");

    // A chosen entry cannot be typed over or deleted either.
    for (QComboBox* combo : {a.day(), a.month()}) {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Backspace);
        QTest::keyClick(combo, Qt::Key_Delete);
        QTest::keyClicks(combo, "3");
    }
    QCOMPARE(a.day()->currentText(), QStringLiteral("07"));
    QCOMPARE(a.month()->currentText(), QStringLiteral("Luglio"));
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestArchive::yearTakesDigitsAndEditingKeys()
{
    TestEnvironment env;
    Archive a(env);
    a.open();
    QLineEdit* year = a.year();
    year->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(year, Qt::Key_Backspace);
    QCOMPARE(year->text(), QString());
    // Letters, blanks, dots, minus signs and slashes are dropped, which leaves 1, 9, 9, 9. The
    // fifth digit typed next is refused because the field is full.
    QTest::keyClicks(year, "1a9 .9-/9");
    QCOMPARE(year->text(), QStringLiteral("1999"));
    QTest::keyClicks(year, "5");
    QCOMPARE(year->text(), QStringLiteral("1999"));
    // From the end of "1999" the cursor moves to just after "19". Delete leaves "199", and the "0"
    // goes in at the cursor, giving "1909" with the cursor before the last 9.
    QTest::keyClick(year, Qt::Key_Left);
    QTest::keyClick(year, Qt::Key_Left);
    QTest::keyClick(year, Qt::Key_Delete);
    QTest::keyClicks(year, "0");
    QCOMPARE(year->text(), QStringLiteral("1909"));
    // Home, select-all and paste are no editing keys here.
    QTest::keyClick(year, Qt::Key_Home);
    QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(year, Qt::Key_Right);
    QTest::keyClick(year, Qt::Key_Backspace);
    QCOMPARE(year->text(), QStringLiteral("190"));
    // Digits from the numeric keypad arrive with a modifier set, so a filter that refuses modified
    // keys must make an exception for them.
    QTest::keyClick(year, Qt::Key_8, Qt::KeypadModifier);
    QCOMPARE(year->text(), QStringLiteral("1908"));
}

void TestArchive::enterFollowsTheTabOrder()
{
    TestEnvironment env;
    Archive a(env);
    a.open();
    QTest::keyClick(a.day(), Qt::Key_Return);
    QCOMPARE(a.focus(), a.month());
    // Key_Enter is the key on the numeric keypad and Key_Return the one on the main block. Both
    // have to move the focus on.
    QTest::keyClick(a.month(), Qt::Key_Enter);
    QCOMPARE(a.focus(), a.year());
    QTest::keyClick(a.year(), Qt::Key_Return);
    QCOMPARE(a.focus(), a.button());
    // The button has the focus but is not pressed.
    QVERIFY(env.takeBoxes().isEmpty());
    QVERIFY(a.menu->isVisible());
    QCOMPARE(a.year()->text(), QStringLiteral("2024"));
}

// An empty "after" means that the field is cleared on leaving it. Accepted text stays exactly as
// entered, including its case and a trailing blank.
void TestArchive::exitTests_data()
{
    QTest::addColumn<bool>("isDay");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("day 07") << true << "07"
                            << "07";
    QTest::newRow("day 31") << true << "31"
                            << "31";
    // Refused although 7 is a possible day: the text must have two digits like the entries of the
    // list.
    QTest::newRow("single digit") << true << "7"
                                  << "";
    QTest::newRow("above 31") << true << "32"
                              << "";
    QTest::newRow("day 00") << true << "00"
                            << "";
    QTest::newRow("letters") << true << "ab"
                             << "";
    QTest::newRow("month") << false << "Luglio"
                           << "Luglio";
    QTest::newRow("month in capitals") << false << "DICEMBRE"
                                       << "DICEMBRE";
    QTest::newRow("month in small letters") << false << "marzo"
                                            << "marzo";
    QTest::newRow("month with a blank") << false << "marzo "
                                        << "marzo ";
    // The field holds nine characters, so this arrives as "Luglio 20", which is still no month
    // name.
    QTest::newRow("month and year") << false << "Luglio 2024"
                                    << "";
    QTest::newRow("abbreviation") << false << "Lug"
                                  << "";
}

void TestArchive::exitTests()
{
    QFETCH(bool, isDay);
    QFETCH(QString, text);
    QFETCH(QString, after);
    TestEnvironment env;
    Archive a(env);
    a.open();
    QComboBox* field = isDay ? a.day() : a.month();
    field->setFocus();
    a.paste(field, text);
    // Confirms what is really in the field before it is left, with the maximum length applied.
    QCOMPARE(field->currentText(), text.left(field->lineEdit()->maxLength()));
    // Pasting alone triggers no check. It is the loss of focus that runs the exit test.
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(a.focus() != field);
    QCOMPARE(field->currentText(), after);
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestArchive::leavingTheDateSelection_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Esci") << false;
    QTest::newRow("close box") << true;
}

void TestArchive::leavingTheDateSelection()
{
    QFETCH(bool, byCloseBox);
    TestEnvironment env;
    Archive a(env);
    a.open();
    // A complete date is chosen first, to show that leaving the window does not count as a lookup
    // and does not open the viewer.
    a.choose(a.day(), "05");
    a.choose(a.month(), "Marzo");
    if (byCloseBox)
        QVERIFY(a.menu->close());
    else
        QTest::mouseClick(child<TImage>(a.menu, "imgEsci"), Qt::LeftButton);
    QVERIFY(!a.menu->isVisible());
    QVERIFY(a.screens.frmAvvio()->isVisible());
    QVERIFY(!a.viewer->isVisible());
    // Leaving the archive returns to the start menu and must not end the program.
    QCOMPARE(env.terminated, 0);
}

void TestArchive::viewerLayout()
{
    TestEnvironment env;
    Archive a(env);
    a.open();
    a.choose(a.day(), "05");
    a.choose(a.month(), "Marzo");
    // There is no day file for this date; the viewer opens all the same, which is enough for
    // checking its layout.
    a.lookup();
    QCOMPARE(a.viewer->windowTitle(), QStringLiteral(" Accolix - Archivio storico visite"));
    QVERIFY(a.viewer->windowState() & Qt::WindowMaximized);
    QCOMPARE(child<QWidget>(a.viewer, "panContainer")->size(), QSize(994, 692));
    const std::pair<const char*, QRect> places[] = {
        {"lblTitolo", {140, 19, 828, 24}},     {"bkgTitolo", {130, 16, 848, 30}},
        {"txtTrova", {28, 150, 810, 22}},      {"btnTrova", {846, 146, 120, 30}},
        {"lstRecords", {24, 208, 946, 382}},   {"btnStampaRiepilogo", {24, 596, 200, 30}},
        {"btnChiudi", {770, 596, 200, 30}},    {"btnGuida", {944, 58, 29, 28}},
        {"btnEsporta", {236, 596, 200, 30}},   {"shpInfo", {16, 642, 962, 32}},
        {"shpSezione01", {16, 200, 962, 434}}, {"shpContainer", {8, 8, 978, 675}},
        {"sfoIstruzioni", {130, 52, 848, 72}}, {"icoIstruzioni", {142, 70, 709, 39}},
    };
    for (const auto& [name, rect] : places)
        QVERIFY2(child<QWidget>(a.viewer, name)->geometry() == rect, name);
    QCOMPARE(child<QLabel>(a.viewer, "panInfo")->pos(), QPoint(22, 650));
    QCOMPARE(child<QPushButton>(a.viewer, "btnStampaRiepilogo")->text(),
             QStringLiteral("Stampa riepilogo"));
    QCOMPARE(child<QPushButton>(a.viewer, "btnChiudi")->text(), QStringLiteral("Chiudi"));
    QCOMPARE(child<QPushButton>(a.viewer, "btnEsporta")->text(), QStringLiteral("Esporta CSV..."));
    QCOMPARE(child<QPushButton>(a.viewer, "btnTrova")->text(), QStringLiteral("Trova"));
    QCOMPARE(child<QLabel>(a.viewer, "lblTitolo")->palette().color(QPalette::WindowText),
             QColor(255, 255, 0));
    QCOMPARE(a.list()->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(a.list()->font().pixelSize(), 13);
    QVERIFY(a.search()->font().bold());
    QCOMPARE(a.status(), QStringLiteral("Pronto per aggiungere una nuova voce..."));

    // The tab order: search field, Trova, Stampa riepilogo, Esporta CSV..., Chiudi, list.
    const char* order[] = {"txtTrova",   "btnTrova",  "btnStampaRiepilogo",
                           "btnEsporta", "btnChiudi", "lstRecords"};
    // The lookup hides one window and shows another at once, so the viewer is activated
    // explicitly. Without an active window the focus checks below would not work.
    a.activate(a.viewer);
    for (int i = 0; i < 5; ++i) {
        auto* from = child<QWidget>(a.viewer, order[i]);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        QCOMPARE(a.focus(), child<QWidget>(a.viewer, order[i + 1]));
    }
}

void TestArchive::viewerShowsTheDay()
{
    TestEnvironment env;
    // The content covers an empty line in the middle, blanks around a line and a final line end.
    // The expected list keeps the empty line, trims the outer blanks, leaves the inner ones and
    // has no extra item at the end.
    env.writeFile("Registro_Visite_del_04_03_2024.acx",
                  "Ingresso: 08:00   A\r\n\r\n   Ingresso: 08:30   B   \r\n");
    const QByteArray before = env.readFile("Registro_Visite_del_04_03_2024.acx");
    Archive a(env);
    // Put in before the viewer opens, to show that loading a day clears the search field.
    a.search()->setText("rossi");
    a.open();
    a.choose(a.day(), "04");
    a.choose(a.month(), "Marzo");
    a.lookup();

    QVERIFY(a.viewer->isVisible());
    QCOMPARE(a.title(), QStringLiteral("Registro visite del 04/03/2024"));
    QCOMPARE(a.list()->items(), QStringList({"Ingresso: 08:00   A", "", "Ingresso: 08:30   B"}));
    QCOMPARE(a.list()->itemIndex(), 0);
    QCOMPARE(a.list()->itemWidth(), 1600);
    QCOMPARE(a.search()->text(), QString());
    // Asks the window for its own focus widget, which does not depend on the window being active,
    // so no activate() is needed here.
    QCOMPARE(a.viewer->focusWidget(), a.search());
    QVERIFY(env.takeBoxes().isEmpty());

    // Read-only: closing writes nothing.
    QTest::mouseClick(child<QPushButton>(a.viewer, "btnChiudi"), Qt::LeftButton);
    QCOMPARE(env.readFile("Registro_Visite_del_04_03_2024.acx"), before);
    // The folder listing also rules out backup or temporary files left next to the day file.
    QCOMPARE(QDir(env.folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{"Registro_Visite_del_04_03_2024.acx"});
}

void TestArchive::viewerWithoutDayFile()
{
    TestEnvironment env;
    Archive a(env);
    a.search()->setText("rossi");
    a.open();
    a.choose(a.day(), "06");
    a.choose(a.month(), "Marzo");
    a.lookup();
    QVERIFY(a.viewer->isVisible());
    QCOMPARE(a.title(), QStringLiteral("Registro visite del 06/03/2024"));
    QCOMPARE(a.list()->count(), 0);
    QCOMPARE(a.list()->itemIndex(), -1);
    // Without a day file the old search text stays and the field does not get the focus, unlike in
    // viewerShowsTheDay().
    QCOMPARE(a.search()->text(), QStringLiteral("rossi"));
    QVERIFY(a.viewer->focusWidget() != a.search());
    QVERIFY(env.takeBoxes().isEmpty());
    QTest::mouseClick(child<QPushButton>(a.viewer, "btnChiudi"), Qt::LeftButton);
    // Looking at a day without a file must not create one.
    QVERIFY(QDir(env.folder()).isEmpty());
}

void TestArchive::viewerShowsTheSecondDateOnly()
{
    TestEnvironment env;
    env.writeFile("Registro_Visite_del_01_02_2024.acx", "first\r\n");
    env.writeFile("Registro_Visite_del_02_02_2024.acx", "second\r\n");
    Archive a(env);
    a.open();
    a.choose(a.day(), "01");
    a.choose(a.month(), "Febbraio");
    a.lookup();
    QCOMPARE(a.list()->items(), QStringList{"first"});
    QTest::mouseClick(child<QPushButton>(a.viewer, "btnChiudi"), Qt::LeftButton);

    // The viewer object is the same as before, so this shows that the list is replaced and not
    // appended to.
    a.open();
    a.choose(a.day(), "02");
    a.choose(a.month(), "Febbraio");
    a.lookup();
    QCOMPARE(a.title(), QStringLiteral("Registro visite del 02/02/2024"));
    QCOMPARE(a.list()->items(), QStringList{"second"});
}

void TestArchive::viewerClosesToTheStartMenu_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Chiudi") << false;
    QTest::newRow("close box") << true;
}

void TestArchive::viewerClosesToTheStartMenu()
{
    QFETCH(bool, byCloseBox);
    TestEnvironment env;
    Archive a(env);
    a.open();
    a.choose(a.day(), "05");
    a.choose(a.month(), "Marzo");
    a.lookup();
    QVERIFY(a.viewer->isVisible());
    if (byCloseBox)
        QVERIFY(a.viewer->close());
    else
        QTest::mouseClick(child<QPushButton>(a.viewer, "btnChiudi"), Qt::LeftButton);
    QVERIFY(!a.viewer->isVisible());
    // Closing the viewer goes straight to the start menu and does not bring the date selection
    // back.
    QVERIFY(!a.menu->isVisible());
    QVERIFY(a.screens.frmAvvio()->isVisible());
    QCOMPARE(env.terminated, 0);

    // The next visit starts from the date selection window again.
    a.open();
    QVERIFY(a.menu->isVisible());
    QVERIFY(!a.viewer->isVisible());
}

void TestArchive::viewerStatusLine_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("status");
    QTest::newRow("btnChiudi") << "btnChiudi"
                               << "Chiudi questa schermata.";
    QTest::newRow("btnGuida") << "btnGuida"
                              << "Visualizza la guida in linea.";
    QTest::newRow("btnStampaRiepilogo") << "btnStampaRiepilogo"
                                        << "Stampa il presente riepilogo giornaliero.";
    QTest::newRow("btnTrova") << "btnTrova"
                              << "Trova la voce in elenco contenente il testo indicato.";
    QTest::newRow("btnEsporta") << "btnEsporta"
                                << "Salva il presente riepilogo giornaliero in un file da aprire "
                                   "con un foglio di calcolo.";
    // These surfaces clear the status line when the mouse moves over them, so their expected text
    // is empty.
    for (const char* surface : {"lstRecords", "shpContainer", "shpSezione01", "shpInfo",
                                "sfoIstruzioni", "icoIstruzioni", "bkgTitolo", "panContainer"})
        QTest::newRow(surface) << surface << "";
}

void TestArchive::viewerStatusLine()
{
    QFETCH(QString, widget);
    QFETCH(QString, status);
    TestEnvironment env;
    Archive a(env);
    a.open();
    a.choose(a.day(), "05");
    a.choose(a.month(), "Marzo");
    a.lookup();
    a.showWhole(a.viewer);

    // Puts a known text into the status line first. Otherwise an empty result for the surfaces
    // would not prove that they had cleared it.
    QTest::mouseMove(child<QWidget>(a.viewer, "btnChiudi"));
    QCOMPARE(a.status(), QStringLiteral("Chiudi questa schermata."));
    auto* target = a.viewer->findChild<QWidget*>(widget);
    QVERIFY(target);
    // A list box takes mouse events on its viewport, so the movement is aimed there.
    if (auto* list = qobject_cast<TListBox*>(target))
        target = list->viewport();
    // A point near the corner keeps clear of widgets lying on top. By the rectangles in
    // viewerLayout(), (2, 2) in shpSezione01 is at (18, 202), while the list begins only at (24,
    // 208).
    QTest::mouseMove(target, QPoint(2, 2));
    QCOMPARE(a.status(), status);

    // Moving over these widgets must leave the status line alone, so the text set by the row's own
    // widget is still expected after each of them.
    for (const char* passive : {"lblTitolo", "txtTrova", "icoLogo", "shpTrova"}) {
        QTest::mouseMove(child<QWidget>(a.viewer, passive), QPoint(3, 3));
        QVERIFY2(a.status() == status, passive);
    }
}

// Runs the whole way from writing to reading, so the register and the archive must agree on the
// file name, the line format and the encoding.
void TestArchive::dayWrittenByTodaysRegisterIsFound()
{
    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5)));
    Archive a(env);
    QTest::mouseClick(child<TImage>(a.screens.frmAvvio(), "btnOdierne"), Qt::LeftButton);
    // The accented letter shows up a difference in encoding between writer and reader, and the
    // empty field shows whether such a line comes back unchanged.
    const QString line = VisitLine::Compose({"09:05", "Mario Rossi", "7", "", "Ditta è"});
    QVERIFY(a.screens.frmVisite_Giornaliere()->Register().Add(line));
    QTest::mouseClick(child<TImage>(a.screens.frmVisite_Giornaliere(), "cmdApplica"),
                      Qt::LeftButton);
    QVERIFY(a.screens.frmAvvio()->isVisible());

    // The clock moves to the next day, so the entry is looked up as a past day. The year filled in
    // on opening is still 2024, so only day and month are chosen.
    env.setNow(QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
    a.open();
    a.choose(a.day(), "05");
    a.choose(a.month(), "Marzo");
    a.lookup();
    QVERIFY(a.viewer->isVisible());
    QCOMPARE(a.title(), QStringLiteral("Registro visite del 05/03/2024"));
    QCOMPARE(a.list()->items(), QStringList{line});
}

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
