#pragma once

#include <functional>
#include <thread>

// Work for a thread beside the calling one, started on another processor
// where the program may use more than one. Left to itself, Linux puts a new
// thread on its creator's processor, where it waits for the creator's share
// of time instead of running beside it: the program's start would make its
// font configuration and its lock one after the other. Once running, the
// thread may move to any processor the program may use. Joined, at the
// latest, when destroyed.
namespace AsideThread {

std::jthread Start(std::function<void()> work);

} // namespace AsideThread
