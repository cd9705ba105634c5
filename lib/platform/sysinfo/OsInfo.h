#pragma once
#include <string>

// The operating system and its processor power policy.
namespace platform::sysinfo {

struct OsVersion {
    std::string name;     // "Linux"
    std::string release;  // kernel release, "6.1.0-18-amd64"
    std::string version;  // build text, "#1 SMP PREEMPT_DYNAMIC ..."
};

// False (and empty texts) when the system can't say.
bool GetOsVersion(OsVersion& out);

// The processor frequency governor of the first processor, read from
// cpufreqFolder ("" when there is none).
std::string ReadFrequencyGovernor(
    const char* cpufreqFolder = "/sys/devices/system/cpu/cpu0/cpufreq");

}  // namespace platform::sysinfo
