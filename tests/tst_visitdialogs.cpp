/*
 * Drives the windows that record a visitor's entry and exit, starting from the main register
 * window and checking the list, the warnings and the saved file. Each test builds its own
 * TestEnvironment, which supplies the clock, the files and the captured message boxes, and a
 * Register on top of it. The function given to OnModal works inside the modal window, so it is
 * handed over before the click that opens that window. Expected lines are mostly built with
 * VisitLine::Compose, while roundTrip spells out the saved bytes by hand.
 */
#include "RegisterFixture.h"

#include "core/register/VisitLine.h"
#include "gui/register/FieldHighlight.h"

#include <QDialog>
#include <QPushButton>

namespace {

// The tests compare these texts in full, so a change of wording in the windows has to be repeated
// here. The entry time and visitor warnings are expected from both windows, the exit time warning
// only from the exit window.
const QString EntryWarning =
    QStringLiteral("Attenzione: non è stata indicata l'ora di ingresso del visitatore.");
const QString VisitorWarning =
    QStringLiteral("Attenzione: non è stato indicato il nome del visitatore.");
const QString ExitWarning =
    QStringLiteral("Attenzione: non è stata indicata l'ora d'uscita del visitatore.");

QLineEdit* field(QDialog* d, const char* name)
{
    return child<QLineEdit>(d, name);
}

void press(QWidget* w, Qt::Key key)
{
    QTest::keyClick(w, key);
}

// Builds the list line of a visitor who has not left yet: the fourth and fifth values, exit time
// and note, stay empty. The default pass matches the "7" typed in entryByEnterKeys.
QString open(const char* time, const char* name, const char* pass = "7")
{
    return VisitLine::Compose({time, name, pass, "", ""});
}

// The colour the field shows inside its border, away from the text.
QColor shownFill(QLineEdit* f)
{
    // Reads a pixel near the top right corner, two pixels in from both edges. It comes from a
    // rendering of the widget, so it shows what is really painted and not just what a palette or
    // style sheet asks for.
    return f->grab().toImage().pixelColor(f->width() - 3, 2);
}

QColor shownBorder(QLineEdit* f)
{
    // Column 0 at half height lies on the left border, clear of the corners.
    return f->grab().toImage().pixelColor(0, f->height() / 2);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot with the same name without that ending. A QCOMPARE or QVERIFY that fails inside a function
// given to OnModal returns from that function only, so the lines after the click still run.
class TestVisitDialogs : public QObject
{
    Q_OBJECT

private slots:
    void entryWindowOpens();
    void entryByEnterKeys();
    void entryChecks_data();
    void entryChecks();
    void entryCancelled_data();
    void entryCancelled();
    void entryTimeButton();
    void entryKeepsWhatCannotBeStored();
    void exitWindowOpensFilled();
    void exitCompletesTheSelectedLine();
    void exitChecks_data();
    void exitChecks();
    void exitCancelled();
    void exitOfTheFirstLineAfterReopening();
    void highlightFollowsTheFocus_data();
    void highlightFollowsTheFocus();
    void roundTrip();
};

void TestVisitDialogs::entryWindowOpens()
{
    TestEnvironment env;
    // The 59 seconds show that the time is cut to the minute, not rounded: the window must offer
    // 08:03 and not 08:04.
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(8, 3, 59)));
    Register reg(env);
    reg.open();
    // Without this flag the test could pass with no window at all, since the checks sit in a
    // function that would then never run.
    bool seen = false;
    OnModal([&](QDialog* d) {
        seen = true;
        QCOMPARE(d->windowTitle(), QStringLiteral(" Registrazione ingresso"));
        QCOMPARE(d->size(), QSize(572, 381));
        QCOMPARE(field(d, "txtData")->text(), QStringLiteral("05/03/2024"));
        QVERIFY(field(d, "txtData")->isReadOnly());
        QCOMPARE(field(d, "txtOraIngresso")->text(), QStringLiteral("08:03"));
        // Date and entry time are already filled in, so typing starts at the visitor.
        QCOMPARE(d->focusWidget(), field(d, "txtVisitatore"));
        for (const char* name : {"txtVisitatore", "txtPass", "txtNote"})
            QVERIFY2(field(d, name)->text().isEmpty(), name);
        // The limits of 5, 50 and 12 for time, visitor and pass equal the widths of their columns
        // in the composed line, so a full field still keeps the columns after it in place.
        const std::pair<const char*, int> limits[] = {{"txtData", 10},
                                                      {"txtOraIngresso", 5},
                                                      {"txtVisitatore", 50},
                                                      {"txtPass", 12},
                                                      {"txtNote", 60}};
        for (const auto& [name, limit] : limits)
            QVERIFY2(field(d, name)->maxLength() == limit, name);
        QCOMPARE(child<QWidget>(d, "txtOraIngresso")->geometry(), QRect(338, 76, 140, 24));
        // The time field ends at 338 + 140 = 478, which leaves a gap of 6 pixels before the
        // button.
        QCOMPARE(child<QWidget>(d, "btnOraIngresso")->geometry(), QRect(484, 77, 22, 22));
        QCOMPARE(child<QPushButton>(d, "btnApplica")->text(),
                 QStringLiteral("Aggiungi voce all'elenco"));
        QCOMPARE(child<QPushButton>(d, "btnApplica")->geometry(), QRect(378, 336, 180, 30));
        QCOMPARE(field(d, "txtVisitatore")->font().pixelSize(), 12);
        QVERIFY(field(d, "txtVisitatore")->font().bold());
        d->reject();
    });
    reg.click("cmdAggiungi");
    QVERIFY(seen);
    // Each opening is a new window, destroyed when it closes.
    QTRY_COMPARE(reg.frm->findChildren<QDialog*>().size(), 0);
}

void TestVisitDialogs::entryByEnterKeys()
{
    TestEnvironment env;
    // The file must exist before reg.open(), which loads it for the day of the clock. Two lines
    // ending in CRLF give two items; the last line end adds no empty third one.
    env.writeFile("Registro_Visite_del_05_03_2024.acx", "a\r\nb\r\n");
    Register reg(env);
    reg.open();
    // Selecting "b" lets the end of the test show that a new visit goes to the end of the list and
    // leaves the selection alone.
    reg.list->setItemIndex(1);
    OnModal([&](QDialog* d) {
        QTest::keyClicks(field(d, "txtVisitatore"), "Mario Rossi");
        press(field(d, "txtVisitatore"), Qt::Key_Return);
        QCOMPARE(d->focusWidget(), field(d, "txtPass"));
        QTest::keyClicks(field(d, "txtPass"), "7");
        // Key_Enter is the keypad key and Key_Return the main one; both have to move the focus.
        press(field(d, "txtPass"), Qt::Key_Enter);
        QCOMPARE(d->focusWidget(), field(d, "txtNote"));
        press(field(d, "txtNote"), Qt::Key_Return);
        QCOMPARE(d->focusWidget(), child<QPushButton>(d, "btnApplica"));
        // Enter in the last field only reaches the button. The window is still open and the list
        // still has its two lines until Enter is pressed on the button itself.
        QVERIFY(d->isVisible());
        QCOMPARE(reg.list->count(), 2);
        press(child<QPushButton>(d, "btnApplica"), Qt::Key_Return);
        QVERIFY(!d->isVisible());
    });
    reg.click("cmdAggiungi");
    QCOMPARE(reg.list->items(), QStringList({"a", "b", open("09:05", "Mario Rossi")}));
    // The columns add up with an empty note: 10 for the label, 5 for the time, 3 spaces, 50 for
    // the name, 11 for the pass label, 12 for the pass, 11 for the exit label, 5 for the exit time
    // and 3 spaces make 110.
    QCOMPARE(reg.list->items().last().size(), 110);
    QCOMPARE(reg.list->itemIndex(), 1);
    QVERIFY(env.takeBoxes().isEmpty());
}

// Blanks count as missing, and the entry time is checked before the visitor. With both empty only
// the entry time is reported.
void TestVisitDialogs::entryChecks_data()
{
    QTest::addColumn<QString>("entryTime");
    QTest::addColumn<QString>("visitor");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no entry time") << ""
                                   << "Mario" << EntryWarning << "txtOraIngresso";
    QTest::newRow("blank entry time") << "   "
                                      << "Mario" << EntryWarning << "txtOraIngresso";
    QTest::newRow("both empty: entry time first") << ""
                                                  << "" << EntryWarning << "txtOraIngresso";
    QTest::newRow("blank visitor") << "09:05"
                                   << "    " << VisitorWarning << "txtVisitatore";
}

void TestVisitDialogs::entryChecks()
{
    QFETCH(QString, entryTime);
    QFETCH(QString, visitor);
    QFETCH(QString, warning);
    QFETCH(QString, focus);
    TestEnvironment env;
    Register reg(env);
    reg.open();
    OnModal([&](QDialog* d) {
        field(d, "txtOraIngresso")->setText(entryTime);
        field(d, "txtVisitatore")->setText(visitor);
        // The focus is first put on a field that no row expects, so finding it on the faulty field
        // proves that the check moved it there.
        child<QLineEdit>(d, "txtNote")->setFocus();
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
        const auto boxes = env.takeBoxes();
        // One box even when two fields are empty: the checks stop at the first fault.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
        QCOMPARE(boxes[0].text, warning);
        QCOMPARE(d->focusWidget()->objectName(), focus);
        QVERIFY(d->isVisible());
    });
    reg.click("cmdAggiungi");
    QCOMPARE(reg.list->count(), 0);
}

void TestVisitDialogs::entryCancelled_data()
{
    QTest::addColumn<bool>("byCloseRequest");
    QTest::newRow("Annulla") << false;
    QTest::newRow("close request") << true;
}

void TestVisitDialogs::entryCancelled()
{
    QFETCH(bool, byCloseRequest);
    TestEnvironment env;
    Register reg(env);
    reg.open();
    // Neither Rejected (0) nor Accepted (1), so the comparison below also fails if the window
    // never reports a result.
    int result = -1;
    OnModal([&](QDialog* d) {
        QObject::connect(d, &QDialog::finished, [&](int r) { result = r; });
        // Something is typed into the fields first, so that cancelling has input to discard.
        for (const char* name : {"txtOraIngresso", "txtVisitatore", "txtPass", "txtNote"})
            QTest::keyClicks(field(d, name), "x");
        if (byCloseRequest)
            d->close();
        else
            QTest::mouseClick(child<QPushButton>(d, "btnAnnulla"), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    reg.click("cmdAggiungi");
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(reg.list->count(), 0);
}

void TestVisitDialogs::entryTimeButton()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    OnModal([&](QDialog* d) {
        field(d, "txtOraIngresso")->setText("8.30");
        // The clock changes while the window is open. Getting 14:07 shows that the button reads
        // the time at the click and overwrites what was typed, instead of reusing the time from
        // the opening.
        env.setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        QTest::mouseClick(child<QWidget>(d, "btnOraIngresso"), Qt::LeftButton);
        QCOMPARE(field(d, "txtOraIngresso")->text(), QStringLiteral("14:07"));
        QCOMPARE(d->focusWidget(), field(d, "txtVisitatore"));
        d->reject();
    });
    reg.click("cmdAggiungi");
}

void TestVisitDialogs::entryKeepsWhatCannotBeStored()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    const QString name = QString::fromUtf8("Łukasz Żółć è");
    OnModal([&](QDialog* d) {
        // The time is free text: "8.30" is accepted and stored as written, with no colon or
        // leading zero added.
        field(d, "txtOraIngresso")->setText("8.30");
        TypeText(field(d, "txtVisitatore"), name);
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdAggiungi");
    QCOMPARE(reg.list->items(), QStringList{VisitLine::Compose({"8.30", name, "", "", ""})});
    // The time column starts after the 10 characters of "Ingresso: " and is 5 wide, so "8.30" is
    // padded with one space. With the 3 separating spaces that makes the 4 spaces expected in the
    // file below.
    QCOMPARE(reg.list->items()[0].mid(10, 5), QStringLiteral("8.30 "));
    // Adding a visit changes only the list; this click writes the day to its file.
    reg.click("cmdApplica");
    // The code page has no Ł: the day is kept in UTF-8 instead.
    QVERIFY(env.readFile("Registro_Visite_del_05_03_2024.acx")
                .startsWith("\xEF\xBB\xBFIngresso: 8.30    " + name.toUtf8() + ' '));
}

void TestVisitDialogs::exitWindowOpensFilled()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    // The line holds a value in every column, so the window has to split it back into the same
    // fields that Compose joined.
    reg.add(VisitLine::Compose({"09:05", "Mario Rossi", "7", "10:00", "Nota"}));
    reg.list->setItemIndex(0);
    OnModal([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral(" Registrazione uscita"));
        QCOMPARE(d->size(), QSize(572, 381));
        const std::pair<const char*, const char*> values[] = {
            {"txtData", "05/03/2024"},        {"txtOraIngresso", "09:05"},
            {"txtVisitatore", "Mario Rossi"}, {"txtPass", "7"},
            {"txtOraUscita", "10:00"},        {"txtNote", "Nota"}};
        for (const auto& [name, value] : values)
            QVERIFY2(field(d, name)->text() == QLatin1String(value), name);
        QCOMPARE(d->focusWidget(), field(d, "txtOraUscita"));
        QCOMPARE(field(d, "txtOraUscita")->maxLength(), 5);
        // With no button beside it, the entry time field reaches 338 + 168 = 506, the right edge
        // the button has in the entry window. The button keeps its name btnOraIngresso here but
        // sits lower and fills txtOraUscita.
        QCOMPARE(child<QWidget>(d, "txtOraIngresso")->geometry(), QRect(338, 76, 168, 24));
        QCOMPARE(child<QWidget>(d, "btnOraIngresso")->geometry(), QRect(484, 189, 22, 22));
        QCOMPARE(child<QPushButton>(d, "btnApplica")->text(),
                 QStringLiteral("Aggiorna voce in elenco"));

        // A click on the arrow replaces the exit time with the time now.
        QTest::mouseClick(child<QWidget>(d, "btnOraIngresso"), Qt::LeftButton);
        QCOMPARE(field(d, "txtOraUscita")->text(), QStringLiteral("09:05"));
        // Enter moves on through every field, and only moves.
        const char* chain[] = {"txtData", "txtOraIngresso", "txtVisitatore",
                               "txtPass", "txtOraUscita",   "txtNote"};
        // Five moves between six fields; the step from the last field to the button is checked
        // after the loop. The read-only date field is part of the chain too.
        for (int i = 0; i + 1 < 6; ++i) {
            field(d, chain[i])->setFocus();
            press(field(d, chain[i]), Qt::Key_Return);
            QVERIFY2(d->focusWidget() == field(d, chain[i + 1]), chain[i]);
        }
        press(field(d, "txtNote"), Qt::Key_Return);
        QCOMPARE(d->focusWidget(), child<QPushButton>(d, "btnApplica"));
        QVERIFY(d->isVisible());
        d->reject();
    });
    reg.click("cmdModifica");
}

void TestVisitDialogs::exitCompletesTheSelectedLine()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    // The plain lines around the visit show that only the selected one is replaced, and in its
    // place.
    reg.add("first");
    reg.add(open("09:05", "Mario Rossi"));
    reg.add("last");
    reg.list->setItemIndex(1);
    OnModal([&](QDialog* d) {
        // An open visit starts with an empty exit time; the current time is entered only when the
        // button is clicked.
        QCOMPARE(field(d, "txtOraUscita")->text(), QString());
        env.setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
        QTest::mouseClick(child<QWidget>(d, "btnOraIngresso"), Qt::LeftButton);
        QTest::keyClicks(field(d, "txtNote"), "Ditta Bianchi");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdModifica");
    const QString done =
        VisitLine::Compose({"09:05", "Mario Rossi", "7", "10:30", "Ditta Bianchi"});
    QCOMPARE(reg.list->items(), QStringList({"first", done, "last"}));
    // The 110 characters of a line without a note plus the 13 of "Ditta Bianchi".
    QCOMPARE(done.size(), 123);
    // A completed exit clears the selection, so the same line cannot be changed again by a second
    // click alone.
    QCOMPARE(reg.list->itemIndex(), -1);

    // No line is selected any more: a further exit asks to select one.
    reg.click("cmdModifica");
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].text.contains("selezionare il visitatore"));
}

// Each row names the field to blank, which is also the field that must receive the focus
// afterwards.
void TestVisitDialogs::exitChecks_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("warning");
    QTest::newRow("entry time") << "txtOraIngresso" << EntryWarning;
    QTest::newRow("visitor") << "txtVisitatore" << VisitorWarning;
    QTest::newRow("exit time") << "txtOraUscita" << ExitWarning;
}

void TestVisitDialogs::exitChecks()
{
    QFETCH(QString, emptied);
    QFETCH(QString, warning);
    TestEnvironment env;
    Register reg(env);
    reg.open();
    // All three required values are present, so blanking one of them leaves exactly one fault to
    // report.
    const QString line = VisitLine::Compose({"09:05", "Mario Rossi", "7", "10:00", ""});
    reg.add(line);
    reg.list->setItemIndex(0);
    OnModal([&](QDialog* d) {
        field(d, qPrintable(emptied))->setText(" ");
        field(d, "txtNote")->setFocus();
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
        const auto boxes = env.takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, MsgBox::Kind::Warning);
        QCOMPARE(boxes[0].text, warning);
        QCOMPARE(d->focusWidget()->objectName(), emptied);
        QVERIFY(d->isVisible());
    });
    reg.click("cmdModifica");
    QCOMPARE(reg.list->items(), QStringList{line});
    // A refused exit keeps the line and its selection, unlike a completed one, which ends at -1.
    QCOMPARE(reg.list->itemIndex(), 0);
}

void TestVisitDialogs::exitCancelled()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    const QString line = open("09:05", "Mario Rossi");
    reg.add(line);
    reg.list->setItemIndex(0);
    OnModal([&](QDialog* d) {
        // Changing fields that came filled from the line shows that the edits stay in the window
        // until they are applied.
        for (const char* name : {"txtOraIngresso", "txtVisitatore", "txtPass", "txtOraUscita"})
            QTest::keyClicks(field(d, name), "1");
        QTest::mouseClick(child<QPushButton>(d, "btnAnnulla"), Qt::LeftButton);
    });
    reg.click("cmdModifica");
    QCOMPARE(reg.list->items(), QStringList{line});
    QCOMPARE(reg.list->itemIndex(), 0);
}

void TestVisitDialogs::exitOfTheFirstLineAfterReopening()
{
    TestEnvironment env;
    env.writeFile(
        "Registro_Visite_del_05_03_2024.acx",
        (open("09:05", "Mario Rossi") + "\r\n" + open("09:10", "Anna Verdi") + "\r\n").toLatin1());
    Register reg(env);
    reg.open();
    QString shown;
    // No line is selected by the test, so the window can open on Mario Rossi only if loading the
    // file leaves the first line selected. If no window opens, shown stays empty and the
    // comparison fails.
    OnModal([&](QDialog* d) { shown = field(d, "txtVisitatore")->text(); });
    reg.click("cmdModifica");
    QCOMPARE(shown, QStringLiteral("Mario Rossi"));
}

void TestVisitDialogs::highlightFollowsTheFocus_data()
{
    QTest::addColumn<bool>("exitWindow");
    QTest::newRow("entry window") << false;
    QTest::newRow("exit window") << true;
}

void TestVisitDialogs::highlightFollowsTheFocus()
{
    QFETCH(bool, exitWindow);
    TestEnvironment env;
    Register reg(env);
    reg.open();
    // The exit window needs a selected line to open; the entry window opens with or without one.
    reg.add(open("09:05", "Mario Rossi"));
    reg.list->setItemIndex(0);
    QStringList fields = {"txtData", "txtOraIngresso", "txtVisitatore", "txtPass", "txtNote"};
    // Only the exit window has this field. Its position in the list does not matter, because the
    // fields are looked up by name.
    if (exitWindow)
        fields.insert(4, "txtOraUscita");

    OnModal([&](QDialog* d) {
        // Qt gives a widget real keyboard focus only in an active window, so the colours are not
        // looked at before that.
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Checks every field, not just the focused one, so a field that stays yellow after losing
        // the focus is caught. Both the fill reported by FieldHighlight and the painted pixel must
        // agree. An empty name matches no field and so demands alice blue everywhere.
        const auto onlyYellow = [&](const QString& yellow) {
            for (const QString& name : fields) {
                QLineEdit* f = field(d, qPrintable(name));
                const QColor expected =
                    name == yellow ? FieldHighlight::Yellow : FieldHighlight::AliceBlue;
                QVERIFY2(FieldHighlight::Fill(f) == expected, qPrintable(name));
                QVERIFY2(shownFill(f) == expected, qPrintable(name));
                QVERIFY2(shownBorder(f) == FieldHighlight::SkyBlue, qPrintable(name));
            }
        };
        QLineEdit* first = qobject_cast<QLineEdit*>(d->focusWidget());
        QVERIFY(first);
        onlyYellow(first->objectName());

        // Tab and Enter both move the yellow along.
        field(d, "txtOraIngresso")->setFocus();
        onlyYellow("txtOraIngresso");
        // Tab goes from the entry time straight to the visitor, passing over the time button in
        // the entry window.
        QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        onlyYellow("txtVisitatore");
        press(field(d, "txtVisitatore"), Qt::Key_Return);
        onlyYellow("txtPass");
        // The date field takes the focus but stays alice blue.
        QTest::mouseClick(field(d, "txtData"), Qt::LeftButton);
        QCOMPARE(d->focusWidget(), field(d, "txtData"));
        onlyYellow(QString());
        field(d, "txtNote")->setFocus();
        press(field(d, "txtNote"), Qt::Key_Return);
        QCOMPARE(d->focusWidget(), child<QPushButton>(d, "btnApplica"));
        // With the focus on the button, no field may stay yellow.
        onlyYellow(QString());
        d->reject();
    });
    reg.click(exitWindow ? "cmdModifica" : "cmdAggiungi");
}

void TestVisitDialogs::roundTrip()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    OnModal([&](QDialog* d) {
        // The two leading spaces must not reach the file: the expected line has the name at the
        // start of its column.
        QTest::keyClicks(field(d, "txtVisitatore"), "  Mario Rossi");
        QTest::keyClicks(field(d, "txtPass"), "7");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdAggiungi");
    reg.list->setItemIndex(0);
    // The clock stays at 10:30 from here on, so it gives both the exit time of the first visit and
    // the entry time of the second.
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    OnModal([&](QDialog* d) {
        QTest::mouseClick(child<QWidget>(d, "btnOraIngresso"), Qt::LeftButton);
        QTest::keyClicks(field(d, "txtNote"), "Ditta Bianchi");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdModifica");
    OnModal([&](QDialog* d) {
        QTest::keyClicks(field(d, "txtVisitatore"), "Anna Verdi");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdAggiungi");
    reg.click("cmdApplica");

    QByteArray expected = "Ingresso: 09:05   Mario Rossi";
    // Written out by hand, so a mistake in Compose cannot hide in both sides of the comparison.
    // The name column is 11 + 39 = 50 wide and the pass column 1 + 11 = 12.
    expected += QByteArray(39, ' ') + "   Pass n. 7" + QByteArray(11, ' ') +
                "   Uscita: 10:30   Ditta Bianchi\r\n";
    // Here the name column is 10 + 40 = 50. The empty pass keeps its 12 spaces, and the 9 spaces
    // after "Uscita:" are 1 from the label, 5 for the missing time and 3 before the empty note.
    expected += "Ingresso: 10:30   Anna Verdi" + QByteArray(40, ' ') + "   Pass n. " +
                QByteArray(12, ' ') + "   Uscita:         \r\n";
    QCOMPARE(env.readFile("Registro_Visite_del_05_03_2024.acx"), expected);
    QVERIFY(env.takeBoxes().isEmpty());
}

// Supplies main() and runs the class. The moc file is included below because a class with Q_OBJECT
// declared in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestVisitDialogs)
#include "tst_visitdialogs.moc"
