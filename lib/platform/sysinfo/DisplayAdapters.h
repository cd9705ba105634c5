#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Display adapters as the kernel describes them under /sys/class/drm.
namespace platform::sysinfo {

struct DisplayAdapter {
    std::string description;  // "<driver> display adapter <vendor>:<device>"
    std::string driver;       // kernel driver name
    uint16_t driverVersion[4];
    uint32_t vendorId;
    uint32_t deviceId;
    uint32_t subSysId;
    uint32_t revision;
    uint64_t videoMemory;  // bytes, 0 when the driver does not say
};

// The adapters card0, card1, ... found below sysRoot (the system's root folder
// in normal use; tests pass a folder of their own).
std::vector<DisplayAdapter> ListDisplayAdapters(const std::string& sysRoot = "/sys");

}  // namespace platform::sysinfo
