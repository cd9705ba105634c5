#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/StringRef.h"

class PackFile;

// One named file inside an open pack.
struct PackEntry {
    StringRef packPath;        // full path of the pack that holds it
    PackFile* pack = nullptr;  // the pack whose file handle serves the reads
    uint32_t offset = 0;       // relative to the data area
    uint64_t position = 0;     // absolute file position
    uint32_t storedSize = 0;
    uint32_t size = 0;  // after decoding
    uint32_t check = 0;
    uint32_t version = 0;

    // Reads and decodes the entry; name is the name it was found under. Empty when the entry has no
    // file or a size of 0. A damaged entry is a fatal pack error (PackFile::Fail), after which the
    // result is empty.
    std::vector<uint8_t> Read(StringRef name) const;
};

// An open ".pak" archive: a signature with the format version (optional),
// a 20-byte header, a compressed index and the data area of compressed
// entries. Versions 0 and 1 are scrambled and carry checks of their header,
// index and entries; later versions are plain.
class PackFile {
public:
    // Entry maps are keyed by name atom, so lookups ignore case.
    using EntryMap = std::map<StringRef, PackEntry>;
    using FatalHandler = void (*)(const std::string& message);

    static constexpr uint32_t kMaxNameLength = 255;
    static constexpr size_t kHeaderSize = 20;

    // Forms the path (directory + "/" + name + ".pak"), opens it and reads
    // header and index, adding every entry not yet in entries.
    PackFile(std::string_view directory, StringRef name, EntryMap& entries);
    // Reads a pack from an already open stream (taken over), e.g. memory.
    PackFile(FILE* file, std::string_view packFileName, std::string_view path, EntryMap& entries);
    ~PackFile();
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;

    StringRef GetPath() const { return path_; }
    const std::string& GetPathText() const { return pathText_; }
    const std::string& GetPackFileName() const { return packFileName_; }
    bool IsOpen() const { return file_ != nullptr; }
    uint32_t GetVersion() const { return version_; }
    // True when header and index were read without error.
    bool IsValid() const { return valid_; }
    // Every record of this pack's index in index order (a name may repeat).
    const std::vector<std::pair<StringRef, PackEntry>>& GetIndex() const { return index_; }

    int referenceCount = 0;

    // Reads the signature and the header; false after a fatal error.
    bool ReadHeader(const std::string& packFileName, FILE* file);

    // Fatal pack errors: the message goes to the handler, which by default
    // prints it as one line on standard output and ends the process with
    // exit code 1. A handler that returns makes the failing operation fail.
    static void SetFatalHandler(FatalHandler handler);
    static void Fail(const char* format, std::string_view name);

    // Reads length bytes at position with this pack's handle.
    bool ReadAt(uint64_t position, uint8_t* out, size_t length) const;
    uint64_t GetFileSize() const { return fileSize_; }

private:
    void Open(EntryMap& entries);
    bool ReadIndex(EntryMap& entries);
    void ParseIndex(const std::vector<uint8_t>& index, uint64_t dataStart, EntryMap& entries);

    StringRef path_;
    std::string pathText_;
    std::string packFileName_;
    FILE* file_ = nullptr;
    uint64_t fileSize_ = 0;
    uint32_t version_ = 0;
    bool valid_ = false;
    uint32_t storedIndexSize_ = 0;
    uint32_t indexSize_ = 0;
    uint32_t entryCount_ = 0;
    uint32_t indexCheck_ = 0;
    std::vector<std::pair<StringRef, PackEntry>> index_;
};
