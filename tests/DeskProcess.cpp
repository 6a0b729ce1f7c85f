/*
 * Holds a conversation of lines with a child process: a command goes out as one line, and its
 * answer is read up to "done" or "failed". News the child sends unasked can fall between answer
 * lines, so Answer and WaitFor both read through Next and put news aside in m_news, which WaitFor
 * searches first. Answers carry no mark of their command and match by order alone, so the Answer
 * to a Write must be read before the next Ask. Start comes before any exchange.
 */
#include "DeskProcess.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

bool DeskProcess::Start(const QString& server, int port, const QString& certificates,
                        int clockMinutes)
{
    QDir().mkpath(m_folder);
    QStringList arguments{m_folder, m_name, server, QString::number(port), certificates};
    if (clockMinutes)
        arguments << QString::number(clockMinutes);
    // News left by an earlier process must not satisfy a WaitFor meant for the new one.
    m_news.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(DESKCHILD_PATH), arguments);
    // A child that gives up before "ready" ends, which makes Next return null and Start return
    // false.
    return m_process->waitForStarted(Patience) && !WaitFor(QStringLiteral("ready")).isNull();
}

std::optional<QStringList> DeskProcess::Ask(const QString& command)
{
    Write(command);
    return Answer();
}

void DeskProcess::Write(const QString& command)
{
    m_process->write(command.toUtf8() + '\n');
}

std::optional<QStringList> DeskProcess::Answer()
{
    QStringList answer;
    for (;;) {
        const QString line = Next();
        if (line.isNull() || line.startsWith(QLatin1String("failed")))
            return std::nullopt;
        if (line == QLatin1String("done"))
            return answer;
        if (IsNews(line))
            m_news << line;
        else
            answer << line;
    }
}

QString DeskProcess::WaitFor(const QString& start)
{
    for (qsizetype i = 0; i < m_news.size(); ++i)
        if (m_news[i].startsWith(start))
            return m_news.takeAt(i);
    for (;;) {
        const QString line = Next();
        if (line.isNull() || line.startsWith(start))
            return line;
        // A line that is neither news nor the one sought is dropped, so a pending Answer has to be
        // read before waiting here.
        if (IsNews(line))
            m_news << line;
    }
}

QStringList DeskProcess::Lines()
{
    QStringList lines;
    // An entry arrives as "line", a tab and its text, hence the 5 characters cut. A failed command
    // gives an empty list, just as an empty register does.
    for (const QString& line : Ask(QStringLiteral("lines")).value_or(QStringList()))
        lines << line.mid(5);
    return lines;
}

QStringList DeskProcess::Status()
{
    const QStringList answer = Ask(QStringLiteral("status")).value_or(QStringList());
    return answer.isEmpty() ? QStringList() : answer.first().split(QLatin1Char('\t')).mid(1);
}

QByteArray DeskProcess::DayFile() const
{
    QFile file(m_folder + QStringLiteral("/Registro_Visite_del_%1.acx")
                              .arg(QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy"))));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray DeskProcess::ChangeLog() const
{
    QFile file(m_folder + QStringLiteral("/Registro_Modifiche.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool DeskProcess::Quit()
{
    m_process->write("quit\n");
    m_process->closeWriteChannel();
    const bool ended = m_process->waitForFinished(Patience);
    return ended && m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
}

void DeskProcess::Kill()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

bool DeskProcess::IsNews(const QString& line)
{
    return line == QLatin1String("received") || line.startsWith(QLatin1String("clock\t"));
}

QString DeskProcess::Next()
{
    // The limit holds for one line, so a long answer may take longer than Patience in all.
    const QDeadlineTimer deadline(Patience);
    while (!m_process->canReadLine()) {
        if (deadline.hasExpired() || m_process->state() == QProcess::NotRunning)
            return {};
        // The event loop runs meanwhile, so that a relay in this process
        // forwards as it waits; a line wakes the wait at once.
        QCoreApplication::processEvents();
        // Called outside a running event loop, processEvents leaves objects given to deleteLater
        // alive, so their deletion is delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!m_process->canReadLine())
            m_process->waitForReadyRead(5);
    }
    return QString::fromUtf8(m_process->readLine()).chopped(1);
}
