/*
 * Checks the platform report by giving PlatformInfo scripted answers in place of the real
 * machine's. The constructor asks the probes and writes platformstats.txt into the test's folder,
 * and Report reads that file back, so a test that changes the probes builds another PlatformInfo
 * before it looks again. The driver check reads DeviceIssues.lst from the same folder at the time
 * of the call. The last test asks the real probes, where only facts that hold on any machine it
 * runs on can be checked.
 */
#include "core/diagnostics/PlatformInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FileLocal.h"
#include "core/files/FileAttributes.h"

namespace {
namespace FILE_LOCAL {

// The flags start false, so an instance left as it is stands for a machine whose display adapters,
// input devices and graphics version cannot be read; the tests switch on what they need.
class ScriptedProbes : public PlatformProbes {
public:
    ProcessorFeatures features;
    std::string governor;
    bool haveAdapters = false;
    bool haveInput = false;
    bool haveGraphicsVersion = false;
    int measurements = 0;

    std::string GetProcessorName() override { return "  Test CPU 3.0GHz x86_64 Family 6"; }
    ProcessorFeatures GetProcessorFeatures() override { return features; }
    uint32_t GetProcessorCount() override { return 4; }
    int32_t MeasureCpuMHz() override {
        ++measurements;
        return 2993;
    }
    bool GetOsVersion(platform::sysinfo::OsVersion& out) override {
        out = {"Linux", "6.1.0-test", "#1 SMP"};
        return true;
    }
    bool GetMemoryStatus(platform::sysinfo::MemoryStatus& out) override {
        out = {25, 536334336, 268435456, 1073741824, 805306368, 140737488355328ull, 1000000};
        return true;
    }
    std::string GetFrequencyGovernor() override { return governor; }
    bool GetDisplayAdapters(std::vector<DisplayAdapterInfo>& out) override {
        // Failure leaves the list empty. On success the second adapter keeps its default version
        // and caps, which the report prints as zeros.
        out.clear();
        if (!haveAdapters) {
            return false;
        }
        DisplayAdapterInfo first;
        first.identifier.description = "Test Adapter";
        first.identifier.driver = "testdrm";
        first.identifier.driverVersion[0] = 6;
        first.identifier.driverVersion[1] = 14;
        first.identifier.driverVersion[2] = 10;
        first.identifier.driverVersion[3] = 6343;
        first.identifier.vendorId = 0x10DE;
        first.caps = {1, 1, 1, 4};
        DisplayAdapterInfo second;
        second.identifier.description = "Second";
        second.identifier.driver = "other";
        out = {first, second};
        return true;
    }
    uint64_t GetVideoMemory() override { return 268435456; }
    bool GetGraphicsApiVersion(uint32_t& version, uint32_t& revision) override {
        // The report shows 9.0.2308: the 9 is the low half of version, and 2308 is 0x904 in
        // decimal. Both values are filled in even when the result is false, so an empty version
        // line shows that PlatformInfo goes by the result.
        version = 0x00040009;
        revision = 0x00000904;
        return haveGraphicsVersion;
    }
    std::vector<SoundDeviceInfo> GetSoundDevices() override {
        return {{"Primary Sound Driver", ""}, {"Speakers", "hdaudio.sys"}};
    }
    bool GetInputDevices(std::vector<std::string>& names) override {
        names = {"Keyboard", "Mouse"};
        return haveInput;
    }
};

class PlatformInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side apart, and removing
        // the folder first clears what an aborted run may have left.
        dir_ = std::filesystem::temp_directory_path() /
               ("platforminfo-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Report() const {
        // Read anew on each call, so Has looks at the latest report. Binary mode keeps the line
        // ends as written, and a missing file gives an empty string.
        std::ifstream in(dir_ / "platformstats.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Has(const std::string& text) const { return Report().find(text) != std::string::npos; }

    std::filesystem::path dir_;
    ScriptedProbes probes_;
};

TEST_F(PlatformInfoTest, ReportLayout) {
    probes_.features.mmx = 1;
    probes_.features.sse2 = 1;
    probes_.features.mmxPlus = 1;  // never reported
    probes_.haveAdapters = true;
    probes_.haveInput = true;
    probes_.haveGraphicsVersion = true;
    PlatformInfo info(probes_, dir_.string());
    const std::string report = Report();
    // The report opens with the current time, which differs from run to run, so the text is
    // compared from the fixed heading on.
    const size_t afterTime = report.find("\n\nKorvane Platform Information\n\n");
    ASSERT_NE(afterTime, std::string::npos) << report;
    // Memory figures are bytes divided by 1,000,000 with six significant digits: 536334336 gives
    // 536.334, and 140737488355328 gives 1.40737e+08. The first adapter's caps {1, 1, 1, 4} become
    // VertexShader 1.1 and PixelShader 1.4.
    const std::string expected =
        "\n\nKorvane Platform Information\n\n"
        "This information may be useful to include if there is a question of compatability of "
        "your system\nwith regard to Korvane.\n"
        "This file is written out every time Korvane is run, therefore it will reflect any "
        "system changes.\n"
        "\n[Korvane]\nVersion                 : 3.15 : Dec  2 2009\n"
        "\n[Computer]\n"
        "\n[Operating System]\nVersion                 : Linux 6.1.0-test (#1 SMP)\n"
        "\n[Direct X]\nVersion                 : 9.0.2308\n"
        "\n[CPU]\n"
        "Type                    : Test CPU 3.0GHz x86_64 Family 6\n"
        "Frequency               : 2993Mhz\n"
        "Number Of Processors    : 4\n"
        "MMX Instructions        : Yes\n"
        "SSE1 Instructions       : No\n"
        "SSE2 Instructions       : Yes\n"
        "Supports Multi-Processor: No\n"
        "3DNow Instructions      : No\n"
        "3DNowPlus Instructions  : No\n"
        "MMXPlus Instructions    : No\n"
        "SSEMMX Instructions     : No\n"
        "Thermal Shutdown Ability: No\n"
        "Voltage Regulation      : No\n"
        "Temperature Sensor      : No\n"
        "CPU Speed Regulation    : No\n"
        "\n[Memory]\n"
        "Total Physical 536.334 MB (536334336 bytes)\n"
        "Avail Physical 268.435 MB (268435456 bytes)\n"
        "Total PageFile 1073.74 MB (1073741824 bytes)\n"
        "Avail PageFile 805.306 MB (805306368 bytes)\n"
        "Total Virtual  1.40737e+08 MB (140737488355328 bytes)\n"
        "Avail Virtual  1 MB (1000000 bytes)\n"
        "\n[Video]\n"
        "Device : Test Adapter : Driver: testdrm : Version 6.14.10.6343 : VertexShader 1.1 "
        "PixelShader 1.4\n"
        "Device : Second : Driver: other : Version 0.0.0.0 : VertexShader 0.0 PixelShader 0.0\n"
        "Primary Device Video Memory : 268.435 MB (268435456 bytes)\n"
        "\n[Sound]\n"
        "Device: Primary Sound Driver(Driver: )\n"
        "Device: Speakers(Driver: hdaudio.sys)\n"
        "\n[Input]\n"
        "Device: Keyboard\nDevice: Mouse\n";
    EXPECT_EQ(report.substr(afterTime), expected);
    // The time line is asctime's 24 characters and its newline.
    EXPECT_EQ(afterTime, 24u);

    DisplayAdapterIdentifier identifier;
    info.GetDisplayIdentifier(identifier);
    EXPECT_EQ(identifier.vendorId, 0x10DEu);
    DisplayDeviceCaps caps;
    info.GetDisplayCaps(caps);
    EXPECT_EQ(caps.pixelShaderMinor, 4u);
    // The constructor has measured once for the report; false returns that figure, and true
    // measures again.
    EXPECT_EQ(info.GetCpuMHz(false), 2993);
    EXPECT_EQ(probes_.measurements, 1);
    EXPECT_EQ(info.GetCpuMHz(true), 2993);
    EXPECT_EQ(probes_.measurements, 2);
}

TEST_F(PlatformInfoTest, OptionalLinesAndUnavailableDevices) {
    PlatformInfo plain(probes_, dir_.string());
    // The HyperThreading and Power Scheme lines are left out when the processor lacks the feature,
    // while sections for devices that cannot be read keep their heading and say so.
    EXPECT_FALSE(Has("HyperThreading"));
    EXPECT_FALSE(Has("Power Scheme"));
    EXPECT_TRUE(Has("\n[Direct X]\nVersion                 : \n"));
    EXPECT_TRUE(Has("\n[Video]\nUnable to access Direct3D information.\n"));
    EXPECT_TRUE(Has("\n[Input]\nUnable to access DirectInput information.\n"));

    probes_.features.hyperThreading = 1;
    probes_.features.logicalPerPackage = 2;
    probes_.features.frequencyControl = 1;
    probes_.governor = "powersave";
    // The report from the run before is made read-only; the next PlatformInfo must still replace
    // it.
    ASSERT_TRUE(SetFileReadOnly((dir_ / "platformstats.txt").c_str(), true));
    PlatformInfo throttled(probes_, dir_.string());
    // The trailing 3DNow pins the place of the two extra lines, right before the first 3DNow line.
    EXPECT_TRUE(Has("HyperThreading          : Yes\nProcessors Per Physical : 2\n3DNow"));
    EXPECT_TRUE(
        Has("CPU Speed Regulation    : Yes\n"
            "Battery Power Scheme    : Needs to be set to Always On\n"
            "AC Power Scheme         : Needs to be set to Always On\n"));
    EXPECT_FALSE(throttled.IsAcPowerSchemeOk());
    EXPECT_TRUE(throttled.HasSpeedRegulation());

    // The governor decides for both schemes: powersave asks for a change, performance gives Ok.
    probes_.governor = "performance";
    PlatformInfo steady(probes_, dir_.string());
    EXPECT_TRUE(Has("Battery Power Scheme    : Ok\nAC Power Scheme         : Ok\n"));
}

TEST_F(PlatformInfoTest, DeviceIssuesListDecidesTheDriver) {
    probes_.haveAdapters = true;
    PlatformInfo info(probes_, dir_.string());
    EXPECT_TRUE(info.IsDisplayDriverOk());  // no list
    std::string shortName;
    GetOsShortName(shortName);
    struct Case {
        std::string value;
        bool ok;
    };
    // A value is ALL or a list of system names. ALL refuses the driver everywhere; a name refuses
    // it only when it equals this machine's short name as a whole, which linux-not-exact does not.
    const Case cases[] = {
        {"ALL", false},
        {"Windows2000 WindowsXP", true},
        {"WindowsXP " + shortName, false},
        {"linux-not-exact", true},
    };
    for (const Case& c : cases) {
        std::ofstream list(dir_ / "DeviceIssues.lst", std::ios::trunc);
        // The section is the vendor id 0x10DE in lower-case hex, and the key is the first
        // adapter's driver version, 6.14.10.6343. The second key is for another version and must
        // have no effect: its ALL would otherwise break the cases that expect true.
        list << "[10de]\n6.14.10.6343=" << c.value << "\n6.14.10.1=ALL\n";
        list.close();
        EXPECT_EQ(info.IsDisplayDriverOk(), c.ok) << c.value;
    }
}

TEST(PlatformReportNumbers, BytesInMegabytes) {
    EXPECT_EQ(FormatReportBytes(536334336), "536.334 MB (536334336 bytes)");
    EXPECT_EQ(FormatReportBytes(0), "0 MB (0 bytes)");
}

TEST(PlatformSystemProbes, AnswerOnThisMachine) {
    PlatformProbes probes;
    EXPECT_FALSE(probes.GetProcessorName().empty());
#if defined(__x86_64__)
    // SSE2 belongs to the base x86-64 instruction set, so the probe must find it on such a
    // machine.
    EXPECT_EQ(probes.GetProcessorFeatures().sse2, 1u);
#endif
    EXPECT_GE(probes.GetProcessorCount(), 1u);
    platform::sysinfo::MemoryStatus memory{};
    EXPECT_TRUE(probes.GetMemoryStatus(memory));
    EXPECT_GT(memory.totalPhysical, 0u);
    EXPECT_LE(memory.availPhysical, memory.totalPhysical);
    std::string description;
    GetOsDescription(description);
    EXPECT_FALSE(description.empty());
}

}  // namespace FILE_LOCAL
}  // namespace
