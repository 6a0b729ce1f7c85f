#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A fresh program folder and a fixed clock, for tests of what needs no window.
class CoreEnvironment
{
public:
    CoreEnvironment();
    ~CoreEnvironment();
    CoreEnvironment(const CoreEnvironment&) = delete;
    CoreEnvironment& operator=(const CoreEnvironment&) = delete;

    QString folder() const; // with its trailing separator
    QString file(const QString& name) const { return folder() + name; }
    // The bytes of a file, or "<missing>".
    QByteArray readFile(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QStringList files() const;

    void setNow(const QDateTime& now) { m_now = now; }

private:
    QTemporaryDir m_dir;
    QDateTime m_now;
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
