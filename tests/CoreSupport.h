#pragma once

#include "core/io/FileFault.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>

// A fresh program folder and a fixed clock, for tests of what needs no window.
// Every file the program writes in the folder must be of a kind the program's
// table of files knows: one that is not fails the test.
class CoreEnvironment
{
public:
    CoreEnvironment();
    ~CoreEnvironment();
    CoreEnvironment(const CoreEnvironment&) = delete;
    CoreEnvironment& operator=(const CoreEnvironment&) = delete;

    QString folder() const; // with its trailing separator
    QString file(const QString& name) const { return folder() + name; }
    // The path of a file the operator chose to save in the program folder
    // (an export, a printout): no kind of the program's own.
    QString savedAs(const QString& name) const;
    // The bytes of a file, or "<missing>".
    QByteArray readFile(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QStringList files() const;

    void setNow(const QDateTime& now) { m_now = now; }
    // The calls of the file layer that fail, and with which error number, for
    // as long as this environment lives (none when fault is empty).
    void setFault(FileFault::Hook fault) { m_fault = std::move(fault); }

private:
    QTemporaryDir m_dir;
    QDateTime m_now;
    FileFault::Hook m_fault;
    mutable QStringList m_savedAs;
    QStringList m_unknown;
};

// A day's read that blocks until it is let go, as a very large file on a
// slow disk would. Shared with the reader, which may outlive the window.
struct ReadGate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::atomic<int> reading = 0;

    void set(bool to);
    // Counts the read and waits until the gate is open.
    void Pass();
};

#ifdef Q_OS_UNIX
// Lowers the limit of the size of any file this process writes, and puts it
// back when it goes out of scope, whatever the test's checks said.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    quint64 m_old = 0;
};
#endif
