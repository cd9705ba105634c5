#include "meshchunkwriter/MeshChunkWriter.h"

#include <cstring>

MeshChunkPayload& MeshChunkPayload::U8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

MeshChunkPayload& MeshChunkPayload::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes_.push_back(uint8_t(value >> (8 * i)));
    }
    return *this;
}

MeshChunkPayload& MeshChunkPayload::F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}

MeshChunkPayload& MeshChunkPayload::Floats(std::initializer_list<float> values) {
    for (float v : values) {
        F32(v);
    }
    return *this;
}

MeshChunkPayload& MeshChunkPayload::Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return *this;
}

bool MeshChunkWriter::AddVertexPool(uint32_t count, std::vector<uint8_t> vertices, uint8_t major,
                                    uint8_t minor) {
    MeshChunkPayload payload;
    payload.U32(count);
    std::vector<uint8_t> bytes = payload.Take();
    bytes.insert(bytes.end(), vertices.begin(), vertices.end());
    return writer_.AddChunk("vertexpool", major, minor, std::move(bytes));
}
