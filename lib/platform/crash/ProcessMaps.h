#pragma once
#include <cstddef>
#include <cstdint>

// Stand-in for the memory-region query: a snapshot of /proc/self/maps kept in
// a static buffer, read and searched without allocating (safe inside a signal
// handler).  Region values use the numbers the crash log names.
namespace platform::crash {

inline constexpr uint32_t kPageNoAccess = 0x01;
inline constexpr uint32_t kPageReadOnly = 0x02;
inline constexpr uint32_t kPageReadWrite = 0x04;
inline constexpr uint32_t kPageExecute = 0x10;
inline constexpr uint32_t kPageExecuteRead = 0x20;
inline constexpr uint32_t kPageExecuteReadWrite = 0x40;
inline constexpr uint32_t kMemCommit = 0x1000;
inline constexpr uint32_t kMemFree = 0x10000;
inline constexpr uint32_t kMemPrivate = 0x20000;
inline constexpr uint32_t kMemMapped = 0x40000;
inline constexpr uint32_t kMemImage = 0x1000000;

struct MemoryRegion {
    uint64_t base;
    uint64_t size;
    uint32_t protect;
    uint32_t state;
    uint32_t type;
    // Lowest address of the file this region maps (0 for anonymous memory and
    // for addresses outside every mapping).
    uint64_t allocationBase;
};

class ProcessMaps {
public:
    // Takes a fresh snapshot; false when /proc/self/maps can't be read.
    static bool Snapshot();
    // The region holding address.  An address outside every mapping gives the
    // free gap around it (state free, protection no-access, allocation base 0).
    static bool Query(uint64_t address, MemoryRegion& region);
    // Every byte of [address, address + length) lies in readable mappings.
    static bool IsReadable(uint64_t address, uint64_t length);
    // Path of the file mapped at address, copied into path (cut to fit,
    // always terminated), and the file's lowest mapped address.  False for
    // anonymous memory and unmapped addresses.
    static bool FindModule(uint64_t address, char* path, size_t capacity, uint64_t& base);

private:
    struct Line {
        uint64_t start;
        uint64_t end;
        bool read, write, execute;
        uint64_t inode;
        const char* path;  // inside the snapshot, not terminated
        size_t pathLength;
    };
    static bool ParseLine(const char*& cursor, const char* end, Line& line);
    static bool FindLine(uint64_t address, Line& line, Line* previous, Line* next);
    static bool SamePath(const Line& a, const Line& b);
};

}  // namespace platform::crash
