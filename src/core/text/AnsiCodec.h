#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code page of the day files: Windows-1252, the ANSI code page
// of an Italian Windows, on every system. Characters it cannot hold become '?'.
namespace AnsiCodec {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

// Whether every character of the text has a byte in the code page.
bool fits(QStringView text);

// The character of one byte, and the byte of a character (-1 when the code
// page has none): the table behind decode and encode.
char16_t charOf(unsigned char byte);
// The whole table, for loops that decode many bytes.
const char16_t* chars();
int byteOf(char16_t c);

} // namespace AnsiCodec
