#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/memory/MemoryLog.h"
#include "core/memory/MyMem.h"

// Collects the memory manager's log lines; optionally echoes them to the
// standard error stream so death tests can match them.
class CapturedMemoryLog : public MemoryLogSink {
public:
    explicit CapturedMemoryLog(bool echo = false) : echo_(echo) {
        previous_ = memory_log::Install(this);
    }
    ~CapturedMemoryLog() override { memory_log::Install(previous_); }
    void Write(const char* text) override {
        text_ += text;
        if (echo_) {
            std::fputs(text, stderr);
        }
    }
    void Flush() override { ++flushes_; }

    std::string Take() {
        std::string out;
        out.swap(text_);
        return out;
    }
    int flushes() const { return flushes_; }

private:
    bool echo_;
    std::string text_;
    int flushes_ = 0;
    MemoryLogSink* previous_ = nullptr;
};

// A memory manager with a small arena for one test.
class MyMemFixture : public ::testing::Test {
protected:
    static constexpr int32_t kArena = 32 << 20;

    void SetUp() override { mem_ = std::make_unique<MyMem>(kArena, Limits()); }
    void TearDown() override { mem_.reset(); }
    virtual MyPoolLimits Limits() const { return MyPoolLimits(); }

    // Lets a death test's child run with its own manager.
    void Rebuild(const MyPoolLimits& limits, int32_t arena = kArena) {
        mem_.reset();
        mem_ = std::make_unique<MyMem>(arena, limits);
    }

    CapturedMemoryLog log_;
    std::unique_ptr<MyMem> mem_;
};

// True when a death test's child ended in any way but a clean exit.
inline bool EndedByFatalError(int status) {
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
