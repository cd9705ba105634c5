/*
 * Builds the adapter list from sysfs: it collects the card folders, sorts them by number and reads
 * each one's small attribute files. A missing or unreadable attribute becomes 0, and an unreadable
 * driver link becomes "unknown", so one gap doesn't drop the adapter.
 */
#include "platform/sysinfo/DisplayAdapters.h"

#include "platform/FileLocal.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform::sysinfo {

namespace {
namespace FILE_LOCAL {

std::string ReadFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (in) {
        std::getline(in, line);
    }
    return line;
}

// Base 0 lets the prefix decide, so "0x1a" and "26" both give 26. stoull throws on text without a
// number or out of range, and that becomes 0 as well.
uint64_t ReadNumber(const std::filesystem::path& path) {
    const std::string text = ReadFirstLine(path);
    if (text.empty()) {
        return 0;
    }
    try {
        return std::stoull(text, nullptr, 0);
    } catch (...) {
        return 0;
    }
}

// "a.b.c.d" (fewer parts leave zeros); anything after a part's digits is skipped.
void ParseVersion(const std::string& text, uint16_t (&version)[4]) {
    size_t at = 0;
    for (int part = 0; part < 4 && at < text.size(); ++part) {
        uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Caps at 65535 on each digit, so "70000" yields 65535 and the 32-bit value can't
            // overflow however long the number is.
            value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(text[at] - '0'), 0xFFFF);
            ++at;
        }
        version[part] = static_cast<uint16_t>(value);
        while (at < text.size() && (text[at] < '0' || text[at] > '9')) {
            ++at;
        }
    }
}

// Accepts "card" followed by digits only, which leaves out connector entries such as "card0-DP-1"
// and render nodes such as "renderD128".
bool IsCardName(const std::string& name) {
    if (name.size() <= 4 || name.compare(0, 4, "card") != 0) {
        return false;
    }
    return std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace FILE_LOCAL
}  // namespace

std::vector<DisplayAdapter> ListDisplayAdapters(const std::string& sysRoot) {
    namespace fs = std::filesystem;
    using namespace FILE_LOCAL;
    std::vector<std::pair<int, fs::path>> cards;
    std::error_code error;
    // With the error argument, a folder that can't be opened gives an empty range instead of an
    // exception, and the result is an empty list.
    for (const auto& entry : fs::directory_iterator(fs::path(sysRoot) / "class" / "drm", error)) {
        const std::string name = entry.path().filename().string();
        if (IsCardName(name)) {
            cards.emplace_back(std::stoi(name.substr(4)), entry.path());
        }
    }
    // Sorts on the parsed number, so card2 comes before card10, which sorting by name would
    // reverse.
    std::sort(cards.begin(), cards.end());
    std::vector<DisplayAdapter> adapters;
    for (const auto& card : cards) {
        const fs::path device = card.second / "device";
        // A card whose device has no vendor file is left out, as it has no ids to report.
        if (!fs::exists(device / "vendor", error)) {
            continue;
        }
        // The braces zero driverVersion, which ParseVersion leaves untouched for absent parts or
        // an empty text.
        DisplayAdapter adapter{};
        adapter.vendorId = static_cast<uint32_t>(ReadNumber(device / "vendor"));
        adapter.deviceId = static_cast<uint32_t>(ReadNumber(device / "device"));
        adapter.subSysId = static_cast<uint32_t>(ReadNumber(device / "subsystem_device"));
        adapter.revision = static_cast<uint32_t>(ReadNumber(device / "revision"));
        adapter.videoMemory = ReadNumber(device / "mem_info_vram_total");
        const fs::path driverLink = fs::read_symlink(device / "driver", error);
        // The link's target ends in the driver's name, which also selects the module folder for
        // the version below.
        adapter.driver = error ? std::string("unknown") : driverLink.filename().string();
        error.clear();
        ParseVersion(ReadFirstLine(fs::path(sysRoot) / "module" / adapter.driver / "version"),
                     adapter.driverVersion);
        char ids[32];
        snprintf(ids, sizeof(ids), "%04x:%04x", adapter.vendorId, adapter.deviceId);
        adapter.description = adapter.driver + " display adapter " + ids;
        adapters.push_back(adapter);
    }
    return adapters;
}

}  // namespace platform::sysinfo
