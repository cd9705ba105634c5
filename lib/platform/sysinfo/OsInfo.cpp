/*
 * Asks uname for the system's identity and a cpufreq folder for the frequency governor; the two
 * calls share no state.
 */
#include "platform/sysinfo/OsInfo.h"

#include <sys/utsname.h>

#include <fstream>

namespace platform::sysinfo {

bool GetOsVersion(OsVersion& out) {
    out = OsVersion{};
    utsname names{};
    if (uname(&names) != 0) {
        return false;
    }
    out.name = names.sysname;
    out.release = names.release;
    out.version = names.version;
    return true;
}

std::string ReadFrequencyGovernor(const char* cpufreqFolder) {
    std::ifstream in(std::string(cpufreqFolder) + "/scaling_governor");
    std::string governor;
    if (!in || !std::getline(in, governor)) {
        return std::string();
    }
    // getline removes only the newline, so trailing blanks and carriage returns are cut here; a
    // tab would stay.
    while (!governor.empty() && (governor.back() == ' ' || governor.back() == '\r')) {
        governor.pop_back();
    }
    return governor;
}

}  // namespace platform::sysinfo
