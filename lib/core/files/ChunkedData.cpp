/*
 * Owns a file's bytes and walks the chunks inside them. SetBytes takes the buffer and, when asked,
 * looks for the container header; each NextChunk then checks one chunk header, points the reader
 * at its payload and moves on. The walk only goes forward, except that FindOptionalChunk puts it
 * back after a failed search. The reader points into the owned buffer, so it is reset whenever the
 * bytes are replaced or given away.
 */
#include "core/files/ChunkedData.h"

#include <cstring>

#include "core/diagnostics/Log.h"

bool ChunkHeader::Read(ByteReader& reader) {
    if (reader.GetBytesLeft() < kSize) {
        reader.MarkExhausted();
        return false;
    }
    return reader.Read(name, kNameSize) && reader.ReadU8(major) && reader.ReadU8(minor) &&
           reader.ReadU32(size);
}

// A shorter name must be followed by a zero in the field: "abc" does not match "abcd". A name that
// fills the field needs none.
bool ChunkHeader::NameEquals(std::string_view other) const {
    for (size_t i = 0; i < kNameSize; ++i) {
        const char a = name[i];
        const char b = i < other.size() ? other[i] : '\0';
        if (a != b) {
            return false;
        }
        if (a == '\0') {
            return true;
        }
    }
    return true;
}

std::string ChunkHeader::Name() const {
    // The length is bounded because a full name field has no terminator.
    return std::string(name, strnlen(name, kNameSize));
}

std::vector<uint8_t> ChunkedData::TakeBytes() {
    std::vector<uint8_t> out = std::move(bytes_);
    // The reader and the walk still describe the buffer that now belongs to the caller, so they
    // are cleared.
    Release();
    return out;
}

void ChunkedData::Release() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    reader_.Reset(nullptr, 0);
    chunked_ = false;
    walkPosition_ = 0;
    walkLeft_ = 0;
    chunkCount_ = 0;
    chunksLeft_ = 0;
}

void ChunkedData::SetBytes(std::vector<uint8_t> bytes, bool wantChunks) {
    Release();
    wantChunks_ = wantChunks;
    bytes_ = std::move(bytes);
    // Must follow the move, so that the reader covers the new buffer. A file too short for a
    // header, or without the container name, stays plain data.
    reader_.Reset(GetData(), bytes_.size());
    if (!wantChunks || bytes_.size() < ChunkHeader::kSize) {
        return;
    }
    ByteReader headerReader(bytes_.data(), bytes_.size());
    ChunkHeader header;
    if (header.Read(headerReader) && header.NameEquals(kContainerName)) {
        container_ = header;
        chunked_ = true;
        // The container header's size field holds the number of chunks, not a byte length.
        chunkCount_ = header.size;
        chunksLeft_ = header.size;
        walkPosition_ = ChunkHeader::kSize;
        walkLeft_ = bytes_.size() - ChunkHeader::kSize;
    }
}

bool ChunkedData::NextChunk() {
    if (chunksLeft_ == 0 || !chunked_) {
        return false;
    }
    // A damaged container ends the walk with one line saying where; chunked_
    // is cleared, so the walk reports it once.
    if (walkLeft_ < ChunkHeader::kSize) {
        klog::Warning("ChunkedData", "NextChunk",
                      "%s: the file ends at offset %zu, where a 22-byte chunk header was expected "
                      "(chunk %u of %u)",
                      name_.c_str(), walkPosition_ + walkLeft_, chunkCount_ - chunksLeft_ + 1,
                      chunkCount_);
        reader_.MarkExhausted();
        chunked_ = false;
        return false;
    }
    ByteReader headerReader(bytes_.data() + walkPosition_, ChunkHeader::kSize);
    ChunkHeader header;
    header.Read(headerReader);
    // The payload must fit in what is left of the file.
    if (header.size > walkLeft_ - ChunkHeader::kSize) {
        klog::Warning("ChunkedData", "NextChunk",
                      "%s: chunk \"%s\" at offset %zu claims %u payload bytes, but only %zu are "
                      "left in the file",
                      name_.c_str(), header.Name().c_str(), walkPosition_, header.size,
                      walkLeft_ - ChunkHeader::kSize);
        reader_.MarkExhausted();
        chunked_ = false;
        return false;
    }
    current_ = header;
    reader_.Reset(bytes_.data() + walkPosition_ + ChunkHeader::kSize, header.size);
    // With the walk at 22 and a payload of 10 bytes, the next header is at 54 and the bytes left
    // fall by 32.
    walkPosition_ += ChunkHeader::kSize + header.size;
    walkLeft_ -= ChunkHeader::kSize + header.size;
    --chunksLeft_;
    return true;
}

bool ChunkedData::FindOptionalChunk(std::string_view name, uint8_t& major, uint8_t& minor) {
    // A failed search uses up the remaining chunks and may clear the chunked flag on damage, so
    // the whole state is saved, the current header and reader included. After a success the walk
    // stays at the chunk found.
    const size_t position = walkPosition_, left = walkLeft_;
    const uint32_t chunksLeft = chunksLeft_;
    const ChunkHeader current = current_;
    const ByteReader reader = reader_;
    const bool chunked = chunked_;
    if (FindChunk(name, major, minor)) {
        return true;
    }
    walkPosition_ = position;
    walkLeft_ = left;
    chunksLeft_ = chunksLeft;
    current_ = current;
    reader_ = reader;
    chunked_ = chunked;
    return false;
}

// Starts after the current chunk, so chunks must be asked for in file order, and repeating a name
// finds its next occurrence. The version outputs are left unchanged on failure.
bool ChunkedData::FindChunk(std::string_view name, uint8_t& major, uint8_t& minor) {
    while (NextChunk()) {
        if (current_.NameEquals(name)) {
            major = current_.major;
            minor = current_.minor;
            return true;
        }
    }
    return false;
}
