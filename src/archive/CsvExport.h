#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// Visit lines as a file that a spreadsheet opens directly: UTF-8 with a
// byte-order mark, ";" between fields, CR LF after each row, one row per line
// with its date and the fields of the line.
namespace CsvExport {

struct Row
{
    QDate date;
    QString line;
};

// A field as the file holds it: quoted when it holds ";", a double quote or a
// line break, and never read as a formula.
QString Field(const QString& text);

// The whole file: header and rows.
QByteArray Format(const QList<Row>& rows);

// Replaces the file at path with the rows; the old file, if any, stays whole
// when the write fails.
bool Write(const QString& path, const QList<Row>& rows);

} // namespace CsvExport
