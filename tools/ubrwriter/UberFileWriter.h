#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// Little-endian builder of an entry's main stream; a string is a length
// byte, the characters and a NUL.
class UberStream {
public:
    UberStream& U32(uint32_t value);
    UberStream& I32(int32_t value) { return U32(uint32_t(value)); }
    UberStream& F32(float value);
    UberStream& Floats(std::initializer_list<float> values);
    UberStream& String(std::string_view text);
    UberStream& Raw(const void* bytes, size_t n);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The string form of the shared mesh records in a main stream.
inline void WriteMeshText(UberStream& out, std::string_view text) {
    out.String(text);
}

// One directory entry: its main and bulk streams and what its vertices add
// to the shared streams (position indices as stored words, 32-bit records).
struct UberFileEntry {
    std::string name;
    UberStream main;
    std::vector<uint8_t> bulk;
    std::vector<uint32_t> positionIndices;
    std::vector<uint32_t> records;
};

// A combined mesh file: header, directory, unique positions, unique texture
// coordinates, position indices, bulk streams, records and main streams, in
// that order, every entry's part of a region following the one before.
class UberFileWriter {
public:
    static constexpr size_t kHeaderBytes = 44, kEntryBytes = 80, kNameBytes = 64;

    // Index of the position / texture coordinate, shared with equal ones.
    uint32_t AddPosition(float x, float y, float z);
    uint32_t AddUv(float u, float v);
    // Three 10-bit fields, each (int(c * 512) + 512) held to 0..1023.
    static uint32_t PackNormal(float x, float y, float z);
    // weight * 16384 as a signed 16-bit number over the two bone bytes.
    static uint32_t SkinRecord(float weight, uint8_t bone0, uint8_t bone1);

    // Entries in file order; the reference stays valid.
    UberFileEntry& AddEntry(const std::string& name);
    std::vector<uint8_t> Build() const;
    bool Write(const std::string& path) const;

private:
    std::vector<std::tuple<float, float, float>> positions_;
    std::map<std::tuple<float, float, float>, uint32_t> positionIndex_;
    std::vector<std::pair<float, float>> uvs_;
    std::map<std::pair<float, float>, uint32_t> uvIndex_;
    std::deque<UberFileEntry> entries_;
};
