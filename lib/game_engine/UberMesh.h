#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/UberMeshStreams.h"

namespace engine3d {

// A combined mesh file: the shared vertex streams, and per mesh system an
// entry of a main stream (records) and a bulk stream (arrays).  The engine
// makes the records at start-up and loads them later; until the file reader
// lands a load answers false.  Readers of an open entry go through the
// checked cursors below: a read past an entry's end fails and marks the
// entry exhausted instead of reading beyond it.
class UberMesh : public UberMeshStreams {
public:
    explicit UberMesh(StringRef name) : name_(name) { handle_.Install(this, HandleTag::UberMesh); }
    ~UberMesh() { handle_.Release(); }
    UberMesh(const UberMesh&) = delete;
    UberMesh& operator=(const UberMesh&) = delete;

    bool Load(int argument);
    StringRef GetName() const { return name_; }
    EngineHandle& GetHandle() { return handle_; }
    int GetLoadCalls() const { return loads_; }
    bool IsLoadAttempted() const { return loads_ > 0; }

    // Opens an entry over its main and bulk bytes (the file reader and tests).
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
    size_t GetBulkLeft() const { return bulk_.size() - bulkCursor_; }

    // The build side: appends to the main stream being written.
    void WriteU32(uint32_t value);
    void WriteBytes(const void* bytes, size_t n);
    void WriteString(const std::string& text);
    const std::vector<uint8_t>& GetBuild() const { return build_; }

private:
    EngineHandle handle_;
    StringRef name_;
    int loads_ = 0;
    std::vector<uint8_t> mainBytes_;
    ByteReader main_;
    std::vector<uint8_t> bulk_;
    size_t bulkCursor_ = 0;
    std::vector<uint8_t> build_;
};

}  // namespace engine3d
