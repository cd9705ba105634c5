// Counts read from the wire never size anything the packet cannot hold.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/BitStream.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "knclient/messages/GameplayTestSupport.h"
#include "knclient/messages/MissionKillTriggerMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"

#if defined(__SANITIZE_ADDRESS__)
#define KN_WIRECOUNT_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KN_WIRECOUNT_HOOKS 1
#endif
#endif

#ifdef KN_WIRECOUNT_HOOKS
// The sanitizer runtime's allocator hooks (declared here: the compiler's
// sanitizer headers are not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace wirecounttest_detail {

// The largest single allocation made while a cap is armed, seen through the
// sanitizer's allocator hooks (they run for malloc and operator new alike).
std::atomic<bool> gArmed{false};
// What reading a refused packet may allocate whatever its counts say: the
// packet stream's copy of its bytes and the exception object (136 bytes here).
constexpr size_t kFixedAllowance = 256;
std::atomic<size_t> gLargest{0};

#ifdef KN_WIRECOUNT_HOOKS
void OnAllocate(const volatile void*, size_t size) {
    if (!gArmed.load(std::memory_order_relaxed)) {
        return;
    }
    size_t seen = gLargest.load(std::memory_order_relaxed);
    while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
    }
}
void OnRelease(const volatile void*) {}
#endif

class AllocationCap {
public:
    AllocationCap() {
#ifdef KN_WIRECOUNT_HOOKS
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(&OnAllocate, &OnRelease) != 0;
        mWatching = installed;
#endif
        // The log's per-thread line buffer is made on the first line; made
        // here, it is not counted against the reader.
        LogDeviceManager::Get()->GetDefaultDevice()->Log(LogLevel::Debug, "WireCountTest",
                                                         "AllocationCap", "armed");
        gLargest = 0;
        gArmed = true;
    }
    ~AllocationCap() {
        gArmed = false;
    }
    AllocationCap(const AllocationCap&) = delete;
    AllocationCap& operator=(const AllocationCap&) = delete;

    bool IsWatching() const {
        return mWatching;
    }
    size_t Largest() const {
        return gLargest.load();
    }

private:
    bool mWatching = false;
};

struct LyingCount {
    const char* name;
    std::vector<uint8_t> packet;
    NetMessage* (*make)();
};

template <class M>
NetMessage* Make() {
    return new M();
}

}  // namespace wirecounttest_detail

using wirecounttest_detail::AllocationCap;

// The fault that was found: 18 bytes whose 32-bit target count has its top
// bit set (2,147,483,649 entries) once sized the target list.
TEST(WireCountTest, MissionKillTriggerWithTopBitCountIsRefusedWithoutAllocating) {
    const std::vector<uint8_t> packet =
        PackFields({{229, 8}, {0, 3}, {1, 32}, {0, 32}, {0x80000001u, 32}, {0, 32}});
    ASSERT_EQ(packet.size(), 18u);
    MissionKillTriggerMessage message;
    AllocationCap cap;
    if (!cap.IsWatching()) {
        GTEST_SKIP() << "allocation hooks need the address sanitizer";
    }
    EXPECT_THROW(ReadFromBytes(message, packet), BitStream::EBufferUnderflow);
    // The packet's own copy and the refusal's exception object are the
    // largest blocks; nothing is sized from the count.
    EXPECT_LE(cap.Largest(), wirecounttest_detail::kFixedAllowance);
    EXPECT_TRUE(message.GetTargets().empty());
}

// Every width of count, each just too large for what is left.
TEST(WireCountTest, CountsOfEveryWidthAreCheckedAgainstTheBitsLeft) {
    using wirecounttest_detail::LyingCount;
    using wirecounttest_detail::Make;
    const LyingCount cases[] = {
        // Weapon count 0xFFFFFFFF after no targets.
        {"weapon count, 32 bits",
         PackFields({{229, 8}, {0, 3}, {1, 32}, {0, 32}, {0, 32}, {0xFFFFFFFFu, 32}}),
         &Make<MissionKillTriggerMessage>},
        // 2 deployables announced, 1 carried (92 bits each at least).
        {"deployable count, signed 32 bits",
         PackFields({{118, 8}, {1, 1}, {2, 32}, {0, 32}, {0, 32}, {0, 28}}),
         &Make<DeployableObjectsInfoMessage>},
        {"deployed counts, 32 bits", PackFields({{135, 8}, {1, 16}, {0x40000000u, 32}, {0, 32}}),
         &Make<ObjectDeployedCountMessage>},
        {"property zones, 16 bits", PackFields({{213, 8}, {0xFFFF, 16}, {0, 16}}),
         &Make<PropertyOverrideMessage>},
        // A 7-bit respawn point count of 63 with two positions' worth left.
        {"respawn points, 7 bits", PackFields({{210, 8}, {1, 16}, {0, 1}, {63, 7}, {0, 32}}),
         &Make<RespawnAMSInfoMessage>},
    };
    for (const LyingCount& lying : cases) {
        std::unique_ptr<NetMessage> message(lying.make());
        AllocationCap cap;
        EXPECT_THROW(ReadFromBytes(*message, lying.packet), BitStream::EBufferUnderflow)
            << lying.name;
        if (cap.IsWatching()) {
            EXPECT_LE(cap.Largest(), wirecounttest_detail::kFixedAllowance) << lying.name;
        }
    }
}

TEST(WireCountTest, NegativeSignedCountCarriesNoEntries) {
    DeployableObjectsInfoMessage message;
    ReadFromBytes(message, PackFields({{118, 8}, {0, 1}, {0x80000000u, 32}}));
    ASSERT_TRUE(message.IsValid());
    EXPECT_TRUE(message.GetEntries().empty());
    EXPECT_EQ(message.mAdd, 0);
}
