/*
 * Covers a worker thread waiting on a manual-reset event, and a message box whose output can be
 * redirected. The event is set before the join, because the worker's loop ends only once a wait
 * succeeds.
 */
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/os/MessageBox.h"

TEST(PlatformThread, EventWakesWorkerAndStaysSignalled) {
    platform::os::ManualResetEvent event;
    EXPECT_FALSE(event.Wait(1));
    std::atomic<int> rounds{0};
    platform::os::Thread worker;
    ASSERT_TRUE(worker.Start([&] {
        // A wait that times out returns false, so the worker counts a round and waits again.
        while (!event.Wait(1000)) {
            ++rounds;
        }
    }));
    EXPECT_FALSE(worker.Start([] {}));  // already running
    event.Set();
    worker.Join();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(event.Wait(0));  // manual reset: still signalled
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
    EXPECT_GE(platform::os::GetProcessorCount(), 1u);
}

TEST(PlatformMessageBox, SinkReceivesTitleAndTextAndStderrIsTheDefault) {
    std::string seen;
    platform::os::SetMessageBoxSink(
        [&](const std::string& title, const std::string& text) { seen = title + "|" + text; });
    platform::os::ShowMessageBox("T", "body", platform::os::MessageBoxIcon::kWarning);
    // The sink holds a reference to a local string, so it must be removed before this test
    // returns; null also restores the stderr output checked next.
    platform::os::SetMessageBoxSink(nullptr);
    EXPECT_EQ(seen, "T|body");

    testing::internal::CaptureStderr();
    platform::os::ShowMessageBox("Title", "line", platform::os::MessageBoxIcon::kError);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Title"), std::string::npos);
    EXPECT_NE(err.find("line\n"), std::string::npos);
}
