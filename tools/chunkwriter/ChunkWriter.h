#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Builds a chunk file: the 22-byte container header ("chunky" padded to 16
// bytes, major, minor, u32 chunk count) and the chunks, each a 22-byte header
// (16-byte name, major, minor, u32 payload size) and its payload. Numbers are
// little-endian.
class ChunkWriter {
public:
    static constexpr size_t kNameSize = 16;
    static constexpr size_t kHeaderSize = 22;

    explicit ChunkWriter(uint8_t major = 1, uint8_t minor = 0) : major_(major), minor_(minor) {}

    // False for names longer than 16 bytes (a 16-byte name has no terminator).
    bool AddChunk(std::string_view name, uint8_t major, uint8_t minor,
                  std::vector<uint8_t> payload);
    // Writes this count into the container header instead of the real one.
    void SetDeclaredCount(uint32_t count) { declaredCount_ = count; }

    std::vector<uint8_t> Build() const;
    bool Write(const std::string& path) const;

    // One 22-byte header as the readers expect it.
    static void AppendHeader(std::vector<uint8_t>& out, std::string_view name, uint8_t major,
                             uint8_t minor, uint32_t size);

private:
    struct Chunk {
        std::string name;
        uint8_t major;
        uint8_t minor;
        std::vector<uint8_t> payload;
    };
    uint8_t major_;
    uint8_t minor_;
    std::optional<uint32_t> declaredCount_;
    std::vector<Chunk> chunks_;
};
