#pragma once

#include "core/register/VisitLine.h"
#include "core/text/Result.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <utility>

// A roll call at the assembly point: the visitors inside when it starts, and
// those who enter meanwhile, each ticked when found there. A visitor who
// leaves through the desk before being found is no longer looked for. While
// it runs, every change is written to a file of its own, synced, so that a
// roll call outlives the program that ran it.
class RollCall
{
public:
    struct Person
    {
        QString line; // the open visit line as it stands in the register
        bool found = false;
    };

    // What is printed and kept when the roll call ends.
    struct Outcome
    {
        QDateTime started;
        QDateTime ended;
        bool drill = true;
        QString sede; // the desk's name, empty when not set
        QList<VisitFields> found;
        QList<VisitFields> missing;
        QList<VisitFields> left; // left through the desk during the call

        // "Appello - Esercitazione" or "Appello - Emergenza".
        QString Title() const;
        // "del 05/03/2024"
        QString Day() const;
        // "Esercitazione" or "Emergenza".
        QString KindText() const;
        // "Iniziato alle 10:42, terminato alle 10:58"
        QString Times() const;
        QString Counts() const;
        // The outcome as text lines, as it is kept on the disk.
        QStringList Lines() const;
    };

    static inline const QString FoundHeading = QStringLiteral("Rilevati al punto di raccolta");
    static inline const QString MissingHeading = QStringLiteral("Non rilevati");
    static inline const QString LeftHeading = QStringLiteral("Usciti durante l'appello");

    // What Resume found: whether a roll call goes on, and the new path of a
    // file kept aside because it was not read whole or was of another day.
    struct Resumed
    {
        bool running = false;
        QString keptAside;
        QDate keptDay; // the day of a roll call kept aside, when read
    };

    // The roll call under way in the program folder, taken up when it
    // started on day. A failure leaves the file as it is.
    Result<Resumed> Resume(const QDate& day);

    void Start(const QStringList& openLines, const QDateTime& at, bool drill);
    bool running() const { return m_running; }
    bool drill() const { return m_drill; }
    QDateTime started() const { return m_started; }

    const QList<Person>& people() const { return m_people; }
    void SetFound(qsizetype index, bool found);
    qsizetype FoundCount() const;
    // "Appello - Esercitazione - iniziato alle 10:42 - presenti 3 di 5"
    QString Heading() const;

    // The changes of today's register while the call runs; true when the
    // people of the call changed.
    bool LineAdded(const QString& line);
    bool LineChanged(const QString& old, const QString& line);
    bool LineRemoved(const QString& old);
    // Any of the three: before empty for a line added, after for one removed.
    bool Follow(const QString& before, const QString& after);

    Outcome End(const QDateTime& at, const QString& sede);

    // How the last change was written; a failure is logged once, where it
    // happened.
    const Result<>& saved() const { return m_saved; }
    // True once when a write fails after one that succeeded, so that the
    // user is told once, not at every tick.
    bool TakeNewFailure() { return std::exchange(m_newFailure, false); }

    // "Appello_in_corso.txt" in the program folder.
    static QString Path();

    // "Appello_del_05_03_2024_10_42.txt", named after the start.
    static QString FileName(const QDateTime& started);
    // Writes the outcome in the program folder (UTF-8 with its byte-order
    // mark, CR LF), synced, and then removes the roll call's own file; the
    // value is the outcome's path.
    static Result<QString> Keep(const Outcome& outcome);

private:
    qsizetype Find(const QString& line) const;
    // The roll call's file: a heading with its start and kind, then one line
    // per person, "[X] " found, "[ ] " looked for, "[U] " left meanwhile.
    QByteArray Format() const;
    void Save();
    // The state the file describes; nothing for a file that is not one.
    bool Parse(const QByteArray& bytes);

    bool m_running = false;
    bool m_drill = true;
    QDateTime m_started;
    QList<Person> m_people;
    QList<VisitFields> m_left;
    Result<> m_saved;
    bool m_newFailure = false;
};
