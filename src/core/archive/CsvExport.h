#pragma once

#include "core/text/Result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Visit lines as a file that a spreadsheet opens directly: UTF-8 with a
// byte-order mark, ";" between fields, CR LF after each row, one row per line
// with its date and the fields of the line.
namespace CsvExport {

struct Row
{
    QDate date;
    QString line;
};

// A field as the file holds it: quoted when it holds ";", a double quote, a
// tab or a line break, and never read as a formula. A number with a leading
// zero ("007") starts with an invisible word joiner (U+2060), so that
// LibreOffice Calc and Excel both take it as text and show its zero.
QString Field(const QString& text);

// The six fields of a row: its date (DD/MM/YYYY), entry time, visitor, pass,
// exit time and note. A line that no window composed goes whole into the note
// rather than being cut into meaningless or shortened fields.
QStringList Fields(const Row& row);

// The whole file: header and rows, empty lines left out; a closing row
// holding only `closing` when it is not empty.
QByteArray Format(const QList<Row>& rows, const QString& closing = {});

// Replaces the file at path with the rows; the old file, if any, stays whole
// when the write fails.
Result<> Write(const QString& path, const QList<Row>& rows, const QString& closing = {});

} // namespace CsvExport
