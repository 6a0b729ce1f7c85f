// The register's files without any window: reading, writing, the recovery
// journal, the program lock.
#include "CoreSupport.h"

#include "core/access/Crypt.h"
#include "core/access/PasswordStore.h"
#include "core/io/AsideThread.h"
#include "core/io/FileAccess.h"
#include "core/io/FileFault.h"
#include "core/io/Log.h"
#include "core/io/ProgramLock.h"
#include "core/io/SafeWrite.h"
#include "core/register/DayFile.h"
#include "core/register/Journal.h"
#include "core/register/LineMatch.h"
#include "core/register/TodayRegister.h"
#include "core/register/VisitLine.h"
#include "core/text/AnsiCodec.h"
#include "core/text/Checksum.h"
#include "core/text/Text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Drives the register's file code directly, with no window, and judges it mostly by the bytes and
// file names left on the disk. The usual path is: put files in a CoreEnvironment folder, load a
// TodayRegister or call a lower layer such as Journal, DayFile, SafeWrite or PasswordStore, then
// read the folder back. A register that goes out of scope unsaved plays the crashed program, and a
// second one, or StartUp, plays the next run. Failures come from real obstacles (folders, links, a
// file size limit) or from FileFault hooks that make a chosen system call fail.
const QString Today = QStringLiteral("Registro_Visite_del_05_03_2024.acx");
const QString Yesterday = QStringLiteral("Registro_Visite_del_04_03_2024.acx");

#ifdef Q_OS_UNIX
// Runs f in a child process whose files may not grow past limit bytes;
// true when f returned true there.
bool inChildWithLimit(qint64 limit, const std::function<bool()>& f)
{
    // The limit belongs to a process and would hit everything the test writes later, so it is set
    // in a forked child. What the child does to the disk stays visible to the parent, while its
    // changes to memory are lost.
    const pid_t pid = fork();
    if (pid == 0) {
        // Going past the limit raises SIGXFSZ, whose default action ends the process. Ignored, it
        // lets the write return an error instead, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r;
        getrlimit(RLIMIT_FSIZE, &r);
        // Only the soft limit is lowered; the hard one stays as it was read.
        r.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &r);
        // _exit leaves without running destructors or exit handlers, so the copy of the test
        // program in the child does not clean up or report in the parent's name.
        _exit(f() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal counts as false, the same as one whose f returned false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// Builds count entry lines numbered from 0, each ended by CR LF as in a day file. A count of 0
// gives no bytes.
QByteArray lines(int count, const char* what)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QByteArray("Ingresso: 09:05   ") + what + ' ' + QByteArray::number(i) + "\r\n";
    return bytes;
}

// Rebuilds the list from the disk alone, without asking a register: the journal's changes are
// replayed on the lines of the day file. A day file that gives no value counts as an empty list,
// so this also works before the first save.
QStringList journalList(const CoreEnvironment& env, const QString& day)
{
    return Journal::Replay(Journal::Read(env.file(day + ".recovery")),
                           DayFile::Read(env.file(day)).value_or(QStringList()));
}

} // namespace

class TestCore : public QObject
{
    Q_OBJECT

private slots:
    void codePageTableIsWindows1252();
    void dayFileEncoding_data();
    void dayFileEncoding();
    void writeStopsAtTheFileSizeLimit_data();
    void writeStopsAtTheFileSizeLimit();
    void writeFailsWhereAFolderStands_data();
    void writeFailsWhereAFolderStands();
    void onlyRegularFiles_data();
    void onlyRegularFiles();
    void unreadDayFileIsKeptAside_data();
    void unreadDayFileIsKeptAside();
    void journalSurvivesATornRecord();
    void damagedJournal_data();
    void damagedJournal();
    void journalAppliesByText();
    void recoveryAndDayFile_data();
    void recoveryAndDayFile();
    void outsideChangeIsKeptAside();
    void compactionKeepsTheList();
    void startUpRestoresOtherDays();
    void strayTemporariesAreRemoved();
    void workBesideRunsWhereTheProgramMay();
    void oneProgramPerFolder();
    void lockThatIsNotAFile_data();
    void lockThatIsNotAFile();
#ifdef Q_OS_UNIX
    void saveKeepsThePermissions_data();
    void saveKeepsThePermissions();
#endif
    void matchAtEveryPlace();
    void failedResultHasNoValueToRead();
    void modificationTimeOfARecentFile();
    void appendAfterAFailedOneEndsTheFile();
    void movingAsideReplacesNothing_data();
    void movingAsideReplacesNothing();
    void journalMovedAsideLateLosesNothing_data();
    void journalMovedAsideLateLosesNothing();
    void windowsHearOfAChangeAfterItsRecord_data();
    void windowsHearOfAChangeAfterItsRecord();
    void failedMoveAsideLeavesTheFile_data();
    void failedMoveAsideLeavesTheFile();
    void failedReplaceKeepsTheOldFile_data();
    void failedReplaceKeepsTheOldFile();
    void failedAppendLeavesNothingBehind_data();
    void failedAppendLeavesNothingBehind();
    void eachChangeIsAnnouncedBeforeItIsMade_data();
    void eachChangeIsAnnouncedBeforeItIsMade();
    void passwordCheck_data();
    void passwordCheck();
};

// Each row gives the value put in the store, what the user typed, and the three things Check must
// answer: whether the store could be read, the decoded password, and whether the two match.
void TestCore::passwordCheck_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("matches");

    // The store holds the encoded form, so the rows encode the password first and expect the
    // decoded one back in "stored".
    const QString segreta = Crypt::Encode(QStringLiteral("SEGRETA"));
    QTest::newRow("the password") << segreta << "SEGRETA" << true << "SEGRETA" << true;
    // Letters as typed with or without capitals, blanks round it.
    QTest::newRow("small letters and blanks")
        << segreta << "  segreta\t" << true << "SEGRETA" << true;
    QTest::newRow("another password") << segreta << "SEGRET" << true << "SEGRETA" << false;
    QTest::newRow("a blank inside") << segreta << "SEG RETA" << true << "SEGRETA" << false;
    QTest::newRow("nothing typed") << segreta << "" << true << "SEGRETA" << false;
    // A null value means that no store is written at all. Check must then report a successful read
    // of an empty password, and still refuse what was typed.
    QTest::newRow("no password stored") << QString() << "SEGRETA" << true << "" << false;
    // The store can be written with this value, but it does not decode: read is false, which keeps
    // it apart from the row above, where nothing is stored.
    QTest::newRow("a value that is no password") << "ZZ"
                                                 << "SEGRETA" << false << QString() << false;
}

void TestCore::passwordCheck()
{
    QFETCH(QString, value);
    QFETCH(QString, typed);
    QFETCH(bool, read);
    QFETCH(QString, stored);
    QFETCH(bool, matches);
    CoreEnvironment env;
    const QString path = env.file("unins000.dll");
    // The null test matters: a null string stands for "no file", and writing it would turn that
    // case into a store with an empty value.
    if (!value.isNull())
        QVERIFY(PasswordStore::WriteValue(path, value));
    const PasswordStore::Checked checked = PasswordStore::Check(path, typed);
    QCOMPARE(checked.read, read);
    QCOMPARE(checked.stored, stored);
    QCOMPARE(checked.matches, matches);
}

void TestCore::codePageTableIsWindows1252()
{
    // All 256 byte values go through in one array, so one comparison covers the whole table,
    // including the five bytes to which the code page assigns no character.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
#ifdef Q_OS_WIN
    // Windows' own table of the code page.
    std::wstring wide(256, L'\0');
    // The count returned must be 256, one wide character for each byte; otherwise the comparison
    // that follows would be between shifted strings.
    QCOMPARE(MultiByteToWideChar(1252, 0, all.constData(), 256, wide.data(), 256), 256);
    QCOMPARE(AnsiCodec::decode(all), QString::fromStdWString(wide));
#else
    QCOMPARE(AnsiCodec::decode(all), QStringDecoder("windows-1252").decode(all));
#endif
    // Encoding what was decoded must give back every byte. That holds only if no two bytes decode
    // to the same character, so a replacement character for unassigned bytes would fail here.
    QCOMPARE(AnsiCodec::encode(AnsiCodec::decode(all)), all);
    QVERIFY(AnsiCodec::fits(AnsiCodec::decode(all)));
    // U+2116, the numero sign, has no place in Windows-1252, so fits must refuse it. The same
    // character makes a day file UTF-8 in the encoding test.
    QVERIFY(!AnsiCodec::fits(u"\u2116"));
}

void TestCore::dayFileEncoding_data()
{
    // Each row pairs the lines with the exact bytes of the file, and the test goes both ways
    // between them: Format must give the bytes, Parse the lines.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("code page") << QStringList{u"Ingresso: 09:05   Niccolò €"_qs, u"x"_qs}
                               << QByteArray("Ingresso: 09:05   Niccol\xF2 \x80\r\nx\r\n");
    // The second line would fit the code page, where its letter is the single byte E8. It is
    // expected as C3 A8 because one character that does not fit changes the encoding of the whole
    // file, and the mark EF BB BF at the start says so.
    QTest::newRow("chinese name") << QStringList{u"李小龙"_qs, u"è"_qs}
                                  << QByteArray("\xEF\xBB\xBF\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99"
                                                "\r\n\xC3\xA8\r\n");
    QTest::newRow("numero sign") << QStringList{u"\u21167"_qs}
                                 << QByteArray("\xEF\xBB\xBF\xE2\x84\x96"
                                               "7\r\n");
    // This character lies outside the first 65536 and is two units in a QString. It must come out
    // as one sequence of four bytes, not as two halves encoded apart.
    QTest::newRow("emoji") << QStringList{u"\U0001F600"_qs}
                           << QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80\r\n");
}

// A day whose characters fit the code page is written as always; any other
// character makes the whole file UTF-8, which reads back the same.
void TestCore::dayFileEncoding()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(DayFile::Format(lines), bytes);
    // Starts as false, so that the check below passes only if Parse itself reports that it read
    // everything.
    bool whole = false;
    QCOMPARE(DayFile::Parse(bytes, &whole), lines);
    QVERIFY(whole);
}

namespace {

// These names serve both as row names and as the keys that writeOne and fileOf compare with. A new
// kind needs a branch in writeOne, or it falls through to the password store.
const char* const Writes[] = {"safe write", "day file", "recovery file", "password store"};

// Writes the file of one kind through its own code: a save of the file, a day
// file, a record of the recovery journal, the password store.
bool writeOne(const QString& what, const QString& path, int size)
{
    // Two halves make a day file of two lines. For size 230 that is twice 115 letters plus two
    // line ends, 234 bytes, so every kind writes at least about size bytes.
    const QString text(size / 2, QLatin1Char('x'));
    if (what == "safe write")
        return SafeWrite::Replace(path, QByteArray(size, 'x')).ok();
    if (what == "day file")
        return DayFile::Write(path, {text, text}).ok();
    if (what == "recovery file") {
        // The path is that of the day file, but Add writes only the journal beside it, path +
        // ".recovery". The register is gone on return without a save, so the journal stays for the
        // caller to look at.
        TodayRegister reg;
        reg.Load(path);
        return reg.Add(text + text).ok();
    }
    return PasswordStore::WriteValue(path, QString(size, QLatin1Char('A'))).ok();
}

// The password store has a file name of its own; the other kinds use the day file's name, the
// recovery file being named after it.
QString fileOf(const QString& what)
{
    return what == "password store" ? u"unins000.dll"_qs : Today;
}

// What stands in the file before a write.
const QByteArray Old = "[Accesso]\r\nValore=0A1B\r\n";

// Puts Old under the name and returns the full path. The same content serves for every kind, since
// the tests only ask whether these bytes are still there.
QString writeOld(const CoreEnvironment& env, const QString& name)
{
    env.writeFile(name, Old);
    return env.file(name);
}

} // namespace

void TestCore::writeStopsAtTheFileSizeLimit_data()
{
#ifndef Q_OS_UNIX
    // Skipping in the data slot skips the test itself, whose body is empty on this platform.
    QSKIP("Windows has no limit of the size of a process's files");
#endif
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("size");
    // Both sizes are over the 100 bytes the test allows. The small one can sit in a buffer and
    // seem written until it is flushed, the large one fails during the writing itself; both must
    // be reported as failures.
    for (const char* what : Writes) {
        QTest::addRow("%s below the write buffer", what) << QString::fromLatin1(what) << 230;
        QTest::addRow("%s above the write buffer", what) << QString::fromLatin1(what) << 100000;
    }
}

// A write that does not reach the disk whole is a failure, and the old file
// stays as it was.
void TestCore::writeStopsAtTheFileSizeLimit()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, what);
    QFETCH(int, size);
    CoreEnvironment env;
    const QString name = fileOf(what);
    const QString path = writeOld(env, name);
    const std::function<bool()> write = [&] { return writeOne(what, path, size); };
    // The 24 bytes of Old are written by the parent and are under the limit anyway, so only the
    // new content can meet it.
    QVERIFY(!inChildWithLimit(100, write));
    QCOMPARE(env.readFile(name), Old);
    // No temporary file may be left. The recovery file is the exception in the list: its mark and
    // header, 38 bytes by the layout entry() uses further down, fit under 100, so the journal
    // exists though the record did not go in.
    QCOMPARE(env.files(),
             QStringList{name} +
                 (what == "recovery file" ? QStringList{name + ".recovery"} : QStringList{}));
    // Given room, the same write goes through.
    QVERIFY(inChildWithLimit(10 * 1024 * 1024, write));
#endif
}

void TestCore::writeFailsWhereAFolderStands_data()
{
    QTest::addColumn<QString>("what");
    for (const char* what : Writes)
        QTest::newRow(what) << QString::fromLatin1(what);
}

// A save whose temporary file cannot be made fails, leaves the old file as
// it was and what stood in the temporary file's place too; the next save,
// with the way clear, goes through.
void TestCore::writeFailsWhereAFolderStands()
{
    QFETCH(QString, what);
    CoreEnvironment env;
    const QString name = fileOf(what);
    const QString path = writeOld(env, name);
    // An Add goes to the journal, so for the recovery file it is the journal's temporary name that
    // must be blocked; blocking the day file's would leave that write free.
    const QString blocked =
        SafeWrite::TemporaryFor(what == "recovery file" ? path + ".recovery" : path);
    // A folder under the temporary name cannot be opened for writing as a file, which makes the
    // save fail at its first step, even for a user whom permissions would not stop.
    QVERIFY(QDir().mkdir(blocked));
    QVERIFY(!writeOne(what, path, 300));
    QCOMPARE(env.readFile(name), Old);
    QVERIFY(QFileInfo(blocked).isDir());
    QVERIFY(QDir().rmdir(blocked));
    QVERIFY(writeOne(what, path, 300));
    // The recovery write leaves the day file at Old even when it succeeds, so its success is read
    // from the journal: 300 letters plus the mark, header and record data make more than 300
    // bytes.
    if (what == "recovery file")
        QVERIFY(env.readFile(name + ".recovery").size() > 300);
    else
        QVERIFY(env.readFile(name) != Old);
}

void TestCore::onlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
#ifdef Q_OS_UNIX
    // These kinds need links and pipes made as Unix makes them. The link to /dev/zero has a
    // reported size that says nothing of how much can be read, so a reader that trusted the size
    // or read to the end would go wrong.
    for (const char* kind : {"symlink out", "dangling symlink", "symlink to /dev/zero", "fifo"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
#endif
    for (const char* kind : {"folder", "oversized"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Nothing but a regular file is read or written in the place of the
// program's files: no hang, nothing written outside the folder.
void TestCore::onlyRegularFiles()
{
    QFETCH(QString, kind);
    CoreEnvironment env;
    // Lies apart from the program's folder and holds the target of the links, so that anything
    // written through a link shows up here.
    QTemporaryDir outside;
    const QString target = outside.filePath("target");
    QFile t(target);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("outside\r\n");
    t.close();

    // The same obstacle stands in the place of the day file, its journal and the password store at
    // once, so loading the register meets two of them together.
    for (const QString& name : {Today, Today + ".recovery", u"unins000.dll"_qs}) {
        const QString path = env.file(name);
        // The oversized file is one byte over MaxReadSize, the smallest size that must be refused.
        // The comma expression creates the file first, because resize works on one that exists.
        if (kind == "folder")
            QVERIFY(QDir(env.folder()).mkdir(name));
        else if (kind == "oversized")
            QVERIFY(QFile::resize((env.writeFile(name, "x"), path), FileAccess::MaxReadSize + 1));
#ifdef Q_OS_UNIX
        else if (kind == "symlink out")
            QVERIFY(QFile::link(target, path));
        else if (kind == "dangling symlink")
            QVERIFY(QFile::link(outside.filePath("none"), path));
        else if (kind == "symlink to /dev/zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
#endif
    }

    // A pipe opened or read as a file would hang here for ever: the test's
    // time limit, not a clock, tells.
    const auto read = FileAccess::ReadWhole(env.file(Today));
    QCOMPARE(int(read.status), int(FileAccess::ReadResult::Unreadable));
    QVERIFY(!read.error.isEmpty());
    QVERIFY(!PasswordStore::ReadValue(env.file("unins000.dll")));
    QVERIFY(!PasswordStore::WriteValue(env.file("unins000.dll"), "0A1B"));
    // An oversized file is still a regular file, so a day file write may replace it and no refusal
    // is expected. The password store's write must fail for every kind, this one included.
    if (kind != "oversized")
        QVERIFY(!DayFile::Write(env.file(Today), {"a"}));

    // The register keeps whatever stands there aside and starts anew.
    TodayRegister reg;
    // The journal was in the way too, yet kept has one element: it lists the day file, and what
    // happens to the journal is not counted there.
    const TodayRegister::Loaded loaded = reg.Load(env.file(Today));
    QVERIFY(reg.lines().isEmpty());
    QCOMPARE(loaded.kept.size(), 1);
    QVERIFY(reg.Add("b"));
    QVERIFY(reg.Save());
    // Only the new line is in the file, and it is again a regular file that reads back, whatever
    // stood there before.
    QCOMPARE(env.readFile(Today), QByteArray("b\r\n"));

    QFile again(target);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("outside\r\n"));
    // A write that followed the dangling link would have created a second file, "none", in this
    // folder.
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList{"target"});
}

void TestCore::unreadDayFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // How many lines the register shows after loading; -1 means that the number is not checked,
    // only that the bytes are kept.
    QTest::addColumn<int>("shown");
    // The zero byte comes after 51 whole lines, so those 51 are shown and the 49 after it are not.
    // The user sees a shorter list, which is why the file must not be saved over.
    QByteArray nul = lines(51, "a") + '\0' + lines(49, "b");
    // Each ASCII letter is followed by a zero byte, the little-endian UTF-16 form without its
    // mark. Read as single bytes, the text ends at the zero after the first letter, hence the one
    // line expected.
    QByteArray utf16;
    for (char c : lines(20, "x"))
        utf16 += QByteArray(1, c) + '\0';
    QByteArray binary(1024 * 1024, '\0');
    // Gives the same varied bytes on every run. The product is taken in 64 bits because the last
    // index, 1048575 times 7919, is over 8 billion and would overflow an int.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((qint64(i) * 7919) >> 3);
    QTest::newRow("NUL after line 51") << nul << 51;
    QTest::newRow("UTF-16 without mark") << utf16 << 1;
    QTest::newRow("binary") << binary << -1;
    // F2 opens a sequence of four bytes in UTF-8, and the CR after it cannot continue one. Both
    // lines are still shown, but the file counts as not read whole.
    QTest::newRow("UTF-8 mark, invalid bytes")
        << QByteArray("\xEF\xBB\xBFNiccol\xF2\r\nb\r\n") << 2;
    // C3 announces a second byte that never comes. The literal is split after the mark because the
    // a that follows is itself a hex digit and would join the \xBF escape.
    QTest::newRow("UTF-8 mark, cut inside a character") << QByteArray("\xEF\xBB\xBF"
                                                                      "a\r\nNiccol\xC3")
                                                        << 2;
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop. After the mark come three whole units, and the b is half a unit: nine bytes in all.
    QTest::newRow("UTF-16, odd length") << QByteArray("\xFF\xFE"
                                                      "a\0\r\0\n\0b",
                                                      9)
                                        << -1;
}

// A day file that was not read whole is never written over: it is kept
// aside byte for byte as soon as it is opened.
void TestCore::unreadDayFileIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, shown);
    CoreEnvironment env;
    env.writeFile(Today, bytes);

    TodayRegister reg;
    TodayRegister::Loaded loaded = reg.Load(env.file(Today));
    QCOMPARE(loaded.kept.size(), 1);
    QCOMPARE(int(loaded.kept[0].why), int(TodayRegister::Kept::Unread));
    // The first free name takes the suffix alone; numbers such as ".2" come only when that name is
    // taken.
    QCOMPARE(loaded.kept[0].path, env.file(Today + ".illeggibile"));
    if (shown >= 0)
        QCOMPARE(int(reg.lines().size()), shown);
    QCOMPARE(env.readFile(Today + ".illeggibile"), bytes);
    QVERIFY(reg.Add("new"));
    QVERIFY(reg.Save());
    // The save must leave the copy alone: it is the only place where the unread part of the file
    // still exists.
    QCOMPARE(env.readFile(Today + ".illeggibile"), bytes);
    QCOMPARE(DayFile::Read(env.file(Today)), std::optional(reg.lines()));
}

void TestCore::journalSurvivesATornRecord()
{
    CoreEnvironment env;
    env.writeFile(Today, "a\r\n");
    {
        // The scope ends without a save, as in a crash: the day file still holds only a, and the
        // entries b and c are in the journal alone.
        TodayRegister reg;
        reg.Load(env.file(Today));
        QVERIFY(reg.Add("b"));
        QVERIFY(reg.Add("c"));
    }
    const QByteArray whole = env.readFile(Today + ".recovery");
    // A record of one letter takes 18 bytes, so cutting 1 to 13 leaves between 17 and 5 bytes of
    // the record of c, and never touches that of b. Whatever is left of it, the list must end at
    // b.
    for (int cut = 1; cut < 14; ++cut) {
        env.writeFile(Today + ".recovery", whole.chopped(cut));
        QCOMPARE(journalList(env, Today), (QStringList{"a", "b"}));
    }
    // A damaged byte inside the last record is the same as a torn one.
    QByteArray damaged = whole;
    damaged[damaged.size() - 1] = 'x';
    env.writeFile(Today + ".recovery", damaged);
    QCOMPARE(journalList(env, Today), (QStringList{"a", "b"}));

    // The next run goes on from the last sound record.
    TodayRegister reg;
    TodayRegister::Loaded loaded = reg.Load(env.file(Today));
    QCOMPARE(reg.lines(), (QStringList{"a", "b"}));
    // The new record must take the place of the damaged one. Written after it instead, d would
    // stand behind bytes that do not hold as a record.
    QVERIFY(reg.Add("d"));
    QCOMPARE(journalList(env, Today), (QStringList{"a", "b", "d"}));
}

namespace {

// A journal of five entries, b to f, on a day file holding a.
QByteArray journalOfFive(const CoreEnvironment& env, const QString& day)
{
    env.writeFile(day, "a\r\n");
    TodayRegister reg;
    reg.Load(env.file(day));
    QStringList list = reg.lines();
    // An Add that fails gives back an empty array, which the caller's check of the size turns into
    // a test failure. The register is dropped unsaved, so the day file keeps only a.
    for (const char* line : {"b", "c", "d", "e", "f"}) {
        list.append(QString::fromLatin1(line));
        if (!reg.Add(list.last()))
            return {};
    }
    return env.readFile(day + ".recovery");
}

// Where the n-th entry's record starts: after the mark and the header, each
// entry of one letter taking 18 bytes.
constexpr int entry(int n)
{
    // The mark takes 8 bytes and the header record 30, so entry(1) is 38 and entry(2) is 56.
    // entry(6) is 128, one past the fifth record, and so also the size of the whole journal.
    return 8 + 30 + 18 * (n - 1);
}

} // namespace

void TestCore::damagedJournal_data()
{
    // Columns: whether the journal is today's or another day's, the damage done, the lines that
    // must survive it, and whether the damaged journal must be kept under its other name.
    QTest::addColumn<bool>("today");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("kept");
    const QStringList all{"a", "b", "c", "d", "e", "f"};
    // The day file gives a, so entry 2 is the line c and entry 3 the line d; damage to one record
    // loses that line and no other. Damage to the mark or the header loses no line at all. An
    // empty journal has nothing worth keeping, so it is not kept.
    const struct
    {
        const char* damage;
        QStringList lines;
        bool kept;
    } cases[] = {
        {"torn tail", {"a", "b", "c", "d", "e"}, false},
        {"flipped byte in entry 2", {"a", "b", "d", "e", "f"}, true},
        {"forged checksum of entry 3", {"a", "b", "c", "e", "f"}, true},
        {"length of entry 2", {"a", "b", "d", "e", "f"}, true},
        {"mark", all, true},
        {"header", all, true},
        {"random binary", {"a"}, true},
        {"empty", {"a"}, false},
    };
    // The cases run twice because the two days take different paths: today's journal is met by
    // Load, that of another day by StartUp.
    for (bool today : {true, false})
        for (const auto& c : cases)
            QTest::addRow("%s, %s", today ? "today" : "another day", c.damage)
                << today << QString::fromLatin1(c.damage) << c.lines << c.kept;
}

// Every record that holds is applied, wherever the damage is; a damaged
// journal is kept as it was, and said so. Only a torn last record is the
// ordinary end of a journal.
void TestCore::damagedJournal()
{
    QFETCH(bool, today);
    QFETCH(QString, damage);
    QFETCH(QStringList, lines);
    QFETCH(bool, kept);
    CoreEnvironment env;
    const QString day = today ? Today : Yesterday;
    QByteArray journal = journalOfFive(env, day);
    // Guards the offsets used below: if the record format changes, this fails first, instead of
    // the damage landing on some other byte.
    QCOMPARE(journal.size(), entry(6));
    // Within a record the length starts at byte 0, the checksum at byte 4 and the content at byte
    // 12. Offset 12 + 5 is thus the last of the 18 bytes of an entry, and 8 + 12 + 3 lies inside
    // the header's content. The random bytes are seeded by their index, so they are the same in
    // every run.
    if (damage == "torn tail")
        journal.chop(5);
    else if (damage == "flipped byte in entry 2")
        journal[entry(2) + 12 + 5] = 'x';
    else if (damage == "forged checksum of entry 3")
        journal[entry(3) + 4] = char(journal[entry(3) + 4] ^ 1);
    else if (damage == "length of entry 2")
        journal[entry(2)] = char(0x7F);
    else if (damage == "mark")
        journal[0] = 'a';
    else if (damage == "header")
        journal[8 + 12 + 3] = char(journal[8 + 12 + 3] ^ 0x10);
    else if (damage == "random binary")
        for (int i = 0; i < journal.size(); ++i)
            journal[i] = char(QRandomGenerator(uint(i)).generate());
    else
        journal.clear();
    env.writeFile(day + ".recovery", journal);

    const QString keptName = day + ".recovery.danneggiato";
    if (today) {
        TodayRegister reg;
        const TodayRegister::Loaded loaded = reg.Load(env.file(Today));
        QCOMPARE(reg.lines(), lines);
        // A damaged journal is reported in a field of its own, empty when there is nothing to
        // tell; kept stays empty because the day file itself was sound.
        QCOMPARE(loaded.damagedJournal, kept ? env.file(keptName) : QString());
        QVERIFY(loaded.kept.isEmpty());
        // Loading does not write the restored lines to the day file. That waits for the save
        // below, and until then changed() tells that there is something to save.
        QCOMPARE(env.readFile(Today), QByteArray("a\r\n"));
        // Only what a journal adds is a change to save.
        QCOMPARE(reg.changed(), lines.size() > 1);
        if (damage == "empty")
            QVERIFY(!QFile::exists(env.file(Today + ".recovery")));
        QVERIFY(reg.Save());
    } else {
        // With 5 March as today, the journal of 4 March belongs to an earlier day. StartUp applies
        // it and writes the day file itself, with no register and no Save from here.
        const QList<TodayRegister::Damaged> told = TodayRegister::StartUp(QDate(2024, 3, 5));
        QCOMPARE(told.size(), kept ? 1 : 0);
        if (kept) {
            QCOMPARE(told[0].day, QDate(2024, 3, 4));
            QCOMPARE(told[0].path, env.file(keptName));
        }
    }
    QCOMPARE(DayFile::Read(env.file(day)), std::optional(lines));
    // The copy holds the damaged bytes exactly, not a repaired journal. Where nothing is to be
    // kept, the text stands for a file that is not there.
    QCOMPARE(env.readFile(keptName), kept ? journal : QByteArray("<missing>"));
    // Whichever path was taken, the journal's own name is free in the end, so the same entries are
    // not applied again at the next start.
    QVERIFY(!QFile::exists(env.file(day + ".recovery")));
}

// A change holds its kind, the index, the new text and the old text. Apply takes the changes in
// order and uses the old text to make sure that the index still points at the right line.
void TestCore::journalAppliesByText()
{
    using C = Journal::Change;
    const QStringList base{"a", "b", "c"};
    // The replacement makes the list a, B, c, and the removal of index 0, which does hold a,
    // leaves B, c.
    QCOMPARE(Journal::Apply(base, {{C::Replace, 1, "B", "b"}, {C::Remove, 0, {}, "a"}}),
             (QStringList{"B", "c"}));
    // The line moved: found by its text. Not there at all: nothing is lost.
    QCOMPARE(Journal::Apply({"x", "a", "b"}, {{C::Replace, 1, "B", "b"}}),
             (QStringList{"x", "a", "B"}));
    // Neither old text is in the list. The replacement is added at the end, so the new text is not
    // lost, while the removal does nothing: x stays although it stands at the index given.
    QCOMPARE(Journal::Apply({"x"}, {{C::Replace, 1, "B", "b"}, {C::Remove, 0, {}, "zz"}}),
             (QStringList{"x", "B"}));
}

// dayFileLater is what happens to the day file between the crash and the next start, and keptAs
// the suffix under which that file must be found afterwards, empty when it is not moved.
void TestCore::recoveryAndDayFile_data()
{
    QTest::addColumn<QString>("dayFileLater");
    QTest::addColumn<QStringList>("listShown");
    QTest::addColumn<QString>("keptAs");
    QTest::newRow("as loaded") << "" << QStringList{"a", "b"} << "";
    // The first register could not read the day file and began with an empty list, so its journal
    // adds only b. The file that reads again later is not what that list was made from and goes
    // aside with all its lines.
    QTest::newRow("unreadable at load, readable now")
        << "unreadable" << QStringList{"b"} << ".esterno";
    QTest::newRow("changed outside") << "changed" << QStringList{"a", "z", "b"} << ".esterno";
    // The journal still adds b, but the day file already has it. The list must show b once, not
    // twice.
    QTest::newRow("already saved") << "saved" << QStringList{"a", "b"} << "";
}

// After a crash the list comes back from the recovery file; a day file that
// is not the one the list was made from is kept aside, never replaced.
void TestCore::recoveryAndDayFile()
{
    QFETCH(QString, dayFileLater);
    QFETCH(QStringList, listShown);
    QFETCH(QString, keptAs);
    CoreEnvironment env;
    if (dayFileLater == "unreadable")
        QVERIFY(QDir(env.folder()).mkdir(Today));
    else
        env.writeFile(Today, "a\r\n");
    {
        TodayRegister reg;
        TodayRegister::Loaded loaded = reg.Load(env.file(Today));
        QVERIFY(reg.Add("b"));
        if (dayFileLater == "saved") {
            // The save went through; only the journal's removal did not.
            const QByteArray journal = env.readFile(Today + ".recovery");
            QVERIFY(reg.Save());
            env.writeFile(Today + ".recovery", journal);
            Journal j(env.file(Today + ".recovery"));
            // Tells the new Journal object that the file already holds this many bytes of records,
            // so that the commit goes after them.
            j.Continue(journal.size());
            const QByteArray bytes = DayFile::Format(reg.lines());
            // The commit records the size and checksum of the day file just saved. By these the
            // next start can tell that the file on the disk already contains the journal's
            // changes.
            QVERIFY(j.Commit({true, bytes.size(), Checksum::Of(bytes)}));
        }
    }
    if (dayFileLater == "unreadable") {
        // Load had moved the unreadable folder aside. Removing it leaves the day file's name free
        // and only the new, readable file to be dealt with.
        QVERIFY(QDir(env.folder()).rmdir(Today + ".illeggibile"));
        env.writeFile(Today, "a\r\nreadable again\r\n");
    } else if (dayFileLater == "changed") {
        env.writeFile(Today, "a\r\nz\r\n");
    }
    // Taken before the second Load, because that is what may move the day file aside; the copy
    // must then hold these same bytes.
    const QByteArray dayBefore = env.readFile(Today);

    TodayRegister reg;
    const TodayRegister::Loaded loaded = reg.Load(env.file(Today));
    QCOMPARE(reg.lines(), listShown);
    if (keptAs.isEmpty()) {
        QVERIFY(loaded.kept.isEmpty());
    } else {
        QCOMPARE(loaded.kept.size(), 1);
        QCOMPARE(env.readFile(Today + keptAs), dayBefore);
    }
    QVERIFY(reg.Save());
    QCOMPARE(DayFile::Read(env.file(Today)), std::optional(listShown));
    QVERIFY(!QFile::exists(env.file(Today + ".recovery")));
}

void TestCore::outsideChangeIsKeptAside()
{
    CoreEnvironment env;
    env.writeFile(Today, "a\r\n");
    TodayRegister reg;
    reg.Load(env.file(Today));
    // Written behind the register's back after it loaded the file. Save must notice that the file
    // on the disk is no longer the one it read.
    env.writeFile(Today, "a\r\nfrom another program\r\n");
    QList<TodayRegister::Kept> kept;
    QVERIFY(reg.Add("mine"));
    QVERIFY(reg.Save(&kept));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(int(kept[0].why), int(TodayRegister::Kept::Outside));
    QCOMPARE(env.readFile(Today + ".esterno"), QByteArray("a\r\nfrom another program\r\n"));
    // The foreign line is not merged: the day file becomes the register's own list, and the other
    // program's version lives on only in the copy.
    QCOMPARE(env.readFile(Today), QByteArray("a\r\nmine\r\n"));
    // Unchanged since this save: the next one replaces it without a word.
    kept.clear();
    // The save above became the new basis for comparison, so the register's own writing must not
    // be taken for an outside change.
    QVERIFY(reg.Remove(1));
    QVERIFY(reg.Save(&kept));
    QVERIFY(kept.isEmpty());
}

void TestCore::compactionKeepsTheList()
{
    CoreEnvironment env;
    QStringList list;
    TodayRegister reg;
    reg.Load(env.file(Today));
    qint64 largest = 0;
    for (int i = 0; i < 600; ++i) {
        const QString line = QStringLiteral("Ingresso: 09:%1   visitor %2").arg(i % 60).arg(i);
        if (i % 3 == 2 && i / 3 < list.size()) {
            const QString old = list[i / 3];
            list[i / 3] = line;
            QVERIFY(reg.SetLine(i / 3, line));
        } else if (i % 7 == 6 && !list.isEmpty()) {
            const QString old = list.takeAt(0);
            QVERIFY(reg.Remove(0));
        } else {
            list.append(line);
            QVERIFY(reg.Add(line));
        }
        largest = qMax(largest, QFileInfo(env.file(Today + ".recovery")).size());
        // Checked after every change and from the disk, so a journal rewritten at any step must at
        // once give the same list as the longer one it replaces. No day file exists here;
        // everything comes from the journal.
        QCOMPARE(journalList(env, Today), list);
    }
    // Compacted along the way: never far past the size of the list itself.
    QVERIFY(largest < 3 * DayFile::Format(list).size() + 8192);
}

void TestCore::startUpRestoresOtherDays()
{
    CoreEnvironment env;
    env.writeFile(Yesterday, "old\r\n");
    {
        TodayRegister reg;
        reg.Load(env.file(Yesterday));
        QVERIFY(reg.Add("new"));
    }
    // These bytes are not a journal, yet they must come through untouched: today's recovery file
    // is left for the register's own Load to judge.
    env.writeFile(Today + ".recovery", "today\r\n");
    env.writeFile("Registro_Visite_del_03_03_2024.acx.recovery", "earlier version\r\n");
    env.writeFile("Registro_Visite_del_03_03_2024.acx", "unrelated\r\n");
    env.writeFile("notes.recovery", "x");

#ifdef Q_OS_UNIX
    // The restore of a day whose file cannot be written leaves everything.
    QVERIFY(!inChildWithLimit(4, [] {
        TodayRegister::StartUp(QDate(2024, 3, 5));
        return false;
    }));
    QCOMPARE(env.readFile(Yesterday), QByteArray("old\r\n"));
#endif

    // Without the limit the same call succeeds, which also shows that the failed attempt left
    // yesterday's journal there to be used.
    TodayRegister::StartUp(QDate(2024, 3, 5));
    QCOMPARE(env.readFile(Yesterday), QByteArray("old\r\nnew\r\n"));
    QVERIFY(!QFile::exists(env.file(Yesterday + ".recovery")));
    // Not a journal: kept as it is, and the day file left with its lines.
    QCOMPARE(env.readFile("Registro_Visite_del_03_03_2024.acx"), QByteArray("unrelated\r\n"));
    QCOMPARE(env.readFile("Registro_Visite_del_03_03_2024.acx.recovery.danneggiato"),
             QByteArray("earlier version\r\n"));
    // Today's recovery file and one whose name belongs to no day are both left alone.
    QCOMPARE(env.readFile(Today + ".recovery"), QByteArray("today\r\n"));
    QCOMPARE(env.readFile("notes.recovery"), QByteArray("x"));
}

// The work started beside the calling thread runs, is done once its thread
// is gone, and may then use every processor the program may.
void TestCore::workBesideRunsWhereTheProgramMay()
{
    std::atomic<bool> ran = false;
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    QCOMPARE(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    cpu_set_t inside;
    CPU_ZERO(&inside);
#endif
    {
        const std::jthread beside = AsideThread::Start([&] {
#ifdef Q_OS_LINUX
            (void)sched_getaffinity(0, sizeof inside, &inside);
#endif
            ran = true;
        });
    }
    QVERIFY(ran);
#ifdef Q_OS_LINUX
    QVERIFY(CPU_EQUAL(&inside, &allowed));
#endif
}

void TestCore::strayTemporariesAreRemoved()
{
    CoreEnvironment env;
    const QStringList stray{Today + ".accolix-tmp", Today + ".recovery.accolix-tmp",
                            "unins000.dll.accolix-tmp"};
    // The suffix alone is not enough to be removed: "notes.accolix-tmp" belongs to no file of the
    // program and stays. Other suffixes on a day file's name, the kept copies among them, stay as
    // well.
    const QStringList kept{Today,          Today + ".illeggibile", "notes.accolix-tmp",
                           Today + ".abc", Today + ".backup",      "unins000.dll"};
    for (const QString& name : stray + kept)
        env.writeFile(name, "x");
    TodayRegister::RemoveStrayTemporaries();
    QStringList expected = kept;
    expected.sort();
    // Comparing the whole folder catches both mistakes at once, a temporary file left behind and a
    // foreign one removed.
    QCOMPARE(env.files(), expected);
}

void TestCore::oneProgramPerFolder()
{
    CoreEnvironment env;
    {
        // Two lock objects in one process must exclude each other just as two programs would. Both
        // end with the scope, which frees the lock for the part below.
        ProgramLock first, second;
        QCOMPARE(first.Acquire(), ProgramLock::Acquired);
        QCOMPARE(second.Acquire(), ProgramLock::HeldElsewhere);
    }
#ifdef Q_OS_UNIX
    // A program killed while it held the lock leaves it to the next one.
    const pid_t pid = fork();
    // SIGKILL cannot be caught, so no destructor gets to release the lock. The _exit is reached
    // only if the lock was not acquired, and then WIFSIGNALED below fails the test.
    if (pid == 0) {
        ProgramLock lock;
        if (lock.Acquire() == ProgramLock::Acquired)
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    QVERIFY(WIFSIGNALED(status));
    // The lock file outlives the killed program. Its mere presence must therefore not count as a
    // lock held, as the next Acquire shows.
    QVERIFY(QFile::exists(ProgramLock::Path()));
    ProgramLock next;
    QCOMPARE(next.Acquire(), ProgramLock::Acquired);
#endif
}

void TestCore::lockThatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << u"folder"_qs;
#ifdef Q_OS_UNIX
    for (const char* kind : {"fifo", "symlink", "dangling symlink"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
#endif
}

// Something else than a file in the lock's place is never opened: the
// start says so at once instead of waiting on it or blaming another run.
void TestCore::lockThatIsNotAFile()
{
    QFETCH(QString, kind);
    CoreEnvironment env;
    // The target of the symbolic link. Its content is compared at the end, since opening the lock
    // through the link could have written into it.
    env.writeFile("other", "x");
    if (kind == "folder")
        QVERIFY(QDir(env.folder()).mkdir("Accolix.lock"));
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(ProgramLock::Path());
    if (kind == "fifo")
        QCOMPARE(mkfifo(path.constData(), 0644), 0);
    else if (kind == "symlink")
        QVERIFY(QFile::link(env.file("other"), ProgramLock::Path()));
    else if (kind == "dangling symlink")
        QVERIFY(QFile::link(env.file("none"), ProgramLock::Path()));
    // In a child that an alarm ends, so that a hang fails instead of waiting.
    const pid_t pid = fork();
    if (pid == 0) {
        // The alarm's default action ends the process by a signal. A hang thus shows as a child
        // that did not exit normally, apart from one that exits with 1 because Acquire gave
        // another answer.
        alarm(20);
        ProgramLock lock;
        _exit(lock.Acquire() == ProgramLock::NotAFile ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    QVERIFY2(WIFEXITED(status), "the lock hung");
    QCOMPARE(WEXITSTATUS(status), 0);
#else
    ProgramLock lock;
    QCOMPARE(lock.Acquire(), ProgramLock::NotAFile);
#endif
    QCOMPARE(env.readFile("other"), QByteArray("x"));
}

#ifdef Q_OS_UNIX
void TestCore::saveKeepsThePermissions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("before"); // -1: no file yet
    QTest::addColumn<int>("after");
    // A new day file can be read by others, a new password store by its owner alone. The rows with
    // an existing file show that these defaults apply only when there is none.
    QTest::newRow("new day file") << Today << -1 << 0644;
    QTest::newRow("new password store") << u"unins000.dll"_qs << -1 << 0600;
    QTest::newRow("private day file") << Today << 0600 << 0600;
    QTest::newRow("shared password store") << u"unins000.dll"_qs << 0644 << 0644;
    QTest::newRow("group day file") << Today << 0640 << 0640;
}

// A save replaces the content, not the permissions someone gave the file.
void TestCore::saveKeepsThePermissions()
{
    QFETCH(QString, name);
    QFETCH(int, before);
    QFETCH(int, after);
    CoreEnvironment env;
    const QByteArray path = QFile::encodeName(env.file(name));
    // With no mask the permissions found are those the code asked for. Under a usual mask of 022,
    // a file wrongly created as 0666 would come out as 0644 and pass.
    const mode_t mask = umask(0);
    if (before >= 0) {
        env.writeFile(name, name == Today ? QByteArray("old\r\n")
                                          : QByteArray("[Accesso]\r\nValore=00\r\n"));
        QCOMPARE(chmod(path.constData(), mode_t(before)), 0);
    }
    const bool saved = name == Today ? DayFile::Write(env.file(name), {"new"}).ok()
                                     : PasswordStore::WritePassword(env.file(name), u"nuova").ok();
    // The mask belongs to the whole process, so it is put back before the result is checked: a
    // failing check returns from the function at once.
    umask(mask);
    QVERIFY(saved);
    struct stat st;
    QCOMPARE(stat(path.constData(), &st), 0);
    // The mask 07777 drops the bits that tell the type of file and keeps the permissions, with the
    // set-id and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), after);
}
#endif

// The match is found wherever it stands in a line, whatever the line's
// length, against a plain comparison of every place.
void TestCore::matchAtEveryPlace()
{
    // The slow but obvious search used as the measure. It folds only the line, so the text must be
    // given in small letters already, as those below are.
    const auto plain = [](const QString& line, const QString& text) {
        for (qsizetype i = 0; i + text.size() <= line.size(); ++i)
            if (Text::LowerAscii(line.mid(i, text.size())) == text)
                return true;
        return false;
    };
    // Texts of 1, 2 and 19 characters, and one outside ASCII, are put at each place of lines up to
    // 39 characters long, so that matches at the very start, at the very end and across any inner
    // step of a faster search are all met.
    for (const QString& text : {u"v"_qs, u"vi"_qs, u"visitatore numero 9"_qs, u"è"_qs}) {
        for (int length = 0; length < 40; ++length) {
            for (int at = 0; at + text.size() <= length; ++at) {
                QString line(length, QLatin1Char('x'));
                QString word = text;
                // At odd places the word stands in capitals, so folding is tried along with
                // position.
                if (at % 2)
                    word = Text::UpperAscii(word);
                line.replace(at, text.size(), word);
                QCOMPARE(LineMatch::Contains(line, text), plain(line, text));
                QVERIFY(LineMatch::Contains(line, text));
                // Spoils only the last character of the word. A search that stops comparing one
                // character too early would still report a match here.
                line[at + text.size() - 1] = QLatin1Char('y');
                QCOMPARE(LineMatch::Contains(line, text), plain(line, text));
            }
        }
    }
    QVERIFY(!LineMatch::Contains(u"\u00C8"_qs, u"\u00E8"_qs)); // only A to Z fold
}

// Reading the value of a failed result is the caller's fault: a debug build
// stops there instead of going on with whatever the value's room held.
void TestCore::failedResultHasNoValueToRead()
{
    const Result<int> failed = Failure{QStringLiteral("no value")};
    QVERIFY(!failed);
    QCOMPARE(failed.value_or(7), 7);
    QCOMPARE(failed.reason(), QStringLiteral("no value"));

    // The stop would take the test program down with it, so it is provoked in a separate small
    // program whose end and output are looked at instead.
    QProcess child;
    child.start(QStringLiteral(ASSERTCHILD_PATH), {});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray said = child.readAllStandardOutput() + child.readAllStandardError();
    // How the stop shows differs between systems, so either a crash or an exit code other than 0
    // is accepted. The two checks that follow make sure it was this stop and that it came before
    // the value was printed.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, said.constData());
    QVERIFY2(!said.contains("value: "), said.constData());
    QVERIFY2(said.contains("the value of a failed result was read"), said.constData());
}

// A file dated 2026 reads as dated 2026, to the second, whether its size and
// time come from its name or from the open file.
void TestCore::modificationTimeOfARecentFile()
{
    CoreEnvironment env;
    env.writeFile(Today, "a\r\n");
    // Given in UTC, so the expected number of seconds does not depend on the time zone of the
    // machine.
    const QDateTime when(QDate(2026, 3, 14), QTime(10, 30, 15), Qt::UTC);
    {
        QFile file(env.file(Today));
        // The scope closes the file before it is looked at, so nothing done at closing can change
        // the time afterwards.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const qint64 expected = when.toSecsSinceEpoch();
    const FileAccess::Stamp stamp = FileAccess::StampOf(env.file(Today));
    QCOMPARE(stamp.size, 3);
    // The stamp counts nanoseconds since 1970, here 1773484215 seconds times a thousand million,
    // which still fits in 64 bits. Dividing drops the fraction, which a file system may keep more
    // or less finely.
    QCOMPARE(stamp.modifiedNs / 1000000000, expected);
    const FileAccess::ReadResult read = FileAccess::ReadWhole(env.file(Today));
    QVERIFY(read.ok());
    QCOMPARE(read.stamp.modifiedNs / 1000000000, expected);
    // The two ways of taking the stamp must agree in full, or an untouched file would look changed
    // when one is compared with the other.
    QCOMPARE(read.stamp, stamp);
}

// A record whose bytes reached the journal but whose sync failed is not part
// of it: the next record takes its place, and the file ends where that one
// does, with nothing of the failed one after it.
void TestCore::appendAfterAFailedOneEndsTheFile()
{
    CoreEnvironment env;
    const QString path = env.file(Today + ".recovery");
    Journal journal(path);
    QVERIFY(journal.Start({}));
    QVERIFY(journal.Record({Journal::Change::Append, -1, "a", {}}));
    const qint64 before = journal.size();
    int syncs = 0;
    // Set only after the journal was started and has its first record, so the first sync counted
    // is that of the record meant to fail. The && keeps other calls from being counted.
    env.setFault([&](FileFault::Call call, const QString&) {
        return call == FileFault::Call::Sync && ++syncs == 1 ? EIO : 0;
    });
    // 300 letters make this record much longer than the one for b that takes its place, so a file
    // not cut to size would show the rest of it.
    QVERIFY(!journal.Record({Journal::Change::Append, -1, QString(300, QLatin1Char('x')), {}}));
    QCOMPARE(journal.size(), before);
    QVERIFY(journal.Record({Journal::Change::Append, -1, "b", {}}));
    QCOMPARE(syncs, 2);

    // size() is what the journal believes and the file's size is the truth; they must agree again
    // after the failure.
    QCOMPARE(QFileInfo(path).size(), journal.size());
    const Journal::Content read = Journal::Read(path);
    QVERIFY(!read.damaged);
    QCOMPARE(read.validSize, journal.size());
    QCOMPARE(Journal::Replay(read, {}), (QStringList{"a", "b"}));
}

void TestCore::movingAsideReplacesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file") << u"file"_qs;
    QTest::newRow("folder") << u"folder"_qs;
#ifdef Q_OS_UNIX
    QTest::newRow("symbolic link") << u"symlink"_qs;
#endif
}

// A file that appears under the free name between the look and the move is
// someone's: the move takes the next name instead of replacing it.
void TestCore::movingAsideReplacesNothing()
{
    QFETCH(QString, kind);
    CoreEnvironment env;
    if (kind == "file")
        env.writeFile(Today, "unread");
    else if (kind == "folder")
        QVERIFY(QDir(env.folder()).mkdir(Today));
    else
        QVERIFY(QFile::link(env.file("elsewhere"), env.file(Today)));
    // With the plain name taken, the search for a free one arrives at ".2", the name the hook is
    // about to fill.
    env.writeFile(Today + ".illeggibile", "first");
    int renames = 0;
    env.setFault([&](FileFault::Call call, const QString&) {
        // The hook runs when the rename is about to be made, after the free name was chosen, and
        // creates the file in that gap. It returns 0, so the real call goes on and must itself
        // find the name taken.
        if (call == FileFault::Call::Rename && ++renames == 1)
            env.writeFile(Today + ".illeggibile.2", "second");
        return 0;
    });
    const Result<QString> moved = DayFile::MoveAside(env.file(Today));
    QCOMPARE(moved, env.file(Today + ".illeggibile.3"));
    // One rename that met the new file and one that succeeded under ".3".
    QCOMPARE(renames, 2);
    QCOMPARE(env.readFile(Today + ".illeggibile"), QByteArray("first"));
    QCOMPARE(env.readFile(Today + ".illeggibile.2"), QByteArray("second"));
    QCOMPARE(FileAccess::KindOf(env.file(Today)), FileAccess::Kind::Missing);
    if (kind == "file")
        QCOMPARE(env.readFile(Today + ".illeggibile.3"), QByteArray("unread"));
    else if (kind == "folder")
        QVERIFY(QFileInfo(env.file(Today + ".illeggibile.3")).isDir());
    else
        QCOMPARE(QFileInfo(env.file(Today + ".illeggibile.3")).symLinkTarget(),
                 env.file("elsewhere"));
}

void TestCore::journalMovedAsideLateLosesNothing_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("keptAs");
    QTest::newRow("unreadable") << u"unreadable"_qs << u".illeggibile"_qs;
    QTest::newRow("damaged") << u"damaged"_qs << u".danneggiato"_qs;
}

// The journal found in the way cannot be moved aside when the register opens
// nor at the first change; at the second it can: both changes are in the
// journal that takes its place.
void TestCore::journalMovedAsideLateLosesNothing()
{
    QFETCH(QString, journal);
    QFETCH(QString, keptAs);
    CoreEnvironment env;
    env.writeFile(Today, "a\r\n");
    QByteArray damaged;
    // A folder in the journal's place cannot be read at all, while the other case is a real
    // journal with its first byte changed, whose entry b can still be recovered.
    if (journal == "unreadable") {
        QVERIFY(QDir(env.folder()).mkdir(Today + ".recovery"));
    } else {
        {
            TodayRegister reg;
            reg.Load(env.file(Today));
            QVERIFY(reg.Add("b"));
        }
        damaged = env.readFile(Today + ".recovery");
        damaged[0] = 'x';
        env.writeFile(Today + ".recovery", damaged);
    }
    // One refusal for the Load and one for the first Add. The third attempt finds the count at 0,
    // goes through and leaves it at -1, so the check further down proves that there were exactly
    // three attempts.
    int refusals = 2;
    env.setFault([&](FileFault::Call call, const QString& path) {
        return call == FileFault::Call::Rename && path.contains(".recovery.") && refusals-- > 0
                   ? EACCES
                   : 0;
    });
    TodayRegister reg;
    reg.Load(env.file(Today));
    // The change is reported as not recorded, but the line x stays in the list; dropping it would
    // lose what the user entered.
    QVERIFY(!reg.Add("x"));
    QVERIFY(reg.Add("y"));
    QCOMPARE(refusals, -1);
    QCOMPARE(reg.lines().mid(reg.lines().size() - 2), (QStringList{"x", "y"}));
    // The journal begun at the second change must carry x as well as y, though x was never written
    // when it was made.
    QCOMPARE(journalList(env, Today), reg.lines());
    if (journal == "unreadable")
        QVERIFY(QFileInfo(env.file(Today + ".recovery" + keptAs)).isDir());
    else
        QCOMPARE(env.readFile(Today + ".recovery" + keptAs), damaged);
}

void TestCore::windowsHearOfAChangeAfterItsRecord_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("fails");
    for (const char* change : {"entry", "exit", "deletion"})
        for (bool fails : {false, true})
            QTest::addRow("%s, record %s", change, fails ? "fails" : "written")
                << QString::fromLatin1(change) << fails;
}

// The lines change, and whoever shows them hears of it, only once the
// change's record is on the disk, or after the failure to write it was told.
void TestCore::windowsHearOfAChangeAfterItsRecord()
{
    QFETCH(QString, change);
    QFETCH(bool, fails);
    CoreEnvironment env;
    env.writeFile(Today, "a\r\nb\r\n");
    TodayRegister reg;
    reg.Load(env.file(Today));
    // Makes the journal before the hook is set, so the change under test only adds a record to an
    // existing file: one write and one sync at that path.
    QVERIFY(reg.Add("c"));
    const QStringList before = reg.lines();

    QStringList events;
    QList<QStringList> linesSeen;
    // The three signals have the same signature and can be connected in one loop. Which of them
    // came does not matter here, only when.
    for (auto signal :
         {&TodayRegister::lineAdded, &TodayRegister::lineChanged, &TodayRegister::lineRemoved})
        QObject::connect(&reg, signal, &reg, [&] { events << "told"; });
    QObject::connect(&reg, &TodayRegister::unrecorded, &reg, [&] { events << "failure told"; });
    // Calls on other files pass unnoticed. On the journal each write and sync is noted together
    // with the lines as they are at that moment, which must still be the old ones.
    env.setFault([&](FileFault::Call call, const QString& path) {
        if (path != env.file(Today + ".recovery") ||
            (call != FileFault::Call::Write && call != FileFault::Call::Sync))
            return 0;
        events << (call == FileFault::Call::Write ? "write" : "sync");
        linesSeen << reg.lines();
        return fails ? EIO : 0;
    });
    Result<> done;
    QStringList after = before;
    if (change == "entry") {
        done = reg.Add("d");
        after.append("d");
    } else if (change == "exit") {
        done = reg.SetLine(1, "b   Uscita: 10:00");
        after[1] = "b   Uscita: 10:00";
    } else {
        done = reg.Remove(0);
        after.removeFirst();
    }
    QCOMPARE(done.ok(), !fails);
    // With a failing write no sync is tried. The failure is told first and the change second, so
    // the list still changes and its viewers still hear of it.
    QCOMPARE(events, fails ? (QStringList{"write", "failure told", "told"})
                           : (QStringList{"write", "sync", "told"}));
    for (const QStringList& seen : std::as_const(linesSeen))
        QCOMPARE(seen, before);
    QCOMPARE(reg.lines(), after);

    // A change made without its record is in the next one.
    env.setFault({});
    QVERIFY(reg.Add("e"));
    QCOMPARE(journalList(env, Today), reg.lines());
}

void TestCore::failedMoveAsideLeavesTheFile_data()
{
    QTest::addColumn<bool>("taken");
    // The error the refused rename reports. A refusal must not be mistaken for a name already
    // taken, which would send the move on to the next name.
    QTest::addColumn<int>("error");
    QTest::newRow("free name, I/O error") << false << int(EIO);
    QTest::newRow("free name, refused") << false << int(EACCES);
    QTest::newRow("name taken, I/O error") << true << int(EIO);
    QTest::newRow("name taken, refused") << true << int(EPERM);
}

// A move aside the system refuses leaves the file where it was and its
// reason in the result; the next one moves it, still replacing nothing.
void TestCore::failedMoveAsideLeavesTheFile()
{
    QFETCH(bool, taken);
    QFETCH(int, error);
    CoreEnvironment env;
    const QString path = env.file(Today);
    const QString target = env.file(Today + ".illeggibile");
    // Ten bytes with a zero and FF among them, so that a copy made as text, or cut at the zero,
    // would be noticed.
    const QByteArray mine("unread\r\n\0\xff", 10);
    env.writeFile(Today, mine);
    if (taken)
        env.writeFile(Today + ".illeggibile", "theirs");
    const QString expected = taken ? target + ".2" : target;

    FileFault::Plan plan;
    // Only the first rename fails, so the second call below meets a working system without any
    // change to the plan.
    plan.failNth(FileFault::Call::Rename, 1, error);
    const Result<QString> refused = FileAccess::MoveAsideAs(path, target);
    QVERIFY(!refused);
    QVERIFY2(refused.reason().contains(Log::SystemReason(error)), qPrintable(refused.reason()));
    QCOMPARE(env.readFile(Today), mine);
    QCOMPARE(FileAccess::KindOf(expected), FileAccess::Kind::Missing);

    const Result<QString> moved = FileAccess::MoveAsideAs(path, target);
    QCOMPARE(moved, expected);
    // One rename for each call: the refused move was not tried again under another name, and a
    // taken name was passed over without trying to rename onto it.
    QCOMPARE(plan.seen(FileFault::Call::Rename), 2);
    QCOMPARE(FileAccess::KindOf(path), FileAccess::Kind::Missing);
    QCOMPARE(FileAccess::ReadIfThere(expected), mine);
    if (taken)
        QCOMPARE(env.readFile(Today + ".illeggibile"), QByteArray("theirs"));
    QCOMPARE(env.files(), taken ? (QStringList{Today + ".illeggibile", Today + ".illeggibile.2"})
                                : QStringList{Today + ".illeggibile"});
}

void TestCore::failedReplaceKeepsTheOldFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("existed");
    // The enumeration goes through the table as an int and is turned back in the test.
    QTest::newRow("rename, I/O error") << int(FileFault::Call::Rename) << int(EIO) << true;
    QTest::newRow("rename, across devices") << int(FileFault::Call::Rename) << int(EXDEV) << true;
    // With no file before the save, a failure must leave none: neither a partial file nor an empty
    // one may appear under the name.
    QTest::newRow("rename of a new file") << int(FileFault::Call::Rename) << int(EACCES) << false;
    QTest::newRow("write, disk full") << int(FileFault::Call::Write) << int(ENOSPC) << true;
    QTest::newRow("sync") << int(FileFault::Call::Sync) << int(EIO) << true;
    QTest::newRow("close") << int(FileFault::Call::Close) << int(EIO) << true;
    QTest::newRow("open of the temporary") << int(FileFault::Call::Open) << int(EMFILE) << true;
}

// A save that fails at any step leaves the old content byte for byte, no
// temporary file, and says why; the next save goes through.
void TestCore::failedReplaceKeepsTheOldFile()
{
    QFETCH(int, kind);
    const auto call = FileFault::Call(kind);
    QFETCH(int, error);
    QFETCH(bool, existed);
    CoreEnvironment env;
    const QString path = env.file(Today);
    const QByteArray old("a\r\nb\0c\r\n\xe8", 10);
    if (existed)
        env.writeFile(Today, old);
    const QByteArray next = QByteArray("n\r\n").repeated(5000);

    FileFault::Plan plan;
    plan.failNth(call, 1, error);
    const Result<> failed = SafeWrite::Replace(path, next);
    QVERIFY(!failed);
    // The reason must contain the system's own text for the error, so a later failure, such as one
    // while cleaning up, must not take its place.
    QVERIFY2(failed.reason().contains(Log::SystemReason(error)), qPrintable(failed.reason()));
    QCOMPARE(plan.seen(call), 1);
    QCOMPARE(env.readFile(Today), existed ? old : QByteArray("<missing>"));
    // The temporary file is removed wherever the save stopped, even where the rename that would
    // have used it up was refused.
    QCOMPARE(FileAccess::KindOf(SafeWrite::TemporaryFor(path)), FileAccess::Kind::Missing);

    QVERIFY(SafeWrite::Replace(path, next));
    QCOMPARE(env.readFile(Today), next);
    QCOMPARE(FileAccess::KindOf(SafeWrite::TemporaryFor(path)), FileAccess::Kind::Missing);
}

void TestCore::failedAppendLeavesNothingBehind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("next");
    // The failed record longer and shorter than the one that follows it.
    for (const auto& [name, call] :
         {std::pair{"sync", FileFault::Call::Sync}, std::pair{"cut", FileFault::Call::Truncate},
          std::pair{"write", FileFault::Call::Write}})
        for (int failed : {300, 1})
            QTest::addRow("%s fails, %d bytes", name, failed) << int(call) << failed << 40;
}

// A record that was not synced is not in the journal: the next record takes
// its place, and the file holds the same bytes as one that never met the
// failure.
void TestCore::failedAppendLeavesNothingBehind()
{
    QFETCH(int, kind);
    const auto call = FileFault::Call(kind);
    QFETCH(int, failed);
    QFETCH(int, next);
    CoreEnvironment env;
    const QString path = env.file(Today + ".recovery");
    const QString line = QString(next, QLatin1Char('b'));
    // The measure: the same two records written with no failure. It lies under another day's name
    // so that both journals can stand in one folder.
    Journal reference(env.file(Yesterday + ".recovery"));
    QVERIFY(reference.Start({}));
    QVERIFY(reference.Record({Journal::Change::Append, -1, "a", {}}));
    QVERIFY(reference.Record({Journal::Change::Append, -1, line, {}}));

    Journal journal(path);
    QVERIFY(journal.Start({}));
    QVERIFY(journal.Record({Journal::Change::Append, -1, "a", {}}));
    const qint64 before = journal.size();
    FileFault::Plan plan;
    plan.failNth(call, 1, EIO);
    const Result<> refused =
        journal.Record({Journal::Change::Append, -1, QString(failed, QLatin1Char('x')), {}});
    QVERIFY(!refused);
    QVERIFY2(refused.reason().contains(Log::SystemReason(EIO)), qPrintable(refused.reason()));
    QCOMPARE(journal.size(), before);
    QVERIFY(journal.Record({Journal::Change::Append, -1, line, {}}));
    // One call of this kind for the failed record and one for the next. Cutting the file is thus
    // part of each record, not only of the one after a failure.
    QCOMPARE(plan.seen(call), 2);

    // Byte for byte the same, so nothing in the file tells that a record was once refused there.
    QCOMPARE(env.readFile(Today + ".recovery"), env.readFile(Yesterday + ".recovery"));
    const Journal::Content read = Journal::Read(path);
    QVERIFY(!read.damaged);
    QCOMPARE(read.validSize, journal.size());
    QCOMPARE(Journal::Replay(read, {}), (QStringList{"a", line}));
}

void TestCore::eachChangeIsAnnouncedBeforeItIsMade_data()
{
    QTest::addColumn<QString>("change");
    // Each event is written as the signal's name, the index if it has one, and the lines joined by
    // bars at that moment. The index of an entry is where it will stand: 3 in a list of three.
    QTest::addColumn<QStringList>("events");
    QTest::newRow("entry") << "entry"
                           << QStringList{"aboutToAddLine 3: a|b|c", "lineAdded 3: a|b|c|d"};
    // A changed line has no signal before it, since the number of lines stays the same; the other
    // changes come in pairs.
    QTest::newRow("exit") << "exit" << QStringList{"lineChanged 1: a|b2|c"};
    QTest::newRow("deletion") << "deletion"
                              << QStringList{"aboutToRemoveLine 1: a|b|c", "lineRemoved 1: a|c"};
    QTest::newRow("reload") << "reload" << QStringList{"aboutToReset: a|b|c", "reset: x"};
    QTest::newRow("clear") << "clear" << QStringList{"aboutToReset: a|b|c", "reset: "};
}

// Whoever shows the lines reads them as they were at each about-to signal,
// and as they are at the signal that follows it.
void TestCore::eachChangeIsAnnouncedBeforeItIsMade()
{
    QFETCH(QString, change);
    QFETCH(QStringList, events);
    CoreEnvironment env;
    env.writeFile(Today, "a\r\nb\r\nc\r\n");
    TodayRegister reg;
    // Loaded before the signals are connected, so the reset of this first load is not among the
    // events.
    reg.Load(env.file(Today));

    QStringList seen;
    // Sender and receiver are in one thread, so the slots run during the signal itself and lines()
    // gives the list of that very moment, not a later one.
    const auto note = [&](const QString& what) { seen << what + ": " + reg.lines().join('|'); };
    using R = TodayRegister;
    QObject::connect(&reg, &R::aboutToReset, &reg, [&] { note("aboutToReset"); });
    QObject::connect(&reg, &R::reset, &reg, [&] { note("reset"); });
    const std::pair<void (R::*)(int), const char*> told[] = {
        {&R::aboutToAddLine, "aboutToAddLine"},
        {&R::lineAdded, "lineAdded"},
        {&R::lineChanged, "lineChanged"},
        {&R::aboutToRemoveLine, "aboutToRemoveLine"},
        {&R::lineRemoved, "lineRemoved"}};
    // The name is captured through an initializer because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [which, name] : told)
        QObject::connect(&reg, which, &reg, [&, name = name](int index) {
            note(QStringLiteral("%1 %2").arg(name).arg(index));
        });
    if (change == "entry") {
        QVERIFY(reg.Add("d"));
    } else if (change == "exit") {
        QVERIFY(reg.SetLine(1, "b2"));
    } else if (change == "deletion") {
        QVERIFY(reg.Remove(1));
    } else if (change == "reload") {
        // There are no unsaved changes, so the second load shows the new file alone, and a, b, c
        // must be gone at the reset signal.
        env.writeFile(Today, "x\r\n");
        reg.Load(env.file(Today));
    } else {
        reg.Clear();
    }
    QCOMPARE(seen, events);
}

// Runs the tests with an application object that needs no display. The generated file is included
// after it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
