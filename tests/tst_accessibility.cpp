/*
 * Drives the program's windows through Qt's accessibility interfaces and checks what a screen
 * reader would get from them: names, roles, press actions, list states, and texts that must not be
 * exposed. For the window-by-window test, Program shows a window by the operator's own route and
 * hands it to a callback while it is open; walk gathers faults from its accessible tree, and
 * expectedControls gives the exact names and roles to compare. Modal dialogs are examined in a
 * handler given to OnModal before the action that opens them. QVERIFY and QCOMPARE return only
 * from the function or lambda they stand in, so after a failure in a helper or callback the caller
 * still goes on.
 */
#include "RegisterFixture.h"

#include "core/BuildSettings.h"
#include "core/access/Crypt.h"
#include "core/access/PasswordStore.h"
#include "core/privacy/Settings.h"
#include "gui/access/CambiaPassword.h"
#include "gui/access/Password.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/help/HelpTopics.h"
#include "gui/privacy/Conservazione.h"
#include "gui/privacy/Informativa.h"
#include "gui/register/Aggiungi_Voce.h"
#include "widgets/TText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The interface belongs to Qt's own cache, which drops it with the object: callers keep the
// pointer only while the object lives, and never delete it.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// What a screen reader says of a control: its name, or the caption that
// labels it. A combo box's name is its current entry on this platform, so
// only its caption names it.
QString spokenName(QAccessibleInterface* iface)
{
    // A combo box skips its own name even when it has one; otherwise its current entry would pass
    // for a caption, and a combo box without a label would go unnoticed.
    if (iface->role() != QAccessible::ComboBox) {
        const QString name = iface->text(QAccessible::Name).trimmed();
        if (!name.isEmpty())
            return name;
    }
    // Several labels are joined with a space. With no label the result is an empty string, which
    // walk reports as "no name".
    QStringList labels;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
        labels.append(label->text(QAccessible::Name).trimmed());
    return labels.join(QLatin1Char(' '));
}

bool pressable(QAccessibleInterface* iface)
{
    // Objects without actions return a null action interface, so the pointer is tested before the
    // names are read.
    QAccessibleActionInterface* actions = iface->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// The roles a control may have for what it does. A picture or a text that
// reacts to a click shows the hand pointer.
QList<QAccessible::Role> fittingRoles(QWidget* w)
{
    // A widget with no cursor of its own reports its parent's, so a picture or text inside a
    // parent with the hand pointer counts as reacting too.
    const bool reacts = w->cursor().shape() == Qt::PointingHandCursor;
    if (qobject_cast<QAbstractButton*>(w))
        return {QAccessible::Button};
    if (qobject_cast<TImage*>(w))
        return reacts ? QList{QAccessible::Button, QAccessible::Link} : QList{QAccessible::Graphic};
    if (qobject_cast<TText*>(w))
        return reacts ? QList{QAccessible::Link} : QList{QAccessible::StaticText};
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return {QAccessible::EditableText};
    if (qobject_cast<QComboBox*>(w))
        return {QAccessible::ComboBox};
    if (qobject_cast<QAbstractItemView*>(w))
        return {QAccessible::List};
    // An empty list means no opinion, not a fault: walk then skips the role check. The date fields
    // of the archive search end up here, and their SpinBox role is checked through
    // expectedControls instead.
    return {};
}

// Roles of controls a user acts on; their parts (the items of a list, the
// field and the drop-down of a combo box) belong to them.
bool actsOn(QAccessibleInterface* iface)
{
    static const QList<QAccessible::Role> roles = {
        QAccessible::Button,        QAccessible::Link,     QAccessible::CheckBox,
        QAccessible::RadioButton,   QAccessible::ComboBox, QAccessible::EditableText,
        QAccessible::List,          QAccessible::SpinBox,  QAccessible::Slider,
        QAccessible::ButtonMenu,    QAccessible::PageTab,  QAccessible::MenuItem,
        QAccessible::ButtonDropDown};
    // The press action is the second way in: a control with a role outside the list, such as a
    // graphic that can be pressed, still needs a name.
    return roles.contains(iface->role()) || pressable(iface);
}

// Walks the window as a screen reader does and lists every visible, enabled
// control a user can act on that has no name or a role that does not fit.
void walk(QAccessibleInterface* iface, QStringList& faults, QStringList& seen)
{
    // Depth-first over the accessible tree, not the widget tree, so parts that are not widgets are
    // met as well. Both lists are only appended to, which lets the recursion share them.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // Skipping a child skips all it holds. A disabled control therefore never gets into seen,
        // and everyControlSpeaks has to allow for that.
        if (!child || child->state().invisible || child->state().disabled)
            continue;
        // Parts such as list rows may have no QObject behind them; the cast then gives null, the
        // part is called "(part)", and the widget checks below are left out.
        QWidget* w = qobject_cast<QWidget*>(child->object());
        const QString name = w ? w->objectName() : QStringLiteral("(part)");
        if (w) {
            const QList<QAccessible::Role> roles = fittingRoles(w);
            // The role appears in the fault as its number in the QAccessible::Role enumeration.
            if (!roles.isEmpty() && !roles.contains(child->role()))
                faults.append(name + QStringLiteral(": role ") + QString::number(child->role()));
            // The hand pointer promises a click to a mouse user, so the same control must offer
            // the press action to someone without a mouse.
            if (w->cursor().shape() == Qt::PointingHandCursor && !pressable(child))
                faults.append(name + QStringLiteral(": cannot be pressed"));
        }
        if (actsOn(child)) {
            // Recorded before the name is checked, so a nameless control gives one fault for its
            // name and is not also reported as unreached.
            seen.append(name);
            if (spokenName(child).isEmpty())
                faults.append(name + QStringLiteral(": no name"));
            // Does not go down into the control: the rows of a list or the line edit of a combo
            // box would otherwise be asked for names of their own.
            continue;
        }
        walk(child, faults, seen);
    }
}

// One row of the expected results. The control is found by its object name; name is compared with
// what spokenName returns, so it may be a caption and not the control's own name.
struct Expected
{
    const char* control;
    QString name;
    QAccessible::Role role;
};

// The window names are the same keys as in Windows and Program::reach. An unknown name gives an
// empty list, and everyControlSpeaks would then compare no names without failing, so a new window
// needs a branch here as well as a route in reach.
QList<Expected> expectedControls(const QString& window)
{
    using R = QAccessible::Role;
    // The link speaks the credit line and the host joined by a comma and a space. It is built from
    // BuildSettings, so a build with other values still matches.
    const QString site = QString::fromUtf8(BuildSettings::CreditLine) + QStringLiteral(", ") +
                         QString::fromUtf8(BuildSettings::WebsiteHost);
    // Shared by the entry and exit windows, which differ in the fields added below: exit has the
    // time of leaving, and btnApplica has a different name in each.
    const QList<Expected> visitFields = {
        {"txtData", u"Data odierna:"_qs, R::EditableText},
        {"txtOraIngresso", u"Ora ingresso:"_qs, R::EditableText},
        {"btnOraIngresso", u"Inserisci l'ora attuale"_qs, R::Button},
        {"txtVisitatore", u"Visitatore:"_qs, R::EditableText},
        {"txtPass", u"Pass n."_qs, R::EditableText},
        {"txtNote", u"Note:"_qs, R::EditableText},
        {"btnAnnulla", u"Annulla"_qs, R::Button}};
    if (window == u"login")
        return {
            {"txtPassword", u"Immetti la password e premi OK."_qs, R::EditableText},
            {"cmdOK", u"OK"_qs, R::Button},
            {"cmdEsci", u"Esci"_qs, R::Button},
            {"btnCambiaPassword", u"Cambia password"_qs, R::Button},
            // The picture tells the first-access password.
            {"imgLogo",
             u"Password del primo accesso: "_qs + QString::fromUtf8(BuildSettings::InitialPassword),
             R::Graphic}};
    if (window == u"change password")
        return {{"txtPasswordOld", u"Vecchia password:"_qs, R::EditableText},
                {"txtPasswordNew", u"Nuova password:"_qs, R::EditableText},
                {"txtConferma", u"Conferma nuova password:"_qs, R::EditableText},
                {"cmdEsci", u"Chiudi"_qs, R::Button},
                {"cmdOK", u"OK"_qs, R::Button}};
    // Each picture and the button beside it are separate controls with separate names, for
    // instance imgOdierne and btnOdierne, so both are listed.
    if (window == u"start menu")
        return {{"imgOdierne", u"Registro visite odierne"_qs, R::Button},
                {"btnOdierne", u"REGISTRO VISITE ODIERNE"_qs, R::Button},
                {"imgStorico", u"Archivio storico visite"_qs, R::Button},
                {"btnStorico", u"ARCHIVIO STORICO VISITE"_qs, R::Button},
                {"imgInfo", u"Informazioni"_qs, R::Button},
                {"imgGuida", u"Guida"_qs, R::Button},
                {"imgCopyright", u"Riconoscimenti"_qs, R::Button},
                {"imgEsci", u"Esci"_qs, R::Button},
                {"imgSito", site, R::Link},
                {"icoNome", u"Accolix"_qs, R::Graphic},
                {"imgSottotitolo",
                 u"Rileva in modo rapido gli ingressi e le uscite dei visitatori e conserva "
                 "l'archivio storico delle visite giorno per giorno"_qs,
                 R::Graphic}};
    if (window == u"register")
        return {{"cmdAggiungi", u"Registra ingresso"_qs, R::Button},
                {"cmdModifica", u"Registra uscita"_qs, R::Button},
                {"cmdElimina", u"Elimina voce"_qs, R::Button},
                {"cmdStampa", u"Stampa riepilogo"_qs, R::Button},
                {"cmdApplica", u"Applica e chiudi"_qs, R::Button},
                {"btnGuida", u"Guida"_qs, R::Button},
                {"txtTrova", u"Testo da cercare"_qs, R::EditableText},
                {"btnTrova", u"Trova"_qs, R::Button},
                {"lstRecords", u"Elenco delle visite"_qs, R::List}};
    // The day and month are combo boxes, so the names expected here are their captions; spokenName
    // never looks at the entry they show.
    if (window == u"date selection")
        return {{"txtGiornoInizio", u"Giorno:"_qs, R::ComboBox},
                {"txtMeseInizio", u"Mese:"_qs, R::ComboBox},
                {"txtAnno", u"Anno:"_qs, R::EditableText},
                {"btnRiepiloga", u"Visualizza riepilogo visite giornaliere"_qs, R::Button},
                {"imgGuida", u"Guida"_qs, R::Button},
                {"imgEsci", u"Esci"_qs, R::Button}};
    if (window == u"archive search")
        return {{"txtTesto", u"Testo da cercare"_qs, R::EditableText},
                {"dtDal", u"Dal giorno"_qs, R::SpinBox},
                {"dtAl", u"Al giorno"_qs, R::SpinBox},
                {"btnCerca", u"Cerca"_qs, R::Button},
                {"lstRisultati", u"Visite trovate"_qs, R::List},
                {"btnStampa", u"Stampa"_qs, R::Button},
                {"btnChiudi", u"Chiudi"_qs, R::Button}};
    if (window == u"presenti")
        return {{"lstPresenti", u"Visitatori presenti"_qs, R::List},
                {"btnStampa", u"Stampa elenco"_qs, R::Button},
                {"btnChiudi", u"Chiudi"_qs, R::Button}};
    if (window == u"archive viewer")
        return {{"txtTrova", u"Testo da cercare"_qs, R::EditableText},
                {"btnTrova", u"Trova"_qs, R::Button},
                {"lstRecords", u"Elenco delle visite"_qs, R::List},
                {"btnStampaRiepilogo", u"Stampa riepilogo"_qs, R::Button},
                {"btnChiudi", u"Chiudi"_qs, R::Button},
                {"btnGuida", u"Guida"_qs, R::Button}};
    if (window == u"entry")
        return visitFields +
               QList<Expected>{{"btnApplica", u"Aggiungi voce all'elenco"_qs, R::Button}};
    if (window == u"exit")
        return visitFields +
               QList<Expected>{{"txtOraUscita", u"Ora uscita:"_qs, R::EditableText},
                               {"btnApplica", u"Aggiorna voce in elenco"_qs, R::Button}};
    // reach opens the help from the start menu, so the text area is expected to carry the title of
    // that topic. From another window the expected title would have to change.
    if (window == u"help")
        return {{"txtGuida", HelpTopics::StartMenu().title, R::EditableText},
                {"imgPDF", u"Visualizza guida in formato PDF"_qs, R::Button},
                {"lnkWeb", u"Visualizza guida in formato PDF"_qs, R::Link},
                {"btnChiudi", u"Chiudi"_qs, R::Button}};
    if (window == u"information")
        return {{"imgEmail", u"Scrivi una e-mail"_qs, R::Button},
                {"lnkWeb", QString::fromUtf8(BuildSettings::ContactEmail), R::Link},
                {"btnChiudi", u"Chiudi"_qs, R::Button}};
    if (window == u"credits")
        return {{"imgWeb", u"Apri il sito web"_qs, R::Button},
                {"lnkWeb", QString::fromUtf8(BuildSettings::WebsiteHost), R::Link},
                {"btnChiudi", u"Chiudi"_qs, R::Button}};
    return {};
}

// Every screen and dialog of the program, reached as the operator reaches it;
// check runs while the window is shown.
struct Program
{
    // Only a reference is kept: the environment must be created before Program and outlive it.
    TestEnvironment& env;
    Screens screens;

    explicit Program(TestEnvironment& e) : env(e)
    {
        // Written before the windows are created. The one visit gives the exit command a line to
        // act on, and the date is the one that the archive viewer route looks up.
        env.writeFile(QStringLiteral("Registro_Visite_del_05_03_2024.acx"),
                      "Ingresso: 09:05   Mario Rossi\r\n");
        screens.CreateAll();
    }

    void click(QWidget* window, const char* name)
    {
        QTest::mouseClick(child<QWidget>(window, name), Qt::LeftButton);
    }

    // Goes from a general route to a particular one: login windows first, then the start menu and
    // its dialogs, then the archive, and last the register. The check runs inside this call, so it
    // may capture the caller's locals by reference.
    void reach(const QString& window, const std::function<void(QWidget*)>& check)
    {
        // For windows that open modally. The handler is set before the click because the dialog
        // has to be examined while it is open; opened is read as soon as the click returns, and
        // without it a dialog that never appeared would pass as checked.
        const auto inDialog = [&](QWidget* opener, const char* control) {
            bool opened = false;
            OnModal([&](QDialog* d) {
                opened = true;
                check(d);
            });
            click(opener, control);
            QVERIFY2(opened, qPrintable(window));
        };
        QWidget* menu = screens.frmAvvio();
        QWidget* reg = screens.frmVisite_Giornaliere();
        // These two are shown by the main form and come before menu->show(), so they are checked
        // without the start menu being opened.
        if (window == u"login" || window == u"change password") {
            screens.MainForm()->show();
            if (window == u"login")
                return check(screens.frmPassword());
            click(screens.frmPassword(), "btnCambiaPassword");
            return check(screens.frmCambiaPassword());
        }
        menu->show();
        if (window == u"start menu")
            return check(menu);
        if (window == u"help")
            return inDialog(menu, "imgGuida");
        if (window == u"information")
            return inDialog(menu, "imgInfo");
        if (window == u"credits")
            return inDialog(menu, "imgCopyright");
        // All three lie behind the same start menu button, so the date selection window is passed
        // on the way to the other two.
        if (window == u"date selection" || window == u"archive viewer" ||
            window == u"archive search") {
            click(menu, "btnStorico");
            QWidget* dates = screens.frmMenuStorico();
            if (window == u"date selection")
                return check(dates);
            if (window == u"archive search")
                return inDialog(dates, "imgCerca");
            // The indexes count from zero: 4 is day 5 and 2 is month 3, which with the year 2024
            // gives 05/03/2024, the date of the register written in the constructor.
            child<QComboBox>(dates, "txtGiornoInizio")->setCurrentIndex(4);
            child<QComboBox>(dates, "txtMeseInizio")->setCurrentIndex(2);
            child<QLineEdit>(dates, "txtAnno")->setText(QStringLiteral("2024"));
            click(dates, "btnRiepiloga");
            // Stops here if the lookup found no register, so that check is not run on a window
            // that was never shown.
            QVERIFY(screens.frmStorico_Visite()->isVisible());
            return check(screens.frmStorico_Visite());
        }
        // Whatever is left is reached through the daily register, the window itself included.
        click(menu, "btnOdierne");
        QVERIFY(reg->isVisible());
        if (window == u"register")
            return check(reg);
        if (window == u"entry")
            return inDialog(reg, "cmdAggiungi");
        if (window == u"exit")
            return inDialog(reg, "cmdModifica");
        if (window == u"presenti")
            return inDialog(reg, "lblPresenti");
        // A name without a route fails the test and is quoted in the message, so an entry added to
        // Windows alone cannot pass unnoticed.
        QFAIL(qPrintable(QStringLiteral("no way to ") + window));
    }
};

// Each name becomes one row of everyControlSpeaks and must be known to both expectedControls and
// Program::reach.
const QStringList Windows = {
    u"login"_qs,          u"change password"_qs, u"start menu"_qs, u"register"_qs,
    u"date selection"_qs, u"archive viewer"_qs,  u"entry"_qs,      u"exit"_qs,
    u"help"_qs,           u"information"_qs,     u"credits"_qs,    u"archive search"_qs,
    u"presenti"_qs};

// Every text a screen reader can read of the window and of all it holds,
// hidden parts included.
QStringList everyText(QAccessibleInterface* iface)
{
    QStringList texts;
    // A password or a hidden text could come out through any of these five, not just through the
    // name.
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                QAccessible::Help, QAccessible::Accelerator})
        texts.append(iface->text(t));
    // The text interface gives the whole content of an editor. It is null for objects that do not
    // offer their text, which is what the password test requires of its fields.
    if (QAccessibleTextInterface* text = iface->textInterface())
        texts.append(text->text(0, text->characterCount()));
    // Unlike walk, there is no test for invisible or disabled parts: a bridge can query those too,
    // so the privacy tests must see what they would answer.
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i))
            texts.append(everyText(child));
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills the table for
// the slot of the same name without the ending, which then runs once per row.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyControlSpeaks_data();
    void everyControlSpeaks();
    void pressingRegistraIngressoOpensTheEntryWindow();
    void aPressIsAClick_data();
    void aPressIsAClick();
    void noPressBehindADialog();
    void visitLinesAreItems();
    void passwordsNeverReachTheBus();
    void hiddenLabelsExposeNothing();
    void plainMessageHasNoEmptyLabel();
    void listsAndEditorsOfTheDeskAreNamed();
};

void TestAccessibility::everyControlSpeaks_data()
{
    // The window name is both the row's tag and its value, so a single window can be run by giving
    // its tag on the command line.
    QTest::addColumn<QString>("window");
    for (const QString& window : Windows)
        QTest::newRow(qPrintable(window)) << window;
}

void TestAccessibility::everyControlSpeaks()
{
    QFETCH(QString, window);
    TestEnvironment env;
    Program program(env);
    // The callback runs while the window is open; a failed check leaves the callback, not the test
    // function.
    program.reach(window, [&](QWidget* w) {
        QVERIFY(w->isVisible());
        QAccessibleInterface* iface = accessible(w);
        QVERIFY(iface);
        // A screen reader announces the window by its caption.
        QCOMPARE(iface->role(),
                 qobject_cast<QDialog*>(w) ? QAccessible::Dialog : QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), w->windowTitle());
        QStringList faults;
        QStringList seen;
        walk(iface, faults, seen);
        // All faults of the window are reported together, so one run shows everything that needs a
        // name or another role.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // walk only finds missing names and unfitting roles; this pass compares the exact wording,
        // and also covers controls that walk passes over, such as disabled ones and plain
        // pictures.
        for (const Expected& e : expectedControls(window)) {
            QWidget* control = child<QWidget>(w, e.control);
            // Reports the object name when the control is gone or renamed, before its interface is
            // used.
            QVERIFY2(control, e.control);
            QAccessibleInterface* c = accessible(control);
            QCOMPARE(spokenName(c), e.name);
            QCOMPARE(c->role(), e.role);
            // The walk reaches what a screen reader reaches of the controls
            // in sight that an operator acts on.
            if (control->isEnabled() && control->isVisible() && e.role != QAccessible::Graphic)
                QVERIFY2(seen.contains(QString::fromLatin1(e.control)), e.control);
        }
    });
}

void TestAccessibility::pressingRegistraIngressoOpensTheEntryWindow()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    QAccessibleInterface* command = accessible(child<TImage>(reg.frm, "cmdAggiungi"));
    QCOMPARE(command->text(QAccessible::Name), QStringLiteral("Registra ingresso"));
    QVERIFY(pressable(command));
    // Filled by the handler and compared afterwards. If no dialog opens it stays empty and the
    // comparison fails.
    QString opened;
    OnModal([&](QDialog* d) {
        opened = QString::fromLatin1(d->metaObject()->className());
        QCOMPARE(d->parentWidget(), reg.frm);
    });
    // The press may be carried out after doAction returns; QTRY_COMPARE keeps the event loop
    // running until the dialog has been seen or the time runs out.
    command->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(opened, QStringLiteral("TfrmAggiungi_Voce"));
}

// The same signals in the same order as a mouse click, so that a link turns
// back to its colour at rest and a picture button does what a click does.
template <class Control> void pressIsClick(QAccessible::Role passive, QAccessible::Role active)
{
    // Left unshown at first, so that the first press below falls on a hidden control.
    QWidget window;
    auto* control = new Control(&window);
    control->resize(40, 20);
    // The same interface is kept throughout: its role and actions must follow the control's
    // connections as they change, not be fixed when it is created.
    QAccessibleInterface* iface = accessible(control);
    QVERIFY2(!pressable(iface), "nothing listens: a picture or a text only");
    QCOMPARE(iface->role(), passive);

    QStringList heard;
    // Connecting listeners is what turns a passive picture or text into a button or link, so the
    // role is compared once before and once after these lines.
    QObject::connect(control, &Control::mouseDown, &window, [&] { heard << u"down"_qs; });
    QObject::connect(control, &Control::mouseUp, &window, [&] { heard << u"up"_qs; });
    QObject::connect(control, &Control::clicked, &window, [&] { heard << u"click"_qs; });
    QCOMPARE(iface->role(), active);
    QVERIFY(pressable(iface));

    // Hidden, or disabled, it cannot be clicked, nor pressed.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    control->setEnabled(false);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Delivers any press that was only posted; otherwise heard could be empty merely because the
    // press had not arrived yet.
    QCoreApplication::processEvents();
    QVERIFY(heard.isEmpty());

    control->setEnabled(true);
    QTest::mouseClick(control, Qt::LeftButton);
    // The mouse click sets the standard: down, up, click. The press must then give the same list,
    // so a missing, extra or misplaced signal fails.
    const QStringList byMouse = heard;
    QCOMPARE(byMouse, QStringList({"down", "up", "click"}));
    heard.clear();
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(heard, byMouse);
}

void TestAccessibility::aPressIsAClick_data()
{
    // A data table cannot hold a type, so a flag picks the template instance: false tests TImage,
    // true tests TText.
    QTest::addColumn<bool>("text");
    QTest::newRow("picture") << false;
    QTest::newRow("text") << true;
}

void TestAccessibility::aPressIsAClick()
{
    QFETCH(bool, text);
    if (text)
        pressIsClick<TText>(QAccessible::StaticText, QAccessible::Link);
    else
        pressIsClick<TImage>(QAccessible::Graphic, QAccessible::Button);
}

void TestAccessibility::noPressBehindADialog()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    // Counts handler runs: a second entry window opened by the press would show up here or among
    // the register's child dialogs.
    int dialogs = 0;
    OnModal([&](QDialog* d) {
        ++dialogs;
        // A second press on the command behind the open entry window.
        accessible(child<TImage>(reg.frm, "cmdAggiungi"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // Whatever the press posted is handled before the count.
        QCoreApplication::processEvents();
        QCOMPARE(reg.frm->findChildren<QDialog*>().size(), 1);
        d->reject();
    });
    reg.click("cmdAggiungi");
    QCOMPARE(dialogs, 1);
    // Gives a press left in the queue a last chance to open a dialog after the first has closed.
    // The closed dialog may be deleted late, hence the waiting comparison with zero.
    QCoreApplication::processEvents();
    QTRY_COMPARE(reg.frm->findChildren<QDialog*>().size(), 0);
}

void TestAccessibility::visitLinesAreItems()
{
    TestEnvironment env;
    const QStringList lines = {u"Ingresso: 08:00   Anna Bianchi"_qs,
                               u"Ingresso: 09:05   Mario Rossi"_qs,
                               u"Ingresso: 10:30   Carla Verdi"_qs};
    // Each line ends with a carriage return and line feed, the last one included; the list must
    // still have three rows and no empty fourth.
    env.writeFile(QStringLiteral("Registro_Visite_del_05_03_2024.acx"),
                  lines.join(u"\r\n"_qs).toLatin1() + "\r\n");
    Register reg(env);
    reg.open();
    reg.showWhole();
    QAccessibleInterface* list = accessible(reg.list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Elenco delle visite"));
    QCOMPARE(list->childCount(), 3);
    // The rows whose state has a flag.
    const auto rowsThat = [&](auto flag) {
        QList<int> rows;
        for (int i = 0; i < list->childCount(); ++i)
            if (flag(list->child(i)->state()))
                rows.append(i);
        return rows;
    };
    const auto selected = [&] {
        return rowsThat([](const QAccessible::State& s) { return bool(s.selected); });
    };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list->child(i)->role(), QAccessible::ListItem);
        QCOMPARE(list->child(i)->text(QAccessible::Name), lines.at(i));
        QVERIFY(list->child(i)->state().selectable);
    }
    const auto focused = [&] {
        return rowsThat([](const QAccessible::State& s) { return bool(s.focused); });
    };
    // After loading, the first line is the one the commands act on.
    QCOMPARE(selected(), QList<int>{0});
    // A line can be selected without being focused: the list does not have the keyboard focus yet.
    QCOMPARE(focused(), QList<int>{});
    // Qt gives keyboard focus only within the active window, so the focus checks below depend on
    // this wait.
    QApplication::setActiveWindow(reg.frm);
    QVERIFY(QTest::qWaitForWindowActive(reg.frm));
    // Index 2 is the third line. visualRect answers in viewport coordinates, so the click goes to
    // the viewport and not to the list itself.
    const QRect third = reg.list->visualRect(reg.list->model()->index(2, 0));
    QTest::mouseClick(reg.list->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(reg.list->itemIndex(), 2);
    QCOMPARE(selected(), QList<int>{2});
    QCOMPARE(focused(), QList<int>{2});

    // Only the control with the focus has a focused part; the line stays
    // selected, and is the focused one again when the list takes the focus.
    reg.search()->setFocus(Qt::TabFocusReason);
    QCOMPARE(selected(), QList<int>{2});
    QCOMPARE(focused(), QList<int>{});
    // Moves the selection from row 2 to row 1 while the search field has the focus: the selection
    // must follow, and no row may claim the focus.
    reg.list->setItemIndex(1);
    QCOMPARE(reg.list->itemIndex(), 1);
    QCOMPARE(focused(), QList<int>{});
    reg.list->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), QList<int>{1});
    // Down from row 1 must move both the list's own index and the focused part to row 2.
    QTest::keyClick(reg.list, Qt::Key_Down);
    QCOMPARE(reg.list->itemIndex(), 2);
    QCOMPARE(focused(), QList<int>{2});

    // An index of -1 means no line, so neither flag may remain on the row that had it.
    reg.list->setItemIndex(-1);
    QCOMPARE(selected(), QList<int>{});
    QCOMPARE(focused(), QList<int>{});
}

// Qt's line edit sends what is typed with its text events, masked or not, and
// a bridge hands on the text events of an object that offers its text: a
// password field offers neither its text nor its characters.
void TestAccessibility::passwordsNeverReachTheBus()
{
    TestEnvironment env;
    Program program(env);
    const QString typed = QStringLiteral("segreto");
    // Types into one field and then reads the whole window, since the text could also come out
    // through a parent or a neighbouring control.
    const auto check = [&](QWidget* window, const char* name) {
        auto* field = child<QLineEdit>(window, name);
        QAccessibleInterface* iface = accessible(field);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().passwordEdit);
        QVERIFY(iface->state().editable);
        QVERIFY2(!iface->textInterface(), name);
        QTest::keyClicks(field, typed);
        // Proves that the keys arrived; with an empty field the search below would find nothing
        // and mean nothing.
        QCOMPARE(field->text(), typed);
        // Seven asterisks for the seven letters of "segreto": the value gives the length and not
        // the characters.
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("*******"));
        for (const QString& text : everyText(accessible(window)))
            QVERIFY2(!text.contains(typed, Qt::CaseInsensitive), qPrintable(text));
    };
    program.reach(u"change password"_qs, [&](QWidget* w) {
        for (const char* name : {"txtPasswordOld", "txtPasswordNew", "txtConferma"})
            check(w, name);
    });
    // The login window belongs to the same set of screens, so its field is checked directly,
    // without another route.
    check(program.screens.frmPassword(), "txtPassword");
}

void TestAccessibility::hiddenLabelsExposeNothing()
{
    TestEnvironment env;
    // Stored in encoded form before the windows exist. The login check below is expected to bring
    // it back decoded as SEGRETO in lblMemory.
    env.writeFile(QStringLiteral("unins000.dll"),
                  "[Accesso]\r\nValore=" + Crypt::Encode(u"SEGRETO"_qs).toLatin1() + "\r\n");
    Program program(env);
    TfrmPassword* login = program.screens.frmPassword();
    // A check leaves the stored password in the login window's hidden label.
    program.reach(u"login"_qs, [&](QWidget*) {
        // A wrong password is enough: the stored one is read for the comparison, whatever its
        // outcome.
        QTest::keyClicks(login->txtPassword(), QStringLiteral("sbagliata"));
        QTest::mouseClick(child<QPushButton>(login, "cmdOK"), Qt::LeftButton);
    });
    // Confirms that the label really holds the password, so that the search after it has something
    // to find.
    QCOMPARE(login->lblMemory()->text(), QStringLiteral("SEGRETO"));
    for (const QString& text : everyText(accessible(login)))
        QVERIFY2(!text.contains(QStringLiteral("SEGRETO"), Qt::CaseInsensitive), qPrintable(text));

    // A lookup fills the hidden labels of the date selection window.
    program.reach(u"archive viewer"_qs, [](QWidget*) {});
    QWidget* dates = program.screens.frmMenuStorico();
    // Names are paired with their window because lblMemory and lblFile occur in more than one.
    const QList<std::pair<QWidget*, const char*>> hidden = {
        {login, "lblMemory"},
        {program.screens.frmCambiaPassword(), "lblMemory"},
        {program.screens.frmVisite_Giornaliere(), "lblFile"},
        {dates, "lblMemory"},
        {dates, "lblDataInizio"},
        {dates, "lblMeseInizio"},
        {dates, "lblFile"}};
    // Day index 4, month index 2 and year 2024 chosen by the route give 05/03/2024, which shows
    // that the lookup did run.
    QCOMPARE(child<QLabel>(dates, "lblDataInizio")->text(), QStringLiteral("05/03/2024"));
    for (const auto& [window, name] : hidden) {
        QLabel* label = child<QLabel>(window, name);
        QVERIFY2(label, name);
        // With its window on screen, a label that is not visible must be hidden in its own right
        // and not just through its parent.
        window->show();
        QVERIFY2(!label->isVisible(), name);
        // A known text replaces whatever the label held, so the test also covers labels that the
        // route left empty.
        label->setText(QStringLiteral("testo nascosto"));
        QAccessibleInterface* iface = accessible(label);
        QVERIFY2(iface->state().invisible, name);
        for (const QString& text : everyText(iface))
            QVERIFY2(text.isEmpty(), name);
        // Reading from the window down covers the second way to the label, as a child met in the
        // tree.
        for (const QString& text : everyText(accessible(window)))
            QVERIFY2(!text.contains(QStringLiteral("testo nascosto")), name);
    }
}

// A plain message shows no icon: where the icon would be, a screen reader
// finds no label without words, only the message and its button.
void TestAccessibility::plainMessageHasNoEmptyLabel()
{
    TestEnvironment env;
    const QString message = QStringLiteral("Nessuna visita da stampare.");
    QStringList texts;
    int buttons = 0;
    // Set before the message is shown, because the box is modal: its parts can be read only from
    // here, and accept() then closes it so that Show returns.
    OnModal([&](QDialog* box) {
        QAccessibleInterface* iface = accessible(box);
        QCOMPARE(iface->role(), QAccessible::AlertMessage);
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* part = iface->child(i);
            if (!part || part->state().invisible)
                continue;
            // An icon label without words would add an empty string to texts, and the comparison
            // with the single message would fail.
            if (part->role() == QAccessible::StaticText || part->role() == QAccessible::Graphic)
                texts.append(part->text(QAccessible::Name));
            else if (part->role() == QAccessible::Grouping)
                buttons += part->childCount();
        }
        box->accept();
    });
    // The real box is needed for this one call. Interception is back on before any comparison in
    // this function, so a failure cannot leave it off for the tests that follow.
    MsgBox::interceptForTests(false);
    MsgBox::Show(message);
    MsgBox::interceptForTests(true);
    QCOMPARE(texts, QStringList{message});
    QCOMPARE(buttons, 1);
}

// The views a screen reader would otherwise announce without a name: the
// names offered while typing a visitor, the privacy notice's text, the
// registers past their period.
void TestAccessibility::listsAndEditorsOfTheDeskAreNamed()
{
    TestEnvironment env;
    // UTF-8 with a byte order mark, one visitor per line, and a tab before a second field that may
    // be empty. The escape \xBF ends at the M only because M is not a hexadecimal digit; a name
    // starting with A to F would need the literal split.
    env.writeFile(QStringLiteral("Visitatori_Attesi_del_05_03_2024.txt"),
                  "\xEF\xBB\xBFMario Rossi\tsala A\r\nMarta Bo\t\r\n");
    Register reg(env);
    reg.open();
    // Copied out of the handler and compared after the dialog. It stays empty if the handler
    // stopped early, so that fails as well.
    QString offered;
    OnModal([&](QDialog* entry) {
        // The completer reacts to typing in the focused field, so the dialog is made active and
        // the field focused before the keys are sent. "Ma" begins both names in the file.
        QApplication::setActiveWindow(entry);
        auto* name = child<QLineEdit>(entry, "txtVisitatore");
        name->setFocus();
        QTest::keyClicks(name, "Ma");
        auto* completer = entry->findChild<QCompleter*>(QStringLiteral("cmpVisitatore"));
        QVERIFY(completer);
        // The list of names may open a moment after the last key, so its appearance is waited for.
        QTRY_VERIFY(completer->popup()->isVisible());
        QAccessibleInterface* popup = accessible(completer->popup());
        QCOMPARE(popup->role(), QAccessible::List);
        offered = popup->text(QAccessible::Name);
        // The popup is a window of its own and is put away before the entry dialog ends.
        completer->popup()->hide();
    });
    reg.click("cmdAggiungi");
    QCOMPARE(offered, u"Visitatori attesi con questo nome"_qs);

    QWidget owner;
    // Declared after owner and so destroyed before it. It is shown without blocking, which lets
    // the test read it in line and not from a handler.
    TfrmInformativa notice(&owner);
    notice.show();
    QAccessibleInterface* text = accessible(child<QPlainTextEdit>(&notice, "txtInformativa"));
    QCOMPARE(text->role(), QAccessible::EditableText);
    QCOMPARE(text->text(QAccessible::Name), u"Testo dell'informativa sulla privacy"_qs);

    // Settings and register must both be on disk before CheckAfterLogin runs, since the retention
    // window is expected to open because of them. The register is a year and a day older than the
    // date of the visitor file above.
    QVERIFY(Settings::Write(PasswordStore::Path(), {u"Sede"_qs, {}, {}, 6}));
    env.writeFile(QStringLiteral("Registro_Visite_del_04_03_2023.acx"),
                  "Ingresso: 09:05   Mario Rossi\r\n");
    QString registers;
    OnModal([&](QDialog* retention) {
        // Found by type and not by object name; the null check stops the handler if the window has
        // no list.
        auto* list = retention->findChild<QAbstractItemView*>();
        QVERIFY(list);
        registers = accessible(list)->text(QAccessible::Name);
    });
    // registers is compared right after this call, so the retention window has to open and be read
    // by the handler before it returns.
    TfrmConservazione::CheckAfterLogin(&owner);
    QCOMPARE(registers, u"Registri da eliminare"_qs);
}

// Supplies a main function that creates the application object and runs every test slot. The moc
// output is included after it because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same unit.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
