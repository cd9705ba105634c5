#include "mapcontentswriter/MapContentsWriter.h"

#include <cstring>

#include "chunkwriter/ChunkWriter.h"

namespace mapcontentswriter {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutF32(std::vector<uint8_t>& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

}  // namespace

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
        entry.properNamePlusOne = static_cast<uint16_t>(AddName(properName) + 1);
    }
    entry.position[0] = x;
    entry.position[1] = y;
    entry.position[2] = z;
    objects.push_back(entry);
    return objects.back();
}

std::vector<uint8_t> MapContentsWriter::HeaderPayload(float level, uint32_t value) {
    std::vector<uint8_t> out;
    PutF32(out, level);
    PutU32(out, value);
    return out;
}

std::vector<uint8_t> MapContentsWriter::StringsPayload(const std::vector<std::string>& strings) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> MapContentsWriter::NumbersPayload(const std::vector<uint32_t>& numbers) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(numbers.size()));
    for (uint32_t n : numbers) {
        PutU32(out, n);
    }
    return out;
}

std::vector<uint8_t> MapContentsWriter::ObjectsPayload(const std::vector<ObjectEntry>& entries) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const ObjectEntry& o : entries) {
        PutU32(out, uint32_t(o.nameIndex) | (uint32_t(o.properNamePlusOne) << 16));
        for (float v : o.position) {
            PutF32(out, v);
        }
        for (float v : o.scale) {
            PutF32(out, v);
        }
        for (int32_t v : o.orientation) {
            PutU32(out, static_cast<uint32_t>(v));
        }
    }
    return out;
}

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
