/*
 * Collects a map's names and objects and serialises them as a chunk file. Objects refer to the
 * shared names list by index, so names already in it must keep their places. Build and Write both
 * go through Chunks, which makes the payloads afresh from the current fields, so later changes
 * show in the next call.
 */
#include "mapcontentswriter/MapContentsWriter.h"

#include "chunkwriter/ChunkWriter.h"
#include "meshchunkwriter/MeshChunkWriter.h"

namespace mapcontentswriter {

// A linear search keeps each added name once, so type names and proper names can share an entry.
// Indices must fit 16 bits.
uint16_t MapContentsWriter::AddName(const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<uint16_t>(i);
        }
    }
    names.push_back(name);
    return static_cast<uint16_t>(names.size() - 1);
}

ObjectEntry& MapContentsWriter::AddObject(const std::string& typeName, float x, float y, float z,
                                          const std::string& properName) {
    ObjectEntry entry;
    entry.nameIndex = AddName(typeName);
    if (!properName.empty()) {
        // Zero is kept for "no proper name", so the index is stored one higher: in an empty map,
        // type "tree" with proper name "oak" gives nameIndex 0 and properNamePlusOne 2.
        entry.properNamePlusOne = static_cast<uint16_t>(AddName(properName) + 1);
    }
    entry.position[0] = x;
    entry.position[1] = y;
    entry.position[2] = z;
    objects.push_back(entry);
    // The reference points into the vector, so a later AddObject can invalidate it; set scale and
    // orientation before adding the next object.
    return objects.back();
}

std::vector<uint8_t> MapContentsWriter::HeaderPayload(float level, uint32_t value) {
    return MeshChunkPayload().F32(level).U32(value).Take();
}

std::vector<uint8_t> MapContentsWriter::StringsPayload(const std::vector<std::string>& strings) {
    MeshChunkPayload out;
    out.U32(static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings) {
        out.Text(s);
    }
    return out.Take();
}

std::vector<uint8_t> MapContentsWriter::NumbersPayload(const std::vector<uint32_t>& numbers) {
    MeshChunkPayload out;
    out.U32(static_cast<uint32_t>(numbers.size()));
    for (uint32_t n : numbers) {
        out.U32(n);
    }
    return out.Take();
}

std::vector<uint8_t> MapContentsWriter::ObjectsPayload(const std::vector<ObjectEntry>& entries) {
    MeshChunkPayload out;
    out.U32(static_cast<uint32_t>(entries.size()));
    for (const ObjectEntry& o : entries) {
        // For example nameIndex 3 and properNamePlusOne 5 make 0x00050003, stored as 03 00 05 00.
        out.U32(uint32_t(o.nameIndex) | (uint32_t(o.properNamePlusOne) << 16));
        out.Floats({o.position[0], o.position[1], o.position[2]});
        out.Floats({o.scale[0], o.scale[1], o.scale[2]});
        out.I32(o.orientation[0]).I32(o.orientation[1]).I32(o.orientation[2]);
    }
    return out.Take();
}

// The chunks for empty lists are added too, holding just a zero count.
ChunkWriter MapContentsWriter::Chunks() const {
    ChunkWriter writer;
    writer.AddChunk("map_header", 1, 0, HeaderPayload(waterLevel, headerValue));
    writer.AddChunk("map_names", 1, 0, StringsPayload(names));
    writer.AddChunk("map_lakes", 1, 0, StringsPayload(lakes));
    writer.AddChunk("map_sections", 1, 0, NumbersPayload(sections));
    writer.AddChunk("map_water", 1, 0, NumbersPayload(water));
    writer.AddChunk("map_objects", 1, 0, ObjectsPayload(objects));
    return writer;
}

std::vector<uint8_t> MapContentsWriter::Build() const {
    return Chunks().Build();
}

bool MapContentsWriter::Write(const std::string& path) const {
    return Chunks().Write(path);
}

}  // namespace mapcontentswriter
