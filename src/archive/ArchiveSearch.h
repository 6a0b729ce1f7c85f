#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// A search for a text in the day files of a period: every line of every day,
// days in calendar order, lines in file order. It runs a day at a time, so
// that its caller can keep a window alive in between and stop it early. Day
// files are only read.
class ArchiveSearch
{
public:
    ArchiveSearch(const QString& text, const QDate& first, const QDate& last);

    // Searches the next day of the period; nothing once the last day is done.
    void SearchDay();
    // Searches every day left.
    void Run();

    bool atEnd() const { return m_next > m_last; }
    QDate first() const { return m_first; }
    // The last day searched; before the first day while none is.
    QDate lastSearched() const { return m_next.addDays(-1); }
    qint64 daysSearched() const { return m_first.daysTo(m_next); }
    qint64 daysInPeriod() const { return m_first.daysTo(m_last) + 1; }

    // The lines found, each as a row: its day's date, three blanks, the line.
    const QStringList& rows() const { return m_rows; }
    // The days with at least one line found.
    int daysFound() const { return m_daysFound; }

    // A row as the results show it.
    static QString Row(const QDate& date, const QString& line);
    // The parts of a row: its date and its line.
    static QDate RowDate(const QString& row);
    static QString RowLine(const QString& row);

private:
    QString m_text; // lower-cased
    QDate m_first;
    QDate m_last;
    QDate m_next;
    QStringList m_rows;
    int m_daysFound = 0;
};
