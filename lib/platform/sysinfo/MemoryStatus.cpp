/*
 * Fills a MemoryStatus from /proc/meminfo, /proc/self/status and the address space limit. Both
 * proc files pass through ReadSmallFile into one stack buffer, and FindNumberAfterKey picks out
 * the values, which are in kB and become bytes here.
 */
#include "platform/sysinfo/MemoryStatus.h"

#include "platform/FileLocal.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

namespace platform::sysinfo {

namespace {
namespace FILE_LOCAL {
constexpr uint64_t kDefaultAddressSpace = 1ull << 47;
}  // namespace FILE_LOCAL
}  // namespace

// Returns the length read, or -1 for zero capacity or a file that can't be opened. Text beyond
// capacity - 1 bytes is cut off, leaving room for the terminator.
int64_t ReadSmallFile(const char* path, char* buffer, uint64_t capacity) {
    if (capacity == 0) {
        return -1;
    }
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    uint64_t length = 0;
    // Loops because one read may return only part of the file; a read error ends the loop and
    // keeps what has arrived.
    while (length + 1 < capacity) {
        const ssize_t got = read(fd, buffer + length, capacity - 1 - length);
        if (got <= 0) {
            break;
        }
        length += static_cast<uint64_t>(got);
    }
    close(fd);
    buffer[length] = '\0';
    return static_cast<int64_t>(length);
}

// Matches key only at the start of a line. When it is missing or no digit follows, value stays
// untouched, so callers can preset a default.
bool FindNumberAfterKey(const char* text, const char* key, uint64_t& value) {
    const size_t keyLength = strlen(key);
    const char* line = text;
    while (line != nullptr && *line != '\0') {
        if (strncmp(line, key, keyLength) == 0) {
            const char* p = line + keyLength;
            while (*p == ' ' || *p == '\t') {
                ++p;
            }
            if (*p < '0' || *p > '9') {
                return false;
            }
            value = 0;
            while (*p >= '0' && *p <= '9') {
                value = value * 10 + static_cast<uint64_t>(*p - '0');
                ++p;
            }
            return true;
        }
        line = strchr(line, '\n');
        if (line != nullptr) {
            ++line;
        }
    }
    return false;
}

bool GetMemoryStatus(MemoryStatus& status) {
    using namespace FILE_LOCAL;
    status = MemoryStatus{};
    char text[8192];
    if (ReadSmallFile("/proc/meminfo", text, sizeof(text)) <= 0) {
        return false;
    }
    uint64_t totalKb = 0;
    uint64_t availKb = 0;
    uint64_t swapTotalKb = 0;
    uint64_t swapFreeKb = 0;
    FindNumberAfterKey(text, "MemTotal:", totalKb);
    // Older kernels don't report MemAvailable; free memory then stands in, a lower figure that
    // ignores reclaimable cache.
    if (!FindNumberAfterKey(text, "MemAvailable:", availKb)) {
        FindNumberAfterKey(text, "MemFree:", availKb);
    }
    FindNumberAfterKey(text, "SwapTotal:", swapTotalKb);
    FindNumberAfterKey(text, "SwapFree:", swapFreeKb);
    status.totalPhysical = totalKb * 1024;
    status.availPhysical = availKb * 1024;
    status.totalPageFile = (totalKb + swapTotalKb) * 1024;
    status.availPageFile = (availKb + swapFreeKb) * 1024;
    // Guards against dividing by zero and against unsigned wrap. With 16,000 kB in total and 4,000
    // available the load is 12,000 * 100 / 16,000 = 75.
    if (totalKb > 0 && availKb <= totalKb) {
        status.memoryLoad = static_cast<uint32_t>((totalKb - availKb) * 100 / totalKb);
    }
    rlimit limit{};
    status.totalVirtual = kDefaultAddressSpace;
    // A process limit on address space counts only when it is tighter than the default.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < kDefaultAddressSpace) {
        status.totalVirtual = limit.rlim_cur;
    }
    uint64_t vmSizeKb = 0;
    // Reuses text, so the meminfo values must have been extracted by now. If the read fails,
    // vmSizeKb stays 0 and the whole address space counts as available.
    if (ReadSmallFile("/proc/self/status", text, sizeof(text)) > 0) {
        FindNumberAfterKey(text, "VmSize:", vmSizeKb);
    }
    const uint64_t used = vmSizeKb * 1024;
    // Stops at 0 when usage reaches the total, where the subtraction would wrap.
    status.availVirtual = used < status.totalVirtual ? status.totalVirtual - used : 0;
    return true;
}

}  // namespace platform::sysinfo
