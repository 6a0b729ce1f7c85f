#include "CoreSupport.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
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
        return m_fault ? m_fault(call, path) : 0;
    });
}

CoreEnvironment::~CoreEnvironment()
{
    FileFault::Set({});
    ProgramFolder::setPathForTests({});
    Clock::setSourceForTests({});
}

QString CoreEnvironment::folder() const
{
    return ProgramFolder::path();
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
    changed.notify_all();
}

void ReadGate::Pass()
{
    ++reading;
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return open; });
}
