#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::os {

struct FileAttributes {
    bool isDirectory = false;
    bool readOnly = false;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;  // seconds since 1970
};

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
    uint64_t size = 0;
};

// True when anything (file or folder) exists at the path.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
std::optional<FileAttributes> GetFileAttributes(const std::string& path);

// Reads the whole file into out; false (and out empty) when it can't be read
// or holds more than maxBytes.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out,
                   uint64_t maxBytes = UINT64_MAX);
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
// Writes a new file beside path (mode 0644), flushes it to disk and renames it
// over path, so a failed write leaves the old file whole; false on any failure
// (the new file removed).
bool ReplaceWholeFile(const std::string& path, const void* data, size_t size);

// The entries of a folder ("." and ".." left out), sorted by name; empty when
// the folder can't be read.
std::vector<DirectoryEntry> ListDirectory(const std::string& path);

std::string GetCurrentDirectory();

// Read-only memory map of a whole file.  An empty file maps to size 0 and a
// null data pointer.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return open_; }
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool open_ = false;
};

// Content names are matched without regard to (ASCII) letter case.
// FindPathNoCase resolves every component of path ("/" or "\" separated) to
// the entry that exists on disk, preferring an exact match and else the first
// case-insensitive match in name order.  Returns the real path, or nothing
// when some component has no match.
std::optional<std::string> FindPathNoCase(const std::string& path);

// Resolves relative below root (root itself is taken as given); a ".."
// component never matches, so the result stays inside root.
std::optional<std::string> FindContentPath(const std::string& root, const std::string& relative);

// Resolves a relative file name that came from data (a registered archive, a
// video file) below root: backslashes read as "/", leading "./" dropped; an empty or
// absolute name or one holding control characters gives nothing, and ".."
// never climbs out (FindContentPath).
std::optional<std::string> FindContentFile(const std::string& root, std::string name);

// True when a single name that came from outside may become part of a path
// inside the content folder: not empty, no "/", "\", ".." and no control
// characters.
bool IsSafeContentName(const std::string& name);

}  // namespace platform::os
