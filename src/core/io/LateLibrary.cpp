/*
 * Finds a function by symbol name, first among those the process already exposes, then in a
 * library file beside the executable.
 */
#include "core/io/LateLibrary.h"

#include "core/io/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace LateLibrary {

void* Held(const char* symbol)
{
    return dlsym(RTLD_DEFAULT, symbol);
}

// RTLD_LOCAL keeps the library's symbols out of Held's search, so later calls come here again and
// dlopen returns the library already loaded.
Result<void*> Load(const QString& file, const char* symbol)
{
    // Stays loaded for as long as the program runs.
    void* library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return Failure{QString::fromLocal8Bit(dlerror())};
    void* function = dlsym(library, symbol);
    if (!function)
        return Failure{QString::fromLocal8Bit(dlerror())};
    return function;
}

Result<void*> Function(const QString& name, const char* symbol)
{
    if (void* held = Held(symbol))
        return held;
    // With a full path, dlopen does not search the system's library folders.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    Result<void*> loaded = Load(file, symbol);
    if (!loaded)
        return Failure{Log::Failure(QStringLiteral("A part of the program cannot be loaded"), file,
                                    loaded.reason())};
    return loaded;
}

} // namespace LateLibrary
