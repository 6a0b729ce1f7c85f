#include "core/io/AsideThread.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <atomic>
#include <memory>
#include <pthread.h>
#include <sched.h>
#endif

namespace AsideThread {

std::jthread Start(std::function<void()> work)
{
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || here < 0 ||
        !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2)
        return std::jthread(std::move(work));
    // The thread waits until it is placed, then lets itself go anywhere.
    auto placed = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([work = std::move(work), allowed, placed] {
        placed->wait(false);
        (void)pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
        work();
    });
    cpu_set_t others = allowed;
    CPU_CLR(here, &others);
    // Where it cannot be placed, it starts as any thread does.
    (void)pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
    placed->store(true);
    placed->notify_one();
    return thread;
#else
    return std::jthread(std::move(work));
#endif
}

} // namespace AsideThread
