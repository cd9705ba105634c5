#pragma once
#include <cstdint>

// The machine's memory figures in the shape of the system memory status the
// platform report and the crash log print.  Read from /proc without
// allocating, so the crash handler can call it.
namespace platform::sysinfo {

struct MemoryStatus {
    uint32_t memoryLoad;  // percent of physical memory in use
    uint64_t totalPhysical;
    uint64_t availPhysical;
    uint64_t totalPageFile;  // physical memory plus swap
    uint64_t availPageFile;
    uint64_t totalVirtual;  // the process's address-space limit
    uint64_t availVirtual;
};

// Fills status; false (and zeros) when /proc/meminfo can't be read.
bool GetMemoryStatus(MemoryStatus& status);

// Reads a whole small file (a /proc or /sys entry) into buffer without
// allocating; the text is terminated.  Returns the length, or -1.
int64_t ReadSmallFile(const char* path, char* buffer, uint64_t capacity);

// The number after "key" (a line start like "MemTotal:") in text, or false.
bool FindNumberAfterKey(const char* text, const char* key, uint64_t& value);

}  // namespace platform::sysinfo
