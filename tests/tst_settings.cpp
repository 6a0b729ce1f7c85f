/*
 * Works the settings, password, retention, privacy notice and change log windows as a user would,
 * then checks the files they leave and the message boxes they showed. A modal dialog holds up the
 * code that opens it, so a test hands its steps to OnModal() first and opens the dialog
 * afterwards; the steps run while the opening call is still waiting. TestEnvironment supplies the
 * files, the clock, the recorded boxes and the file faults. WriteStore() comes before whatever
 * reads the password or the settings.
 */
#include "RegisterFixture.h"
#include "TestSupport.h"

#include "PdfText.h"
#include "app/Screens.h"
#include "core/access/PasswordStore.h"
#include "core/privacy/ChangeLog.h"
#include "core/privacy/Settings.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"
#include "gui/access/CambiaPassword.h"
#include "gui/access/Password.h"
#include "gui/privacy/Impostazioni.h"
#include "gui/privacy/Informativa.h"
#include "gui/privacy/RegistroModifiche.h"
#include "gui/start/Avvio.h"
#include "widgets/Navigation.h"
#include "widgets/TImage.h"
#include "widgets/TListBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Password and settings share this file. Tests compare its bytes before and after a save to see
// what was added.
const char StoreName[] = "unins000.dll";

// With 0 months the store holds a password and no settings, which the settings window shows as
// "senza limite". The password goes first, as the settings are added behind it in the same file.
void WriteStore(const TestEnvironment& env, int months)
{
    QVERIFY(PasswordStore::WritePassword(env.file(QString::fromLatin1(StoreName)), u"accolix"));
    if (months > 0)
        QVERIFY(Settings::Write(PasswordStore::Path(),
                                {"Sede Nord", "Rossi S.p.A.", "dpo@rossi.it", months}));
}

// click() runs the button's slot before it returns, so a dialog opened by the slot is over by
// then. On a disabled button it does nothing.
void Click(QWidget* window, const char* name)
{
    QPushButton* button = child<QPushButton>(window, name);
    QVERIFY2(button, name);
    button->click();
}

// Logs in through the login window and lets the start menu settle.
void LogIn(Screens& screens)
{
    screens.MainForm()->show();
    screens.frmPassword()->txtPassword()->setText(QStringLiteral("accolix"));
    Click(screens.frmPassword(), "cmdOK");
    QVERIFY(screens.frmAvvio()->isVisible());
    // Work queued when the menu shows can queue more in turn, so several rounds are run before the
    // caller counts the dialogs that appeared.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Gives the class of the actual window, though the handler gets it as a plain QDialog.
QString ClassOf(const QDialog* dialog)
{
    return QString::fromLatin1(dialog->metaObject()->className());
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void confirmationRefusesAWrongPassword();
    void settingsAreSavedAndLogged();
    void sharingIsOffAndWrittenOnlyWhenChanged();
    void connectionTestAnswersWithoutWaiting();
    void retentionAfterLogin_data();
    void retentionAfterLogin();
    void noticePrintsOnOnePage();
    void changeLogFailureIsToldOnce();
    void aSharedRegistersLogNamesTheDesk();
    void changeLineIsOnTheDiskBeforeTheChange_data();
    void changeLineIsOnTheDiskBeforeTheChange();
};

void TestSettings::confirmationRefusesAWrongPassword()
{
    TestEnvironment env;
    WriteStore(env, 0);
    Screens screens;
    screens.CreateAll();
    // Goes straight to the start menu without logging in, so the one password asked for in this
    // test is that of the confirmation.
    Navigation::SwitchScreen(screens.frmPassword(), screens.frmAvvio());

    // Filled inside the handlers and compared after the click on the image has returned. A handler
    // that never ran leaves them empty and so fails the test.
    QStringList opened;
    QList<MsgBox::Shown> boxes;
    OnModal([&](QDialog* confirm) {
        opened << ClassOf(confirm);
        QCOMPARE(confirm->windowTitle(), QStringLiteral(" Accolix - Conferma password"));
        QCOMPARE(confirm->size(), QSize(388, 214));
        auto* field = child<QLineEdit>(confirm, "txtPassword");
        // OK can be clicked only with some text in the field. A wrong password empties the field,
        // so OK is disabled again below.
        QVERIFY(!child<QPushButton>(confirm, "cmdOK")->isEnabled());
        field->setText(QStringLiteral("sbagliata"));
        Click(confirm, "cmdOK");
        // Taken before the right password is entered, so the list holds just what the wrong one
        // caused.
        boxes = env.takeBoxes();
        QVERIFY(confirm->isVisible());
        QVERIFY(field->text().isEmpty());
        QVERIFY(!child<QPushButton>(confirm, "cmdOK")->isEnabled());
        // The handler for the settings window must be in place before the right password is
        // confirmed, because that click opens the window.
        OnModal([&](QDialog* settings) {
            opened << ClassOf(settings);
            QCOMPARE(settings->windowTitle(), QStringLiteral(" Accolix - Impostazioni"));
        });
        // Accepted for the stored "accolix": neither letter case nor blanks at the ends count.
        field->setText(QStringLiteral("  ACCOLIX "));
        Click(confirm, "cmdOK");
    });
    child<TImage>(screens.frmAvvio(), "imgImpostazioni")->click();
    QCOMPARE(opened, (QStringList{"TfrmConfermaPassword", "TfrmImpostazioni"}));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Attenzione: password errata."));
}

void TestSettings::settingsAreSavedAndLogged()
{
    TestEnvironment env;
    WriteStore(env, 0);
    const QByteArray store = env.readFile(QString::fromLatin1(StoreName));
    QWidget owner;
    OnModal([&](QDialog* settings) {
        QCOMPARE(child<QSpinBox>(settings, "txtConservazione")->text(),
                 QStringLiteral("senza limite"));
        QCOMPARE(child<QLineEdit>(settings, "txtSede")->maxLength(), 60);
        child<QLineEdit>(settings, "txtSede")->setText(QStringLiteral("Sede Nord"));
        child<QLineEdit>(settings, "txtTitolare")->setText(QStringLiteral("Rossi S.p.A."));
        child<QSpinBox>(settings, "txtConservazione")->setValue(6);
        Click(settings, "cmdSalva");
        QVERIFY(!settings->isVisible());
    });
    Navigation::OpenDialog<TfrmImpostazioni>(&owner);
    const QByteArray saved = env.readFile(QString::fromLatin1(StoreName));
    // The settings are added after the bytes already there, so the password part of the store is
    // unchanged.
    QVERIFY(saved.startsWith(store));
    QCOMPARE(Settings::Read(PasswordStore::Path())->conservazioneMesi, 6);
    const QByteArray log = env.readFile(QStringLiteral("Registro_Modifiche.txt"));
    // Tabs part the columns: kind, day, text before, text after. A settings change belongs to no
    // day, hence the two tabs in a row; a deletion by retention has its date there.
    QVERIFY(log.contains("\tModifica impostazioni\t\tSede: ; Titolare: ; Contatto: ; "
                         "Conservazione: senza limite\tSede: Sede Nord; Titolare: Rossi S.p.A.; "
                         "Contatto: ; Conservazione: 6 mesi\r\n"));
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestSettings::sharingIsOffAndWrittenOnlyWhenChanged()
{
    TestEnvironment env;
    WriteStore(env, 3);
    const QByteArray store = env.readFile(QString::fromLatin1(StoreName));
    QWidget owner;
    OnModal([&](QDialog* settings) {
        QCOMPARE(child<QGroupBox>(settings, "panCondivisione")->title(),
                 QStringLiteral("Registro condiviso"));
        QCheckBox* share = child<QCheckBox>(settings, "chkCondividi");
        // The texts as shown, their Alt letters aside.
        const auto shown = [](QString text) { return text.remove(QLatin1Char('&')); };
        QCOMPARE(shown(share->text()),
                 QStringLiteral("Condividi il registro con altre postazioni"));
        QVERIFY(!share->isChecked());
        const std::pair<const char*, const char*> captions[] = {
            {"titServer", "Server"},
            {"titPorta", "Porta"},
            {"titDatabase", "Database"},
            {"titPostazione", "Nome della postazione"},
            {"titCertificato", "Certificato"},
            {"titChiave", "Chiave"},
            {"titAutorita", "Autorità di certificazione"}};
        for (const auto& [name, text] : captions)
            QCOMPARE(shown(child<QLabel>(settings, name)->text()), QString::fromUtf8(text));
        QCOMPARE(shown(child<QPushButton>(settings, "btnProvaConnessione")->text()),
                 QStringLiteral("Prova connessione"));
        // The store says nothing about sharing yet, so these are the values the window offers by
        // itself.
        QCOMPARE(child<QSpinBox>(settings, "txtPorta")->value(), 5432);
        QCOMPARE(child<QLineEdit>(settings, "txtDatabase")->text(), QStringLiteral("accolix"));
        QCOMPARE(child<QLineEdit>(settings, "txtCertificato")->text(),
                 QStringLiteral("Postazione.crt"));
        QCOMPARE(child<QLineEdit>(settings, "txtChiave")->text(), QStringLiteral("Postazione.key"));
        QCOMPARE(child<QLineEdit>(settings, "txtAutorita")->text(), QStringLiteral("Autorita.crt"));
        Click(settings, "cmdSalva");
    });
    Navigation::OpenDialog<TfrmImpostazioni>(&owner);
    // Nothing changed: the store stays byte for byte.
    QCOMPARE(env.readFile(QString::fromLatin1(StoreName)), store);

    // Only the switch, the server and the desk are filled in; port, database and file names stay
    // as offered.
    OnModal([&](QDialog* settings) {
        child<QCheckBox>(settings, "chkCondividi")->setChecked(true);
        child<QLineEdit>(settings, "txtServer")->setText(QStringLiteral("registro.example.com"));
        child<QLineEdit>(settings, "txtPostazione")->setText(QStringLiteral("Ingresso-Nord"));
        Click(settings, "cmdSalva");
    });
    Navigation::OpenDialog<TfrmImpostazioni>(&owner);
    const QByteArray saved = env.readFile(QString::fromLatin1(StoreName));
    QVERIFY(saved.startsWith(store));
    // Members not set here keep the defaults of Settings::Sharing, so the comparison also shows
    // that the fields left alone in the window were saved with those values.
    Settings::Sharing expected;
    expected.active = true;
    expected.server = QStringLiteral("registro.example.com");
    expected.desk = QStringLiteral("Ingresso-Nord");
    QCOMPARE(Settings::ReadSharing(PasswordStore::Path()), expected);
    // Saving the sharing part must keep the 3 months written at the start.
    QCOMPARE(Settings::Read(PasswordStore::Path())->conservazioneMesi, 3);
    QVERIFY(env.readFile(QStringLiteral("Registro_Modifiche.txt"))
                .contains("\tModifica impostazioni\t\tRegistro condiviso: no; Server: ; "));
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestSettings::connectionTestAnswersWithoutWaiting()
{
    TestEnvironment env;
    WriteStore(env, 0);
    QWidget owner;
    // The store names no server, so the answer is known without one running and the test needs no
    // network.
    OnModal([&](QDialog* settings) {
        QPushButton* test = child<QPushButton>(settings, "btnProvaConnessione");
        QLabel* answer = child<QLabel>(settings, "lblConnessione");
        test->click();
        // The click returns before the answer, which comes from the
        // connection's thread.
        QTRY_COMPARE_WITH_TIMEOUT(answer->text(),
                                  QStringLiteral("Connessione non riuscita: manca il nome del "
                                                 "server."),
                                  60000);
        QVERIFY(test->isEnabled());
        Click(settings, "cmdAnnulla");
    });
    Navigation::OpenDialog<TfrmImpostazioni>(&owner);
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestSettings::retentionAfterLogin_data()
{
    QTest::addColumn<QString>("button");
    // The answer to the question that "Elimina" asks. "Rimanda" asks nothing, so its value has no
    // effect there.
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("Elimina") << "btnElimina" << true;
    QTest::newRow("Elimina, then No") << "btnElimina" << false;
    QTest::newRow("Rimanda") << "btnRimanda" << false;
}

// The registers past the period are listed day by day with every file that
// goes; "Elimina" asks first, No being the default, and tells how many days
// went.
void TestSettings::retentionAfterLogin()
{
    QFETCH(QString, button);
    QFETCH(bool, confirmed);
    TestEnvironment env;
    env.setNow(QDateTime(QDate(2024, 9, 15), QTime(8, 30)));
    WriteStore(env, 6);
    // Six months before 15 September is 15 March. The 13th has to go and the 14th has to stay, so
    // the two days fix the limit to the day.
    const QDate old(2024, 3, 13);
    const QDate kept(2024, 3, 14);
    const QStringList lines = {VisitLine::Compose({"09:00", "Mario Rossi", "3", "10:00", ""})};
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(old), lines));
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(kept), lines));
    // A further file of the same day, which must be listed and deleted together with the register.
    const QString copy = VisitLine::DayFileName(old) + QStringLiteral(".esterno");
    env.writeFile(copy, "x\r\n");
    // A day of which only a roll call is left.
    const QString rollCall = QStringLiteral("Appello_del_12_03_2024_10_42.txt");
    env.writeFile(rollCall, "Mario Rossi\r\n");
    const QString keptRollCall = QStringLiteral("Appello_del_14_03_2024_10_42.txt");
    env.writeFile(keptRollCall, "Mario Rossi\r\n");
    // Files may go in one of the three rows only: "Elimina" answered with Yes. The checks at the
    // end of the loop all depend on this.
    const bool deletes = button == QLatin1String("btnElimina") && confirmed;

    // Two program starts on the same files. After a deletion the second finds nothing to ask
    // about; after No or "Rimanda" it must ask again.
    for (int start = 0; start < 2; ++start) {
        QStringList items;
        QString message;
        int asked = 0;
        bool openAfter = false;
        OnModal([&](QDialog* retention) {
            ++asked;
            QCOMPARE(retention->windowTitle(),
                     QStringLiteral(" Accolix - Conservazione dei registri"));
            message = child<QLabel>(retention, "lblMessaggio")->text();
            items = child<TListBox>(retention, "lstRegistri")->items();
            // The question appears inside the click, so its answer has to be set beforehand.
            if (button == QLatin1String("btnElimina"))
                MsgBox::setNextAnswerForTests(confirmed ? QMessageBox::Yes : QMessageBox::No);
            Click(retention, button.toLatin1().constData());
            // Noted before the window is closed here. After No it is still open, and "Rimanda"
            // ends it so that the login can go on.
            openAfter = retention->isVisible();
            if (openAfter)
                Click(retention, "btnRimanda");
        });
        Screens screens;
        screens.CreateAll();
        LogIn(screens);
        // Back to the start menu the same day: not asked again.
        screens.frmAvvio()->hide();
        screens.frmAvvio()->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // "Elimina" with Yes gives 1 on the first start and 0 on the second; the other rows give 1
        // both times.
        QCOMPARE(asked, deletes && start == 1 ? 0 : 1);
        const QList<MsgBox::Shown> boxes = env.takeBoxes();
        if (asked) {
            QCOMPARE(message, QStringLiteral("I registri seguenti hanno superato il periodo di "
                                             "conservazione di 6 mesi e saranno eliminati:"));
            // Oldest day first, each day followed by its indented files. 12 March has a roll call
            // but no register, and is listed all the same.
            QCOMPARE(items, (QStringList{"12/03/2024 - nessun registro", "    " + rollCall,
                                         "13/03/2024 - 1 visita",
                                         "    " + VisitLine::DayFileName(old), "    " + copy}));
            // Answered No, the window stays with its list.
            QCOMPARE(openAfter, button == QLatin1String("btnElimina") && !confirmed);
        }
        if (asked && button == QLatin1String("btnElimina")) {
            // Yes leads to the question and the report, No to the question alone.
            QCOMPARE(boxes.size(), confirmed ? 2 : 1);
            QCOMPARE(boxes[0].kind, MsgBox::Kind::Confirmation);
            // The 2 counts days, not files: 12 March with its roll call, and 13 March with two
            // files.
            QCOMPARE(boxes[0].text,
                     QStringLiteral("Eliminare definitivamente 2 registri giornalieri? I conteggi "
                                    "anonimi restano nelle statistiche."));
            QVERIFY(boxes[0].noByDefault);
            if (confirmed)
                QCOMPARE(boxes[1].text, QStringLiteral("Eliminati 2 registri giornalieri."));
        } else {
            QVERIFY(boxes.isEmpty());
        }
        // readFile() gives "<missing>" for a file that isn't there, so each line compares "is
        // gone" with "should be gone".
        QCOMPARE(env.readFile(VisitLine::DayFileName(old)) == "<missing>", deletes);
        QCOMPARE(env.readFile(copy) == "<missing>", deletes);
        QCOMPARE(env.readFile(rollCall) == "<missing>", deletes);
        QVERIFY(env.readFile(VisitLine::DayFileName(kept)) != "<missing>");
        QVERIFY(env.readFile(keptRollCall) != "<missing>");
        // The day's count, 1 visit, enters the statistics when its register is deleted, which is
        // what the question promises. Without a deletion there must be no such line.
        QCOMPARE(env.readFile(QStringLiteral("Statistiche.csv")).contains("\r\n13/03/2024;1;"),
                 deletes);
        // Still 2 after the second start: a start with nothing to delete adds no line to the log.
        QCOMPARE(env.readFile(QStringLiteral("Registro_Modifiche.txt"))
                     .count("Eliminazione per conservazione\t13/03/2024"),
                 deletes ? 2 : 0);
    }
}

void TestSettings::noticePrintsOnOnePage()
{
    TestEnvironment env;
    // Must exist before "btnStampa" is clicked, as it catches the print and keeps the PDF and the
    // page orientation for the checks below.
    PrintToPdf print(env, QStringLiteral("informativa.pdf"));
    QWidget owner;
    OnModal([&](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Accolix - Informativa sulla privacy"));
        Click(dialog, "btnStampa");
        Click(dialog, "btnChiudi");
    });
    // The notice gets its data directly from this call, so the test needs no store.
    Navigation::OpenDialog<TfrmInformativa>(&owner, [](TfrmInformativa& notice) {
        notice.Fill({"Sede Nord", "Rossi S.p.A.", "dpo@rossi.it", 6});
    });
    QCOMPARE(print.dialogs, 1);
    QCOMPARE(print.orientation, QPageLayout::Portrait);
    const QStringList pages = PdfText::Pages(print.pdf);
    QCOMPARE(pages.size(), 1);
    // Turns line breaks and runs of blanks into single blanks, so that a phrase broken over two
    // lines of the page is still found.
    const QString page = pages.first().simplified();
    for (const char* part :
         {"Informativa sul trattamento dei dati personali dei visitatori", "Sede Nord",
          "Titolare del trattamento: Rossi S.p.A.", "dpo@rossi.it", "conservati per 6 mesi",
          "Garante per la protezione dei dati personali", "Stampato il 05/03/2024"})
        QVERIFY2(page.contains(QString::fromUtf8(part)), part);
    // A brace left on the page would mean that a placeholder of the text was not filled in.
    QVERIFY(!page.contains(QLatin1Char('{')));
    // Nothing was edited, so nothing was written.
    QCOMPARE(env.readFile(QStringLiteral("Informativa.txt")), QByteArray("<missing>"));
}

void TestSettings::changeLogFailureIsToldOnce()
{
    TestEnvironment env;
    WriteStore(env, 0);
    // A folder under the log's name makes writing the log fail, while the store beside it can
    // still be written.
    QVERIFY(QDir().mkpath(env.file(QStringLiteral("Registro_Modifiche.txt"))));
    QWidget owner;
    // Two different values, because saving unchanged settings writes nothing and the second round
    // would then have no change to log.
    for (int months : {3, 4}) {
        OnModal([&](QDialog* settings) {
            child<QSpinBox>(settings, "txtConservazione")->setValue(months);
            Click(settings, "cmdSalva");
        });
        Navigation::OpenDialog<TfrmImpostazioni>(&owner);
    }
    const QList<MsgBox::Shown> boxes = env.takeBoxes();
    // Two failed log lines, one message. The settings are saved nevertheless, as the 4 months read
    // back show.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             QStringLiteral("Attenzione: impossibile aggiornare il registro delle modifiche."));
    QCOMPARE(Settings::Read(PasswordStore::Path())->conservazioneMesi, 4);
}

void TestSettings::changeLineIsOnTheDiskBeforeTheChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("fails");
    // Four kinds of change, each made once and failed once: eight rows.
    for (const char* change : {"deletion", "entry data", "password", "settings"})
        for (bool fails : {false, true})
            QTest::addRow("%s, %s", change, fails ? "change fails" : "change made")
                << QString::fromLatin1(change) << fails;
}

// The log's line of a change is synced before the change itself reaches the
// disk (its journal record, or the store put in place), and the line that it
// was completed follows it. A change that did not complete is shown as such.
void TestSettings::changeLineIsOnTheDiskBeforeTheChange()
{
    QFETCH(QString, change);
    QFETCH(bool, fails);
    TestEnvironment env;
    WriteStore(env, 0);
    const QString today = VisitLine::DayFileName(QDate(2024, 3, 5));
    env.writeFile(today,
                  (VisitLine::Compose({"09:00", "Mario Rossi", "3", "", ""}) + "\r\n").toLatin1());
    const bool ofTheRegister = change == "deletion" || change == "entry data";
    // Where the change reaches the disk.
    const QString changed = env.file(ofTheRegister ? today + ".recovery" : "unins000.dll");
    const FileFault::Call made = ofTheRegister ? FileFault::Call::Sync : FileFault::Call::Rename;
    QStringList order;
    // Sees the file calls as they happen: 0 lets a call go ahead, EIO makes it fail. Syncs of the
    // log are noted but never failed, so the log's line gets through even in the rows where the
    // change doesn't.
    env.setFault([&](FileFault::Call call, const QString& path) {
        if (call == FileFault::Call::Sync && path == ChangeLog::Path())
            order << "log";
        if (call != made || path != changed)
            return 0;
        order << "change";
        return fails ? EIO : 0;
    });

    QWidget owner;
    ChangeLog::Kind kind = ChangeLog::Kind::SettingsChanged;
    if (ofTheRegister) {
        Register reg(env);
        reg.open();
        // Both buttons work on the selected line, so one has to be selected first.
        reg.list->setItemIndex(0);
        if (change == "deletion") {
            kind = ChangeLog::Kind::LineDeleted;
            MsgBox::setNextAnswerForTests(QMessageBox::Yes);
            reg.click("cmdElimina");
        } else {
            kind = ChangeLog::Kind::EntryChanged;
            OnModal([](QDialog* exit) {
                child<QLineEdit>(exit, "txtVisitatore")->setText(QStringLiteral("Mario Bianchi"));
                child<QLineEdit>(exit, "txtOraUscita")->setText(QStringLiteral("10:30"));
                Click(exit, "btnApplica");
            });
            reg.click("cmdModifica");
        }
        // Holds in the failing rows too: the list on screen shows the change although its journal
        // record could not be synced.
        QCOMPARE(reg.list->count(), change == "deletion" ? 0 : 1);
    } else if (change == "password") {
        kind = ChangeLog::Kind::PasswordChanged;
        Screens screens;
        screens.CreateAll();
        TfrmCambiaPassword* window = screens.frmCambiaPassword();
        Navigation::SwitchScreen(screens.frmPassword(), window);
        // Must match the password from WriteStore(), or the change would be refused before it
        // reached the disk.
        child<QLineEdit>(window, "txtPasswordOld")->setText(QStringLiteral("accolix"));
        child<QLineEdit>(window, "txtPasswordNew")->setText(QStringLiteral("nuova"));
        child<QLineEdit>(window, "txtConferma")->setText(QStringLiteral("nuova"));
        Click(window, "cmdOK");
    } else {
        OnModal([](QDialog* settings) {
            child<QSpinBox>(settings, "txtConservazione")->setValue(3);
            Click(settings, "cmdSalva");
        });
        Navigation::OpenDialog<TfrmImpostazioni>(&owner);
    }
    // Lifted before the log is read back. The boxes are dropped because the failing rows may show
    // some and this test is about the order on disk.
    env.setFault({});
    env.takeBoxes();
    // Only the first entry is compared, as the line telling of the completion can sync the log
    // again after the change. value(0) gives an empty text if nothing was noted, where an index
    // would be out of range.
    QCOMPARE(order.value(0), QStringLiteral("log"));
    QVERIFY(order.contains("change"));

    const Result<QList<ChangeLog::Event>> events = ChangeLog::Read();
    QVERIFY(events);
    // The change and its completion are separate lines in the file but are read back as one event,
    // the second line showing as its done flag.
    QCOMPARE(events->size(), 1);
    QCOMPARE(events->first().kind, kind);
    QCOMPARE(events->first().done, !fails);
    QString shown;
    OnModal([&](QDialog* log) {
        shown = child<QPlainTextEdit>(log, "txtRegistro")->toPlainText();
        Click(log, "btnChiudi");
    });
    Navigation::OpenDialog<TfrmRegistroModifiche>(&owner);
    const QString heading = shown.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(heading.contains(ChangeLog::KindText(kind)), qPrintable(heading));
    // The heading ends this way just when the completion is absent from the log, so a failed
    // change can be told from one that was made.
    QCOMPARE(heading.endsWith(QStringLiteral(" - esito non registrato")), fails);
}

// Shared with other desks: each change names the desk that made it, and an
// edit another desk's later edit replaced is kept with both texts.
void TestSettings::aSharedRegistersLogNamesTheDesk()
{
    TestEnvironment env;
    QWidget owner;
    // In order: time, kind, day of the register, text before, text after. The desk is set
    // separately below.
    ChangeLog::Event replaced{QDateTime(QDate(2024, 3, 5), QTime(9, 30)),
                              ChangeLog::Kind::EditReplaced, QDate(2024, 3, 5),
                              QStringLiteral("Ditta Rossi"), QStringLiteral("Ditta Verdi")};
    replaced.desk = QStringLiteral("sud");
    QVERIFY(ChangeLog::Append(replaced));
    // Finds the event by its time, so it takes the very time that Append() wrote.
    QVERIFY(ChangeLog::Done(replaced.at));
    QCOMPARE(*ChangeLog::Read(), QList<ChangeLog::Event>{replaced});
    QString shown;
    OnModal([&](QDialog* log) {
        shown = child<QPlainTextEdit>(log, "txtRegistro")->toPlainText();
        Click(log, "btnChiudi");
    });
    Navigation::OpenDialog<TfrmRegistroModifiche>(&owner);
    // Sections 0 to 2 are the first three lines: the heading with the desk at its end, then the
    // replaced text and the one that took its place.
    QCOMPARE(shown.section(QLatin1Char('\n'), 0, 2),
             QStringLiteral("05/03/2024 09:30:00 - Modifica sostituita da un'altra postazione - "
                            "registro del 05/03/2024 - postazione sud\n"
                            "    prima: Ditta Rossi\n"
                            "    dopo:  Ditta Verdi"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
