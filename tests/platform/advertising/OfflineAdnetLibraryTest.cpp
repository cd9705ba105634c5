// The program's advertising library without a service: the frame's update
// succeeds, every request fails with its outputs cleared, and nothing it
// does opens a descriptor (file or socket) or starts a thread.
#include "platform/advertising/AdnetLibrary.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

// Entries of a folder of /proc/self (the listing's own descriptor is open
// during both counts alike).
size_t CountEntries(const char* folder) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(OfflineAdnetLibraryTest, EveryRequestFailsAndNothingIsOpenedOrStarted) {
    const size_t descriptors = CountEntries("/proc/self/fd");
    const size_t threads = CountEntries("/proc/self/task");

    adnet::OfflineAdnetLibrary library;
    adnet::AdnetLibrary& ads = library;
    EXPECT_EQ(ads.OpenZone("home1"), 0u);
    EXPECT_EQ(ads.NetUpdate(), adnet::kOk);
    int32_t status = 99;
    EXPECT_EQ(ads.GetStatus(900, status), adnet::kFailed);
    EXPECT_EQ(status, 0);
    uint32_t handle = 99;
    EXPECT_EQ(ads.GetInventoryElementHandle("pepper_drink", handle), adnet::kFailed);
    EXPECT_EQ(handle, 0u);
    const struct {
        const char* what;
        int32_t (adnet::AdnetLibrary::*call)(uint32_t, uint32_t&);
    } creativeCalls[] = {
        {"current", &adnet::AdnetLibrary::GetCurrentCrexForInventoryElement},
        {"next", &adnet::AdnetLibrary::GetNextCrexForInventoryElement},
    };
    for (const auto& c : creativeCalls) {
        uint32_t creative = 99;
        EXPECT_EQ((ads.*c.call)(11, creative), adnet::kFailed) << c.what;
        EXPECT_EQ(creative, 0u) << c.what;
    }
    EXPECT_EQ(ads.GetID(21), 0u);
    EXPECT_EQ(ads.GetCrex(21), adnet::kFailed);
    const uint8_t sentinel = 1;
    const uint8_t* data = &sentinel;
    uint32_t size = 99;
    EXPECT_EQ(ads.GetBinaryData(21, data, size), adnet::kFailed);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ads.GetType(21), 0);
    EXPECT_EQ(ads.GetName(21), nullptr);
    adnet::Impression seen;
    seen.inView = 1;
    EXPECT_EQ(ads.UpdateInventoryElement(11, 21, seen), adnet::kFailed);

    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
}

}  // namespace
