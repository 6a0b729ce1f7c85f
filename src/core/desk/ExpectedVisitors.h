#pragma once

#include "core/text/Result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The visitors a desk expects on a day: imported from a table that another
// program wrote, kept in "Visitatori_Attesi_del_DD_MM_YYYY.txt" in the program
// folder (UTF-8 with its byte-order mark, one visitor a line, the name and
// the note separated by a tab, CR LF).
namespace ExpectedVisitors {

// Rows an import takes at the most; the rest are counted as ignored.
inline constexpr int MaxRows = 10000;
// Larger tables are not read: ten thousand rows of full fields are far less.
inline constexpr qint64 MaxImportSize = qint64(64) * 1024 * 1024;

struct Visitor
{
    QString name; // as the entry window takes it: at most its length, trimmed
    QString note;

    bool operator==(const Visitor&) const = default;
};

struct Imported
{
    QList<Visitor> visitors;
    // Rows that gave no visitor: an empty name, one already expected, or
    // beyond the limit. Blank lines and the heading are no rows.
    int ignored = 0;
};

QString FileName(const QDate& day);
QString Path(const QDate& day);

// The text of a table: UTF-8 (with or without its mark), UTF-16 with its
// mark, or else Windows-1252.
QString DecodeTable(QByteArrayView bytes);
// The cells of a table's rows, separated by a tab, ";" or "," (the first of
// these that the text holds), fields in double quotes as spreadsheets write
// them; blank lines are left out.
QList<QStringList> Cells(const QString& text);
// The visitors of a table's bytes: an optional heading (a first cell whose
// first word is "nome"), then a name and an optional note a row. Names and
// notes are cleaned and cut to the entry window's limits; a row whose name
// is in already (letter case and blanks aside) is ignored.
Imported Parse(QByteArrayView bytes, const QList<Visitor>& already = {}, qsizetype room = MaxRows);

// The key two names are compared by: trimmed, every letter in its small form.
QString Key(QStringView name);

// The day file's bytes and back. Parse of a file refuses (with the reason)
// one that is not read whole: a NUL byte, bytes that are not UTF-8.
QByteArray Format(const QList<Visitor>& visitors);
Result<QList<Visitor>> ParseFile(QByteArrayView bytes);

struct Loaded
{
    QList<Visitor> visitors;
    // Where a file that could not be read whole was moved, empty when none.
    QString keptAside;
};

// The list of the day at path: empty when there is no file. A file that is
// not read whole is moved aside (".illeggibile") and the list starts empty;
// a failure when it cannot even be moved, and then nothing may replace it.
Result<Loaded> Load(const QString& path);
Result<> Write(const QString& path, const QList<Visitor>& visitors);

// Reads a table chosen by the operator.
Result<Imported> ReadTable(const QString& path, const QList<Visitor>& already, qsizetype room);

} // namespace ExpectedVisitors
