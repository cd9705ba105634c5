#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class FileMemory;

// A texture archive (".fat"): DDS files one after another under their entry
// names, with an optional index beside it (".fdx").  Entries are kept sorted
// by name atom (pointer, high to low) for binary search.
//   archive: "FLAT", u32 1, u32 0, u32 count, u32 (unused), entries
//            {u32 n, n name bytes + 0 (none when n is 0), u32 size, data}
//   index:   u32 count, entries {u32 n, n + 1 name bytes, u32 offset, u32 size}
namespace engine3d {

class FlatFile {
public:
    static constexpr uint32_t kHeaderSize = 20;
    // A streamed entry head is read as 128 bytes: names of up to 119 characters.
    static constexpr uint32_t kMaxNameLength = 119;

    struct Entry {
        StringRef name = StringRef::NullName();
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    // name: the name the file was registered under; path: where it lies
    // (empty when it could not be found in the content folder).
    FlatFile(StringRef name, std::string path);
    // An archive read whole from elsewhere (an entry of a pack), with the
    // bytes of its index or none; it has no path.
    FlatFile(StringRef name, std::vector<uint8_t> archive, std::vector<uint8_t> index);
    ~FlatFile();
    FlatFile(const FlatFile&) = delete;
    FlatFile& operator=(const FlatFile&) = delete;

    // Reads the entries, from the index when there is one; the count.
    // Entries that lie outside the archive, or a table or index that ends
    // early, end or skip with one log line; the valid entries stay.  An
    // archive held in memory ignores mode.
    uint32_t Open(int mode);
    // Drops the entries and the file (a held archive's bytes too, so it
    // cannot be opened again).
    void Close();
    // The bytes of a range of the archive, such as an entry's (streamed:
    // through the shared buffer, valid until the next read); null outside
    // the archive or without a file.
    const uint8_t* ReadAt(uint32_t offset, uint32_t size);
    std::string GetIndexFileName() const;
    // The index beside an archive: the name with ".fdx" for its extension.
    static std::string IndexNameOf(std::string archive);
    const Entry* Find(StringRef name) const;

    StringRef GetName() const { return name_; }
    const std::string& GetPath() const { return path_; }
    const std::vector<Entry>& GetEntries() const { return entries_; }
    bool IsOpen() const { return memory_ != nullptr || !held_.empty(); }
    bool IsHeld() const { return heldForm_; }
    uint32_t classBits = 0;
    const EngineHandle& GetHandle() const { return handle_; }

private:
    bool ReadIndex();
    void ReadIndexEntries(const uint8_t* data, size_t size);
    void ReadTable();
    void Sort();
    uint32_t Size() const;
    // What log lines name: the path, or the name of a held archive.
    const char* Label() const;

    StringRef name_;
    std::string path_;
    std::vector<Entry> entries_;
    std::unique_ptr<FileMemory> memory_;
    bool heldForm_ = false;
    std::vector<uint8_t> held_, heldIndex_;
    EngineHandle handle_;
};

}  // namespace engine3d
