#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/mesh/UberMeshStreams.h"

namespace engine3d {

class UberMeshManager;

// One directory entry of a combined file: where its streams start, and the
// bulk bytes it keeps while its mesh system lives (skinned sections index
// straight into them, so the block is never reallocated while kept).
struct UberMeshEntry {
    StringRef name;
    uint32_t firstPositionIndex = 0;
    uint32_t firstRecord = 0;
    uint32_t bulkOffset = 0;
    uint32_t mainOffset = 0;
    size_t next = 0;  // file order; the end entry has none
    std::vector<uint8_t> keptBulk;
};

// A combined mesh file "<name>.ubr": the shared vertex tables, and per mesh
// system an entry of a main stream (records) and a bulk stream (arrays).
// Every count and offset of the file is checked against its size before
// anything is allocated; readers of an open entry go through checked
// cursors that never leave the entry's blocks (a read past the end fails
// and marks the entry exhausted).
class UberMesh : public UberMeshStreams {
public:
    static constexpr size_t kHeaderBytes = 44, kEntryBytes = 80, kNameBytes = 64;
    static constexpr uint32_t kStepMilliseconds = 50;

    explicit UberMesh(StringRef name, UberMeshManager* manager = nullptr,
                      std::string contentRoot = ".");
    ~UberMesh();
    UberMesh(const UberMesh&) = delete;
    UberMesh& operator=(const UberMesh&) = delete;

    // Opens "<name>.ubr" under the content root, reads the header, the
    // shared tables (the records too when withOptionalParts) and the
    // directory, and registers with the manager. False for a missing or
    // refused file, a bad header or directory (the file is then closed).
    [[nodiscard]] bool Load(bool withOptionalParts);
    // Reloads the tables that UnloadOptionalParts freed; true if any.
    bool LoadOptionalParts();
    void UnloadOptionalParts();
    bool AreTablesLoaded() const;

    StringRef GetName() const { return name_; }
    EngineHandle& GetHandle() { return handle_; }
    int GetLoadCalls() const { return loads_; }
    bool IsLoadAttempted() const { return loadAttempted_; }
    bool IsLoaded() const { return loaded_; }
    bool IsRecordsPreloaded() const { return recordsPreloaded_; }

    // The directory: entries without the end entry ".".
    int32_t GetEntryCount() const { return entryCount_; }
    bool HasEntry(StringRef name) const { return directory_.count(name) != 0; }
    // Kept bulk bytes of an entry (0 when none or no such entry).
    size_t GetKeptBulkSize(StringRef name) const;
    void FreeKeptBulk(StringRef name);
    const std::vector<StringRef>& GetLoadedNames() const { return loadedNames_; }
    void AddLoadedName(StringRef name);

    // Opens one entry for reading (entries nest); false when the name is not
    // in the directory, the tables are freed or its blocks can't be read.
    [[nodiscard]] bool BeginEntry(StringRef name);
    void EndEntry();
    // Demand-loads entries in directory order for at most 50 ms of the
    // manager's clock; progress is the entries passed less one.
    void LoadStep(int32_t& progress);

    // Opens an entry over its main and bulk bytes (tests and fuzzing).
    void OpenEntry(std::vector<uint8_t> main, std::vector<uint8_t> bulk);
    void CloseEntry();
    bool ReadU32(uint32_t& value) { return main_.ReadU32(value); }
    bool ReadBytes(void* out, size_t n) { return main_.Read(out, n); }
    // A length byte, the characters and a NUL.
    bool ReadString(std::string& value);
    bool IsEntryExhausted() const { return main_.IsExhausted(); }
    size_t GetMainLeft() const { return main_.GetBytesLeft(); }
    ByteReader& MainReader() { return main_; }
    // The next n bytes of the bulk stream (the cursor advances), or null when
    // fewer are left.
    const uint8_t* TakeBulk(size_t n);
    const uint8_t* PeekBulk(size_t n) const;
    // Removes n bytes at the cursor, moving the rest down; false when fewer
    // are left.
    bool DropBulk(size_t n);
    size_t GetBulkLeft() const;

    // The build side: appends to the main stream being written.
    void WriteU32(uint32_t value);
    void WriteBytes(const void* bytes, size_t n);
    void WriteString(const std::string& text);
    const std::vector<uint8_t>& GetBuild() const { return build_; }

private:
    struct Header {
        uint32_t directoryCount = 0, positionCount = 0, uvCount = 0, positionIndexCount = 0,
                 recordCount = 0, bulkSize = 0, mainSize = 0;
    };
    // Byte offsets of the regions, in file order.
    struct Regions {
        uint64_t directory = 0, positions = 0, uvs = 0, indices = 0, bulk = 0, records = 0,
                 main = 0, end = 0;
    };
    // What an open entry reads through; pushed while another entry opens.
    struct ReaderState {
        UberMeshEntry* entry = nullptr;
        std::vector<uint8_t> mainBytes;
        ByteReader main;
        std::vector<uint8_t>* bulk = nullptr;
        size_t bulkCursor = 0;
        int32_t positionCursor = 0, itemCursor = 0;
        std::vector<uint32_t> recordBlock;
        bool limited = false;
        int64_t positionLimit[2] = {0, 0}, itemLimit[2] = {0, 0};
    };

    bool Fail(const char* what, uint32_t value);
    void CloseFile();
    bool ReadAt(uint64_t offset, void* out, size_t n);
    bool ReadDirectory();
    bool LoadPositions();
    bool LoadUvs();
    bool LoadPositionIndices();
    bool LoadRecords();
    void SaveState(ReaderState& state);
    void RestoreState(ReaderState& state);
    // Extent of an entry in one region: to the next entry's start, or to
    // the header total for the last.
    const UberMeshEntry& NextOf(const UberMeshEntry& entry) const { return entries_[entry.next]; }

    EngineHandle handle_;
    StringRef name_;
    UberMeshManager* manager_ = nullptr;
    std::string contentRoot_;
    int loads_ = 0;
    bool loadAttempted_ = false;
    bool loaded_ = false;
    bool withOptionalParts_ = false;
    bool recordsPreloaded_ = false;
    bool hasPositions_ = false, hasUvs_ = false, hasIndices_ = false;
    std::FILE* file_ = nullptr;
    Header header_;
    Regions regions_;
    // File order, the end entry "." last.
    std::vector<UberMeshEntry> entries_;
    std::map<StringRef, size_t> directory_;
    int32_t entryCount_ = 0;
    int32_t loadProgress_ = 0;
    std::vector<StringRef> loadedNames_;

    UberMeshEntry* entry_ = nullptr;
    std::vector<uint8_t> mainBytes_;
    ByteReader main_;
    std::vector<uint8_t> looseBulk_;
    std::vector<uint8_t>* bulk_ = &looseBulk_;
    size_t bulkCursor_ = 0;
    std::vector<ReaderState> stack_;
    std::vector<uint8_t> build_;
};

}  // namespace engine3d
