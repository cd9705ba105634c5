/*
 * Answers questions about the process's address space from a text copy of its memory map. A
 * snapshot has to be taken first; the queries then parse that text again from the start each time
 * and store no table. Parsed lines point into the shared static buffer, so a new snapshot
 * invalidates them, and nothing here locks the buffer. The answers describe the moment of the
 * snapshot, not later mappings.
 */
#include "platform/crash/ProcessMaps.h"

#include "platform/FileLocal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace platform::crash {

namespace {
namespace FILE_LOCAL {
constexpr size_t kSnapshotCapacity = 1024 * 1024;
// Static storage keeps this megabyte off the stack, which matters when the caller runs on a small
// signal stack.
char gSnapshot[kSnapshotCapacity];
size_t gSnapshotLength = 0;
// The end of the lower half of 47-bit x86-64 addresses, used as the upper edge of the free gap
// after the last mapping.
constexpr uint64_t kUserSpaceEnd = 0x800000000000ull;

bool ParseHex(const char*& cursor, const char* end, uint64_t& value) {
    value = 0;
    const char* start = cursor;
    while (cursor < end) {
        const char c = *cursor;
        uint64_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint64_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint64_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint64_t>(c - 'A' + 10);
        } else {
            break;
        }
        // Each digit shifts the earlier ones up by four bits, so "7f" becomes 7 and then 0x7F.
        // Parsing stops at the first other character and leaves the cursor there for the caller to
        // check.
        value = (value << 4) | digit;
        ++cursor;
    }
    return cursor != start;
}

bool ParseDecimal(const char*& cursor, const char* end, uint64_t& value) {
    value = 0;
    const char* start = cursor;
    while (cursor < end && *cursor >= '0' && *cursor <= '9') {
        value = value * 10 + static_cast<uint64_t>(*cursor - '0');
        ++cursor;
    }
    return cursor != start;
}

void SkipField(const char*& cursor, const char* end) {
    while (cursor < end && *cursor != ' ' && *cursor != '\n') {
        ++cursor;
    }
}

void SkipBlanks(const char*& cursor, const char* end) {
    while (cursor < end && *cursor == ' ') {
        ++cursor;
    }
}
}  // namespace FILE_LOCAL
}  // namespace

bool ProcessMaps::Snapshot() {
    using namespace FILE_LOCAL;
    // Cleared first, so a failed open leaves an empty snapshot and not the previous one, and Query
    // then returns false.
    gSnapshotLength = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The kernel hands this file out in pieces, so one read isn't enough. Text beyond the buffer's
    // capacity is left out.
    while (gSnapshotLength < kSnapshotCapacity) {
        const ssize_t got =
            read(fd, gSnapshot + gSnapshotLength, kSnapshotCapacity - gSnapshotLength);
        if (got <= 0) {
            break;
        }
        gSnapshotLength += static_cast<size_t>(got);
    }
    close(fd);
    return gSnapshotLength > 0;
}

bool ProcessMaps::ParseLine(const char*& cursor, const char* end, Line& line) {
    using namespace FILE_LOCAL;
    // A false result has two meanings, which callers tell apart by the cursor. Without a newline
    // the cursor stays put and the scan must stop; for a malformed line it has already moved on,
    // and the scan can continue.
    const char* lineEnd = static_cast<const char*>(memchr(cursor, '\n', end - cursor));
    if (lineEnd == nullptr) {
        return false;  // a cut last line is dropped
    }
    const char* p = cursor;
    cursor = lineEnd + 1;
    if (!ParseHex(p, lineEnd, line.start) || p >= lineEnd || *p != '-') {
        return false;
    }
    ++p;
    // Five characters must remain: the blank after the end address and the four permission
    // letters. This keeps the reads of p[0] to p[2] inside the line.
    if (!ParseHex(p, lineEnd, line.end) || lineEnd - p < 5) {
        return false;
    }
    ++p;
    line.read = p[0] == 'r';
    line.write = p[1] == 'w';
    line.execute = p[2] == 'x';
    SkipField(p, lineEnd);  // permissions
    SkipBlanks(p, lineEnd);
    SkipField(p, lineEnd);  // offset
    SkipBlanks(p, lineEnd);
    SkipField(p, lineEnd);  // device
    SkipBlanks(p, lineEnd);
    if (!ParseDecimal(p, lineEnd, line.inode)) {
        line.inode = 0;
    }
    // The path is the rest of the line, so blanks within it are kept. Anonymous memory leaves it
    // with length zero.
    SkipBlanks(p, lineEnd);
    line.path = p;
    line.pathLength = static_cast<size_t>(lineEnd - p);
    return true;
}

bool ProcessMaps::FindLine(uint64_t address, Line& line, Line* previous, Line* next) {
    using namespace FILE_LOCAL;
    const char* cursor = gSnapshot;
    const char* end = gSnapshot + gSnapshotLength;
    Line current{};
    while (cursor < end) {
        const char* before = cursor;
        if (!ParseLine(cursor, end, current)) {
            // No progress means an incomplete last line. Without this test the loop would never
            // end.
            if (cursor == before) {
                break;
            }
            continue;
        }
        // The map is sorted by address, so the first mapping that starts above the address proves
        // that the address lies in a gap, and that mapping is the gap's upper neighbour.
        if (address < current.start) {
            if (next != nullptr) {
                *next = current;
            }
            return false;
        }
        if (address < current.end) {
            line = current;
            return true;
        }
        if (previous != nullptr) {
            *previous = current;
        }
    }
    // The address lies beyond the last mapping. Only the start is set, which is the one field
    // Query reads from next.
    if (next != nullptr) {
        next->start = kUserSpaceEnd;
    }
    return false;
}

bool ProcessMaps::SamePath(const Line& a, const Line& b) {
    return a.pathLength == b.pathLength && memcmp(a.path, b.path, a.pathLength) == 0;
}

bool ProcessMaps::Query(uint64_t address, MemoryRegion& region) {
    using namespace FILE_LOCAL;
    if (gSnapshotLength == 0) {
        return false;
    }
    Line line{};
    Line previous{};
    Line next{};
    // Defaults for a gap with no mapping below it, which then starts at address 0.
    previous.end = 0;
    next.start = kUserSpaceEnd;
    if (!FindLine(address, line, &previous, &next)) {
        region.base = previous.end;
        // With mappings 0x1000-0x3000 and 0x5000-0x6000, address 0x4000 gives base 0x3000 and size
        // 0x2000. The comparison prevents the unsigned subtraction from wrapping when the last
        // mapping ends above the user-space limit.
        region.size = next.start > previous.end ? next.start - previous.end : 0;
        region.protect = kPageNoAccess;
        region.state = kMemFree;
        region.type = 0;
        region.allocationBase = 0;
        return true;
    }
    region.base = line.start;
    region.size = line.end - line.start;
    region.state = kMemCommit;
    if (line.execute) {
        // The protection values have no form for writing without reading, so a writable mapping is
        // reported as read-write whatever its read flag says.
        region.protect = line.write  ? kPageExecuteReadWrite
                         : line.read ? kPageExecuteRead
                                     : kPageExecute;
    } else {
        region.protect = line.write ? kPageReadWrite : line.read ? kPageReadOnly : kPageNoAccess;
    }
    region.type = kMemPrivate;
    region.allocationBase = 0;
    if (line.inode != 0 && line.pathLength > 0) {
        // Only the base address is wanted here, so the path goes into a token buffer and is cut to
        // one character.
        char unused[2];
        uint64_t base = 0;
        FindModule(address, unused, sizeof(unused), base);
        region.allocationBase = base;
        // A file with an executable mapping is a loaded program or library.
        bool image = false;
        const char* cursor = gSnapshot;
        const char* end = gSnapshot + gSnapshotLength;
        Line other{};
        // The whole file decides the type, not this one mapping. A library's writable data region
        // counts as an image because another mapping of the same path is executable; a data file
        // with no such mapping is reported as mapped.
        while (!image && cursor < end) {
            const char* before = cursor;
            if (!ParseLine(cursor, end, other)) {
                if (cursor == before) {
                    break;
                }
                continue;
            }
            image = other.execute && SamePath(other, line);
        }
        region.type = image ? kMemImage : kMemMapped;
    }
    return true;
}

bool ProcessMaps::IsReadable(uint64_t address, uint64_t length) {
    uint64_t at = address;
    const uint64_t end = address + length;
    // A range that wraps past the top of the address space is refused. A length of zero skips the
    // loop and counts as readable.
    if (end < address) {
        return false;
    }
    while (at < end) {
        Line line{};
        if (!FindLine(at, line, nullptr, nullptr) || !line.read) {
            return false;
        }
        // Jumps to the end of the mapping just checked, so a range may span neighbours. With
        // 0x1000-0x3000 and 0x3000-0x5000 readable, checking 0x2000 bytes from 0x2000 visits both;
        // a gap between them would fail.
        at = line.end;
    }
    return true;
}

bool ProcessMaps::FindModule(uint64_t address, char* path, size_t capacity, uint64_t& base) {
    using namespace FILE_LOCAL;
    Line line{};
    if (!FindLine(address, line, nullptr, nullptr) || line.inode == 0 || line.pathLength == 0) {
        return false;
    }
    // The first mapping of the same file is where it was loaded.
    base = line.start;
    const char* cursor = gSnapshot;
    const char* end = gSnapshot + gSnapshotLength;
    Line other{};
    while (cursor < end) {
        const char* before = cursor;
        if (!ParseLine(cursor, end, other)) {
            if (cursor == before) {
                break;
            }
            continue;
        }
        // Both inode and path must agree, as inode numbers are unique only within one file system.
        // If a library is mapped at 0x1000 and 0x2000, address 0x2800 gives base 0x1000.
        if (other.inode == line.inode && SamePath(other, line)) {
            base = other.start;
            break;
        }
    }
    // A capacity of zero leaves path untouched and keeps capacity - 1 from wrapping. A capacity of
    // 8 copies at most 7 characters plus the terminator.
    if (capacity > 0) {
        const size_t length = line.pathLength < capacity - 1 ? line.pathLength : capacity - 1;
        memcpy(path, line.path, length);
        path[length] = '\0';
    }
    return true;
}

}  // namespace platform::crash
