#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One desk of a shared register: the deskchild program in a folder of its
// own, driven through its standard input.
class DeskProcess
{
public:
    // Bounded waits, never a verdict on speed: a slow machine only waits longer.
    static constexpr int Patience = 120000;

    DeskProcess(QString name, QString folder) : m_name(std::move(name)), m_folder(std::move(folder))
    {}
    ~DeskProcess() { Kill(); }

    bool Start(const QString& server, int port, const QString& certificates, int clockMinutes = 0);

    // The lines of an answer, up to its "done"; none when it failed.
    std::optional<QStringList> Ask(const QString& command);
    // A command sent without waiting for its answer, which Answer reads later.
    void Write(const QString& command);
    std::optional<QStringList> Answer();

    // The first news that starts so ("received", "clock"), older news of
    // other kinds kept.
    QString WaitFor(const QString& start);
    void ForgetNews() { m_news.clear(); }

    QStringList Lines();
    // Online, unsent, text.
    QStringList Status();

    QByteArray DayFile() const;
    QByteArray ChangeLog() const;

    bool Quit();
    void Kill();

    const QString& folder() const { return m_folder; }

private:
    static bool IsNews(const QString& line);
    QString Next();

    QString m_name;
    QString m_folder;
    std::unique_ptr<QProcess> m_process;
    QStringList m_news;
};
