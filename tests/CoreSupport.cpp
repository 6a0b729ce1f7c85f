/*
 * Gives tests a controlled surrounding: a temporary program folder, a settable clock, a watch on
 * file calls, a file size limit and a gate that holds readers back. CoreEnvironment hooks itself
 * into process-wide settings in its constructor and clears them in its destructor, so two of them
 * must not overlap.
 */
#include "CoreSupport.h"

#include "core/io/Clock.h"
#include "core/io/FileKinds.h"
#include "core/io/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

CoreEnvironment::CoreEnvironment()
    : m_dir(QDir::tempPath() + QStringLiteral("/accolix test XXXXXX")),
      m_now(QDate(2024, 3, 5), QTime(9, 5, 30))
{
    ProgramFolder::setPathForTests(m_dir.path());
    Clock::setSourceForTests([this] { return m_now; });
    FileFault::Set([this](FileFault::Call call, const QString& path) {
        const QString folder = ProgramFolder::path();
        if (FileFault::Changes(call) && path.startsWith(folder)) {
            // Only names directly in the folder are checked: what follows the folder's path may be
            // "a.txt", but "sub/a.txt" contains a slash and is passed over. Each unknown name is
            // noted once.
            const QString name = path.mid(folder.size());
            if (!name.contains(QLatin1Char('/')) && !FileKinds::Of(name).kind &&
                !m_savedAs.contains(name) && !m_unknown.contains(name))
                m_unknown.append(name);
        }
        // Zero lets the call go ahead; the test's own fault is asked after the name is noted, so a
        // write made to fail is checked too.
        return m_fault ? m_fault(call, path) : 0;
    });
}

CoreEnvironment::~CoreEnvironment()
{
    // The hook captures this object, so it is removed before the members it uses are destroyed.
    FileFault::Set({});
    if (!m_unknown.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("files of no known kind written in the program "
                                               "folder: ") +
                                m_unknown.join(QStringLiteral(", "))),
                     __FILE__, __LINE__);
    ProgramFolder::setPathForTests({});
    Clock::setSourceForTests({});
}

QString CoreEnvironment::folder() const
{
    return ProgramFolder::path();
}

QString CoreEnvironment::savedAs(const QString& name) const
{
    m_savedAs.append(name);
    // The name with the temporary suffix is exempted as well. Call this before the file is
    // written, since the hook checks names at the time of the call.
    m_savedAs.append(name + QLatin1String(FileKinds::TemporarySuffix));
    return file(name);
}

QByteArray CoreEnvironment::readFile(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void CoreEnvironment::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(name));
}

QStringList CoreEnvironment::files() const
{
    return QDir(folder()).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

#ifdef Q_OS_UNIX
FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // Past the limit a write fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    m_old = limit.rlim_cur;
    // Only the soft limit is lowered; the hard one stays, which is what allows the destructor to
    // raise it again.
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_old);
    setrlimit(RLIMIT_FSIZE, &limit);
}
#endif

void ReadGate::set(bool to)
{
    {
        const std::lock_guard lock(mutex);
        open = to;
    }
    // Notified after the lock is released, so a woken reader need not wait for the mutex.
    changed.notify_all();
}

void ReadGate::Pass()
{
    // Counted before the wait, so a test can see that a read has begun while it is still blocked.
    ++reading;
    std::unique_lock lock(mutex);
    // The condition lets a reader through at once if the gate is already open and sends it back to
    // waiting after a spurious wake-up.
    changed.wait(lock, [this] { return open; });
}
