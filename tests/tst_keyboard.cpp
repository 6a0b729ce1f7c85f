/*
 * Drives the program's windows by key presses alone and compares the Tab stops, mnemonic letters
 * and opened windows with expected lists. A test prepares files in a TestEnvironment, builds the
 * screens on it, activates a window and sends a key to it. Since the windows that open are modal,
 * their checks are registered before the key is sent: inWindow handles the first window, and
 * thenInWindow, called from inside that handler, the one that follows it. The handlers write into
 * locals of the test by reference, and the test reads these after the windows have closed.
 */
#include "RegisterFixture.h"

#include "core/access/PasswordStore.h"
#include "core/privacy/ChangeLog.h"
#include "core/register/VisitLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

namespace {

// Its date is the day everyCommandByTabAndMnemonic sets the clock to; change the two together.
const QString DayName = QStringLiteral("Registro_Visite_del_05_03_2024.acx");

// Ends every line with CR LF, the last one too, so two visits give two terminated lines and an
// empty list gives an empty file. The text is written as Latin-1, so names used here must fit in
// that set.
QByteArray dayFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& text : lines)
        bytes += text.toLatin1() + "\r\n";
    return bytes;
}

// A visit with its last two fields left empty.
QString open(const char* time, const char* name)
{
    return VisitLine::Compose({time, name, "7", "", ""});
}

// Qt reports a focus widget only while one of the program's windows is active, so this comes
// before focus is read or moved. QVERIFY leaves just this helper when it fails: the caller carries
// on, with the failure already recorded.
void activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The names of the controls Tab stops at, from first round to it again.
QStringList tabWalk(QWidget* first)
{
    first->setFocus(Qt::TabFocusReason);
    QStringList names;
    // The limit ends the walk when Tab never comes back to the first control, for example when two
    // later controls pass the focus between themselves. The result then holds 40 names and differs
    // from the expected list.
    for (int step = 0; step < 40; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return names << QStringLiteral("(nothing)");
        // The name is taken before Tab is sent, so the first control is listed once: with stops A,
        // B and C the walk gives A, B, C and ends when Tab from C reaches A. A control without an
        // object name adds an empty string, which shows up in the comparison.
        names.append(focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    return names;
}

// The mnemonic letters of the window's buttons and captions in sight, and
// the texts that have none.
QString mnemonics(QWidget* window, QStringList& without)
{
    QString letters;
    QStringList texts;
    // The search goes down through all descendants, so the comparison of windows keeps out buttons
    // that belong to another window parented to this one.
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->window() == window)
            texts.append(button->text());
    // A label's mnemonic moves the focus to its buddy, so only labels with a buddy are held to
    // having one.
    for (auto* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->buddy())
            texts.append(label->text());
    static const QRegularExpression mark(QStringLiteral("&([^&])"));
    for (const QString& text : std::as_const(texts)) {
        const QRegularExpressionMatch found = mark.match(text);
        // Lower case makes "&Stampa" and "&stampa" both give "s", as Alt does not tell them apart.
        if (found.hasMatch())
            letters += found.captured(1).toLower();
        else
            without.append(text);
    }
    return letters;
}

// Runs f on the window that trigger opens, made active as a person's click
// makes it.
void inWindow(const std::function<void()>& trigger, const std::function<void(QDialog*)>& f)
{
    bool opened = false;
    // Registered before trigger runs, because trigger may not return until the modal window has
    // closed. The lambda refers to locals of this call, and opened is tested as soon as trigger
    // returns, so the window has to appear while trigger is running.
    OnModal([&](QDialog* d) {
        opened = true;
        activate(d);
        f(d);
    });
    trigger();
    QVERIFY(opened);
}

// Runs f on the next window that opens over the one open now, once that
// one has closed, and closes it after.
void thenInWindow(const std::function<void(QDialog*)>& f)
{
    // Remembers the window open at the time of the call, so that the poll does not take it for the
    // next one. Call this before the key press that closes or covers that window.
    QWidget* now = QApplication::activeModalWidget();
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("onModalPoll"));
    // With interval 0 the timer fires on each pass of the event loop, including the loop a modal
    // window runs for itself.
    poll->setInterval(0);
    // f is copied because the poll outlives this call. Whatever f itself captures by reference
    // must still exist when the window opens.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, now, f] {
        // f may close and destroy the dialog; the QPointer then becomes null and the test after f
        // stays valid.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == now || !dialog->isVisible())
            return;
        // Stopped before f runs: f may wait in an event loop of its own, where a running timer
        // would fire again and call f a second time. The deletion is deferred because this is the
        // timer's own slot.
        poll->stop();
        poll->deleteLater();
        activate(dialog);
        f(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

// Sends the key to the focused control if it lies in this window, as a real keyboard would, and
// otherwise to the window itself, for example when nothing in it takes focus.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && focused->window() == window ? focused : window, key, modifiers);
}

} // namespace

// Qt Test runs the private slots as tests and calls the _data slot of the same name first to fill
// the table of rows. The tests share no fields; each builds its own environment.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandByTabAndMnemonic_data();
    void everyCommandByTabAndMnemonic();
    void startMenuMnemonics_data();
    void startMenuMnemonics();
    void countsOfTheRegisterByTab_data();
    void countsOfTheRegisterByTab();
    void exitFromTheListOfThosePresent();
};

// The first column is the class name without "Tfrm", and also selects the path that opens the
// window. The second holds object names in Tab order, starting with the control the walk sets out
// from.
void TestKeyboard::everyCommandByTabAndMnemonic_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("those present")
        << "Presenti"
        << QStringList{"lstPresenti", "btnUscita", "btnAppello", "btnStampa", "btnChiudi"};
    QTest::newRow("expected visitors")
        << "Attesi" << QStringList{"txtCerca",   "lstAttesi",  "btnRegistra", "btnBadge",
                                   "btnImporta", "btnRimuovi", "btnChiudi"};
    QTest::newRow("statistics") << "Statistiche"
                                << QStringList{"dtDal",
                                               "dtAl",
                                               "btnAggiorna",
                                               "icoGraficoPeriodi",
                                               "icoGraficoOre",
                                               "icoGraficoSettimana",
                                               "icoGraficoPermanenza",
                                               "btnStampa",
                                               "btnEsportaImmagine",
                                               "btnEsportaCsv",
                                               "btnTabella",
                                               "btnChiudi"};
    QTest::newRow("password for the settings")
        << "ConfermaPassword" << QStringList{"txtPassword", "cmdOK", "cmdAnnulla"};
    QTest::newRow("settings") << "Impostazioni"
                              << QStringList{
                                     "txtSede",          "txtTitolare",    "txtContatto",
                                     "txtConservazione", "btnInformativa", "btnRegistroModifiche",
                                     "chkCondividi",     "txtServer",      "txtPorta",
                                     "txtDatabase",      "txtPostazione",  "txtCertificato",
                                     "txtChiave",        "txtAutorita",    "btnProvaConnessione",
                                     "cmdSalva",         "cmdAnnulla"};
    QTest::newRow("privacy notice")
        << "Informativa"
        << QStringList{"txtInformativa", "btnRipristina", "btnStampa", "btnChiudi"};
    QTest::newRow("log of changes")
        << "RegistroModifiche" << QStringList{"txtRegistro", "btnStampa", "btnChiudi"};
    QTest::newRow("archive search")
        << "Cerca_Storico" << QStringList{"txtTesto",     "dtDal",     "dtAl",       "btnCerca",
                                          "lstRisultati", "btnStampa", "btnEsporta", "btnChiudi"};
}

// Each window added to the desk's program is worked by the keyboard alone:
// Tab stops at every command in the order they are read, and each command
// has a letter of its own with Alt.
void TestKeyboard::everyCommandByTabAndMnemonic()
{
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 42)));
    env.writeFile(DayName, dayFile({open("09:00", "Mario Rossi"), open("09:10", "Anna Verdi")}));
    // A UTF-8 byte order mark, then one visitor per line with a tab between the two fields; the
    // second visitor's second field is empty.
    env.writeFile("Visitatori_Attesi_del_05_03_2024.txt",
                  "\xEF\xBB\xBF"
                  "Luca Neri\tDitta Bianchi\r\nCarla Bo\t\r\n");
    // The same word is typed further down to get past the password window to the settings.
    QVERIFY(PasswordStore::WritePassword(env.file("unins000.dll"), u"segreta"));
    // A log with an event, so that it can be printed.
    QVERIFY(ChangeLog::Append(
        {QDateTime(QDate(2024, 3, 4), QTime(9, 0)), ChangeLog::Kind::PasswordChanged, {}, {}, {}}));
    Register reg(env);
    bool checked = false;
    const auto check = [&](QDialog* d) {
        // Set before the comparisons, since a failed one returns from this lambda at once. It
        // records that the window was reached, not that it passed; failures are recorded by Qt
        // Test itself.
        checked = true;
        QCOMPARE(QString::fromLatin1(d->metaObject()->className()), "Tfrm" + window);
        QWidget* first = d->findChild<QWidget*>(order.first());
        QVERIFY(first);
        QCOMPARE(tabWalk(first), order);
        QStringList without;
        const QString letters = mnemonics(d, without);
        QVERIFY2(without.isEmpty(), qPrintable(without.join(", ")));
        // With letters "sps" the count for "s" is 2 and the check fails, showing the whole string.
        for (const QChar letter : letters)
            QVERIFY2(letters.count(letter) == 1, qPrintable(letters));
    };
    QWidget* menu = reg.screens.frmAvvio();
    activate(menu);
    if (window == "Presenti" || window == "Attesi") {
        reg.open();
        activate(reg.frm);
        inWindow(
            [&] {
                press(reg.frm, window == "Presenti" ? Qt::Key_E : Qt::Key_T, Qt::ControlModifier);
            },
            check);
    } else if (window == "Statistiche") {
        inWindow([&] { press(menu, Qt::Key_S, Qt::AltModifier); },
                 [&](QDialog* d) {
                     // Tab skips disabled controls, so the walk waits until the button is enabled.
                     QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(d, "btnAggiorna")->isEnabled(),
                                              60000);
                     check(d);
                 });
    } else if (window == "Cerca_Storico") {
        OpenArchive(reg.screens);
        activate(reg.screens.frmMenuStorico());
        inWindow([&] { press(reg.screens.frmMenuStorico(), Qt::Key_C, Qt::AltModifier); }, check);
    } else {
        // The settings open once the password is confirmed and its window gone.
        inWindow([&] { press(menu, Qt::Key_I, Qt::AltModifier); },
                 [&](QDialog* confirm) {
                     if (window == "ConfermaPassword") {
                         // OK can be pressed once a password is typed.
                         QTest::keyClicks(child<QWidget>(confirm, "txtPassword"), "x");
                         return check(confirm);
                     }
                     // Called while the password window is still the active one, so the poll
                     // passes over it and waits for the settings.
                     thenInWindow([&](QDialog* settings) {
                         if (window == "Impostazioni")
                             return check(settings);
                         // The window opens once the mnemonic's click arrives.
                         thenInWindow(check);
                         press(settings, window == "Informativa" ? Qt::Key_I : Qt::Key_M,
                               Qt::AltModifier);
                         // Once this handler returns, the poll closes the settings. Waiting here
                         // keeps them open until the mnemonic's click has opened the next window
                         // and check has run on it.
                         QTRY_VERIFY(checked);
                     });
                     QTest::keyClicks(child<QWidget>(confirm, "txtPassword"), "segreta");
                     // A mnemonic presses its button a moment later, as a click.
                     press(confirm, Qt::Key_O, Qt::AltModifier);
                     QTRY_VERIFY(!confirm->isVisible());
                 });
    }
    QVERIFY(checked);
}

void TestKeyboard::startMenuMnemonics_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");
    // The password window is what the letter opens first, as it stands before the settings.
    QTest::newRow("Alt+I, Impostazioni") << int(Qt::Key_I) << "TfrmConfermaPassword";
    QTest::newRow("Alt+S, Statistiche") << int(Qt::Key_S) << "TfrmStatistiche";
}

// The start menu's pictures take no focus; its two added ones open with
// their letters.
void TestKeyboard::startMenuMnemonics()
{
    QFETCH(int, key);
    QFETCH(QString, opens);
    TestEnvironment env;
    Screens screens;
    screens.CreateAll();
    QWidget* menu = screens.frmAvvio();
    // The screens are created here without Register, so the menu has to be shown before it can
    // become the active window.
    menu->show();
    activate(menu);
    for (const char* name : {"imgImpostazioni", "imgStatistiche"})
        QCOMPARE(child<TImage>(menu, name)->focusPolicy(), Qt::NoFocus);
    // Stays empty if no window opens, so the comparison below fails as well.
    QString opened;
    inWindow([&] { press(menu, Qt::Key(key), Qt::AltModifier); },
             [&](QDialog* d) { opened = QString::fromLatin1(d->metaObject()->className()); });
    QCOMPARE(opened, opens);
}

void TestKeyboard::countsOfTheRegisterByTab_data()
{
    // Key_Return is the main Enter key; the one on the keypad has a code of its own.
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// After the list, Tab reaches the counts of those expected and of those
// inside, and Enter or Space opens their lists.
void TestKeyboard::countsOfTheRegisterByTab()
{
    QFETCH(int, key);
    TestEnvironment env;
    env.writeFile(DayName, dayFile({open("09:00", "Mario Rossi")}));
    Register reg(env);
    reg.open();
    activate(reg.frm);
    QCOMPARE(tabWalk(reg.search()),
             (QStringList{"txtTrova", "btnTrova", "lstRecords", "lblAttesi", "lblPresenti"}));
    for (const char* count : {"lblAttesi", "lblPresenti"}) {
        auto* label = child<QWidget>(reg.frm, count);
        // The walk above has already proved that Tab reaches the counts, so the focus is set
        // directly, again for the second one after the first window has closed.
        label->setFocus(Qt::TabFocusReason);
        QString opened;
        inWindow([&] { QTest::keyClick(label, Qt::Key(key)); },
                 [&](QDialog* d) { opened = QString::fromLatin1(d->metaObject()->className()); });
        QCOMPARE(opened, QString::fromLatin1(count) == "lblAttesi" ? "TfrmAttesi" : "TfrmPresenti");
    }
}

// Ctrl+E, the arrow to the visitor, Alt+U: the exit window for that visitor.
void TestKeyboard::exitFromTheListOfThosePresent()
{
    TestEnvironment env;
    env.writeFile(DayName, dayFile({open("09:00", "Mario Rossi"), open("09:10", "Anna Verdi")}));
    Register reg(env);
    reg.open();
    activate(reg.frm);
    QString exitFor;
    inWindow([&] { press(reg.frm, Qt::Key_E, Qt::ControlModifier); },
             [&](QDialog* inside) {
                 // One step down must move the choice from the first visitor to the second. The
                 // test expects the second name, so a lost arrow key cannot go unnoticed.
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                 thenInWindow([&](QDialog* exit) {
                     QCOMPARE(QString::fromLatin1(exit->metaObject()->className()),
                              "TfrmModifica_Voce");
                     // Read while the exit window is still open; thenInWindow rejects it
                     // afterwards.
                     exitFor = child<QLineEdit>(exit, "txtVisitatore")->text();
                 });
                 press(inside, Qt::Key_U, Qt::AltModifier);
                 QTRY_VERIFY(!inside->isVisible());
             });
    QCOMPARE(exitFor, "Anna Verdi");
    QVERIFY(env.takeBoxes().isEmpty());
}

// Provides a main with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
