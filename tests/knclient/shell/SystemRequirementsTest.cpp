#include "knclient/shell/SystemRequirements.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/diagnostics/PlatformInfo.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/ClientSettingsEngine.h"
#include "platform/os/MessageBox.h"

namespace sysreqtest_detail {

// Every answer of the platform record, set by the test.
class ScriptedMachine : public PlatformProbes {
public:
    uint64_t memory = 512000000;
    uint64_t video = 64000000;
    bool haveGraphicsVersion = false;
    uint32_t version = 0, revision = 0;
    uint32_t vendor = 0x1002, device = 0x4E48;
    DisplayDeviceCaps caps{1, 1, 1, 4};
    int32_t mhz = 2000;
    ProcessorFeatures features;

    std::string GetProcessorName() override { return "Scripted"; }
    ProcessorFeatures GetProcessorFeatures() override { return features; }
    uint32_t GetProcessorCount() override { return 1; }
    int32_t MeasureCpuMHz() override { return mhz; }
    bool GetOsVersion(platform::sysinfo::OsVersion& out) override {
        out = {"Linux", "6.1.0-test", "#1"};
        return true;
    }
    bool GetMemoryStatus(platform::sysinfo::MemoryStatus& out) override {
        out = {};
        out.totalPhysical = memory;
        return true;
    }
    std::string GetFrequencyGovernor() override { return "performance"; }
    bool GetDisplayAdapters(std::vector<DisplayAdapterInfo>& out) override {
        DisplayAdapterInfo adapter;
        adapter.identifier.vendorId = vendor;
        adapter.identifier.deviceId = device;
        adapter.caps = caps;
        out = {adapter};
        return true;
    }
    uint64_t GetVideoMemory() override { return video; }
    bool GetGraphicsApiVersion(uint32_t& v, uint32_t& r) override {
        v = version;
        r = revision;
        return haveGraphicsVersion;
    }
    std::vector<SoundDeviceInfo> GetSoundDevices() override { return {}; }
    bool GetInputDevices(std::vector<std::string>& names) override {
        names.clear();
        return false;
    }
};

}  // namespace sysreqtest_detail

using namespace sysreqtest_detail;

class SystemRequirementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("sysreq-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        settings_.SetFilePaths((dir_ / "machine.ini").string(), (dir_ / "client.ini").string());
        platform::os::SetMessageBoxSink([this](const std::string& title, const std::string& text) {
            boxes_.push_back(title + "|" + text);
        });
    }
    void TearDown() override {
        platform::os::SetMessageBoxSink(nullptr);
        std::filesystem::remove_all(dir_);
    }
    int32_t Check() {
        PlatformInfo info(machine_, dir_.string());
        SystemRequirements requirements(info, settings_);
        return requirements.Check();
    }

    std::filesystem::path dir_;
    ScriptedMachine machine_;
    ClientSettings settings_;
    std::vector<std::string> boxes_;
};

TEST_F(SystemRequirementsTest, MemoryVideoMemoryAndVersionLimits) {
    struct Case {
        const char* what;
        uint64_t memory, video;
        bool haveVersion;
        uint32_t major, minor;
        int32_t result;
        const char* text;  // part of the refusal, or null for none
    };
    const Case cases[] = {
        {"255.9 MB refused", 255900000, 64000000, false, 0, 0, 0,
         "requires a 256.0MB of system memory or greater\nYour machine appears to have 255.9MB."},
        {"256.0 MB passes", 256000000, 64000000, false, 0, 0, 1, nullptr},
        {"24 MB of video passes", 512000000, 24000000, false, 0, 0, 1, nullptr},
        {"21 MB of video refused", 512000000, 21000000, false, 0, 0, 0,
         "video card with 32.0MB of memory or greater\nYour machine appears to have 21.0MB."},
        {"unknown video memory passes", 512000000, 0, false, 0, 0, 1, nullptr},
        {"version 8.0 refused", 512000000, 64000000, true, 8, 0, 0,
         "You appear to have 8.0 installed"},
        {"version 8.1 passes", 512000000, 64000000, true, 8, 1, 1, nullptr},
        {"version 9.0 passes", 512000000, 64000000, true, 9, 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        machine_.memory = c.memory;
        machine_.video = c.video;
        machine_.haveGraphicsVersion = c.haveVersion;
        machine_.version = c.major;
        machine_.revision = c.minor << 16;
        EXPECT_EQ(Check(), c.result) << c.what;
        if (c.text == nullptr) {
            EXPECT_TRUE(boxes_.empty()) << c.what;
        } else {
            ASSERT_EQ(boxes_.size(), 1u) << c.what;
            EXPECT_EQ(boxes_[0].rfind("Korvane|Korvane requires", 0), 0u) << boxes_[0];
            EXPECT_NE(boxes_[0].find(c.text), std::string::npos) << boxes_[0];
            EXPECT_NE(boxes_[0].find("\nKorvane will now exit."), std::string::npos);
        }
    }
}

TEST_F(SystemRequirementsTest, ShowRefusalReturnsItsCode) {
    PlatformInfo info(machine_, dir_.string());
    SystemRequirements requirements(info, settings_);
    EXPECT_EQ(requirements.ShowRefusal(SystemRequirements::kMemory, 1, 255.9, 0, 0), 0x82000002u);
    EXPECT_EQ(requirements.ShowRefusal(SystemRequirements::kDisplayDriver, 0, 0, 0, 0),
              0x82000006u);
    EXPECT_EQ(requirements.ShowRefusal(0x1234, 0, 0, 0, 0), 0x1234u);
    ASSERT_EQ(boxes_.size(), 3u);
    EXPECT_NE(boxes_[0].find("will now exit"), std::string::npos);
    EXPECT_EQ(boxes_[1].find("will now exit"), std::string::npos);
    EXPECT_NE(boxes_[2].find("does not meet minimum requirements"), std::string::npos);
}

TEST_F(SystemRequirementsTest, GraphicsPaths) {
    struct Case {
        uint32_t vendor, device;
        uint32_t psMajor, psMinor;
        int32_t level;
        int32_t family, cardLevel, path;
    };
    const Case cases[] = {
        {0x1002, 0x4E48, 1, 4, 3, 1, 3, 5},  // ATI top card at its level
        {0x1002, 0x4E48, 1, 4, 2, 1, 3, 4},  // below it: the requested level's path
        {0x1002, 0x4E48, 1, 4, 1, 1, 3, 3}, {0x1002, 0x5000, 1, 4, 3, 1, 2, 4},
        {0x1002, 0x4E48, 0, 0, 3, 1, 1, 3},  // no pixel shaders
        {0x10DE, 0x0001, 1, 4, 3, 2, 3, 2}, {0x12D2, 0x0001, 1, 1, 3, 2, 2, 1},
        {0x10DE, 0x0001, 1, 1, 1, 2, 2, 0}, {0x8086, 0x0001, 1, 1, 3, 3, 2, 7},
        {0x8086, 0x0001, 1, 1, 1, 3, 2, 6}, {0x8086, 0x0001, 0, 0, 3, 3, 1, 6},
    };
    for (const Case& c : cases) {
        machine_.vendor = c.vendor;
        machine_.device = c.device;
        machine_.caps.pixelShaderMajor = c.psMajor;
        machine_.caps.pixelShaderMinor = c.psMinor;
        PlatformInfo info(machine_, dir_.string());
        SystemRequirements requirements(info, settings_);
        EXPECT_EQ(requirements.GetGraphicsPath(c.level), c.path)
            << std::hex << c.vendor << " " << c.device;
        EXPECT_EQ(requirements.mCardFamily, c.family);
        EXPECT_EQ(requirements.mCardLevel, c.cardLevel);
    }
}

TEST_F(SystemRequirementsTest, MachineClasses) {
    struct Case {
        int32_t mhz;
        uint64_t memory, video;
        bool amd;
        int32_t machineClass;
    };
    const Case cases[] = {
        {1700, 512000000, 60000000, false, 3}, {1699, 512000000, 60000000, false, 2},
        {1360, 512000000, 60000000, true, 3},  // 0.8 x 1700
        {1400, 256000000, 32000000, false, 2}, {1399, 256000000, 32000000, false, 1},
        {3000, 255000000, 64000000, false, 1},
    };
    for (const Case& c : cases) {
        machine_.mhz = c.mhz;
        machine_.memory = c.memory;
        machine_.video = c.video;
        machine_.features.amd3DNow = c.amd ? 1 : 0;
        PlatformInfo info(machine_, dir_.string());
        SystemRequirements requirements(info, settings_);
        EXPECT_EQ(requirements.GetMachineClass(), c.machineClass) << c.mhz;
    }
}

TEST_F(SystemRequirementsTest, LowPresetSetsTheLowValues) {
    settings_.Load();
    PlatformInfo info(machine_, dir_.string());
    SystemRequirements requirements(info, settings_);
    requirements.ApplyPreset(1, true);
    EXPECT_EQ(settings_.maxYon, 200);
    EXPECT_EQ(settings_.detailFloraCount, 0);
    EXPECT_EQ(settings_.displayFlags & ClientSettings::kDisplayDetailFlora, 0u);
    EXPECT_EQ(settings_.fileTextureQuality, 0);
    EXPECT_EQ(settings_.shadowLevel, 0);
    EXPECT_EQ(settings_.textureMemoryPerFrame, 16000000);
    EXPECT_EQ(settings_.renderClass, 3);
    EXPECT_EQ(settings_.machineFile.ReadString("video", "texture_quality", ""), "low");
    EXPECT_EQ(settings_.machineFile.ReadString("video", "shadows", ""), "none");
    // Levels outside 1..3 change nothing.
    requirements.ApplyPreset(4, true);
    EXPECT_EQ(settings_.maxYon, 200);
}

TEST_F(SystemRequirementsTest, StartupAllowsTextureReleaseHere) {
    machine_.memory = 400000000;
    settings_.Load();
    PlatformInfo info(machine_, dir_.string());
    SystemRequirements requirements(info, settings_);
    requirements.ApplyStartupSettings(0);  // recommended: min(machine class, card level)
    EXPECT_NE(settings_.systemFlags & ClientSettings::kSystemTextureRelease, 0u);
    EXPECT_EQ(settings_.maxYon, 512);  // 2 GHz, 400 MB, 64 MB: class 2, below the card's 3
}

TEST_F(SystemRequirementsTest, RecommendedOnTierOneStartsWithoutShadowsAndNear) {
    // A 1.3 GHz machine is class 1: recommended takes tier 1.
    machine_.mhz = 1300;
    settings_.Load();
    ASSERT_EQ(settings_.preset, ClientSettings::kRecommended);
    ASSERT_EQ(settings_.shadowLevel, 2);
    PlatformInfo info(machine_, dir_.string());
    SystemRequirements requirements(info, settings_);
    requirements.ApplyStartupSettings(0);
    EXPECT_EQ(settings_.shadowLevel, 0);
    EXPECT_EQ(settings_.machineFile.ReadString("video", "shadows", ""), "none");
    EXPECT_EQ(settings_.maxYon, 200);
    EXPECT_EQ(settings_.textureMemoryPerFrame, 16000000);
}

namespace sysreqtest_detail {

// Keeps the memory shares it is handed.
class FractionEngine : public ClientSettingsEngine {
public:
    float first = -1.0f, second = -1.0f;
    std::vector<int32_t> modes;
    std::vector<std::pair<int32_t, int32_t>> textureMemory;
    void EnableLayer(uint32_t, bool) override {}
    bool IsLayerEnabled(uint32_t) const override { return false; }
    void SetShadowLevel(int32_t) override {}
    void SetDecalLevel(int32_t) override {}
    void SetEffectLimits(int32_t, int32_t, int32_t) override {}
    void SetMeshDetail(int32_t, bool) override {}
    void SetMemoryFractions(float a, float b) override {
        first = a;
        second = b;
    }
    void SetRenderMode(int32_t mode) override { modes.push_back(mode); }
    void SetTextureMemory(int32_t fullRes, int32_t perFrame) override {
        textureMemory.emplace_back(fullRes, perFrame);
    }
};

}  // namespace sysreqtest_detail

TEST_F(SystemRequirementsTest, PresetsAndTheStartGiveTheEngineTheGraphicsPathAsItsRenderMode) {
    // The scripted card is an ATI one of card level 3 (device 0x4E48).
    settings_.Load();
    FractionEngine engine;
    settings_.SetEngine(&engine);
    PlatformInfo info(machine_, dir_.string());
    SystemRequirements requirements(info, settings_);
    requirements.ApplyPreset(1, false);
    requirements.ApplyPreset(3, false);
    requirements.ApplyStartupSettings(2);
    EXPECT_EQ(engine.modes, (std::vector<int32_t>{3, 5, 4}));
    EXPECT_EQ(settings_.renderClass, 4);
    settings_.SetEngine(nullptr);
}

TEST_F(SystemRequirementsTest, TheStartHandsTheEngineTheSettingsTextureMemoryOnce) {
    settings_.Load();
    FractionEngine engine;
    settings_.SetEngine(&engine);
    PlatformInfo info(machine_, dir_.string());
    SystemRequirements requirements(info, settings_);
    // Level 3 applies the high preset first: 64 MB kept, 32 MB a frame.
    requirements.ApplyStartupSettings(3);
    ASSERT_EQ(engine.textureMemory.size(), 1u);
    EXPECT_EQ(engine.textureMemory[0],
              std::make_pair(settings_.fullResBuffer, settings_.textureMemoryPerFrame));
    EXPECT_GT(settings_.fullResBuffer, 0);
    settings_.SetEngine(nullptr);
}

TEST_F(SystemRequirementsTest, StartupGivesTheEngineMemorySharesByPhysicalMemory) {
    struct Case {
        uint64_t bytes;
        float first, second;
    };
    // Megabytes are bytes shifted right by 20; the steps are "above" 512 and 256.
    const Case cases[] = {
        {(513ull << 20), 0.1f, 0.4f},  {(512ull << 20) + 1, 0.1f, 0.2f},  // still 512 MB
        {(257ull << 20), 0.1f, 0.2f},  {(256ull << 20) + 1048575, 0.05f, 0.1f},
        {(200ull << 20), 0.05f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        machine_.memory = c.bytes;
        settings_.Load();
        FractionEngine engine;
        settings_.SetEngine(&engine);
        PlatformInfo info(machine_, dir_.string());
        SystemRequirements requirements(info, settings_);
        requirements.ApplyStartupSettings(1);
        EXPECT_FLOAT_EQ(engine.first, c.first);
        EXPECT_FLOAT_EQ(engine.second, c.second);
        settings_.SetEngine(nullptr);
    }
}
