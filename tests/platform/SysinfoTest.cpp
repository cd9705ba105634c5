/*
 * Points the sysinfo readers at made-up cpuinfo and sys trees, so the expected values do not
 * depend on the machine; only the last test asks the real processor and scheduler. The fixture
 * gives each of its tests a private folder, which Write fills before a reader gets its path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/FileLocal.h"
#include "platform/sysinfo/DisplayAdapters.h"
#include "platform/sysinfo/MemoryStatus.h"
#include "platform/sysinfo/Processor.h"

namespace {
namespace FILE_LOCAL {

class SysinfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("sysinfo-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The process id and test name keep concurrent runs apart, but ids are reused, so a folder
        // left by a run that never reached TearDown is removed first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::filesystem::path& path, const std::string& text) {
        // An ofstream does not create missing folders; without this the write would fail silently.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before a reader opens it.
        std::ofstream(path) << text;
    }
    std::filesystem::path dir_;
};

TEST_F(SysinfoTest, ProcessorNameFromCpuinfo) {
    Write(dir_ / "cpuinfo",
          "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
          "model name\t: Test(R) CPU @ 3.00GHz\nstepping\t: 10\n\nprocessor\t: 1\n"
          "model name\t: Other\n");
    const std::string name = platform::sysinfo::ReadProcessorName((dir_ / "cpuinfo").c_str());
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The second processor's "Other" must not be picked.
    EXPECT_EQ(name.rfind("Test(R) CPU @ 3.00GHz ", 0), 0u) << name;
    EXPECT_NE(name.find(" Family 6 Model 158 Stepping 10"), std::string::npos) << name;

    // A readable file without a model name gives "Unknown", while a missing file gives an empty
    // string, so the two stay distinguishable.
    Write(dir_ / "nomodel", "processor\t: 0\nfeatures\t: fp asimd\n");
    EXPECT_EQ(platform::sysinfo::ReadProcessorName((dir_ / "nomodel").c_str()), "Unknown");
    EXPECT_EQ(platform::sysinfo::ReadProcessorName((dir_ / "missing").c_str()), "");
}

TEST_F(SysinfoTest, DisplayAdaptersFromSysTree) {
    const auto card0 = dir_ / "class" / "drm" / "card0" / "device";
    Write(card0 / "vendor", "0x10de\n");
    Write(card0 / "device", "0x1c82\n");
    Write(card0 / "subsystem_device", "0x8613\n");
    Write(card0 / "revision", "0xa1\n");
    // This is 2^32, one more than 32 bits can hold; narrowing it anywhere on the way would yield
    // 0.
    Write(card0 / "mem_info_vram_total", "4294967296\n");
    Write(dir_ / "drivers" / "testdrm" / "placeholder", "");
    // The expected driver name is the last part of the link's target, and the same name leads to
    // module/testdrm/version. The link needs its parent folder, which the writes above created.
    std::filesystem::create_directory_symlink(dir_ / "drivers" / "testdrm", card0 / "driver");
    Write(dir_ / "module" / "testdrm" / "version", "535.104.05\n");
    // A connector and a card without a PCI device are not adapters.
    Write(dir_ / "class" / "drm" / "card0-HDMI-A-1" / "status", "connected\n");
    Write(dir_ / "class" / "drm" / "card1" / "dev", "226:1\n");

    const auto adapters = platform::sysinfo::ListDisplayAdapters(dir_.string());
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].vendorId, 0x10DEu);
    EXPECT_EQ(adapters[0].deviceId, 0x1C82u);
    EXPECT_EQ(adapters[0].subSysId, 0x8613u);
    EXPECT_EQ(adapters[0].revision, 0xA1u);
    EXPECT_EQ(adapters[0].videoMemory, 4294967296u);
    EXPECT_EQ(adapters[0].driver, "testdrm");
    EXPECT_EQ(adapters[0].description, "testdrm display adapter 10de:1c82");
    EXPECT_EQ(adapters[0].driverVersion[0], 535);
    EXPECT_EQ(adapters[0].driverVersion[1], 104);
    // "05" is read as decimal 5, and a version with only three parts leaves the fourth number 0.
    EXPECT_EQ(adapters[0].driverVersion[2], 5);
    EXPECT_EQ(adapters[0].driverVersion[3], 0);

    EXPECT_TRUE(platform::sysinfo::ListDisplayAdapters((dir_ / "none").string()).empty());
}

TEST(SysinfoNumbers, KeyedNumbersInProcText) {
    const char* text = "MemTotal:       16318000 kB\nMemFree:  12 kB\nBad: x\n";
    uint64_t value = 0;
    EXPECT_TRUE(platform::sysinfo::FindNumberAfterKey(text, "MemTotal:", value));
    EXPECT_EQ(value, 16318000u);
    EXPECT_TRUE(platform::sysinfo::FindNumberAfterKey(text, "MemFree:", value));
    EXPECT_EQ(value, 12u);
    // The key is present but no digits follow it, which fails just like the absent key in the next
    // check.
    EXPECT_FALSE(platform::sysinfo::FindNumberAfterKey(text, "Bad:", value));
    EXPECT_FALSE(platform::sysinfo::FindNumberAfterKey(text, "Swap:", value));
}

TEST(SysinfoProcessor, IdentificationAndCounter) {
    platform::sysinfo::CpuidRegisters regs{};
#if defined(__x86_64__)
    EXPECT_TRUE(platform::sysinfo::Cpuid(0, regs));
    EXPECT_TRUE(platform::sysinfo::HasTimestampCounter());
    const uint64_t first = platform::sysinfo::ReadTimestampCounter();
    EXPECT_GT(platform::sysinfo::ReadTimestampCounter(), first);
    // A leaf past the highest extended one is refused, not read.
    EXPECT_FALSE(platform::sysinfo::Cpuid(0x8FFFFFFFu, regs));
    // The successful call for leaf 0 filled these registers, so a zero here shows that a refused
    // leaf clears them.
    EXPECT_EQ(regs.eax, 0u);
#endif
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    { platform::sysinfo::ScopedMeasurementPriority pinned; }
    // The pinned object was destroyed at the end of its block, so this reads the restored state.
    // The policy check further down expects the process to have started under SCHED_OTHER.
    cpu_set_t after;
    ASSERT_EQ(sched_getaffinity(0, sizeof(after), &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
}

}  // namespace FILE_LOCAL
}  // namespace
