/*
 * Takes page memory through its whole life, then checks size rounding and refused requests.
 * Addresses are reserved first and committed before they are touched, and the release gets the
 * base with its full reserved size. The literal sizes in the second test hold for a kPageSize of
 * 4096.
 */
#include "platform/os/PageMemory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlatformPageMemory, ReserveCommitDecommitRelease) {
    const size_t size = 16 * platform::os::kPageSize;
    auto* base = static_cast<uint8_t*>(platform::os::ReservePages(size));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(platform::os::CommitPages(base, 2 * platform::os::kPageSize));
    // Without this fill the later zero check would prove nothing, since a page never written could
    // read as zero anyway.
    std::memset(base, 0xAB, 2 * platform::os::kPageSize);
    EXPECT_EQ(base[platform::os::kPageSize + 5], 0xAB);
    ASSERT_TRUE(platform::os::DecommitPages(base, 2 * platform::os::kPageSize));
    ASSERT_TRUE(platform::os::CommitPages(base, platform::os::kPageSize));
    EXPECT_EQ(base[0], 0);  // fresh pages after a decommit
    EXPECT_TRUE(platform::os::ReleasePages(base, size));
}

TEST(PlatformPageMemory, AllocateRoundsToPagesAndInjectedFailures) {
    EXPECT_EQ(platform::os::RoundUpToPages(1), platform::os::kPageSize);
    EXPECT_EQ(platform::os::RoundUpToPages(4096), 4096u);
    EXPECT_EQ(platform::os::RoundUpToPages(4097), 8192u);
    EXPECT_EQ(platform::os::AllocatePages(0), nullptr);

    platform::os::FailPageRequestsForTesting(1, 1);
    void* first = platform::os::AllocatePages(100);
    void* refused = platform::os::AllocatePages(100);
    void* third = platform::os::AllocatePages(100);
    // Ends the injection before the first check.
    platform::os::FailPageRequestsForTesting(0, 0);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(third, nullptr);
    platform::os::ReleasePages(first, 100);
    platform::os::ReleasePages(third, 100);
}
