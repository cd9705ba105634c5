/*
 * Builds a latched event and a worker thread on the standard library, with pthread calls for
 * affinity and priority. The event's flag changes only under its mutex and both waits test it, so
 * a Set that comes before the wait is not lost. Affinity and priority need a started, unjoined
 * thread.
 */
#include "platform/os/Thread.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>

namespace platform::os {

void ManualResetEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = true;
    }
    changed_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = false;
}

bool ManualResetEvent::Wait(uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [this] { return signalled_; });
}

void ManualResetEvent::WaitForever() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return signalled_; });
}

Thread::~Thread() {
    Join();
}

bool Thread::Start(std::function<void()> body) {
    // A body that has returned still counts as joinable, so a new Start needs a Join first.
    if (thread_.joinable()) {
        return false;
    }
    try {
        thread_ = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Thread::Join() {
    // A thread cannot join itself; called from the body, this returns at once.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

bool Thread::SetAffinity(uint64_t processorMask) {
    if (!thread_.joinable()) {
        return false;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    // Bit n selects processor n: mask 5 allows processors 0 and 2.
    for (int cpu = 0; cpu < 64; ++cpu) {
        if ((processorMask >> cpu) & 1u) {
            CPU_SET(cpu, &set);
        }
    }
    return pthread_setaffinity_np(thread_.native_handle(), sizeof(set), &set) == 0;
}

bool Thread::SetTimeCriticalPriority() {
    if (!thread_.joinable()) {
        return false;
    }
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    return pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &param) == 0;
}

unsigned GetProcessorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    // The library answers 0 when the count is unknown.
    return count == 0 ? 1 : count;
}

}  // namespace platform::os
