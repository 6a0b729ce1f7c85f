#include "core/io/FileFault.h"

namespace {

FileFault::Hook& hook()
{
    static FileFault::Hook set;
    return set;
}

} // namespace

namespace FileFault {

void Set(Hook h)
{
    hook() = std::move(h);
}

int Check(Call call, const QString& path)
{
    const Hook& h = hook();
    return h ? h(call, path) : 0;
}

} // namespace FileFault
