#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Who is still inside: the open visits among the lines of a register.
namespace OpenVisits {

// A visit line (its literals in their places) whose exit time is blank and
// whose visitor's name is not. Hand-written and empty lines are never open.
bool IsOpen(QStringView line);

qsizetype Count(const QStringList& lines);
// The positions of the open visit lines, in list order.
QList<qsizetype> Rows(const QStringList& lines);

} // namespace OpenVisits
