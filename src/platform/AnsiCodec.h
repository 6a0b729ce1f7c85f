#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code page of the day files: the system's ANSI code page on
// Windows, Windows-1252 elsewhere. Characters it cannot hold become '?'.
namespace AnsiCodec {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

} // namespace AnsiCodec
