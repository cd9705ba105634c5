/*
 * Answers the machine questions PlatformInfo asks, mostly by passing them on to platform::sysinfo
 * and reshaping the results. Processor features come from single CPUID bits and display records
 * are copied field by field. Graphics API, sound and input queries have no source here and return
 * fixed empty answers, which the report turns into a blank version, an empty section and an
 * "Unable to access" line.
 */
#include "core/diagnostics/PlatformProbes.h"

#include "core/diagnostics/ProcessorSpeed.h"
#include "platform/sysinfo/DisplayAdapters.h"
#include "platform/sysinfo/Processor.h"

std::string PlatformProbes::GetProcessorName() {
    return platform::sysinfo::ReadProcessorName();
}

ProcessorFeatures PlatformProbes::GetProcessorFeatures() {
    ProcessorFeatures features;
    platform::sysinfo::CpuidRegisters regs{};
    const auto bit = [](uint32_t value, int index) { return (value >> index) & 1u; };
    // Each block runs only if its CPUID query succeeds; otherwise its fields keep the values
    // ProcessorFeatures starts with.
    if (platform::sysinfo::Cpuid(1, regs)) {
        features.mmx = bit(regs.edx, 23);
        features.sse = bit(regs.edx, 25);
        features.sse2 = bit(regs.edx, 26);
        features.thermalMonitor = bit(regs.edx, 29);
        features.hyperThreading = bit(regs.edx, 28);
        // Bits 16 to 23 of EBX hold the logical processor count, which is meaningful only with the
        // hyper-threading bit set: EBX 0x00100800 gives 16. Without the bit the count is 1, and
        // the report skips its hyper-threading lines.
        features.logicalPerPackage =
            features.hyperThreading ? static_cast<int32_t>((regs.ebx >> 16) & 0xFFu) : 1;
    }
    if (platform::sysinfo::Cpuid(0x80000007u, regs)) {
        features.temperatureSensor = bit(regs.edx, 0);
        features.frequencyControl = bit(regs.edx, 1);
        features.voltageControl = bit(regs.edx, 2);
    }
    if (platform::sysinfo::Cpuid(0x80000001u, regs)) {
        features.amd3DNow = bit(regs.edx, 31);
        features.multiProcessorCapable = bit(regs.edx, 19);
        features.amd3DNowExtensions = bit(regs.edx, 30);
        features.amdMmxExtensions = bit(regs.edx, 22);
    }
    return features;
}

uint32_t PlatformProbes::GetProcessorCount() {
    return platform::sysinfo::GetProcessorCount();
}

int32_t PlatformProbes::MeasureCpuMHz() {
    TimestampFrequencyMeter meter(TimestampSource::System());
    // Whole-number division drops the fraction: 2,999,999,999 Hz becomes 2999 MHz.
    return static_cast<int32_t>(meter.Measure(1) / 1000000u);
}

bool PlatformProbes::GetOsVersion(platform::sysinfo::OsVersion& out) {
    return platform::sysinfo::GetOsVersion(out);
}

bool PlatformProbes::GetMemoryStatus(platform::sysinfo::MemoryStatus& out) {
    return platform::sysinfo::GetMemoryStatus(out);
}

std::string PlatformProbes::GetFrequencyGovernor() {
    return platform::sysinfo::ReadFrequencyGovernor();
}

bool PlatformProbes::GetDisplayAdapters(std::vector<DisplayAdapterInfo>& out) {
    // Emptied first so that entries from an earlier call neither stay in the list nor make the
    // result true.
    out.clear();
    for (const platform::sysinfo::DisplayAdapter& adapter :
         platform::sysinfo::ListDisplayAdapters()) {
        DisplayAdapterInfo info;
        info.identifier.driver = adapter.driver;
        info.identifier.description = adapter.description;
        for (int i = 0; i < 4; ++i) {
            info.identifier.driverVersion[i] = adapter.driverVersion[i];
        }
        info.identifier.vendorId = adapter.vendorId;
        info.identifier.deviceId = adapter.deviceId;
        info.identifier.subSysId = adapter.subSysId;
        info.identifier.revision = adapter.revision;
        out.push_back(info);
    }
    // An empty list counts as failure, so the report says Direct3D can't be accessed.
    return !out.empty();
}

uint64_t PlatformProbes::GetVideoMemory() {
    const auto adapters = platform::sysinfo::ListDisplayAdapters();
    // Takes the first adapter, the same one whose records PlatformInfo keeps; with no adapter the
    // size is 0.
    return adapters.empty() ? 0 : adapters.front().videoMemory;
}

bool PlatformProbes::GetGraphicsApiVersion(uint32_t& version, uint32_t& revision) {
    // The outputs are set even though the answer is false, so a caller that ignores the result
    // reads zeros.
    version = 0;
    revision = 0;
    return false;
}

std::vector<SoundDeviceInfo> PlatformProbes::GetSoundDevices() {
    return {};
}

bool PlatformProbes::GetInputDevices(std::vector<std::string>& names) {
    names.clear();
    return false;
}
