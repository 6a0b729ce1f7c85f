// Today's register as the operator uses it when something goes wrong: a
// crash, a full disk, a file that cannot be read, another program.
#include "RegisterFixture.h"

#include "core/access/PasswordStore.h"
#include "core/io/ProgramLock.h"
#include "core/register/DayFile.h"
#include "core/register/Journal.h"
#include "core/register/TodayRegister.h"
#include "core/register/VisitLine.h"
#include "gui/access/Password.h"
#include "gui/start/Startup.h"
#include "widgets/SaveDialog.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <sys/mount.h>

namespace {

// The names and expected messages in these tests carry 5 March 2024, so they hold only while the
// environment's clock stands on that day; one test moves it on to 6 March.
const QString Today = QStringLiteral("Registro_Visite_del_05_03_2024.acx");
// Built from Today when the program starts, so it must stay below it: constants of one source file
// are initialised in the order they are written.
const QString Recovered = Today + QStringLiteral(".recovery");
// Compared with the shown box as a whole string, so the unusual \n\r\n\r sequence has to stay
// exactly as it is.
const QString SaveFailed =
    QStringLiteral("Attenzione: il sistema non permette di salvare i "
                   "dati.\n\r\n\rAccertarsi che il file non sia già aperto.");
const QString NoSafetyNet =
    QStringLiteral("Attenzione: impossibile aggiornare la copia di sicurezza del registro. Se il "
                   "programma si interrompe prima della chiusura di questa schermata, le voci "
                   "inserite da ora in poi andranno perse.");

const QString SaveElsewhere =
    QStringLiteral("Il registro non può essere salvato nella cartella del programma. Salvarne una "
                   "copia in un'altra cartella?");

// Expected bytes come from the program's own formatter, so a comparison with this proves that the
// file matches the list, not what the format is. Tests that compare with literal bytes cover the
// format.
QByteArray fileOf(const QStringList& lines)
{
    return DayFile::Format(lines);
}

// The list that the recovery file would give back after a crash.
QStringList recovered(const TestEnvironment& env)
{
    // The journal holds changes, not the full list, so it is replayed over the lines of the day
    // file as it is on disk. A day file that is absent or cannot be read counts as an empty list.
    return Journal::Replay(Journal::Read(env.file(Recovered)),
                           DayFile::Read(env.file(Today)).value_or(QStringList()));
}

// The dialog's answers are handed over before the click that brings the dialog up. The lambda
// holds its own copies of both strings, so it does not depend on when it runs. insert() enters the
// text at the cursor, where setText() would replace whatever the field already holds.
void addVisitor(Register& reg, const QString& name, const QString& note = {})
{
    OnModal([name, note](QDialog* d) {
        child<QLineEdit>(d, "txtVisitatore")->insert(name);
        child<QLineEdit>(d, "txtNote")->insert(note);
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdAggiungi");
}

// Reduces the boxes to their texts, so one comparison checks how many were shown, their order and
// their wording.
QStringList texts(const QList<MsgBox::Shown>& boxes)
{
    QStringList result;
    for (const MsgBox::Shown& box : boxes)
        result.append(box.text);
    return result;
}

// The program folder on a medium that can be read but not written: a small
// tmpfs over it, remounted read-only. Where the machine refuses mounts, a
// folder in the place of each temporary file stops every write as surely.
class ReadOnlyFolder
{
public:
    // Mounting needs privileges, and a refusal is only remembered here. A successful mount hides
    // what the folder held before, so test files must be written after this object is made and
    // before seal(). Declare it after the environment, so that it is unmounted before the folder
    // itself is cleaned up.
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=1m") == 0;
    }
    // MNT_DETACH takes the mount out of the tree at once, even if a file on it is still open; a
    // plain unmount would then fail as busy.
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Call this last, once the files are in place. If the mount or the remount was refused, each
    // name gets a folder instead: for Today that is
    // Registro_Visite_del_05_03_2024.acx.accolix-tmp. A folder cannot be opened for writing as a
    // file, and this holds even for root, whom permission bits would not stop.
    void seal(const QStringList& names)
    {
        if (m_mounted &&
            ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0)
            return;
        qInfo("no read-only mount here: folders stand in the temporary files' place");
        for (const QString& name : names)
            QDir(QFile::decodeName(m_folder)).mkdir(name + QStringLiteral(".accolix-tmp"));
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// A journal of one entry on a day file holding a, with its mark damaged.
QByteArray damagedJournal(const TestEnvironment& env, const QString& day)
{
    // Leaves a day file with only a and a journal that adds b, since the register goes away
    // without saving. The damaged bytes are returned so that the caller can check that the copy
    // kept aside is identical.
    env.writeFile(day, "a\r\n");
    {
        TodayRegister reg;
        reg.Load(env.file(day));
        // Without a journal there is no first byte to damage. The empty result then fails the
        // caller's later comparison.
        if (!reg.Add("b"))
            return {};
    }
    QByteArray journal = env.readFile(day + ".recovery");
    // Overwrites one byte in place, so the length and the entry for b stay as they were and b can
    // still be recovered.
    journal[0] = 'x';
    env.writeFile(day + ".recovery", journal);
    return journal;
}

} // namespace

// Each test builds its own TestEnvironment, so none depends on files left by another or on the
// order they run in. The slots ending in _data only supply rows to the test of the same name.
class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void everyChangeIsKept();
    void aSaveRemovesTheRecoveryFile();
    void aFailedSaveKeepsIt();
    void nothingIsLostToACrash();
    void fullDiskKeepsTheWindowOpen();
    void unreadDayFileIsKeptAside_data();
    void unreadDayFileIsKeptAside();
    void unreadDayFileAndACrash();
    void warnsOnceWhenTheRecoveryFileFails();
    void outsideChangeIsKeptAside();
    void secondInstanceEnds();
    void lockThatIsNotAFileEnds();
    void damagedJournalIsToldOf();
    void earlierRunsAreTidiedBeforeAnyOtherWindow_data();
    void earlierRunsAreTidiedBeforeAnyOtherWindow();
    void readOnlyMedium();
    void fieldsReachTheFileAsTyped();
};

void TestRecovery::everyChangeIsKept()
{
    TestEnvironment env;
    env.writeFile(Today, "a\r\n");
    Register reg(env);
    reg.open();
    // Opening alone writes no recovery file; the first change creates it.
    QVERIFY(!QFileInfo::exists(env.file(Recovered)));

    addVisitor(reg, "Mario Rossi");
    QCOMPARE(recovered(env), reg.list->items());
    QCOMPARE(reg.list->count(), 2);

    // Index 1 is the visitor just added, so this edits a line that exists only in the journal so
    // far.
    reg.list->setItemIndex(1);
    OnModal([](QDialog* d) {
        child<QLineEdit>(d, "txtOraUscita")->setText("10:30");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdModifica");
    QVERIFY(reg.list->item(1).contains("Uscita: 10:30"));
    QCOMPARE(recovered(env), reg.list->items());

    reg.list->setItemIndex(0);
    // The answer is set before the click because the question is asked while the click is being
    // handled.
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
    QCOMPARE(reg.list->count(), 1);
    QCOMPARE(recovered(env), reg.list->items());

    // The day file itself waits for the window to be left.
    QCOMPARE(env.readFile(Today), QByteArray("a\r\n"));
    // A single box for the whole test also shows that neither adding nor editing raised a warning.
    QVERIFY(env.takeBoxes().size() == 1); // the deletion's question
}

void TestRecovery::aSaveRemovesTheRecoveryFile()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    addVisitor(reg, "Mario Rossi");
    QVERIFY(QFileInfo::exists(env.file(Recovered)));
    // Taken before leaving, because closing the register empties the list.
    const QStringList shown = reg.list->items();
    reg.click("cmdApplica");
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    QVERIFY(!QFileInfo::exists(env.file(Recovered)));
    QCOMPARE(env.readFile(Today), fileOf(shown));
    // A closed register holds no lines.
    QCOMPARE(reg.list->count(), 0);
}

void TestRecovery::aFailedSaveKeepsIt()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    addVisitor(reg, "Mario Rossi");
    // The folder appears only after the register was opened, so it is the save that first meets
    // it. The save still goes through: the folder moves to the .esterno name and the lines are
    // written under the freed one.
    QVERIFY(QDir(env.folder()).mkdir(Today));
    const QStringList shown = reg.list->items();
    reg.click("cmdApplica");
    // A folder that appeared in the day file's place is kept aside as it is.
    QCOMPARE(texts(env.takeBoxes()).size(), 1);
    QVERIFY(QFileInfo(env.file(Today + ".esterno")).isDir());
    QCOMPARE(env.readFile(Today), fileOf(shown));
}

void TestRecovery::nothingIsLostToACrash()
{
    TestEnvironment env;
    env.writeFile(Today, "a\r\n");
    QStringList before;
    {
        // Destroying the register without cmdApplica stands for the crash. What survives is the
        // untouched day file with a and the journal with two additions.
        Register reg(env);
        reg.open();
        addVisitor(reg, "Mario Rossi");
        addVisitor(reg, "Anna Verdi");
        before = reg.list->items();
        // The run ends here without the window being left.
    }
    QCOMPARE(env.readFile(Today), QByteArray("a\r\n"));

    Register reg(env);
    reg.open();
    // The list is a plus the two visitors, in the same order as before the crash.
    QCOMPARE(reg.list->items(), before);
    QCOMPARE(reg.list->itemIndex(), 0);
    reg.click("cmdApplica");
    QCOMPARE(env.readFile(Today), fileOf(before));
    QVERIFY(!QFileInfo::exists(env.file(Recovered)));
}

void TestRecovery::fullDiskKeepsTheWindowOpen()
{
    TestEnvironment env;
    QByteArray day;
    for (int i = 0; i < 101; ++i)
        day += "Ingresso: 09:05   visitor " + QByteArray::number(i) + "\r\n";
    env.writeFile(Today, day);
    Register reg(env);
    reg.open();
    addVisitor(reg, "Mario Rossi");
    {
        // The limit lasts only for this block, and the visitor was added before it, so the journal
        // is already complete when the save fails.
        FileSizeLimit full(day.size() / 2);
        reg.click("cmdApplica");
    }
    // Asked whether to save a copy elsewhere, the operator said no.
    QCOMPARE(texts(env.takeBoxes()), (QStringList{SaveFailed, SaveElsewhere}));
    QVERIFY(reg.frm->isVisible());
    QCOMPARE(reg.list->count(), 102);
    // The old day file is still whole, not cut at the limit, so the journal can be replayed over
    // it.
    QCOMPARE(env.readFile(Today), day);
    QCOMPARE(recovered(env), reg.list->items());

    // With room again, leaving saves everything.
    reg.click("cmdApplica");
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    QCOMPARE(DayFile::Read(env.file(Today))->size(), 102);
}

void TestRecovery::unreadDayFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("shown");
    // The length is given because a QByteArray made from a plain literal would end at the NUL,
    // after 6 of the 10 bytes. Two lines, a and b, stand before the NUL, and two are shown.
    QTest::newRow("NUL inside") << QByteArray("a\r\nb\r\n\0c\r\n", 10) << 2;
    // Each character is followed by a zero byte, so the first NUL comes right after a, and one
    // line is shown.
    QTest::newRow("UTF-16 without mark") << QByteArray("a\0\r\0\n\0b\0\r\0\n\0", 12) << 1;
}

void TestRecovery::unreadDayFileIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, shown);
    TestEnvironment env;
    env.writeFile(Today, bytes);
    Register reg(env);
    reg.open();
    QCOMPARE(texts(env.takeBoxes()),
             QStringList{"Attenzione: il registro del giorno 05/03/2024 non è stato letto per "
                         "intero ed è stato conservato a parte con il nome " +
                         Today + ".illeggibile."});
    QCOMPARE(reg.list->count(), shown);
    reg.click("cmdApplica");
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    // The copy aside holds the original bytes, including those after the NUL that the list could
    // not show.
    QCOMPARE(env.readFile(Today + ".illeggibile"), bytes);
}

// The day file cannot be read, two visitors come in, the program dies;
// whatever happens next, the unread file and the two visits both survive.
void TestRecovery::unreadDayFileAndACrash()
{
    TestEnvironment env;
    // A folder under the day file's name exists but cannot be read as a file.
    QVERIFY(QDir(env.folder()).mkdir(Today));
    {
        Register reg(env);
        reg.open();
        QCOMPARE(env.takeBoxes().size(), 1);
        addVisitor(reg, "Mario Rossi");
        addVisitor(reg, "Anna Verdi");
    }
    // The folder was moved aside when the register opened, not when it was saved, which leaves the
    // name free for the rebuilt day file.
    QVERIFY(QFileInfo(env.file(Today + ".illeggibile")).isDir());

    // The next day the start-up rebuilds the day from its recovery file.
    env.setNow(QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
    // With the 6th as today, the 5th counts as an earlier day, so its journal is written out to a
    // day file without any register being opened.
    TodayRegister::StartUp(QDate(2024, 3, 6));
    const auto lines = DayFile::Read(env.file(Today));
    QVERIFY(lines);
    // Nothing could be read from the original, so the two visits are the whole list.
    QCOMPARE(lines->size(), 2);
    QVERIFY(lines->at(1).contains("Anna Verdi"));
    QVERIFY(QFileInfo(env.file(Today + ".illeggibile")).isDir());
    QVERIFY(!QFileInfo::exists(env.file(Recovered)));
}

void TestRecovery::warnsOnceWhenTheRecoveryFileFails()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    // A folder in the recovery file's place makes its writes fail. It is made after opening, so
    // the first addition is what meets it.
    QVERIFY(QDir(env.folder()).mkdir(Recovered));
    addVisitor(reg, "Uno");
    addVisitor(reg, "Due");
    // Two additions fail but one warning is shown.
    QCOMPARE(texts(env.takeBoxes()), QStringList{NoSafetyNet});

    QVERIFY(QDir(env.folder()).rmdir(Recovered));
    addVisitor(reg, "Tre");
    QVERIFY(env.takeBoxes().isEmpty());
    // There is no day file here, so the replay starts from nothing. The recovery file must
    // therefore hold Uno and Due as well, although their own writes failed.
    QCOMPARE(recovered(env), reg.list->items());

    // The successful write of Tre arms the warning again: Quattro raises it and Cinque does not.
    QVERIFY(QFile::remove(env.file(Recovered)));
    QVERIFY(QDir(env.folder()).mkdir(Recovered));
    addVisitor(reg, "Quattro");
    addVisitor(reg, "Cinque");
    QCOMPARE(texts(env.takeBoxes()), QStringList{NoSafetyNet});
    QCOMPARE(reg.list->count(), 5);
}

void TestRecovery::outsideChangeIsKeptAside()
{
    TestEnvironment env;
    env.writeFile(Today, "a\r\n");
    Register reg(env);
    reg.open();
    addVisitor(reg, "Mario Rossi");
    // Changes the day file behind the open register. On saving, the two versions are not merged:
    // the other program's goes to .esterno and the register's own lines become the day file.
    env.writeFile(Today, "a\r\nwritten by another program\r\n");
    const QStringList shown = reg.list->items();
    reg.click("cmdApplica");
    QCOMPARE(texts(env.takeBoxes()),
             QStringList{"Attenzione: il registro del giorno è stato modificato da un altro "
                         "programma mentre era aperto; quella versione è stata conservata con il "
                         "nome " +
                         Today + ".esterno."});
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    QCOMPARE(env.readFile(Today + ".esterno"), QByteArray("a\r\nwritten by another program\r\n"));
    QCOMPARE(env.readFile(Today), fileOf(shown));
}

void TestRecovery::secondInstanceEnds()
{
    TestEnvironment env;
    // Holds the lock for this folder, as a first running copy of the program would.
    ProgramLock running;
    QCOMPARE(running.Acquire(), ProgramLock::Acquired);
    env.writeFile(Today + ".recovery", "not touched\r\n");
    {
        // Adding without saving leaves only a recovery file for the 4th, which is work for the
        // start-up to do.
        TodayRegister yesterday;
        yesterday.Load(env.file("Registro_Visite_del_04_03_2024.acx"));
        QVERIFY(yesterday.Add("restored"));
    }

    ProgramLock second;
    QVERIFY(!Startup::Begin(second));
    QCOMPARE(texts(env.takeBoxes()),
             QStringList{QStringLiteral("Accolix è già in esecuzione da questa cartella.")});
    // A refused start must not tidy: the running copy may still be using these files.
    QVERIFY(!QFileInfo::exists(env.file("Registro_Visite_del_04_03_2024.acx")));

    running.Release();
    // The same lock object can try again once the first has let go, and only now is the 4th
    // rebuilt.
    QVERIFY(Startup::Begin(second));
    Startup::TidyEarlierRuns();
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(env.readFile("Registro_Visite_del_04_03_2024.acx"), QByteArray("restored\r\n"));
}

void TestRecovery::lockThatIsNotAFileEnds()
{
    TestEnvironment env;
    // A folder under the lock's name cannot become free by waiting, so it has its own message
    // instead of the one about a running copy.
    QVERIFY(QDir(env.folder()).mkdir("Accolix.lock"));
    env.writeFile("Registro_Visite_del_04_03_2024.acx.recovery", "not touched\r\n");
    ProgramLock lock;
    QVERIFY(!Startup::Begin(lock));
    QCOMPARE(texts(env.takeBoxes()),
             QStringList{QStringLiteral(
                 "Impossibile avviare Accolix: il file Accolix.lock nella cartella del programma "
                 "non è un file normale. Rimuoverlo e riavviare il programma.")});
    QCOMPARE(env.readFile("Registro_Visite_del_04_03_2024.acx.recovery"),
             QByteArray("not touched\r\n"));
}

// A damaged safety copy is kept and said: another day's after the login,
// today's when the register opens; what it still held is back in the lists.
void TestRecovery::damagedJournalIsToldOf()
{
    TestEnvironment env;
    const QString yesterday = QStringLiteral("Registro_Visite_del_04_03_2024.acx");
    const QByteArray yesterdays = damagedJournal(env, yesterday);
    const QByteArray todays = damagedJournal(env, Today);
    QVERIFY(PasswordStore::WritePassword(env.file("unins000.dll"), u"segreto"));

    ProgramLock lock;
    QVERIFY(Startup::Begin(lock));
    Startup::TidyEarlierRuns();
    // The tidying repairs yesterday's file without a word. Its notice is held back until the login
    // further down, and must outlast this call because the Register does not exist yet.
    QVERIFY(env.takeBoxes().isEmpty());
    QCOMPARE(env.readFile(yesterday), QByteArray("a\r\nb\r\n"));
    QCOMPARE(env.readFile(yesterday + ".recovery.danneggiato"), yesterdays);

    Register reg(env);
    // Goes back to the login window, since the notice about yesterday appears on the way through
    // it.
    reg.screens.frmAvvio()->hide();
    reg.screens.MainForm()->show();
    TypeText(reg.screens.frmPassword()->txtPassword(), "segreto");
    QTest::mouseClick(child<QPushButton>(reg.screens.frmPassword(), "cmdOK"), Qt::LeftButton);
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    QCOMPARE(texts(env.takeBoxes()),
             QStringList{QStringLiteral(
                 "Attenzione: la copia di sicurezza del registro del giorno 04/03/2024 era "
                 "danneggiata. Le voci leggibili sono state recuperate; la copia è stata "
                 "conservata con il nome Registro_Visite_del_04_03_2024.acx.recovery."
                 "danneggiato.")});

    reg.open();
    QCOMPARE(texts(env.takeBoxes()),
             QStringList{QStringLiteral(
                 "Attenzione: la copia di sicurezza del registro del giorno 05/03/2024 era "
                 "danneggiata. Le voci leggibili sono state recuperate; la copia è stata "
                 "conservata con il nome Registro_Visite_del_05_03_2024.acx.recovery."
                 "danneggiato.")});
    QCOMPARE(reg.list->items(), (QStringList{"a", "b"}));
    // Recovered lines are in the list only; the day file gains b when the register is left.
    QCOMPARE(env.readFile(Today), QByteArray("a\r\n"));
    reg.click("cmdApplica");
    QCOMPARE(env.readFile(Today), QByteArray("a\r\nb\r\n"));
    QCOMPARE(env.readFile(Today + ".recovery.danneggiato"), todays);
}

// The files of earlier runs are tidied once the login window is on the
// screen, and before any other window however soon the operator logs in.
void TestRecovery::earlierRunsAreTidiedBeforeAnyOtherWindow_data()
{
    QTest::addColumn<bool>("painted");
    QTest::newRow("after the login window's first paint") << true;
    QTest::newRow("logged in before it") << false;
}

void TestRecovery::earlierRunsAreTidiedBeforeAnyOtherWindow()
{
    QFETCH(bool, painted);
    TestEnvironment env;
    const QString yesterday = QStringLiteral("Registro_Visite_del_04_03_2024.acx");
    {
        TodayRegister earlier;
        earlier.Load(env.file(yesterday));
        QVERIFY(earlier.Add("restored"));
    }
    QVERIFY(PasswordStore::WritePassword(env.file("unins000.dll"), u"segreto"));

    Screens screens;
    // Start takes the tidying as a function to run later. The checks below show that on return the
    // login window is up, but the next window does not exist and yesterday's file is not yet
    // rebuilt.
    screens.Start(&Startup::TidyEarlierRuns);
    QVERIFY(screens.frmPassword()->isVisible());
    QVERIFY(!screens.frmAvvio());
    QVERIFY(!QFileInfo::exists(env.file(yesterday)));
    if (painted) {
        // Lets the event loop run, for up to a minute, until the window that follows the login has
        // been made. By then the tidying must be finished.
        QTRY_VERIFY_WITH_TIMEOUT(screens.frmAvvio(), 60000);
        QCOMPARE(env.readFile(yesterday), QByteArray("restored\r\n"));
    }
    // In the second row nothing has waited for the tidying, so logging in must itself bring it
    // about before the next window shows.
    TypeText(screens.frmPassword()->txtPassword(), "segreto");
    QTest::mouseClick(child<QPushButton>(screens.frmPassword(), "cmdOK"), Qt::LeftButton);
    QVERIFY(screens.frmAvvio()->isVisible());
    QCOMPARE(env.readFile(yesterday), QByteArray("restored\r\n"));
    QVERIFY(!QFileInfo::exists(env.file(yesterday + ".recovery")));
}

// From a medium that cannot be written, the register opens and can always
// be left: unchanged, at once; changed, with a copy saved elsewhere on the
// operator's word.
void TestRecovery::readOnlyMedium()
{
    TestEnvironment env;
    ReadOnlyFolder medium(env.folder());
    // Written between the mount and seal(): earlier the mount would hide it, later it could not be
    // written.
    env.writeFile(Today, "Ingresso: 08:00   Anna\r\n");
    medium.seal({Today, Recovered});
    Register reg(env);
    reg.open();
    QCOMPARE(reg.list->count(), 1);
    // Nothing was changed, so leaving needs no write and shows no box even here.
    reg.click("cmdApplica");
    QVERIFY(env.takeBoxes().isEmpty());
    QVERIFY(reg.screens.frmAvvio()->isVisible());

    reg.open();
    addVisitor(reg, "Mario Rossi");
    QCOMPARE(texts(env.takeBoxes()), QStringList{NoSafetyNet});
    const QStringList shown = reg.list->items();
    // With No the window stays open and the visit is still in the list for the second attempt.
    MsgBox::setNextAnswerForTests(QMessageBox::No);
    reg.click("cmdApplica");
    QCOMPARE(texts(env.takeBoxes()), (QStringList{SaveFailed, SaveElsewhere}));
    QVERIFY(reg.frm->isVisible());

    QTemporaryDir elsewhere;
    QString offered;
    // The lambda refers to locals of this test, so it is removed again as soon as the click is
    // done.
    SaveDialog::setAnswerForTests([&](const QString& path) {
        offered = path;
        return elsewhere.filePath(Today);
    });
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdApplica");
    SaveDialog::setAnswerForTests({});
    QCOMPARE(texts(env.takeBoxes()), (QStringList{SaveFailed, SaveElsewhere}));
    // The dialog is offered the day's own file name, so a copy in another folder keeps it.
    QCOMPARE(QFileInfo(offered).fileName(), Today);
    QVERIFY(reg.screens.frmAvvio()->isVisible());
    QFile copy(elsewhere.filePath(Today));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), fileOf(shown));
    QCOMPARE(env.readFile(Today), QByteArray("Ingresso: 08:00   Anna\r\n"));
}

// What is typed or pasted reaches the day file as one line, and comes back
// with every character it had.
void TestRecovery::fieldsReachTheFileAsTyped()
{
    TestEnvironment env;
    {
        Register reg(env);
        reg.open();
        addVisitor(reg, u"李小龙"_qs, u"pass №7 \U0001F600"_qs);
        // The pasted line break must not start a second visit. The \r and \n each become a space,
        // hence the two spaces after Mario below, and the tab in the note becomes one.
        addVisitor(reg, u"Mario\r\nIngresso: 99:99   falso"_qs, u"a\tb"_qs);
        reg.click("cmdApplica");
    }
    const QByteArray bytes = env.readFile(Today);
    // These names go beyond ASCII and the file begins with the UTF-8 mark; the plain a and b files
    // of the other tests are written without it.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Two line ends for two visits show that the pasted break did not reach the file.
    QCOMPARE(bytes.count("\r\n"), 2);
    QVERIFY(!bytes.contains('\t'));

    Register reg(env);
    reg.open();
    QCOMPARE(reg.list->count(), 2);
    const VisitFields first = VisitLine::Split(reg.list->item(0));
    QCOMPARE(first.visitor, u"李小龙"_qs);
    QCOMPARE(first.note, u"pass №7 \U0001F600"_qs);
    const VisitFields second = VisitLine::Split(reg.list->item(1));
    // The visitor's text contains a field label of its own, and Split must still return it whole
    // and not take 99:99 as the entry time.
    QCOMPARE(second.visitor, u"Mario  Ingresso: 99:99   falso"_qs);
    QCOMPARE(second.note, u"a b"_qs);
}

// Supplies main() with a QApplication, which the windows need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
