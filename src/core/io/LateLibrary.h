#pragma once

#include "core/text/Result.h"

#include <QString>

// A library of the program's own, loaded from beside the program the first
// time one of its functions is wanted: the Qt libraries it needs are then
// loaded with it, and the program's start loads and binds none of them. A
// program linked with the library (a test, a build tool) holds it already
// and takes the function from itself.
namespace LateLibrary {

// The function the program holds already; null when it holds none.
void* Held(const char* symbol);

// The function of the library file, which is loaded if it is not yet; the
// reason when there is no such file or function.
Result<void*> Load(const QString& file, const char* symbol);

// The function the program holds, or else that of the library beside the
// program (its name without the folder); the reason is logged.
Result<void*> Function(const QString& name, const char* symbol);

// The same as a function of type F; null where there is none.
template <typename F> F FunctionOf(const QString& name, const char* symbol)
{
    const Result<void*> function = Function(name, symbol);
    return function ? reinterpret_cast<F>(*function) : nullptr;
}

} // namespace LateLibrary
