#pragma once
#include <cstdint>

#include "ui/UITimer.h"

namespace uitest {

// Replaces the UI's millisecond clock while it lives; tests move it by hand.
class FakeTimer {
public:
    explicit FakeTimer(uint32_t start = 1000) {
        Now() = start;
        UITimer::SetSource(&Read);
    }
    ~FakeTimer() { UITimer::SetSource(nullptr); }
    FakeTimer(const FakeTimer&) = delete;
    FakeTimer& operator=(const FakeTimer&) = delete;

    void Advance(uint32_t ms) { Now() += ms; }
    void Set(uint32_t ms) { Now() = ms; }
    uint32_t Get() const { return Now(); }

private:
    static uint32_t& Now() {
        static uint32_t now = 0;
        return now;
    }
    static uint32_t Read() { return Now(); }
};

}  // namespace uitest
