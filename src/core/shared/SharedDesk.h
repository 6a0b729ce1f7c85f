#pragma once

#include "core/io/FilePrimitives.h"
#include "core/shared/DeskState.h"
#include "core/shared/Merge.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>

class SharedDay;

// This desk's part in a register shared with other desks, on the windows'
// thread: its own changes numbered, stamped and kept in each day's side file
// before anything shows them; the other desks' changes taken in; what the
// server still lacks; whether the desk is in touch with it. It does no
// network work: the link to the server asks it for what to send and gives it
// what arrives.
class SharedDesk : public QObject
{
    Q_OBJECT

public:
    // A change to send, with its day.
    struct Dated
    {
        QDate day;
        Change change;
    };

    explicit SharedDesk(QString desk, QObject* parent = nullptr);
    ~SharedDesk() override;

    // The desk of this program, while it shares its register.
    static SharedDesk* Active();

    const QString& desk() const { return m_desk; }
    // Reads what the desk remembers and the days it may not have sent; the
    // reason when they cannot be read.
    Result<> Start();

    // The day's share, read from its side file on first use; none when that
    // cannot be read.
    SharedDay* Day(const QDate& day);

    // Numbers and stamps the changes made here and appends them to the day's
    // side file.
    Result<QList<Change>> Record(const QDate& day, QList<Change> drafts);

    // What the server lacks: this desk's changes after the last it holds, in
    // order, and the days removed here.
    QList<Dated> Unsent() const;
    const QList<QDate>& Removals() const { return m_state.removals; }
    qsizetype UnsentCount() const;

    // The link's news.
    // The last sequence number of this desk and the last place the server
    // holds.
    void Connected(qint64 serverSequence, qint64 serverPosition);
    void Sent(qint64 sequence, const QList<QDate>& removals);
    void Received(const QList<Dated>& changes, qint64 position);
    void Disconnected();
    qint64 position() const { return m_state.position; }

    // A day removed by retention here: the server is told.
    void DayRemoved(const QDate& day);

    bool online() const { return m_online; }
    // "In rete", or "Fuori rete dalle HH:MM - N da inviare".
    QString StatusText() const;

signals:
    // There is something new to send.
    void unsent();
    void statusChanged();

private:
    void Keep();
    Result<> CollectUnsent();
    void WriteDay(SharedDay& day);
    Result<> Append(const QDate& day, const QList<Change>& changes);
    void Log(const QDate& day, const QList<Merge::Lost>& lost);

    QString m_desk;
    DeskState m_state;
    QHash<QDate, SharedDay*> m_days;
    // Changes whose side file could not be written: written first next time.
    QHash<QDate, QList<Change>> m_unwritten;
    QMap<qint64, Dated> m_unsent;
    // The side file of the day changed last, open for the next change.
    FileSystem::File m_appending;
    QDate m_appendDay;
    qint64 m_appendSize = 0;
    bool m_online = false;
    QDateTime m_offlineSince;
};
