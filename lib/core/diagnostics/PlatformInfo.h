#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/diagnostics/PlatformProbes.h"
#include "platform/sysinfo/MemoryStatus.h"

// What the client learns about the machine at start-up, written once per run
// as "platformstats.txt" in the working directory (the crash log appends a
// copy) and asked by the start-up requirements check.
class PlatformInfo {
public:
    static constexpr const char* kReportFileName = "platformstats.txt";
    static constexpr const char* kDeviceIssuesFileName = "DeviceIssues.lst";

    // The process's object, made on the first call with the registered probes
    // (the system's otherwise) in the current directory; making it writes the
    // report.
    static PlatformInfo* Get();
    // A record read through the probes SetProbes gave (the system's when
    // none), over the current folder; the start-up installs it.
    static std::unique_ptr<PlatformInfo> Create();
    static void DestroyInstance();
    // The probes the first Instance uses (not owned; null: the system's).
    static void SetProbes(PlatformProbes* probes);

    // Gathers everything from probes and writes the report into
    // workingDirectory.
    PlatformInfo(PlatformProbes& probes, std::string workingDirectory);
    PlatformInfo(const PlatformInfo&) = delete;
    PlatformInfo& operator=(const PlatformInfo&) = delete;

    // Processor clock in MHz, measured when asked or not yet known.
    int32_t GetCpuMHz(bool remeasure);
    uint64_t GetVideoMemory() const { return videoMemory_; }
    void GetDisplayIdentifier(DisplayAdapterIdentifier& out) const { out = adapterIdentifier_; }
    void GetDisplayCaps(DisplayDeviceCaps& out) const { out = adapterCaps_; }
    bool GetDirectXVersion(uint32_t& version, uint32_t& revision) const;
    // The memory figures taken now.
    void GetMemoryStatus(platform::sysinfo::MemoryStatus& out) const;
    bool Has3DNow() const { return features_.amd3DNow != 0; }
    bool HasSpeedRegulation() const { return features_.frequencyControl != 0; }
    bool IsDcPowerSchemeOk() const { return dcPowerSchemeOk_; }
    bool IsAcPowerSchemeOk() const { return acPowerSchemeOk_; }
    const std::string& GetProcessorName() const { return processorName_; }
    const ProcessorFeatures& GetProcessorFeatures() const { return features_; }

    // False when "DeviceIssues.lst" lists adapter 0's driver for this system.
    bool IsDisplayDriverOk() const;

    // The report as written to "platformstats.txt" (fills the adapter-0
    // records).
    void WriteReport(std::ostream& out);

private:
    bool WriteReportFile();

    PlatformProbes& probes_;
    std::string workingDirectory_;
    int32_t cpuMHz_ = 0;
    std::string processorName_;
    ProcessorFeatures features_;
    uint32_t processorCount_ = 0;
    bool dcPowerSchemeOk_ = true;
    bool acPowerSchemeOk_ = true;
    uint64_t videoMemory_ = 0;
    DisplayAdapterIdentifier adapterIdentifier_;
    DisplayDeviceCaps adapterCaps_;
};

// "Linux" (the name the display-driver issue list uses for this system).
void GetOsShortName(std::string& out);
// "Linux 6.1.0-18-amd64 (#1 SMP ...)"; "" when the system can't say.
void GetOsDescription(std::string& out);
std::string FormatOsDescription(const platform::sysinfo::OsVersion& version);
// Bytes as the report prints them: "536.334 MB (536334336 bytes)".
std::string FormatReportBytes(uint64_t bytes);
