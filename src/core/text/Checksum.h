#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// A fast 64-bit checksum of bytes, to tell whether a file or a record is the
// one that was written. Not a cryptographic hash.
namespace Checksum {

quint64 Of(QByteArrayView bytes);

} // namespace Checksum
