/*
 * Collects named, versioned payloads in memory and lays them out in the order they were added,
 * behind a container header. One routine writes both kinds of header; its last field holds the
 * chunk count for the container and the payload size for a chunk. Write builds the complete image
 * before it opens the output.
 */
#include "chunkwriter/ChunkWriter.h"

#include <cstdio>

// Cuts a name longer than kNameSize and pads a shorter one with zeros.
void ChunkWriter::AppendHeader(std::vector<uint8_t>& out, std::string_view name, uint8_t major,
                               uint8_t minor, uint32_t size) {
    for (size_t i = 0; i < kNameSize; ++i) {
        out.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
    out.push_back(major);
    out.push_back(minor);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(size >> (8 * i)));
    }
}

bool ChunkWriter::AddChunk(std::string_view name, uint8_t major, uint8_t minor,
                           std::vector<uint8_t> payload) {
    // The header's size field has 32 bits and couldn't hold a larger payload's size.
    if (name.size() > kNameSize || payload.size() > 0xFFFFFFFFu) {
        return false;
    }
    chunks_.push_back({std::string(name), major, minor, std::move(payload)});
    return true;
}

std::vector<uint8_t> ChunkWriter::Build() const {
    std::vector<uint8_t> out;
    const uint32_t count = declaredCount_ ? *declaredCount_ : static_cast<uint32_t>(chunks_.size());
    AppendHeader(out, "chunky", major_, minor_, count);
    for (const Chunk& chunk : chunks_) {
        AppendHeader(out, chunk.name, chunk.major, chunk.minor,
                     static_cast<uint32_t>(chunk.payload.size()));
        out.insert(out.end(), chunk.payload.begin(), chunk.payload.end());
    }
    return out;
}

bool ChunkWriter::Write(const std::string& path) const {
    const std::vector<uint8_t> bytes = Build();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only then.
    return std::fclose(file) == 0 && ok;
}
