/*
 * Checks the help texts, the help, info and credits windows, and the finished PDF guide. The
 * window tests share one path: a TestEnvironment is made, then a Program with the start menu
 * shown, then a handler is registered with OnModal and a click opens the dialog in which the
 * handler does its checks. The environment records what is handed to the system and which message
 * boxes came up, and the tests read these records once the click has returned. The text tests use
 * HelpTopics directly, and the guide tests read the built file through command-line PDF tools.
 */
#include "PdfText.h"
#include "TestSupport.h"

#include "app/Screens.h"
#include "core/BuildSettings.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/help/Guida.h"
#include "gui/help/HelpTopics.h"
#include "gui/register/Visite_Giornaliere.h"
#include "gui/start/Avvio.h"
#include "gui/start/Info.h"
#include "gui/start/Splash.h"
#include "widgets/Look.h"
#include "widgets/TImage.h"
#include "widgets/TText.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QColor DarkBlue = Look::argb(0xFF00008B);
const QColor Orange = Look::argb(0xFFFFA500);

// The whole text expected from a click on the mail address or its envelope, with the surrounding
// quotation marks as part of it. The blanks and accents of the message stay as typed;
// linksHandOver looks at the resulting URL separately.
const QString MailLink =
    QStringLiteral("\"mailto:") + QString::fromUtf8(BuildSettings::ContactEmail) +
    QStringLiteral("?subject=Software Accolix&body=Salve, desidererei avere le seguenti "
                   "informazioni sul software in oggetto:\"");

// Screens that have a help button; the date selection and the viewer are told apart because their
// windows and buttons differ, though their help topic is the same.
enum class Screen { StartMenu, Register, DateSelection, Viewer };
// Dialogs the start menu opens from its pictures; openFromStartMenu maps each value to the picture
// to click.
enum class Window { Help, Info, Credits };

HelpTopics::Topic topicOf(Screen screen)
{
    switch (screen) {
    case Screen::StartMenu:
        return HelpTopics::StartMenu();
    case Screen::Register:
        return HelpTopics::Register();
    case Screen::DateSelection:
    case Screen::Viewer:
        return HelpTopics::Archive();
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a screen added later.
    return {};
}

// The screens with the start menu shown; the pointer reaches every control
// only at the windows' designed size.
struct Program
{
    Screens screens;

    Program()
    {
        // The windows are created before the first of them is asked for and shown.
        screens.CreateAll();
        show(screens.frmAvvio());
    }

    static void show(QWidget* window)
    {
        window->show();
        // A window that opened maximized or full screen would not keep the size set next, so it is
        // put in its normal state first.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1016, 713);
        // Clicks are sent only once the window is really on the screen. A failure here leaves just
        // this helper: the test is marked as failed but its next lines still run.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // The screen and its help button.
    std::pair<QWidget*, TImage*> screen(Screen which)
    {
        // Starts from the values for the start menu and changes only what differs. The date
        // selection names its button like the start menu does, while the register and the viewer
        // call theirs btnGuida.
        QWidget* window = screens.frmAvvio();
        const char* button = "imgGuida";
        switch (which) {
        case Screen::StartMenu:
            break;
        case Screen::Register:
            window = screens.frmVisite_Giornaliere();
            button = "btnGuida";
            break;
        case Screen::DateSelection:
            window = screens.frmMenuStorico();
            break;
        case Screen::Viewer:
            window = screens.frmStorico_Visite();
            button = "btnGuida";
            break;
        }
        // The constructor has already shown the start menu. Another screen is shown here, and
        // again whenever this is called for it.
        if (window != screens.frmAvvio())
            show(window);
        return {window, child<TImage>(window, button)};
    }

    // Opens a window from the start menu and runs f in it while it is shown.
    void openFromStartMenu(Window which, std::function<void(QDialog*)> f)
    {
        const char* picture = which == Window::Help   ? "imgGuida"
                              : which == Window::Info ? "imgInfo"
                                                      : "imgCopyright";
        // Set by the handler to prove that it ran. Without it, a click that opens nothing would
        // skip every check in f and the test would pass.
        bool ran = false;
        // Registered before the click, since the dialog is modal and has come and gone by the time
        // the click returns. That also lets the handler refer to local variables.
        OnModal([&](QDialog* dialog) {
            ran = true;
            f(dialog);
        });
        QTest::mouseClick(child<TImage>(screens.frmAvvio(), picture), Qt::LeftButton);
        QVERIFY(ran);
    }
};

// The help, info and credits windows give their text link the same name, so one lookup serves them
// all.
TText* link(QDialog* dialog)
{
    return child<TText>(dialog, "lnkWeb");
}

} // namespace

// The tests share no members. Those that open windows build their own environment and program, so
// a test can be run alone or in another order.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void topicBodies_data();
    void topicBodies();
    void registerTopicTellsOfTheDesk();
    void startMenuTopicTellsOfTheStatisticsTable();
    void initialPasswordIsNamed();
    void sharingIsExplained();
    void theNetworkIsExplainedWithTheRegister();
    void freshHelpWindowOnEachScreen_data();
    void freshHelpWindowOnEachScreen();
    void helpWindowLook();
    void layout_data();
    void layout();
    void linksHandOver_data();
    void linksHandOver();
    void guideWithoutPdfProgram_data();
    void guideWithoutPdfProgram();
    void linkColours_data();
    void linkColours();
    void guideIsBuiltWithText();
    void guideShowsEveryWindow();
};

// Each topic pinned by its title, its number of paragraphs and its first and
// last paragraph, word for word, and the keyboard shortcut it tells of.
void TestHelp::topicBodies_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("shortcut");

    // Takes the texts as UTF-8 and decodes them here, so the accented letters in the literals
    // below arrive intact.
    const auto row = [](const char* name, const HelpTopics::Topic& topic, const char* title,
                        int paragraphs, const char* first, const char* last,
                        const char* shortcut = "") {
        QTest::newRow(name) << topic.title << topic.body << QString::fromUtf8(title) << paragraphs
                            << QString::fromUtf8(first) << QString::fromUtf8(last)
                            << QString::fromUtf8(shortcut);
    };
    row("start menu", HelpTopics::StartMenu(), "Uno sguardo a Accolix.", 17,
        "Accolix è un software studiato per rilevare i dati dei visitatori al loro arrivo e "
        "quando lasciano la sede e per conservare un archivio storico delle visite. Il "
        "programma si presta anche all'accoglienza di chi partecipa a convegni, assemblee o "
        "conferenze, perché registra l'ingresso e l'uscita di ciascun partecipante. È quindi "
        "utile sia alla reception di una sede aziendale sia al personale di accoglienza di una "
        "sede congressuale, per tenere traccia degli arrivi e delle partenze di visitatori o "
        "di partecipanti a riunioni, incontri informativi, congressi e presentazioni "
        "commerciali.",
        "Accolix è quindi l'applicazione ideale per chiunque abbia bisogno di rilevare la "
        "presenza temporanea di ospiti e persone esterne nell'ambito di una realtà lavorativa "
        "o di un contesto culturale. L'utente resterà piacevolmente sorpreso da quanto poco "
        "tempo occorra per imparare a usarlo.");
    // The last paragraph is taken from HelpTopics, so this row pins where it stands and not its
    // wording. The pointer from qPrintable lives until the end of this statement, which is enough
    // because row makes its own copy.
    row("register", HelpTopics::Register(), "Applicazione Registro visite odierne.", 11,
        "L'app Registro visite odierne è quella che l'operatore preposto alla ricezione dei "
        "visitatori deve usare per registrare l'ingresso e l'uscita di ogni persona. All'arrivo "
        "di un visitatore occorre premere il pulsante Registra ingresso e indicare, nella "
        "finestra che si apre, l'ora di arrivo, il nominativo del visitatore, il numero del "
        "pass consegnato ed eventuali note (ad esempio la targa dell'auto, il motivo della "
        "visita o un numero di cellulare), quindi premere Aggiungi voce all'elenco: i dati del "
        "visitatore compaiono in fondo all'elenco della giornata.",
        qPrintable(HelpTopics::NetworkParagraph()), "Ctrl+E");
    row("archive", HelpTopics::Archive(), "Applicazione Archivio storico visite.", 6,
        "L'app Archivio storico visite mette a disposizione un ambiente di sola consultazione "
        "nel quale è possibile visualizzare il registro delle visite con riferimento a una "
        "qualsiasi data. Per consultare lo storico occorre selezionare la data di interesse e "
        "premere Visualizza riepilogo visite giornaliere.",
        "Il pulsante Esporta CSV... permette di salvare le visite della giornata visualizzata, "
        "oppure quelle trovate con la ricerca, in un file che si apre direttamente con un "
        "foglio di calcolo. Il programma propone un nome per il file nella cartella Documenti "
        "(o, dove questa manca, nella cartella personale dell'utente); "
        "nel file ogni visita occupa una riga, con la data, l'ora di ingresso, il nominativo, "
        "il numero del pass, l'ora di uscita e le note in colonne separate.",
        "Ctrl+F");
}

void TestHelp::topicBodies()
{
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, expectedTitle);
    QFETCH(int, paragraphs);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, shortcut);

    QCOMPARE(title, expectedTitle);
    // Paragraphs are separated by exactly one blank line. With three line breaks in a row the next
    // part would begin with a line break, and with four there would be an empty part between; the
    // loop below rejects both.
    const QStringList parts = body.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(parts.size(), paragraphs);
    for (const QString& part : parts) {
        QVERIFY2(!part.isEmpty(), "no empty paragraph");
        QVERIFY2(!part.contains(QLatin1Char('\r')) && !part.contains(QLatin1Char('\n')),
                 qPrintable(part));
        QVERIFY2(part.endsWith(QLatin1Char('.')), qPrintable(part));
        // No blanks at either end, which would show as an indent or go unnoticed behind the full
        // stop.
        QCOMPARE(part.trimmed(), part);
    }
    QCOMPARE(parts.first(), first);
    QCOMPARE(parts.last(), last);
    QVERIFY2(body.contains(shortcut), qPrintable(shortcut));
}

void TestHelp::registerTopicTellsOfTheDesk()
{
    const QStringList parts = HelpTopics::Register().body.split(QStringLiteral("\r\n\r\n"));
    // Checked before the paragraphs are picked by position: the highest index used below is 9, the
    // tenth paragraph, and the eleventh is the one about the network.
    QCOMPARE(parts.size(), 11);
    QCOMPARE(parts[9],
             "Per stampare il badge di un visitatore basta selezionarne la voce e premere i tasti "
             "Ctrl+B, oppure scegliere Stampa badge dal menu che compare con il tasto destro del "
             "mouse. Nella finestra di stampa, sotto la stampante, si sceglie il formato: "
             "etichetta da 89 × 36 mm o tessera da 86 × 54 mm; il programma ricorda la stampante "
             "e il formato usati l'ultima volta. Un nominativo lungo si rimpicciolisce e, se "
             "occorre, va su due righe.");
    // This paragraph and the one on badges are pinned word for word; the others are checked for
    // key phrases only and may otherwise be reworded.
    QCOMPARE(
        parts[5],
        "In caso di emergenza è importante sapere in ogni momento chi si trova ancora all'interno "
        "della sede. Il numero dei visitatori presenti, cioè di quelli di cui non è ancora stata "
        "registrata l'uscita, compare in alto a destra, nella fascia del titolo, e si aggiorna a "
        "ogni ingresso, uscita o eliminazione. Un clic su Presenti, oppure la combinazione di "
        "tasti Ctrl+E, apre l'elenco dei visitatori ancora presenti: un doppio clic su un "
        "nominativo lo seleziona nel registro, così da poterne registrare subito l'uscita, e il "
        "pulsante Registra uscita apre direttamente la registrazione dell'uscita del visitatore "
        "selezionato, mentre il pulsante Stampa elenco porta su carta l'elenco da usare al punto "
        "di raccolta, con una casella da spuntare accanto a ogni persona.");
    // Tied to its position as well: the shortcut and the import button have to be in the seventh
    // paragraph, not just somewhere in the topic.
    QVERIFY(parts[6].contains("Ctrl+T") && parts[6].contains("Importa elenco..."));
    // The bulk actions of the expected visitors.
    for (const char* text : {"Cerca", "Registrare l'ingresso di 3 visitatori?", "Stampa badge...",
                             "ordine alfabetico"})
        QVERIFY2(parts[7].contains(QString::fromUtf8(text)), text);
    // The roll call's question and its end.
    for (const char* text :
         {"esercitazione o di un'emergenza", "Annulla", "Esc", "Termina appello chiede conferma"})
        QVERIFY2(parts[8].contains(QString::fromUtf8(text)), text);
    QVERIFY(parts[9].contains("Ctrl+B") && parts[9].contains("Stampa badge"));
}

void TestHelp::startMenuTopicTellsOfTheStatisticsTable()
{
    const QString body = HelpTopics::StartMenu().body;
    // Looked for in the whole body, so these phrases may move from one paragraph to another.
    for (const char* text : {"Mostra tabella", "Mostra grafici", "Invio",
                             "Premere Aggiorna per i dati del nuovo periodo", "010326"})
        QVERIFY2(body.contains(QString::fromUtf8(text)), text);
}

void TestHelp::initialPasswordIsNamed()
{
    // Picked by position. A paragraph added ahead of it moves it to 13, and the check of its
    // opening words below then fails, which tells that the index needs changing.
    const QString paragraph = HelpTopics::StartMenuParagraphs().at(12);
    QVERIFY(paragraph.startsWith(
        QStringLiteral("L'accesso al software è protetto da una password aggiornabile dall'utente "
                       "che può essere cambiata tutte le volte che si desidera.")));
    const QString password = QString::fromUtf8(BuildSettings::InitialPassword);
    QVERIFY(!password.isEmpty());
    // The password comes from the build settings and is looked for between quotation marks, so a
    // build with another password has to carry it into the help text.
    QVERIFY2(paragraph.contains(QLatin1Char('"') + password + QLatin1Char('"')),
             qPrintable(paragraph));
}

void TestHelp::sharingIsExplained()
{
    const QString paragraph = HelpTopics::StartMenuParagraphs().at(14);
    // Pins the place of the paragraph, the fifteenth of the start menu's topic; what it says is
    // checked by the phrases below.
    QCOMPARE(paragraph, HelpTopics::SharingParagraph());
    for (const char* text :
         {"Registro condiviso", "Prova connessione", "Condividi il registro con altre postazioni"})
        QVERIFY2(paragraph.contains(QString::fromUtf8(text)), text);
}

void TestHelp::theNetworkIsExplainedWithTheRegister()
{
    const QString topic = HelpTopics::Register().body;
    // The network paragraph has to close the topic. The phrases below are then looked for in the
    // whole topic, not in that paragraph alone.
    QVERIFY(topic.endsWith(HelpTopics::NetworkParagraph()));
    for (const char* text : {"In rete", "Fuori rete dalle", "registro delle modifiche"})
        QVERIFY2(topic.contains(QString::fromUtf8(text)), text);
}

void TestHelp::freshHelpWindowOnEachScreen_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::newRow("start menu") << Screen::StartMenu;
    QTest::newRow("today's register") << Screen::Register;
    QTest::newRow("date selection") << Screen::DateSelection;
    QTest::newRow("archive viewer") << Screen::Viewer;
}

void TestHelp::freshHelpWindowOnEachScreen()
{
    QFETCH(Screen, screen);
    // Declared before the program, so it is destroyed after it: the windows go while the
    // environment is still there.
    TestEnvironment env;
    Program program;
    // The first call shows the screen; the second shows it again and gives the button of that same
    // window.
    QWidget* window = program.screen(screen).first;
    TImage* button = program.screen(screen).second;
    QVERIFY(button);
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    const HelpTopics::Topic topic = topicOf(screen);

    // Opened twice on purpose: the first round leaves a scrolled text and an orange link behind,
    // and the second must find neither.
    for (int opening = 0; opening < 2; ++opening) {
        // Becomes null by itself when the dialog is destroyed, which tells a destroyed window from
        // one that is merely hidden.
        QPointer<QDialog> shown;
        bool opened = false;
        // Registered anew for each opening, before the click that needs it.
        OnModal([&](QDialog* dialog) {
            shown = dialog;
            opened = true;
            QVERIFY(qobject_cast<TfrmGuida*>(dialog));
            // The dialog belongs to the screen it was opened from, not always to the start menu.
            QCOMPARE(dialog->parentWidget(), window);
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
            QCOMPARE(child<QLabel>(dialog, "lblTitolo")->text(), topic.title);
            auto* memo = child<QPlainTextEdit>(dialog, "txtGuida");
            // The text box gives its lines back with a single line feed where the topic has a
            // carriage return as well. The replacement works on a copy, since replace changes the
            // string it is called on and the topic is used again.
            QCOMPARE(memo->toPlainText(), QString(topic.body).replace("\r\n", "\n"));
            // Help opens at the top. In the second round this would be the end of the text if the
            // window had been kept.
            QCOMPARE(memo->verticalScrollBar()->value(), 0);
            QCOMPARE(link(dialog)->color(), DarkBlue);

            // Traces that a reused window would still show at the next opening.
            memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
            link(dialog)->setColor(Orange);

            // The screen behind does not react while help is shown.
            QCOMPARE(QApplication::activeModalWidget(), dialog);
            // Closes the dialog from within the handler, as a user would, so that the click which
            // opened it can return.
            QTest::mouseClick(child<QPushButton>(dialog, "btnChiudi"), Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // A failed check in the handler leaves only the handler, so the test has to ask for it
        // here to stop.
        QVERIFY2(!QTest::currentTestFailed(), "in the help window");
        QVERIFY2(opened, "the button opens help");
        QVERIFY(shown.isNull()); // destroyed when it closed
        QVERIFY(window->isVisible());
    }
    // Showing help hands nothing to the system; only the links in it do.
    QVERIFY(env.opened.isEmpty());
}

void TestHelp::helpWindowLook()
{
    TestEnvironment env;
    Program program;
    program.openFromStartMenu(Window::Help, [](QDialog* dialog) {
        QCOMPARE(dialog->size(), QSize(670, 572));
        // The title bar asks for no close button.
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        auto* title = child<QLabel>(dialog, "lblTitolo");
        QCOMPARE(title->font().pixelSize(), 16);
        QVERIFY(title->font().bold());
        QCOMPARE(title->palette().color(QPalette::WindowText), Look::argb(0xFFDC143C));
        QVERIFY(!title->wordWrap());
        // Without word wrap the hint is the size of the title on one line, so a title in a larger
        // font or with more words makes the label grow instead of being cut.
        QCOMPARE(title->size(), title->sizeHint());
        auto* memo = child<QPlainTextEdit>(dialog, "txtGuida");
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->font().pixelSize(), 12);
        QVERIFY(memo->font().bold());
        // Longer than the box: it scrolls.
        QVERIFY(memo->verticalScrollBar()->maximum() > 0);
        TText* text = link(dialog);
        QCOMPARE(text->text(), QStringLiteral("Visualizza guida in formato PDF"));
        QCOMPARE(text->font().pixelSize(), 14);
        QVERIFY(text->font().underline());
        // The link is no larger than its text, so a click beside the words does not count as one
        // on the link.
        QCOMPARE(text->size(), text->sizeHint());
        QCOMPARE(text->cursor().shape(), Qt::PointingHandCursor);
    });
}

void TestHelp::layout_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // from the panel's corner; width -1: sized to its text

    // The window goes into the row's name because the dialogs share control names: "help imgLogo",
    // "info imgLogo" and "credits imgLogo" stay apart in the results.
    const auto row = [](Window window, const char* name, QRect place) {
        const char* in = window == Window::Help   ? "help"
                         : window == Window::Info ? "info"
                                                  : "credits";
        QTest::addRow("%s %s", in, name) << window << QString::fromLatin1(name) << place;
    };
    row(Window::Help, "shpSfondo", {8, 8, 625, 89});
    row(Window::Help, "imgLogo", {24, 16, 587, 69});
    row(Window::Help, "lblTitolo", {8, 104, -1, -1});
    row(Window::Help, "txtGuida", {8, 128, 625, 350});
    row(Window::Help, "imgPDF", {8, 496, 27, 27});
    row(Window::Help, "lnkWeb", {44, 500, -1, -1});
    row(Window::Help, "btnChiudi", {472, 490, 161, 38});
    row(Window::Info, "shpSfondo", {8, 8, 425, 72});
    row(Window::Info, "imgLogo", {24, 16, 392, 54});
    // Lies below the panel, which is 490 high in this window, as do the envelope and the mail
    // address. Their places are still given from the panel's corner.
    row(Window::Info, "btnChiudi", {280, 504, 161, 41});
    row(Window::Info, "imgEmail", {0, 516, 23, 16}); // 15,531 in the window
    row(Window::Info, "lnkWeb", {31, 513, -1, -1});  // 46,528 in the window
    row(Window::Credits, "imgLogo", {8, 8, 625, 380});
    row(Window::Credits, "imgWeb", {8, 400, 39, 36});
    row(Window::Credits, "lnkWeb", {54, 409, -1, -1});
    row(Window::Credits, "btnChiudi", {473, 402, 160, 34});
}

void TestHelp::layout()
{
    QFETCH(Window, window);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    TestEnvironment env;
    Program program;
    program.openFromStartMenu(window, [&](QDialog* dialog) {
        const QSize client = window == Window::Help   ? QSize(670, 572)
                             : window == Window::Info ? QSize(473, 579)
                                                      : QSize(661, 467);
        QCOMPARE(dialog->size(), client);
        auto* panel = child<QWidget>(dialog, "panContainer");
        if (window == Window::Info) {
            // The info panel has a fixed place, unlike the other two, because the button and the
            // mail link need the room beneath it.
            QCOMPARE(panel->geometry(), QRect(15, 15, 442, 490));
        } else {
            QCOMPARE(panel->size(), window == Window::Help ? QSize(642, 540) : QSize(642, 448));
            // Compares the centres with a margin for rounding. In the credits window 661 - 642
            // leaves 19 pixels, so one side gets 9 and the other 10, and the centres may be a
            // pixel apart in each direction.
            const QPoint offset = panel->geometry().center() - dialog->rect().center();
            QVERIFY2(offset.manhattanLength() <= 2, "the panel stays centred");
        }
        // Looked up as a plain widget, since the rows name pictures, labels, buttons and a text
        // box alike.
        auto* control = dialog->findChild<QWidget*>(name);
        QVERIFY(control);
        // Both corners are taken in the dialog's coordinates and subtracted, which gives the right
        // offset whether or not the control is a child of the panel. For the envelope that is
        // 15,531 less 15,15, hence 0,516.
        const QPoint at = control->mapTo(dialog, QPoint()) - panel->mapTo(dialog, QPoint());
        QCOMPARE(at, place.topLeft());
        // A row with width -1 still has its corner compared above; only the size comes from the
        // control's own hint, as it depends on the text and the fonts.
        if (place.width() >= 0)
            QCOMPARE(control->size(), place.size());
        else
            QCOMPARE(control->size(), control->sizeHint());
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), "not cut off");
        // What can be clicked is told from the control's name. Logos, backgrounds, the title and
        // the text box must keep the arrow, so a hand over something that does nothing fails too.
        const bool reacts = name.startsWith("btn") || name.startsWith("lnk") || name == "imgPDF" ||
                            name == "imgEmail" || name == "imgWeb";
        QCOMPARE(control->cursor().shape(), reacts ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
}

void TestHelp::linksHandOver_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("control");
    // The guide's path is known only once the test has its own program folder, so these rows leave
    // the expected text to the test.
    QTest::addColumn<bool>("guide"); // else: the expected text
    QTest::addColumn<QString>("expected");

    QTest::newRow("guide link") << Window::Help << "lnkWeb" << true << QString();
    QTest::newRow("guide icon") << Window::Help << "imgPDF" << true << QString();
    QTest::newRow("mail address") << Window::Info << "lnkWeb" << false << MailLink;
    QTest::newRow("envelope") << Window::Info << "imgEmail" << false << MailLink;
    QTest::newRow("host name") << Window::Credits << "lnkWeb" << false
                               << QString::fromUtf8(BuildSettings::Website);
    QTest::newRow("globe") << Window::Credits << "imgWeb" << false
                           << QString::fromUtf8(BuildSettings::Website);
}

void TestHelp::linksHandOver()
{
    QFETCH(Window, window);
    QFETCH(QString, control);
    QFETCH(bool, guide);
    QFETCH(QString, expected);
    TestEnvironment env;
    // The program folder of the tests holds a blank.
    QVERIFY(env.folder().contains(QLatin1Char(' ')));
    // The quotation marks keep a path with a blank in one piece. The folder already ends with a
    // separator: "/tmp/a b/" gives "/tmp/a b/Guida.pdf" in quotation marks.
    if (guide)
        expected = QLatin1Char('"') + env.folder() + QStringLiteral("Guida.pdf") + QLatin1Char('"');

    Program program;
    program.openFromStartMenu(window, [&](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QWidget*>(control), Qt::LeftButton);
        // The window stays open whatever the system makes of the text.
        QVERIFY(dialog->isVisible());
        // The press turned the link orange; by the end of the click it has to be dark blue again,
        // for the icon as for the text.
        QCOMPARE(link(dialog)->color(), DarkBlue);
    });
    // Compared as a list of one, so a click that hands its text over twice fails as well.
    QCOMPARE(env.opened, QStringList{expected});
    // The environment records the URL beside the text. value(0) gives an empty URL when nothing
    // was recorded, so the comparison fails instead of reading past the end.
    if (guide)
        QCOMPARE(env.openedUrls.value(0), QUrl::fromLocalFile(env.folder() + "Guida.pdf"));
    else if (window == Window::Info)
        QCOMPARE(env.openedUrls.value(0).scheme(), QStringLiteral("mailto"));
    // A link that could be opened brings up no message; the opposite case is in
    // guideWithoutPdfProgram.
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestHelp::guideWithoutPdfProgram_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("guide link") << "lnkWeb";
    QTest::newRow("guide icon") << "imgPDF";
}

// Where the system has no program for PDF files, the help window says so and
// where the guide is; it stays open.
void TestHelp::guideWithoutPdfProgram()
{
    QFETCH(QString, control);
    TestEnvironment env;
    // Makes the environment answer as a system that cannot open the file. It is set before the
    // click, which is when the answer is needed.
    env.systemOpens = false;
    Program program;
    program.openFromStartMenu(Window::Help, [&](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QWidget*>(control), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
    });
    // The attempt is recorded even though it fails, and it is made only once.
    QCOMPARE(env.opened.size(), 1);
    const QList<MsgBox::Shown> boxes = env.takeBoxes();
    // Checked before the first box is read, and also rules out a second message for the same
    // click.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(int(boxes[0].kind), int(MsgBox::Kind::Plain));
    QCOMPARE(boxes[0].text,
             u"Impossibile aprire la guida: nessun programma per i file PDF è installato. La "
             u"guida si trova nella cartella del programma: Guida.pdf."_qs);
}

void TestHelp::linkColours_data()
{
    // Each window appears with its text and its icon, because pressing either one has to colour
    // the text.
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("help text") << Window::Help << "lnkWeb";
    QTest::newRow("help icon") << Window::Help << "imgPDF";
    QTest::newRow("info text") << Window::Info << "lnkWeb";
    QTest::newRow("info icon") << Window::Info << "imgEmail";
    QTest::newRow("credits text") << Window::Credits << "lnkWeb";
    QTest::newRow("credits icon") << Window::Credits << "imgWeb";
}

void TestHelp::linkColours()
{
    QFETCH(Window, window);
    QFETCH(QString, control);
    TestEnvironment env;
    Program program;
    program.openFromStartMenu(window, [&](QDialog* dialog) {
        // May be the icon, while the colour is read from the text beside it.
        auto* pressed = dialog->findChild<QWidget*>(control);
        TText* text = link(dialog);
        QCOMPARE(text->color(), DarkBlue);
        // The colour shows in the text as drawn.
        const auto drawn = [text] {
            // Grabbing the widget draws it as it is now. One pixel of exactly the link's colour is
            // enough, since the smoothed edges of the letters have mixed shades.
            const QImage image = text->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) == text->color())
                        return true;
            return false;
        };

        QTest::mousePress(pressed, Qt::LeftButton);
        // The colour changes while the button is held down, before there is a click.
        QCOMPARE(text->color(), Orange);
        QVERIFY(drawn());
        // Released over the control, so this is a complete click and the first text handed over.
        QTest::mouseRelease(pressed, Qt::LeftButton);
        QCOMPARE(text->color(), DarkBlue);
        QVERIFY(drawn());

        // Released away from the link: no click, the colour is back all the same.
        QTest::mousePress(pressed, Qt::LeftButton);
        // The point is in the control's own coordinates, so -5,-5 lies just outside its upper left
        // corner.
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(text->color(), DarkBlue);

        // A click whose mouse-up went missing still leaves the link dark blue.
        QTest::mousePress(pressed, Qt::LeftButton);
        // Raises the click by name while the button is still held down, so the colour has to be
        // put back by the click itself and not by the release.
        QMetaObject::invokeMethod(pressed, "clicked");
        QCOMPARE(text->color(), DarkBlue);
        // Ends the press that is still open, away from the control so that it does not count as
        // another click.
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(-5, -5));
    });
    // Three presses, two texts handed over: one by the complete click and one by the click raised
    // by name. The releases outside the control add none.
    QCOMPARE(env.opened.size(), 2);
}

void TestHelp::guideIsBuiltWithText()
{
    // The guide is read from the build's program folder, not from a test folder, so it has to be
    // built before this test runs.
    const QString guide = QStringLiteral(ACCOLIX_BUILT_PROGRAM_DIR) + QStringLiteral("Guida.pdf");
    QVERIFY2(QFile::exists(guide), qPrintable(guide));
    // The final "-" sends the text to the standard output instead of a file beside the guide.
    const QString output = PdfText::Run(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-layout"), guide, QStringLiteral("-")});
    // pdftotext ends a page with a form feed, so three of them mean at least three pages.
    QVERIFY2(output.count(QLatin1Char('\f')) >= 3, "a guide of a few pages");
    // Line breaks and runs of blanks become single blanks, so that a phrase is found even where
    // the page wraps it.
    const QString text = output.simplified();
    for (const QString& expected :
         {QStringLiteral("Guida all'utilizzo del software"), QStringLiteral("Cambiare la password"),
          QStringLiteral("Registrare un ingresso"), QStringLiteral("Registrare un'uscita"),
          QStringLiteral("Eliminare una visita"), QStringLiteral("Cercare un visitatore"),
          QStringLiteral("Chi è presente in sede"), QStringLiteral("Stampa del riepilogo"),
          QStringLiteral("Archivio storico visite"), QStringLiteral("Copia di sicurezza"),
          QStringLiteral("Dove si trovano i file"),
          QStringLiteral("Cercare un visitatore in tutto l'archivio"),
          QStringLiteral("Esportare in un foglio di calcolo"),
          QStringLiteral("unins000.dll.accolix-tmp"),
          QStringLiteral("se questa cartella non esiste, nella cartella personale"),
          QStringLiteral("«") + QString::fromUtf8(BuildSettings::InitialPassword) +
              QStringLiteral("»")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
}

void TestHelp::guideShowsEveryWindow()
{
    const QString guide = QStringLiteral(ACCOLIX_BUILT_PROGRAM_DIR) + QStringLiteral("Guida.pdf");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    // Without both tools the test fails instead of being skipped, so a machine that lacks them
    // cannot pass off an unchecked guide.
    QVERIFY2(!pdftotext.isEmpty() && !pdfimages.isEmpty(),
             "pdftotext and pdfimages (Debian's poppler-utils) are needed to check the guide");

    QProcess text;
    text.start(pdftotext, {guide, QStringLiteral("-")});
    // Also false when the program did not start or took more than a minute. A run that ends with
    // an error still counts as finished; the captions missing from its output then fail the loop
    // below.
    QVERIFY(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    // Sixteen windows, the roll call in the list of those inside and its
    // question, the badges, the register of a desk in a network, and the
    // statistics' tables.
    const int windows = 21;
    for (int n = 1; n <= windows; ++n) {
        // The blank and the dash after the number are part of what is sought, so the caption of
        // figure 1 is not found in those of figures 10 to 19.
        const QString caption = QStringLiteral("Figura %1 – ").arg(n);
        QCOMPARE(words.count(caption), 1);
        // Written in lower case here and with a capital in the captions, so a caption does not
        // pass for a reference to itself.
        QVERIFY2(words.contains(QStringLiteral("figura %1").arg(n)), "referred to by the text");
    }
    // No caption may follow the last expected one: a window added to the guide needs the number
    // above raised.
    QVERIFY(!words.contains(QStringLiteral("Figura %1 – ").arg(windows + 1)));
    QVERIFY(!words.contains(QStringLiteral("{{")));

    // One picture per window, at least 200 dots per inch on the page.
    QProcess list;
    list.start(pdfimages, {QStringLiteral("-list"), guide});
    QVERIFY(list.waitForFinished(60000));
    // The list opens with two heading lines, the column names and a rule, which are dropped so
    // that one row is left for each picture.
    const QStringList rows = QString::fromUtf8(list.readAllStandardOutput())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    // Any further image in the guide, such as a logo, would add a row and fail here.
    QCOMPARE(rows.size(), windows);
    for (const QString& row : rows) {
        const QStringList columns = row.simplified().split(QLatin1Char(' '));
        // Column 12, counted from zero, is the horizontal resolution on the page and 13 the
        // vertical one. The number of columns is checked first, so a shorter row fails with its
        // text shown instead of being read past its end.
        QVERIFY2(columns.size() > 13 && columns[12].toInt() >= 200, qPrintable(row));
    }
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
