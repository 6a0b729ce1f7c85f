/*
 * Looks up a day's share through one replaceable function held for the whole program.
 */
#include "core/register/LineShare.h"

namespace {

std::function<LineShare*(const QString&)>& provider()
{
    // Built on first call, so even another file's static initializer can set it.
    static std::function<LineShare*(const QString&)> p;
    return p;
}

} // namespace

LineShare* LineShare::For(const QString& dayFilePath)
{
    return provider() ? provider()(dayFilePath) : nullptr;
}

void LineShare::SetProvider(std::function<LineShare*(const QString&)> p)
{
    provider() = std::move(p);
}
