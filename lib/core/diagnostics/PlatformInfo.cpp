/*
 * Collects facts about the machine through a set of probes, keeps them, and writes them out as a
 * text report. The constructor does it all in one pass: it fills the processor, power and video
 * memory fields first, then writes the report that prints them. Writing the report also measures
 * the clock speed and stores the first display adapter's records, so the driver check and the
 * display getters depend on it having run. Probes are held by reference and must outlive the
 * object.
 */
#include "core/diagnostics/PlatformInfo.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>

#include "core/ClientVersion.h"
#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/files/FileAttributes.h"
#include "core/files/IniFile.h"

namespace {
namespace FILE_LOCAL {
PlatformProbes* gProbes = nullptr;

const char* YesNo(uint32_t flag) {
    return flag ? "Yes" : "No";
}

std::string VersionText(const uint16_t (&version)[4]) {
    char text[32];
    // Four parts of at most 65535 need 23 characters with their dots, so the buffer can't
    // overflow.
    snprintf(text, sizeof(text), "%u.%u.%u.%u", version[0], version[1], version[2], version[3]);
    return text;
}

std::string CurrentDirectory() {
    std::error_code error;
    // The error_code form does not throw; on failure the folder becomes ".", so the report path is
    // still usable as a relative one.
    const auto path = std::filesystem::current_path(error);
    return error ? std::string(".") : path.string();
}

// The frequency governor keeps the clock constant ("performance") or there
// is none: the processor is not throttled.
bool PowerSchemeOk(const std::string& governor) {
    return governor.empty() || governor == "performance";
}
}  // namespace FILE_LOCAL
}  // namespace

PlatformInfo* PlatformInfo::Get() {
    return &Services::Require<PlatformInfo>(&Create);
}

std::unique_ptr<PlatformInfo> PlatformInfo::Create() {
    using namespace FILE_LOCAL;
    // Static because the new object keeps a reference to its probes; a local would be gone when
    // this function returns.
    static PlatformProbes systemProbes;
    return std::make_unique<PlatformInfo>(gProbes != nullptr ? *gProbes : systemProbes,
                                          CurrentDirectory());
}

void PlatformInfo::DestroyInstance() {
    Services::Destroy<PlatformInfo>();
}

void PlatformInfo::SetProbes(PlatformProbes* probes) {
    // Affects only objects created afterwards; an existing one stays bound to the probes it was
    // built with.
    FILE_LOCAL::gProbes = probes;
}

PlatformInfo::PlatformInfo(PlatformProbes& probes, std::string workingDirectory)
    : probes_(probes), workingDirectory_(std::move(workingDirectory)) {
    processorName_ = probes_.GetProcessorName();
    features_ = probes_.GetProcessorFeatures();
    // Overrides whatever the probe said, so the report's MMXPlus line reads "No" with any probes.
    features_.mmxPlus = 0;
    processorCount_ = probes_.GetProcessorCount();
    const bool powerOk = FILE_LOCAL::PowerSchemeOk(probes_.GetFrequencyGovernor());
    // There is one governor reading for both battery and mains, so the two flags are equal.
    acPowerSchemeOk_ = powerOk;
    dcPowerSchemeOk_ = powerOk;
    videoMemory_ = probes_.GetVideoMemory();
    // Must stay last: the report reads the fields set above. Its result is dropped, so an
    // unwritable folder does not stop construction, but the adapter records then keep their
    // initial values.
    WriteReportFile();
}

int32_t PlatformInfo::GetCpuMHz(bool remeasure) {
    // Zero means not yet known, so a measurement that gives 0 is repeated at the next call.
    if (remeasure || cpuMHz_ == 0) {
        cpuMHz_ = probes_.MeasureCpuMHz();
    }
    return cpuMHz_;
}

bool PlatformInfo::GetDirectXVersion(uint32_t& version, uint32_t& revision) const {
    return probes_.GetGraphicsApiVersion(version, revision);
}

void PlatformInfo::GetMemoryStatus(platform::sysinfo::MemoryStatus& out) const {
    probes_.GetMemoryStatus(out);
}

bool PlatformInfo::IsDisplayDriverOk() const {
    std::string shortName;
    GetOsShortName(shortName);
    char section[16];
    snprintf(section, sizeof(section), "%x", adapterIdentifier_.vendorId);
    const std::string key = FILE_LOCAL::VersionText(adapterIdentifier_.driverVersion);
    const IniFile issues(workingDirectory_ + "/" + kDeviceIssuesFileName);
    // A driver that is not listed gives an empty value, so the loop finds no words and the driver
    // counts as good.
    const std::string value = issues.ReadString(section, key.c_str(), "");
    std::istringstream words(value);
    std::string word;
    while (words >> word) {
        // Words are compared whole and with case: "ALL" condemns the driver on every system, "all"
        // on none.
        if (word == "ALL" || word == shortName) {
            return false;
        }
    }
    return true;
}

bool PlatformInfo::WriteReportFile() {
    const std::string path = workingDirectory_ + "/" + kReportFileName;
    // A read-only report left from an earlier run would make the truncating open below fail.
    SetFileReadOnly(path.c_str(), false);
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        return false;
    }
    WriteReport(out);
    return static_cast<bool>(out);
}

void PlatformInfo::WriteReport(std::ostream& out) {
    using FILE_LOCAL::YesNo;
    // Keeps numbers free of a global locale's digit grouping, so 2400 does not print as 2,400.
    out.imbue(std::locale::classic());
    const time_t now = time(nullptr);
    tm local{};
    char stamp[32] = "\n";
    // asctime_r ends its text with a newline, so the fallback is a bare newline too and the lines
    // below keep their places.
    if (localtime_r(&now, &local) == nullptr || asctime_r(&local, stamp) == nullptr) {
        snprintf(stamp, sizeof(stamp), "\n");
    }
    out << stamp << "\n";
    out << "Korvane Platform Information\n\n"
        << "This information may be useful to include if there is a question of compatability "
           "of your system\nwith regard to Korvane.\n"
        << "This file is written out every time Korvane is run, therefore it will reflect any "
           "system changes.\n";
    out << "\n[Korvane]\n"
        << "Version                 : " << ClientVersion.major << "." << ClientVersion.minor
        << " : " << ClientVersion.buildDate << "\n";
    out << "\n[Computer]\n";
    platform::sysinfo::OsVersion os;
    out << "\n[Operating System]\n"
        << "Version                 : "
        << (probes_.GetOsVersion(os) ? FormatOsDescription(os) : std::string()) << "\n";
    out << "\n[Direct X]\n"
        << "Version                 : ";
    uint32_t version = 0;
    uint32_t revision = 0;
    if (GetDirectXVersion(version, revision)) {
        // The low half of version is the major number; revision holds the minor in its high half
        // and the build in its low half. Version 9 with revision 0x00010388 prints "9.1.904".
        out << (version & 0xFFFFu) << "." << (revision >> 16) << "." << (revision & 0xFFFFu);
    }
    out << "\n";

    std::string name = processorName_;
    // Drops leading spaces: "  ABC" loses two characters, and a name of nothing but spaces becomes
    // empty.
    name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size()
                                                                   : name.find_first_not_of(' '));
    out << "\n[CPU]\n"
        << "Type                    : " << name << "\n"
        << "Frequency               : " << GetCpuMHz(false) << "Mhz\n"
        << "Number Of Processors    : " << processorCount_ << "\n"
        << "MMX Instructions        : " << YesNo(features_.mmx) << "\n"
        << "SSE1 Instructions       : " << YesNo(features_.sse) << "\n"
        << "SSE2 Instructions       : " << YesNo(features_.sse2) << "\n"
        << "Supports Multi-Processor: " << YesNo(features_.multiProcessorCapable) << "\n";
    // A count of 1 leaves out both lines, so a missing HyperThreading line means one logical
    // processor per package.
    if (features_.logicalPerPackage > 1) {
        out << "HyperThreading          : " << YesNo(features_.hyperThreading) << "\n"
            << "Processors Per Physical : " << features_.logicalPerPackage << "\n";
    }
    out << "3DNow Instructions      : " << YesNo(features_.amd3DNow) << "\n"
        << "3DNowPlus Instructions  : " << YesNo(features_.amd3DNowExtensions) << "\n"
        << "MMXPlus Instructions    : " << YesNo(features_.mmxPlus) << "\n"
        << "SSEMMX Instructions     : " << YesNo(features_.amdMmxExtensions) << "\n"
        << "Thermal Shutdown Ability: " << YesNo(features_.thermalMonitor) << "\n"
        << "Voltage Regulation      : " << YesNo(features_.voltageControl) << "\n"
        << "Temperature Sensor      : " << YesNo(features_.temperatureSensor) << "\n"
        << "CPU Speed Regulation    : " << YesNo(features_.frequencyControl) << "\n";
    // The power scheme matters only where the clock can be regulated, so its lines depend on that
    // feature.
    if (features_.frequencyControl) {
        out << "Battery Power Scheme    : "
            << (dcPowerSchemeOk_ ? "Ok" : "Needs to be set to Always On") << "\n"
            << "AC Power Scheme         : "
            << (acPowerSchemeOk_ ? "Ok" : "Needs to be set to Always On") << "\n";
    }

    // Zeroed because the probe's result is not checked: figures it leaves alone print as "0 MB (0
    // bytes)".
    platform::sysinfo::MemoryStatus memory{};
    probes_.GetMemoryStatus(memory);
    out << "\n[Memory]\n"
        << "Total Physical " << FormatReportBytes(memory.totalPhysical) << "\n"
        << "Avail Physical " << FormatReportBytes(memory.availPhysical) << "\n"
        << "Total PageFile " << FormatReportBytes(memory.totalPageFile) << "\n"
        << "Avail PageFile " << FormatReportBytes(memory.availPageFile) << "\n"
        << "Total Virtual  " << FormatReportBytes(memory.totalVirtual) << "\n"
        << "Avail Virtual  " << FormatReportBytes(memory.availVirtual) << "\n";

    out << "\n[Video]\n";
    std::vector<DisplayAdapterInfo> adapters;
    if (probes_.GetDisplayAdapters(adapters)) {
        for (size_t i = 0; i < adapters.size(); ++i) {
            const DisplayAdapterInfo& adapter = adapters[i];
            out << "Device : " << adapter.identifier.description
                << " : Driver: " << adapter.identifier.driver << " : Version "
                << FILE_LOCAL::VersionText(adapter.identifier.driverVersion) << " :"
                << " VertexShader " << adapter.caps.vertexShaderMajor << "."
                << adapter.caps.vertexShaderMinor << " PixelShader "
                << adapter.caps.pixelShaderMajor << "." << adapter.caps.pixelShaderMinor << "\n";
            // Only the first adapter is remembered; IsDisplayDriverOk judges this one alone.
            if (i == 0) {
                adapterIdentifier_ = adapter.identifier;
                adapterCaps_ = adapter.caps;
            }
        }
        out << "Primary Device Video Memory : " << FormatReportBytes(videoMemory_) << "\n";
    } else {
        out << "Unable to access Direct3D information.\n";
    }

    out << "\n[Sound]\n";
    for (const SoundDeviceInfo& device : probes_.GetSoundDevices()) {
        out << "Device: " << device.description << "(Driver: " << device.module << ")\n";
    }

    out << "\n[Input]\n";
    std::vector<std::string> inputs;
    // Failure and an empty list differ: with success and no devices the section has just its
    // heading.
    if (!probes_.GetInputDevices(inputs)) {
        out << "Unable to access DirectInput information.\n";
    } else {
        for (const std::string& input : inputs) {
            out << "Device: " << input << "\n";
        }
    }
}

void GetOsShortName(std::string& out) {
    platform::sysinfo::OsVersion version;
    // Asks the system directly, not the probes, so replaced probes do not change the name used in
    // the driver check.
    out =
        platform::sysinfo::GetOsVersion(version) && !version.name.empty() ? version.name : "Linux";
}

void GetOsDescription(std::string& out) {
    platform::sysinfo::OsVersion version;
    out = platform::sysinfo::GetOsVersion(version) ? FormatOsDescription(version) : std::string();
}

std::string FormatOsDescription(const platform::sysinfo::OsVersion& version) {
    std::string text = version.name + " " + version.release;
    // Without a version text the brackets are left out too, giving just name and release.
    if (!version.version.empty()) {
        text += " (" + version.version + ")";
    }
    return text;
}

std::string FormatReportBytes(uint64_t bytes) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // A megabyte here is 1,000,000 bytes, and the stream's default six significant digits apply:
    // 4294967296 bytes print as 4294.97 MB. From a million megabytes on, the figure turns to
    // exponent form, while the exact count in brackets stays plain.
    out << static_cast<double>(bytes) * 0.000001 << " MB (" << bytes << " bytes)";
    return out.str();
}
