/*
 * Counts the calls of each kind and answers whether one is to fail: Check raises the count, looks
 * for a plan with that number, and asks the hook only when no plan matches.
 */
#include "core/io/FileFault.h"

#include <array>
#include <atomic>
#include <vector>

namespace {

constexpr int Kinds = int(FileFault::Call::Lock) + 1;

struct Planned
{
    FileFault::Call call;
    int n;
    int error;
};

struct State
{
    FileFault::Hook hook;
    std::vector<Planned> plans;
    // Counted on any thread: a reader in the background opens and reads too.
    std::array<std::atomic<int>, Kinds> seen{};
};

State& state()
{
    static State set;
    return set;
}

} // namespace

namespace FileFault {

bool Changes(Call call)
{
    return int(call) <= int(Call::Truncate);
}

void Set(Hook h)
{
    state().hook = std::move(h);
}

void FailNth(Call call, int n, int error)
{
    // Stored as an absolute count: after 3 calls, n = 1 plans the 4th.
    state().plans.push_back({call, state().seen[size_t(call)] + n, error});
}

// Leaves the hook in place; only Set replaces it.
void Clear()
{
    state().plans.clear();
    for (std::atomic<int>& count : state().seen)
        count = 0;
}

int Seen(Call call)
{
    return state().seen[size_t(call)];
}

int Check(Call call, const QString& path)
{
    State& s = state();
    // One atomic step, so that two threads never get the same number.
    const int count = ++s.seen[size_t(call)];
    for (const Planned& plan : s.plans)
        if (plan.call == call && plan.n == count)
            return plan.error;
    return s.hook ? s.hook(call, path) : 0;
}

} // namespace FileFault
