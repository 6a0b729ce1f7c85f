/*
 * Runs the login and password-change windows against a password store in a test folder, and checks
 * the store's reading and writing directly as well. A data function gives the rows, the test of
 * the same name lays the row's store on disk, creates the screens through Access, types and clicks
 * as a user would, then compares message boxes, fields, focus and the bytes left in the store. The
 * store has to be in place before the screens are created. The messages double as the outcome of a
 * row: login() and change() decide from them which state of the windows to expect. The last test
 * stands apart and compares pictures drawn ahead with the same ones drawn at paint.
 */
#include "TestSupport.h"

#include "app/Screens.h"
#include "core/BuildSettings.h"
#include "core/access/Crypt.h"
#include "core/access/PasswordStore.h"
#include "gui/access/CambiaPassword.h"
#include "gui/access/Password.h"
#include "gui/start/Avvio.h"
#include "widgets/TImage.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <optional>

namespace {

// In spite of its ending the store is a text file in INI form, with sections, keys and comment
// lines, which is why the tests can write it as plain bytes.
const QString StoreName = QStringLiteral("unins000.dll");
// The message texts are compared whole, so a change of one character in the program's wording has
// to be made here too. In login() this one also marks the case where the field is emptied; a read
// error leaves it filled.
const QString Wrong = QStringLiteral("Attenzione: password errata.");
const QString ReadError =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della "
                   "password. Si consiglia di reinstallare il software.");
const QString OldWrong = QStringLiteral("Attenzione: vecchia password errata.");
const QString NotConfirmed =
    QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. E' "
                   "necessario reinserire entrambi i valori.");
const QString NotAllowed =
    QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi.");
// An unreadable store gives this message in the change window but ReadError in the login window:
// the same bad pair appears in the rows of both tests with a different text.
const QString ModifyError =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica della "
                   "password. Si consiglia di reinstallare il software.");
const QString Done = QStringLiteral("Modifica della password completata con successo.");

// A file content that stands for a folder in the store's place.
const QByteArray Folder = "<folder>";

// Encodes the password exactly as given, without the trimming and upper-casing that WritePassword
// applies. Rows can therefore hold a store that the program would not write itself, such as one
// with blanks around the password.
QByteArray storeHolding(const QString& password)
{
    return "[Accesso]\r\nValore=" + Crypt::Encode(password).toLatin1() + "\r\n";
}

// A disk with no room left: any write of the store fails on the way.
struct FailingWrites
{
    // Takes a flag so that a data row can switch the failure on or off while the test keeps one
    // path. With false no limit is set and writes go through.
    explicit FailingWrites(bool on)
    {
        if (on)
            full.emplace(1);
    }
    // Optional because making a FileSizeLimit already sets the limit; an empty one leaves the disk
    // as it is. The tests give this object a block of its own around the action that has to fail.
    std::optional<FileSizeLimit> full;
};

// The screens as the program creates them, the login window shown.
struct Access
{
    // Held by reference: the environment must be declared before the Access object in a test, so
    // that it is destroyed after it.
    TestEnvironment& env;
    Screens screens;
    TfrmPassword* login = nullptr;
    TfrmCambiaPassword* change = nullptr;

    // A null store means no file at all, while an empty but non-null one would write an empty
    // file. The Folder marker makes a directory under the store's name, which can be neither read
    // nor written as a file.
    explicit Access(TestEnvironment& e, const QByteArray& store) : env(e)
    {
        if (store == Folder)
            QDir(env.folder()).mkdir(StoreName);
        else if (!store.isNull())
            env.writeFile(StoreName, store);
        // The window pointers are fetched after this call, since it makes the windows they point
        // to. They belong to the screens, and Access does not delete them.
        screens.CreateAll();
        login = screens.frmPassword();
        change = screens.frmCambiaPassword();
        screens.MainForm()->show();
    }

    QLineEdit* field() const { return login->txtPassword(); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(change, name); }
    QPushButton* button(QWidget* window, const char* name) const
    {
        return child<QPushButton>(window, name);
    }
    void click(QWidget* window, const char* name) const
    {
        QTest::mouseClick(button(window, name), Qt::LeftButton);
    }
    // Tells whether a field's frame is shown. The frame is a widget of its own behind the field,
    // so its visibility can be compared with the focus.
    bool highlighted(QWidget* window, const char* name) const
    {
        return child<QWidget>(window, name)->isVisible();
    }
    // Hands over the boxes shown since the last call, so a test that expects several messages in
    // turn has to ask after each action. A box of another kind adds an entry of its own, which
    // makes the comparison with a list of one text fail.
    QStringList boxes() const
    {
        QStringList texts;
        for (const MsgBox::Shown& box : env.takeBoxes()) {
            if (box.kind != MsgBox::Kind::Plain)
                texts.append(QStringLiteral("<not a plain box>"));
            texts.append(box.text);
        }
        return texts;
    }
    // Fills the fields without pressing OK. A test that cares which field has the focus sets or
    // checks it afterwards.
    void fillChange(const QString& old, const QString& nw, const QString& confirmation) const
    {
        TypeText(edit("txtPasswordOld"), old);
        TypeText(edit("txtPasswordNew"), nw);
        TypeText(edit("txtConferma"), confirmation);
    }
    // Reads the password back from the disk and not from the windows, so it shows what the next
    // login will find.
    Result<QString> stored() const { return PasswordStore::ReadPassword(env.file(StoreName)); }
};

// Geometries are relative to each control's parent, so the expected places are those inside the
// panel and not on the screen. A failed check returns from this helper alone; the calling test
// runs on and is still reported as failed.
void checkPlaces(QWidget* window, const QList<std::pair<const char*, QRect>>& places)
{
    for (const auto& [name, rect] : places) {
        QWidget* control = child<QWidget>(window, name);
        QVERIFY2(control, name);
        QVERIFY2(control->geometry() == rect, name);
    }
}

// Equal minimum and maximum sizes are what keep the window from being resized. The title bar must
// offer no close, minimise, maximise or system menu, which leaves the window's own buttons as the
// way out.
void checkFixedCentredWindow(QWidget* window, const QSize& size, const QSize& panel)
{
    QCOMPARE(window->size(), size);
    QCOMPARE(window->minimumSize(), size);
    QCOMPARE(window->maximumSize(), size);
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowSystemMenuHint)));
    // Centres are whole pixels, so an odd difference between two sizes cannot be split evenly; one
    // pixel of distance is allowed for that. In the login window 405 - 378 leaves 27 rows: with 13
    // above the panel its centre is row 201, with 14 it is row 202, and the window's own is 202.
    const QPoint offset =
        window->frameGeometry().center() - window->screen()->availableGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 1, "centred on the screen");
    auto* container = child<QWidget>(window, "panContainer");
    QCOMPARE(container->size(), panel);
    QVERIFY((container->geometry().center() - window->rect().center()).manhattanLength() <= 1);
}

// Checks a field together with its frame. For the login field at 36, 222 with size 230 x 22, four
// pixels more on each side give 32, 218 and 238 x 30, the place loginLayout expects for
// effPassword.
void checkPasswordField(QWidget* window, const char* name, const char* highlight)
{
    auto* edit = child<QLineEdit>(window, name);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QCOMPARE(edit->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(edit->font().pixelSize(), 14);
    QVERIFY(edit->font().bold());
    // This is QLineEdit's own default, so the check says that no shorter limit was set on the
    // field.
    QCOMPARE(edit->maxLength(), 32767);
    // Behind the field, framing it with a margin of 4 pixels.
    QWidget* frame = child<QWidget>(window, highlight);
    QCOMPARE(frame->geometry(), edit->geometry().adjusted(-4, -4, 4, 4));
    // Qt paints sibling widgets in the order of the parent's child list, later ones on top. The
    // frame has to come before the field or it would cover the text.
    const QObjectList siblings = edit->parent()->children();
    QVERIFY(siblings.indexOf(frame) < siblings.indexOf(edit));
}

// Besides text and cursor this checks both default flags, because in a QDialog Qt lets a default
// or auto-default button answer the Enter key.
void checkButtons(QWidget* window, const QList<std::pair<const char*, QString>>& buttons)
{
    for (const auto& [name, text] : buttons) {
        auto* button = child<QPushButton>(window, name);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        // Enter belongs to the fields alone.
        QVERIFY2(!button->autoDefault() && !button->isDefault(), name);
    }
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot with the
// ending _data first to get its rows. The tests that use a store make a TestEnvironment of their
// own, so none relies on what an earlier one left.
class TestAccess : public QObject
{
    Q_OBJECT

private slots:
    void typedPasswordRule_data();
    void typedPasswordRule();
    void readingTheStore_data();
    void readingTheStore();
    void writeReplacesOnlyTheValue_data();
    void writeReplacesOnlyTheValue();
    void refusedWriteLeavesTheStoreWhole();
    void deliveredStoreHoldsTheInitialPassword();

    void loginLayout();
    void loginFocusAndHighlight();
    void loginOKRule_data();
    void loginOKRule();
    void login_data();
    void login();
    void esciEndsTheProgram();

    void changeLayout();
    void changeOKRule_data();
    void changeOKRule();
    void enterGoesRoundTheFields();
    void change_data();
    void change();
    void changeOnAFullDisk();
    void changeKeepsTheRestOfTheStore();
    void changeTakesEffectAtOnce();
    void chiudiChangesNothing();
    void reopeningStartsEmpty();
    void thePictureDrawnAheadIsTheOneItPaints_data();
    void thePictureDrawnAheadIsTheOneItPaints();
};

// The rows fix what counts as the same password: blanks at both ends are dropped and the letters a
// to z match in either case. An inner blank counts, and an accented letter has to be typed in the
// case in which it was set, so "CAFé" matches "café" and "CAFÉ" does not.
void TestAccess::typedPasswordRule_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");

    QTest::newRow("as set") << "Segreto"
                            << "Segreto" << true;
    QTest::newRow("other letter case") << "Segreto"
                                       << "sEGRETO" << true;
    QTest::newRow("blanks around") << " segreto\t"
                                   << "  SEGRETO " << true;
    QTest::newRow("inner blank counts") << "se greto"
                                        << "segreto" << false;
    QTest::newRow("accented letter keeps its case") << "café"
                                                    << "CAFÉ" << false;
    QTest::newRow("accented letter as set") << "café"
                                            << "CAFé" << true;
    QTest::newRow("digits and signs") << "p@ss-1"
                                      << "P@SS-1" << true;
    QTest::newRow("other password") << "segreto"
                                    << "segreta" << false;
}

// Goes through the disk instead of comparing the two texts directly, so that the encoding and the
// form in which the password is stored are part of the rule being checked.
void TestAccess::typedPasswordRule()
{
    QFETCH(QString, set);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    TestEnvironment env;
    QVERIFY(PasswordStore::WritePassword(env.file(StoreName), set));
    const Result<QString> stored = PasswordStore::ReadPassword(env.file(StoreName));
    QVERIFY(stored);
    QCOMPARE(PasswordStore::Matches(typed, *stored), matches);
}

// Two kinds of nothing are kept apart here. An optional holding an empty string means the store
// was read and has no password; an empty optional means the reading failed. The login window turns
// the first into a wrong password and the second into a read error.
void TestAccess::readingTheStore_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<std::optional<QString>>("password");

    const QByteArray segreto = Crypt::Encode(u"SEGRETO").toLatin1();
    QTest::newRow("missing file") << QByteArray() << std::optional<QString>(QString());
    // The key is there but in another section, so it must not be taken for the password.
    QTest::newRow("missing section") << "[Altro]\r\nValore=" + segreto + "\r\n"
                                     << std::optional<QString>(QString());
    QTest::newRow("missing key") << QByteArray("[Accesso]\r\nAltro=1\r\n")
                                 << std::optional<QString>(QString());
    // Section and key names are matched without regard to case, and blanks are dropped around the
    // names, inside the brackets and at the end of the value.
    QTest::newRow("names in any case, blanks around")
        << "  [ aCCESSO ]\n\tvALORE =  " + segreto + "  \n"
        << std::optional<QString>(u"SEGRETO"_qs);
    // Lowers the whole file, names included, so the row passes when both the names and the encoded
    // digits are accepted in lower case.
    QTest::newRow("lower-case digits")
        << storeHolding(u"SEGRETO"_qs).toLower() << std::optional<QString>(u"SEGRETO"_qs);
    // The encoded value is read in pairs of digits. The added F has no partner and is ignored, so
    // the password before it still comes out.
    QTest::newRow("odd length") << "[Accesso]\r\nValore=" + segreto + "F\r\n"
                                << std::optional<QString>(u"SEGRETO"_qs);
    QTest::newRow("decoded blanks removed")
        << storeHolding(u" SEGRETO\t"_qs) << std::optional<QString>(u"SEGRETO"_qs);
    // ZZ is no pair of hexadecimal digits. One bad pair makes the whole reading fail, and the good
    // pair before it is not returned as a shorter password.
    QTest::newRow("bad pair") << QByteArray("[Accesso]\r\nValore=2DZZ\r\n")
                              << std::optional<QString>();
    QTest::newRow("folder in its place") << Folder << std::optional<QString>();
}

void TestAccess::readingTheStore()
{
    QFETCH(QByteArray, store);
    QFETCH(std::optional<QString>, password);
    TestEnvironment env;
    if (store == Folder)
        QVERIFY(QDir(env.folder()).mkdir(StoreName));
    else if (!store.isNull())
        env.writeFile(StoreName, store);
    QCOMPARE(PasswordStore::ReadPassword(env.file(StoreName)), password);
}

// Each row pairs a store's bytes before and after the value 0A1B is written. What is not the value
// has to come back byte for byte: comments, order, blank lines, kinds of line end and blanks
// before the value. Blanks after the old value go with it, as the first row shows.
void TestAccess::writeReplacesOnlyTheValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("comments, spacing, blank lines, other sections")
        << QByteArray("; Accolix\r\n[Altro]\r\nValore=KEEP\r\nchiave = uno ; resto\r\n\r\n\r\n"
                      "  [ accesso ]  \r\n  # commento\r\n  VALORE \t =  OLD  \r\nZ=1\r\n\r\n"
                      "[Fine]\r\nx")
        << QByteArray("; Accolix\r\n[Altro]\r\nValore=KEEP\r\nchiave = uno ; resto\r\n\r\n\r\n"
                      "  [ accesso ]  \r\n  # commento\r\n  VALORE \t =  0A1B\r\nZ=1\r\n\r\n"
                      "[Fine]\r\nx");
    QTest::newRow("missing file") << QByteArray() << QByteArray("[Accesso]\r\nValore=0A1B\r\n");
    // A missing key is put right below its section's header, ahead of the keys already there, and
    // takes the line end the file uses, here LF.
    QTest::newRow("missing key, LF lines")
        << QByteArray("[Accesso]\nAltro=1\n") << QByteArray("[Accesso]\nValore=0A1B\nAltro=1\n");
    // The header has no line end of its own, so one must be added first; otherwise the key would
    // run on in the same line as the header.
    QTest::newRow("section last, no line end")
        << QByteArray("[Altro]\nx=1\n[Accesso]")
        << QByteArray("[Altro]\nx=1\n[Accesso]\nValore=0A1B\n");
    // The section is added at the end of the file. The last line gets its missing CR LF before it,
    // so x=1 stays a line by itself.
    QTest::newRow("missing section")
        << QByteArray("[Altro]\r\nx=1")
        << QByteArray("[Altro]\r\nx=1\r\n[Accesso]\r\nValore=0A1B\r\n");
    QTest::newRow("empty value") << QByteArray("[Accesso]\r\nValore=\r\n")
                                 << QByteArray("[Accesso]\r\nValore=0A1B\r\n");
    // The mark stands right before the bracket of the first line. It has to be skipped when the
    // section is looked for, or a second [Accesso] would be added, and it has to stay in the file.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=OLD\r\n")
                                     << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=0A1B\r\n");
    // Both occurrences take the new value, so no old password is left behind, whichever of them a
    // reader uses.
    QTest::newRow("key given twice") << QByteArray("[Accesso]\nValore=A\n[accesso]\nvalore = B\n")
                                     << QByteArray("[Accesso]\nValore=0A1B\n[accesso]\nvalore = "
                                                   "0A1B\n");
    // A longer key that begins with the same letters and a commented-out key are not the
    // password's key and must stay as they are.
    QTest::newRow("look-alike lines")
        << QByteArray("[Accesso]\r\nValoreX=1\r\n;Valore=C\r\nValore=OLD\r\n")
        << QByteArray("[Accesso]\r\nValoreX=1\r\n;Valore=C\r\nValore=0A1B\r\n");
    // The byte F2 followed by a line end is not valid UTF-8, so decoding and encoding the file as
    // such would change it. The lines after it end in a lone CR, which must count as a line end
    // too.
    QTest::newRow("other bytes") << QByteArray("[Altro]\r\nnome=Nicol\xF2\r\n[Accesso]\rValore=Z\r")
                                 << QByteArray("[Altro]\r\nnome=Nicol\xF2\r\n[Accesso]\rValore="
                                               "0A1B\r");
}

// WriteValue puts the text into the store as given, whereas WritePassword encodes a password
// first. A fixed text such as 0A1B therefore lets the rows spell out the exact bytes. Reading it
// back shows that the writer and the reader agree on where the value is.
void TestAccess::writeReplacesOnlyTheValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestEnvironment env;
    if (!before.isNull())
        env.writeFile(StoreName, before);
    QVERIFY(PasswordStore::WriteValue(env.file(StoreName), u"0A1B"_qs));
    QCOMPARE(env.readFile(StoreName), after);
    QCOMPARE(PasswordStore::ReadValue(env.file(StoreName)), std::optional<QString>(u"0A1B"_qs));
}

// Tries three kinds of refusal: a disk that is full, a password that cannot be kept, and a folder
// where the file should be. In each the call must report failure and leave what was there.
void TestAccess::refusedWriteLeavesTheStoreWhole()
{
    TestEnvironment env;
    const QString path = env.file(StoreName);
    const QByteArray before = "; mine\n[Accesso]\nValore=" + Crypt::Encode(u"OLD").toLatin1();
    env.writeFile(StoreName, before);
    {
        FailingWrites failing(true);
        QVERIFY(!PasswordStore::WriteValue(path, u"0A1B"_qs));
        QVERIFY(!PasswordStore::WritePassword(path, u"nuova"));
    }
    QCOMPARE(env.readFile(StoreName), before);
    // The store must be the one file in the folder, hidden ones included, so a failed write may
    // not leave a temporary file beside it.
    QCOMPARE(QDir(env.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{StoreName});

    // Passwords that nobody could type back.
    QVERIFY(!PasswordStore::WritePassword(path, u"\u20ACuro"));
    // Blanks at the ends are dropped, so this password would become the empty one, and the login
    // window does not accept an empty field.
    QVERIFY(!PasswordStore::WritePassword(path, u" \t "));
    QCOMPARE(env.readFile(StoreName), before);

    // With a directory under the store's name the write has to fail, and the directory must not be
    // removed or replaced to make room.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(env.folder()).mkdir(StoreName));
    QVERIFY(!PasswordStore::WriteValue(path, u"0A1B"_qs));
    QVERIFY(QFileInfo(path).isDir());
}

// Runs the separate program that makes the store and reads its result with the program's own code.
// The password goes in from a file and is compared with the constant in BuildSettings, so the two
// sources must agree.
void TestAccess::deliveredStoreHoldsTheInitialPassword()
{
    // Written as the build writes it, into a folder of the test's own: the
    // store of the build's program folder may have been changed by hand.
    const QString initial = QString::fromUtf8(BuildSettings::InitialPassword);
    TestEnvironment env;
    QCOMPARE(QProcess::execute(QStringLiteral(MAKESTORE_PATH),
                               {QStringLiteral(INITIAL_PASSWORD_FILE), env.file(StoreName)}),
             0);
    // Compared with the Typed form of the password, since that trimmed and upper-cased form is the
    // one kept in the store.
    QCOMPARE(PasswordStore::ReadPassword(env.file(StoreName)),
             std::optional(PasswordStore::Typed(initial)));

    // As the build runs it, with its stamp: a changed password survives a
    // rebuild, and only a new initial password replaces it.
    const QStringList build{QStringLiteral(INITIAL_PASSWORD_FILE), env.file("Accolix/unins000.dll"),
                            env.file("store.stamp")};
    QVERIFY(QDir(env.folder()).mkdir("Accolix"));
    // Neither the store nor its stamp exists yet, so this first run creates the store. The second
    // run finds an unchanged setting and must leave the changed password alone.
    QCOMPARE(QProcess::execute(QStringLiteral(MAKESTORE_PATH), build), 0);
    QVERIFY(PasswordStore::WritePassword(env.file("Accolix/unins000.dll"), u"cambiata"));
    const QByteArray changed = env.readFile("Accolix/unins000.dll");
    QCOMPARE(QProcess::execute(QStringLiteral(MAKESTORE_PATH), build), 0);
    QCOMPARE(env.readFile("Accolix/unins000.dll"), changed);
    // A stamp with other content makes the program see a new setting, so the next run has to
    // overwrite the changed password with the initial one.
    env.writeFile("store.stamp", "an earlier setting");
    QCOMPARE(QProcess::execute(QStringLiteral(MAKESTORE_PATH), build), 0);
    QCOMPARE(PasswordStore::ReadPassword(env.file("Accolix/unins000.dll")),
             std::optional(PasswordStore::Typed(initial)));

    // The login picture shows the initial password, so it has to follow the setting. SVG is XML,
    // where characters such as & and < are written escaped; the password is escaped in the same
    // way before it is searched for.
    QFile picture(QStringLiteral(":/images/login_logo.svg"));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(picture.readAll()).contains(initial.toHtmlEscaped()));
}

void TestAccess::loginLayout()
{
    TestEnvironment env;
    Access a(env, storeHolding(u"SEGRETO"_qs));
    QWidget* login = a.login;
    QCOMPARE(login->windowTitle(), QStringLiteral(" Accolix - Autenticazione"));
    checkFixedCentredWindow(login, QSize(388, 405), QSize(360, 378));
    checkPlaces(login, {{"shpSfondo", {8, 8, 344, 265}},
                        {"imgLogo", {16, 16, 328, 160}},
                        {"shpTitolo", {16, 184, 328, 81}},
                        {"effPassword", {32, 218, 238, 30}},
                        {"txtPassword", {36, 222, 230, 22}},
                        {"cmdOK", {280, 216, 49, 33}},
                        {"cmdEsci", {8, 338, 146, 32}},
                        {"btnCambiaPassword", {205, 338, 146, 32}}});
    checkPasswordField(login, "txtPassword", "effPassword");
    checkButtons(login, {{"cmdOK", u"OK"_qs},
                         {"cmdEsci", u"Esci"_qs},
                         {"btnCambiaPassword", u"Cambia password"_qs}});
    auto* caption = child<QLabel>(login, "lblRigo05");
    QCOMPARE(caption->text(), QStringLiteral("Immetti la password e premi OK."));
    QCOMPARE(caption->pos(), QPoint(36, 200));
    QCOMPARE(caption->font().family(), QStringLiteral("Verdana"));
    QVERIFY(!a.button(login, "cmdOK")->isEnabled());
    QVERIFY(!a.login->lblMemory()->isVisible());
}

void TestAccess::loginFocusAndHighlight()
{
    TestEnvironment env;
    Access a(env, storeHolding(u"SEGRETO"_qs));
    // A widget reports the focus only while its window is active, so the checks that follow would
    // fail if they ran before the window system activated the window.
    QVERIFY(QTest::qWaitForWindowActive(a.login));
    QVERIFY(a.field()->hasFocus());
    QVERIFY(a.highlighted(a.login, "effPassword"));

    a.button(a.login, "cmdEsci")->setFocus();
    QVERIFY(!a.highlighted(a.login, "effPassword"));
    a.field()->setFocus();
    QVERIFY(a.highlighted(a.login, "effPassword"));
    QCOMPARE(env.terminated, 0);
}

void TestAccess::loginOKRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("nothing") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("one letter") << "a" << true;
    QTest::newRow("blanks around") << " a " << true;
}

// No store is laid down, so the password read is empty and no text that enables OK can match it.
// Enter on such a text therefore has a sure outcome, the wrong-password message.
void TestAccess::loginOKRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    TestEnvironment env;
    Access a(env, QByteArray());
    QTest::keyClicks(a.field(), typed);
    QCOMPARE(a.button(a.login, "cmdOK")->isEnabled(), enabled);

    // Enter checks a field holding text at once, and does nothing otherwise.
    QTest::keyClick(a.field(), Qt::Key_Return);
    QCOMPARE(a.boxes(), enabled ? QStringList{Wrong} : QStringList());
    QVERIFY(a.login->isVisible());
    // A wrong password is wiped, while the blanks that Enter ignored are still in the field.
    QCOMPARE(a.field()->text(), enabled ? QString() : typed);
    QVERIFY(!a.button(a.login, "cmdOK")->isEnabled());

    // Checks that the button follows each key. In the row with blanks the field goes from three
    // blanks to three blanks and an x, then back to blanks, so OK goes on and off again though the
    // field is never empty.
    QTest::keyClicks(a.field(), u"x"_qs);
    QVERIFY(a.button(a.login, "cmdOK")->isEnabled());
    QTest::keyClick(a.field(), Qt::Key_Backspace);
    QVERIFY(!a.button(a.login, "cmdOK")->isEnabled());
}

// An empty message stands for a successful login. A missing store or key counts as a wrong
// password; a store that cannot be decoded or opened gives the read error.
void TestAccess::login_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("message");

    const QByteArray segreto = storeHolding(u"SEGRETO"_qs);
    QTest::newRow("right password") << segreto << "SEGRETO" << false << "";
    QTest::newRow("lower case and blanks, Enter") << segreto << "  segreto " << true << "";
    QTest::newRow("wrong password") << segreto << "segreta" << false << Wrong;
    QTest::newRow("wrong password, Enter") << segreto << "segret" << true << Wrong;
    QTest::newRow("missing store") << QByteArray() << "segreto" << false << Wrong;
    QTest::newRow("store without the key")
        << QByteArray("[Accesso]\r\n") << "segreto" << true << Wrong;
    QTest::newRow("store with a bad pair")
        << QByteArray("[Accesso]\r\nValore=2DZZ\r\n") << "segreto" << false << ReadError;
    QTest::newRow("folder in the store's place") << Folder << "segreto" << true << ReadError;
}

void TestAccess::login()
{
    QFETCH(QByteArray, store);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, message);
    TestEnvironment env;
    Access a(env, store);
    QVERIFY(QTest::qWaitForWindowActive(a.login));
    QTest::keyClicks(a.field(), typed);
    if (byEnter)
        QTest::keyClick(a.field(), Qt::Key_Return);
    else
        a.click(a.login, "cmdOK");

    if (message.isEmpty()) {
        QVERIFY(a.boxes().isEmpty());
        QVERIFY(a.screens.frmAvvio()->isVisible());
        QVERIFY(!a.login->isVisible());
        // The login window is hidden with its text still in the field; success does not empty it.
        QCOMPARE(a.field()->text(), typed);
        return;
    }
    QCOMPARE(a.boxes(), QStringList{message});
    QVERIFY(a.login->isVisible());
    QVERIFY(!a.screens.frmAvvio()->isVisible());
    if (message == Wrong) {
        QCOMPARE(a.field()->text(), QString());
        QVERIFY(a.field()->hasFocus());
        QVERIFY(a.highlighted(a.login, "effPassword"));
        QVERIFY(!a.button(a.login, "cmdOK")->isEnabled());
    } else {
        // After a read error the typed text stays and OK remains enabled, so the user can try
        // again without typing. A wrong password, by contrast, empties the field and puts the
        // focus back on it.
        QCOMPARE(a.field()->text(), typed);
        QVERIFY(a.button(a.login, "cmdOK")->isEnabled());
    }
    QCOMPARE(env.terminated, 0);
}

// The right password is typed first, so the test would notice if the button let the user in. The
// environment counts requests to end the program, which lets the test go on after one.
void TestAccess::esciEndsTheProgram()
{
    TestEnvironment env;
    Access a(env, storeHolding(u"SEGRETO"_qs));
    QTest::keyClicks(a.field(), u"SEGRETO"_qs);
    a.click(a.login, "cmdEsci");
    QCOMPARE(env.terminated, 1);
    QVERIFY(a.boxes().isEmpty());
    QVERIFY(!a.screens.frmAvvio()->isVisible());
}

void TestAccess::changeLayout()
{
    TestEnvironment env;
    Access a(env, storeHolding(u"SEGRETO"_qs));
    a.click(a.login, "btnCambiaPassword");
    QWidget* change = a.change;
    QVERIFY(change->isVisible());
    QCOMPARE(change->windowTitle(), QStringLiteral(" Cambia password"));
    checkFixedCentredWindow(change, QSize(411, 418), QSize(385, 390));
    // The three fields repeat at a distance of 56 pixels: frames at 189, 245 and 301, fields at
    // 193, 249 and 305, captions at 172, 228 and 284. Moving one field means moving its caption
    // and frame with it.
    checkPlaces(change, {{"shpSfondo", {8, 8, 369, 334}},
                         {"imgLogo", {16, 16, 353, 148}},
                         {"effPasswordOld", {12, 189, 361, 30}},
                         {"txtPasswordOld", {16, 193, 353, 22}},
                         {"effPasswordNew", {12, 245, 361, 30}},
                         {"txtPasswordNew", {16, 249, 353, 22}},
                         {"effConferma", {12, 301, 361, 30}},
                         {"txtConferma", {16, 305, 353, 22}},
                         {"cmdEsci", {8, 350, 146, 32}},
                         {"cmdOK", {232, 350, 146, 32}}});
    checkPasswordField(change, "txtPasswordOld", "effPasswordOld");
    checkPasswordField(change, "txtPasswordNew", "effPasswordNew");
    checkPasswordField(change, "txtConferma", "effConferma");
    checkButtons(change, {{"cmdEsci", u"Chiudi"_qs}, {"cmdOK", u"OK"_qs}});
    const std::tuple<const char*, QString, QPoint> captions[] = {
        {"lblRigo05", u"Vecchia password:"_qs, {16, 172}},
        {"lblRigo06", u"Nuova password:"_qs, {16, 228}},
        {"lblRigo07", u"Conferma nuova password:"_qs, {16, 284}},
    };
    for (const auto& [name, text, place] : captions) {
        auto* caption = child<QLabel>(change, name);
        QCOMPARE(caption->text(), text);
        QCOMPARE(caption->pos(), place);
        QCOMPARE(caption->font().family(), QStringLiteral("Verdana"));
    }
    QVERIFY(!a.button(change, "cmdOK")->isEnabled());
    QVERIFY(!child<QLabel>(change, "lblMemory")->isVisible());
}

void TestAccess::changeOKRule_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("nw");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("all three") << "a"
                               << "b"
                               << "c" << true;
    QTest::newRow("old missing") << ""
                                 << "b"
                                 << "c" << false;
    QTest::newRow("new blanks only") << "a"
                                     << "  "
                                     << "c" << false;
    QTest::newRow("confirmation missing") << "a"
                                          << "b"
                                          << "" << false;
    QTest::newRow("blanks around") << " a"
                                   << "b "
                                   << " c " << true;
}

// OK needs text other than blanks in all three fields. Whether the passwords are right or agree is
// not looked at yet: "b" and "c" differ and still enable it.
void TestAccess::changeOKRule()
{
    QFETCH(QString, old);
    QFETCH(QString, nw);
    QFETCH(QString, confirmation);
    QFETCH(bool, enabled);
    TestEnvironment env;
    Access a(env, storeHolding(u"SEGRETO"_qs));
    a.click(a.login, "btnCambiaPassword");
    a.fillChange(old, nw, confirmation);
    QPushButton* ok = a.button(a.change, "cmdOK");
    QCOMPARE(ok->isEnabled(), enabled);
    if (enabled) {
        // Selects all and deletes, as a user would. Emptying one field has to disable OK again
        // even though the other two are still filled.
        QTest::keyClick(a.edit("txtPasswordNew"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(a.edit("txtPasswordNew"), Qt::Key_Delete);
        QVERIFY(!ok->isEnabled());
    }
}

// The fields hold values that would change the password if OK were pressed, so the unchanged store
// at the end is real evidence that Enter only moves the focus.
void TestAccess::enterGoesRoundTheFields()
{
    TestEnvironment env;
    const QByteArray store = storeHolding(u"SEGRETO"_qs);
    Access a(env, store);
    a.click(a.login, "btnCambiaPassword");
    QVERIFY(QTest::qWaitForWindowActive(a.change));
    a.fillChange(u"segreto"_qs, u"nuova"_qs, u"nuova"_qs);

    // The two lists go in step: the frame at an index belongs to the field at the same index.
    const char* fields[] = {"txtPasswordOld", "txtPasswordNew", "txtConferma"};
    const char* highlights[] = {"effPasswordOld", "effPasswordNew", "effConferma"};
    a.edit("txtPasswordOld")->setFocus();
    // Four steps visit the fields 0, 1, 2 and 0 again, so the last one proves that Enter in the
    // confirmation leads back to the old password. At each step one frame is shown, that of the
    // focused field.
    for (int step = 0; step < 4; ++step) {
        const int at = step % 3;
        QVERIFY2(a.edit(fields[at])->hasFocus(), fields[at]);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(a.highlighted(a.change, highlights[i]), i == at);
        QTest::keyClick(a.edit(fields[at]), Qt::Key_Return);
    }
    // Enter never presses OK.
    QVERIFY(a.boxes().isEmpty());
    QVERIFY(a.change->isVisible());
    QCOMPARE(env.readFile(StoreName), store);
}

// The rows also fix the order of the checks: the old password comes before the new one is looked
// at. Fields to be typed again are emptied and the focus goes to the first of them; after a store
// error nothing is emptied. An empty focus means that it is not checked.
void TestAccess::change_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<QStringList>("typed"); // old, new, confirmation
    QTest::addColumn<bool>("failWrite");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("left"); // the fields afterwards, "" for emptied
    QTest::addColumn<QString>("focus");

    const QByteArray segreto = storeHolding(u"SEGRETO"_qs);
    const QStringList typed = {u" segreto"_qs, u"Nuova 1"_qs, u"Nuova 1"_qs};
    QTest::newRow("success") << segreto << typed << false << Done << QStringList() << "";
    // The confirmation is compared without the blanks at its ends, so " nuova" and "nuova  "
    // agree.
    QTest::newRow("confirmation with other blanks around")
        << segreto << QStringList{"SEGRETO", " nuova", "nuova  "} << false << Done << QStringList()
        << "";
    QTest::newRow("wrong old password")
        << segreto << QStringList{"segreta", "nuova", "nuova"} << false << OldWrong
        << QStringList{"", "nuova", "nuova"} << "txtPasswordOld";
    // The login ignores letter case but the confirmation does not: here a difference in case is
    // taken as a slip in typing.
    QTest::newRow("confirmation in other letter case")
        << segreto << QStringList{"segreto", "nuova", "NUOVA"} << false << NotConfirmed
        << QStringList{"segreto", "", ""} << "txtPasswordNew";
    QTest::newRow("character the store cannot keep")
        << segreto << QStringList{"segreto", "\u20ACuro", "\u20ACuro"} << false << NotAllowed
        << QStringList{"segreto", "", ""} << "txtPasswordNew";
    // All three entries are bad at once, yet one message is shown and the two new fields keep
    // their text.
    QTest::newRow("wrong old comes first")
        << segreto << QStringList{"segreta", "\u20AC", "x"} << false << OldWrong
        << QStringList{"", "\u20AC", "x"} << "txtPasswordOld";
    QTest::newRow("missing store") << QByteArray() << typed << false << OldWrong
                                   << QStringList{"", typed[1], typed[2]} << "txtPasswordOld";
    QTest::newRow("store with a bad pair") << QByteArray("[Accesso]\r\nValore=2DZZ\r\n") << typed
                                           << false << ModifyError << typed << "";
    QTest::newRow("write refused") << segreto << typed << true << ModifyError << typed << "";
}

void TestAccess::change()
{
    QFETCH(QByteArray, store);
    QFETCH(QStringList, typed);
    QFETCH(bool, failWrite);
    QFETCH(QString, message);
    QFETCH(QStringList, left);
    QFETCH(QString, focus);
    TestEnvironment env;
    Access a(env, store);
    a.click(a.login, "btnCambiaPassword");
    QVERIFY(QTest::qWaitForWindowActive(a.change));
    a.fillChange(typed[0], typed[1], typed[2]);
    {
        // The limit covers the click alone, so laying down the store and creating the screens are
        // not affected by it.
        FailingWrites failing(failWrite);
        a.click(a.change, "cmdOK");
    }
    QCOMPARE(a.boxes(), QStringList{message});

    if (message == Done) {
        QVERIFY(!a.change->isVisible());
        QVERIFY(a.login->isVisible());
        // The expected value is the Typed form, so "Nuova 1" is found in the store trimmed and in
        // capitals with its inner blank kept.
        QCOMPARE(a.stored(), std::optional(PasswordStore::Typed(typed[1])));
        return;
    }
    QVERIFY(a.change->isVisible());
    QVERIFY(!a.login->isVisible());
    // readFile gives the text <missing> for a file that is not there. A refused change must not
    // create the store where there was none.
    QCOMPARE(env.readFile(StoreName), store.isNull() ? QByteArray("<missing>") : store);
    const QStringList fields = {a.edit("txtPasswordOld")->text(), a.edit("txtPasswordNew")->text(),
                                a.edit("txtConferma")->text()};
    QCOMPARE(fields, left);
    if (!focus.isEmpty())
        QVERIFY(a.edit(focus.toLatin1().constData())->hasFocus());
    // A null and an empty QString compare equal, so this finds the emptied fields. With "segreto",
    // "", "" left OK must be disabled; with all three texts kept it must be enabled.
    QCOMPARE(a.button(a.change, "cmdOK")->isEnabled(), !left.contains(QString()));
}

// A store that could not be written whole is no success, and the old
// password still opens the program.
void TestAccess::changeOnAFullDisk()
{
    TestEnvironment env;
    const QByteArray store = storeHolding(u"SEGRETO"_qs);
    Access a(env, store);
    a.click(a.login, "btnCambiaPassword");
    QVERIFY(QTest::qWaitForWindowActive(a.change));
    a.fillChange("segreto", "nuova", "nuova");
    {
        // Half the old store's size is too little for the new one, so the write breaks off on the
        // way instead of being refused at its start.
        FileSizeLimit full(store.size() / 2);
        a.click(a.change, "cmdOK");
    }
    QCOMPARE(a.boxes(), QStringList{ModifyError});
    QVERIFY(a.change->isVisible());
    QCOMPARE(env.readFile(StoreName), store);

    // Goes back to the login window and enters with the old password, which shows that the store
    // is still usable and not merely unchanged.
    a.click(a.change, "cmdEsci");
    QVERIFY(QTest::qWaitForWindowActive(a.login));
    QTest::keyClicks(a.field(), "segreto");
    a.click(a.login, "cmdOK");
    QVERIFY(a.boxes().isEmpty());
    QVERIFY(a.screens.frmAvvio()->isVisible());
}

void TestAccess::changeKeepsTheRestOfTheStore()
{
    // The value lies between these two parts. The head has a key of the same name in another
    // section and odd spacing; the tail has a semicolon inside a value, a lone CR and no line end
    // at its end. Both must survive the change made through the window.
    const QByteArray head = "; Accolix\r\n[Altro]\r\nValore = resta\r\n\r\n  [ACCESSO]  \r\n"
                            "# il valore qui sotto\r\n  valore   =   ";
    const QByteArray tail = "\r\n\r\nchiave=1 ; non un commento\n[Fine]\rx=y";
    TestEnvironment env;
    Access a(env, head + Crypt::Encode(u"SEGRETO").toLatin1() + "  " + tail);
    a.click(a.login, "btnCambiaPassword");
    a.fillChange(u"segreto"_qs, u"nuova"_qs, u"nuova"_qs);
    a.click(a.change, "cmdOK");
    QCOMPARE(a.boxes(), QStringList{Done});
    QCOMPARE(env.readFile(StoreName), head + Crypt::Encode(u"NUOVA").toLatin1() + tail);
}

// Starts with a failed login so that the windows have something to forget, then changes the
// password and logs in without creating the screens again. A password remembered from the first
// reading would be caught here.
void TestAccess::changeTakesEffectAtOnce()
{
    TestEnvironment env;
    Access a(env, storeHolding(u"SEGRETO"_qs));
    QTest::keyClicks(a.field(), u"segreta"_qs);
    a.click(a.login, "cmdOK");
    QCOMPARE(a.boxes(), QStringList{Wrong});
    QVERIFY(!a.login->lblMemory()->text().isEmpty());

    a.click(a.login, "btnCambiaPassword");
    a.fillChange(u"segreto"_qs, u"nuova"_qs, u"nuova"_qs);
    a.click(a.change, "cmdOK");
    QCOMPARE(a.boxes(), QStringList{Done});
    QVERIFY(QTest::qWaitForWindowActive(a.login));
    // Coming back from the change window resets the login window: field empty, focus on it,
    // remembered text cleared and OK disabled.
    QCOMPARE(a.field()->text(), QString());
    QVERIFY(a.field()->hasFocus());
    QVERIFY(a.login->lblMemory()->text().isEmpty());
    QVERIFY(!a.button(a.login, "cmdOK")->isEnabled());

    QTest::keyClicks(a.field(), u"segreto"_qs);
    QTest::keyClick(a.field(), Qt::Key_Return);
    QCOMPARE(a.boxes(), QStringList{Wrong});
    QTest::keyClicks(a.field(), u"NuOvA"_qs);
    QTest::keyClick(a.field(), Qt::Key_Return);
    QVERIFY(a.boxes().isEmpty());
    QVERIFY(a.screens.frmAvvio()->isVisible());
    QVERIFY(!a.login->isVisible());
    QVERIFY(!a.change->isVisible());
}

// The change window holds values that OK would accept, so it is the choice of button that leaves
// the store as it was. The unfinished text in the login field must be gone on return.
void TestAccess::chiudiChangesNothing()
{
    TestEnvironment env;
    const QByteArray store = storeHolding(u"SEGRETO"_qs);
    Access a(env, store);
    QTest::keyClicks(a.field(), u"abc"_qs);
    a.click(a.login, "btnCambiaPassword");
    QVERIFY(a.change->isVisible());
    QVERIFY(!a.login->isVisible());

    a.fillChange(u"segreto"_qs, u"nuova"_qs, u"nuova"_qs);
    a.click(a.change, "cmdEsci");
    QVERIFY(!a.change->isVisible());
    QVERIFY(a.login->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(a.login));
    QCOMPARE(a.field()->text(), QString());
    QVERIFY(a.field()->hasFocus());
    QVERIFY(a.highlighted(a.login, "effPassword"));
    QVERIFY(!a.button(a.login, "cmdOK")->isEnabled());
    QCOMPARE(env.readFile(StoreName), store);
    QVERIFY(a.boxes().isEmpty());
    QCOMPARE(env.terminated, 0);
}

// Both openings use the same window object, so text from the first one would show again unless
// opening or closing clears it. A failed attempt comes first to leave as much behind as possible.
void TestAccess::reopeningStartsEmpty()
{
    TestEnvironment env;
    Access a(env, storeHolding(u"SEGRETO"_qs));
    a.click(a.login, "btnCambiaPassword");
    a.fillChange(u"segreta"_qs, u"nuova"_qs, u"nuova"_qs);
    a.click(a.change, "cmdOK");
    QCOMPARE(a.boxes(), QStringList{OldWrong});
    QVERIFY(!child<QLabel>(a.change, "lblMemory")->text().isEmpty());
    // Moves the focus off the first field, so that the reopened window has to set it back itself
    // for the later checks to pass.
    a.edit("txtPasswordNew")->setFocus();
    a.click(a.change, "cmdEsci");

    a.click(a.login, "btnCambiaPassword");
    QVERIFY(QTest::qWaitForWindowActive(a.change));
    for (const char* name : {"txtPasswordOld", "txtPasswordNew", "txtConferma"})
        QVERIFY2(a.edit(name)->text().isEmpty(), name);
    QVERIFY(child<QLabel>(a.change, "lblMemory")->text().isEmpty());
    QVERIFY(a.edit("txtPasswordOld")->hasFocus());
    QVERIFY(a.highlighted(a.change, "effPasswordOld"));
    QVERIFY(!a.highlighted(a.change, "effPasswordNew"));
    QVERIFY(!a.button(a.change, "cmdOK")->isEnabled());
}

// The login window's picture, drawn on another thread while the window is
// made: the same pixels as drawn at its paint, whenever the drawing starts
// and at whatever size, and a picture gone before its drawing is done waits
// for it.
void TestAccess::thePictureDrawnAheadIsTheOneItPaints_data()
{
    // Each row says at what size the picture is set and when the drawing ahead starts. "set
    // smaller" starts at 100 x 40 and is then resized to 328 x 160, so a drawing made for the
    // first size must not be the one shown. A missing resource has to look the same both ways.
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("setAt");
    QTest::addColumn<bool>("aheadFromTheSetting");
    QTest::addColumn<bool>("aheadOnceSized");
    const QString logo = QStringLiteral(":/images/login_logo.svg");
    const QSize shown(328, 160);
    QTest::newRow("from its setting") << logo << shown << true << false;
    QTest::newRow("once sized") << logo << QSize() << false << true;
    QTest::newRow("set smaller") << logo << QSize(100, 40) << true << false;
    QTest::newRow("no such picture")
        << QStringLiteral(":/images/nessuna.svg") << shown << true << false;
}

void TestAccess::thePictureDrawnAheadIsTheOneItPaints()
{
    QFETCH(QString, resource);
    QFETCH(QSize, setAt);
    QFETCH(bool, aheadFromTheSetting);
    QFETCH(bool, aheadOnceSized);
    const QSize shown(328, 160);
    // Takes a picture through the same steps with or without drawing ahead. The switch is set
    // before the picture, because setting the picture is what can start the drawing; DrawAhead is
    // called after the final size is known.
    const auto drawn = [&](bool ahead) {
        TImage picture;
        picture.resize(setAt.isValid() ? setAt : QSize());
        picture.setDrawnAhead(ahead && aheadFromTheSetting);
        picture.setPicture(resource);
        picture.resize(shown);
        if (ahead && aheadOnceSized)
            picture.DrawAhead();
        // grab() paints the widget into a pixmap without showing it, which is the paint that has
        // to use the drawing made ahead.
        return picture.grab().toImage();
    };
    const QImage atPaint = drawn(false);
    QCOMPARE(atPaint.size(), shown);
    QCOMPARE(drawn(true), atPaint);
    // Each picture is destroyed right after its drawing may have started. Twenty rounds give the
    // other thread a chance to be at different points when that happens.
    for (int i = 0; i < 20; ++i) {
        TImage gone;
        gone.resize(shown);
        gone.setDrawnAhead(true);
        gone.setPicture(resource);
    }
}

// QTEST_MAIN supplies main() with the application object that widgets need. The moc file is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestAccess)
#include "tst_access.moc"
