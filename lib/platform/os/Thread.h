#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::os {

// The original platform's critical section.
using CriticalSection = std::mutex;

// A manual-reset event: once set it stays signalled until reset.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool signalled = false) : signalled_(signalled) {}
    void Set();
    void Reset();
    // Waits up to `milliseconds` for the event; true when it is signalled.
    bool Wait(uint32_t milliseconds);
    void WaitForever();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
};

// A joinable worker thread.  The destructor joins a thread still running.
class Thread {
public:
    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool Start(std::function<void()> body);
    void Join();
    bool IsRunning() const { return thread_.joinable(); }

    // Best effort on Linux: restricts the thread to the processors of the mask.
    bool SetAffinity(uint64_t processorMask);
    // Best effort: the highest priority the process may set (needs privileges
    // on Linux; false when refused, the thread then keeps its priority).
    bool SetTimeCriticalPriority();

private:
    std::thread thread_;
};

unsigned GetProcessorCount();

}  // namespace platform::os
