#pragma once

#include "core/io/FilePrimitives.h"

// The system's side of FileSystem, called once the fault seam let a call
// through; one definition per system.
namespace FileSystem::Native {

Result<File> OpenFile(const QString& path, Open how, int* code);
Result<Info> Measure(const File& file);
Info Status(const QString& path);
Result<qint64> Read(File& file, char* into, qint64 room, qint64 at);
Result<qint64> Write(File& file, const char* data, qint64 size, qint64 at);
Result<> Truncate(File& file, qint64 size);
Result<> Sync(File& file);
Result<> SetPermissions(File& file, int permissions);
// Closes the handle; a failure's reason, or an empty text.
QString Close(qintptr handle);
Result<> RenameNoReplace(const QString& from, const QString& to, int* code);
Result<> RenameReplacing(const QString& from, const QString& to);
#ifndef Q_OS_WIN
Result<> SyncFolder(const QString& path);
#endif
Result<> Remove(const QString& path, int* code);

} // namespace FileSystem::Native
