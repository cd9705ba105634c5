/*
 * Collects entries and the geometry they share, then serialises them into one little-endian file
 * image. AddPosition and AddUv hand out indices into pools without duplicates, while AddEntry
 * gives the caller an entry to fill through its UberStream and lists. Build reads all of this
 * without changing it: it totals the region sizes, writes header and directory, then writes each
 * region by walking the entries in the same order. That shared order is what makes the directory's
 * offsets match the data.
 */
#include "ubrwriter/UberFileWriter.h"

#include <cstring>
#include <fstream>

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Shifting gives the same bytes on any host: 0x11223344 becomes 44 33 22 11.
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

void PutFloat(std::vector<uint8_t>& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    Put(out, bits);
}

uint32_t NormalField(float c) {
    // 0 gives 512 and -1 gives 0, but 1 gives 1024, one more than ten bits hold, so the upper
    // clamp makes it 1023.
    const int32_t value = int32_t(c * 512.0f) + 512;
    return uint32_t(value < 0 ? 0 : value > 1023 ? 1023 : value);
}

}  // namespace

UberStream& UberStream::U32(uint32_t value) {
    Put(bytes_, value);
    return *this;
}

UberStream& UberStream::F32(float value) {
    PutFloat(bytes_, value);
    return *this;
}

UberStream& UberStream::Floats(std::initializer_list<float> values) {
    for (float v : values) {
        F32(v);
    }
    return *this;
}

UberStream& UberStream::String(std::string_view text) {
    // The length must fit its byte, so a text of 300 characters is cut to 255. An empty text still
    // takes two bytes, the zero length and the NUL.
    const size_t n = text.size() < 255 ? text.size() : 255;
    bytes_.push_back(uint8_t(n));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + std::ptrdiff_t(n));
    bytes_.push_back(0);
    return *this;
}

UberStream& UberStream::Raw(const void* bytes, size_t n) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + n);
    return *this;
}

uint32_t UberFileWriter::AddPosition(float x, float y, float z) {
    const auto key = std::make_tuple(x, y, z);
    // The pool's size is the index a new key would get; emplace ignores it when the key exists.
    // Adding A, B, A returns 0, 1, 0. Map and vector must grow together, or indices stop matching
    // places in the pool.
    const auto [it, added] = positionIndex_.emplace(key, uint32_t(positions_.size()));
    if (added) {
        positions_.push_back(key);
    }
    return it->second;
}

uint32_t UberFileWriter::AddUv(float u, float v) {
    const auto key = std::make_pair(u, v);
    const auto [it, added] = uvIndex_.emplace(key, uint32_t(uvs_.size()));
    if (added) {
        uvs_.push_back(key);
    }
    return it->second;
}

uint32_t UberFileWriter::PackNormal(float x, float y, float z) {
    // The clamped fields cannot overlap: (0, 0, 1) packs 512, 512, 1023 into 0x200803FF.
    return NormalField(x) << 20 | NormalField(y) << 10 | NormalField(z);
}

uint32_t UberFileWriter::SkinRecord(float weight, uint8_t bone0, uint8_t bone1) {
    // Weights from -2 up to, but not including, 2 fit the signed 16 bits. Weight 1 with bones 2
    // and 3 gives 0x40000203.
    const auto scaled = int16_t(int32_t(weight * 16384.0f));
    return uint32_t(uint16_t(scaled)) << 16 | uint32_t(bone0) << 8 | bone1;
}

UberFileEntry& UberFileWriter::AddEntry(const std::string& name) {
    UberFileEntry& entry = entries_.emplace_back();
    entry.name = name;
    return entry;
}

std::vector<uint8_t> UberFileWriter::Build() const {
    uint32_t indexCount = 0, recordCount = 0, bulkSize = 0, mainSize = 0;
    for (const UberFileEntry& e : entries_) {
        indexCount += uint32_t(e.positionIndices.size());
        recordCount += uint32_t(e.records.size());
        bulkSize += uint32_t(e.bulk.size());
        mainSize += uint32_t(e.main.Bytes().size());
    }
    std::vector<uint8_t> out = {'u', 'b', 'e', 'r'};
    // Ten words after the four-byte tag make up kHeaderBytes.
    for (uint32_t word : {1u, 1u, uint32_t(entries_.size()), uint32_t(positions_.size()),
                          uint32_t(uvs_.size()), indexCount, recordCount, bulkSize, mainSize, 0u}) {
        Put(out, word);
    }
    // Running starts within each region, index and record in words, bulk and main in bytes. After
    // a first entry with 3 indices, 6 records and 6 bulk bytes, the second starts at 3, 6 and 6.
    uint32_t index = 0, record = 0, bulk = 0, main = 0;
    for (const UberFileEntry& e : entries_) {
        char name[kNameBytes] = {};
        // Copying at most 63 bytes into the zeroed array keeps a final NUL and pads short names
        // with zeros.
        std::strncpy(name, e.name.c_str(), kNameBytes - 1);
        out.insert(out.end(), name, name + kNameBytes);
        for (uint32_t word : {index, record, bulk, main}) {
            Put(out, word);
        }
        index += uint32_t(e.positionIndices.size());
        record += uint32_t(e.records.size());
        bulk += uint32_t(e.bulk.size());
        main += uint32_t(e.main.Bytes().size());
    }
    for (const auto& [x, y, z] : positions_) {
        PutFloat(out, x);
        PutFloat(out, y);
        PutFloat(out, z);
    }
    for (const auto& [u, v] : uvs_) {
        PutFloat(out, u);
        PutFloat(out, v);
    }
    for (const UberFileEntry& e : entries_) {
        for (uint32_t word : e.positionIndices) {
            Put(out, word);
        }
    }
    // Bulk data precedes the records here, although the directory lists the record start first.
    for (const UberFileEntry& e : entries_) {
        out.insert(out.end(), e.bulk.begin(), e.bulk.end());
    }
    for (const UberFileEntry& e : entries_) {
        for (uint32_t word : e.records) {
            Put(out, word);
        }
    }
    for (const UberFileEntry& e : entries_) {
        out.insert(out.end(), e.main.Bytes().begin(), e.main.Bytes().end());
    }
    return out;
}

bool UberFileWriter::Write(const std::string& path) const {
    const std::vector<uint8_t> bytes = Build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A path that cannot be opened leaves the stream failed, so the result is false.
    return bool(out);
}
