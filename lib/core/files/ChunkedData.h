#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteReader.h"
#include "core/text/StringRef.h"

// The 22-byte header of a chunk (and of the container itself): a 16-byte
// name (zero-padded; a 16-character name has no terminator), major and minor
// version bytes, and a u32 little-endian size.
struct ChunkHeader {
    static constexpr size_t kNameSize = 16;
    static constexpr size_t kSize = 22;

    char name[kNameSize] = {'u', 'n', 'k', 'n', 'o', 'w', 'n'};
    uint8_t major = 0;
    uint8_t minor = 0;
    uint32_t size = 0;

    // False (reader exhausted) when fewer than 22 bytes are left.
    bool Read(ByteReader& reader);
    // Compares like a zero-terminated comparison limited to 16 bytes.
    bool NameEquals(std::string_view other) const;
    std::string Name() const;
};

// A whole file in memory, walked as a "chunky" container or read as bytes.
// Shared by AssetFile (client data) and ChunkFile (engine data).
class ChunkedData {
public:
    static constexpr const char* kContainerName = "chunky";

    ChunkedData() = default;
    ChunkedData(const ChunkedData&) = delete;
    ChunkedData& operator=(const ChunkedData&) = delete;
    virtual ~ChunkedData() = default;

    bool IsLoaded() const { return !bytes_.empty(); }
    bool IsChunked() const { return chunked_; }
    const uint8_t* GetData() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(bytes_.size()); }
    StringRef GetName() const { return name_; }
    // Hands the bytes over to the caller; the object is released.
    std::vector<uint8_t> TakeBytes();

    void Release();

    // Advances to the next chunk; the reader then covers its payload. False
    // when the chunks are used up or the next one does not fit in the file.
    bool NextChunk();
    // Advances until a chunk named name (forward only).
    bool FindChunk(std::string_view name, uint8_t& major, uint8_t& minor);
    // The same, except that when no chunk of the name follows the walk stays
    // where it was, so an optional chunk that is missing does not hide the
    // chunks after it.
    bool FindOptionalChunk(std::string_view name, uint8_t& major, uint8_t& minor);

    const ChunkHeader& GetContainerHeader() const { return container_; }
    const ChunkHeader& GetCurrentChunk() const { return current_; }
    uint32_t GetChunkCount() const { return chunkCount_; }
    uint32_t GetChunksLeft() const { return chunksLeft_; }

    // The reader over the whole file, or over the current chunk's payload.
    ByteReader& Reader() { return reader_; }
    bool ReadBytes(void* out, size_t length) { return reader_.Read(out, length); }
    bool ReadString(std::string& value) { return reader_.ReadString(value); }

protected:
    // Takes the bytes of a file and, when wantChunks is set and it starts
    // with a "chunky" header, prepares the chunk walk.
    void SetBytes(std::vector<uint8_t> bytes, bool wantChunks);

    StringRef name_;
    bool wantChunks_ = false;

private:
    std::vector<uint8_t> bytes_;
    ByteReader reader_;
    bool chunked_ = false;
    uint32_t chunkCount_ = 0;
    uint32_t chunksLeft_ = 0;
    ChunkHeader container_;
    ChunkHeader current_;
    size_t walkPosition_ = 0;
    size_t walkLeft_ = 0;
};
