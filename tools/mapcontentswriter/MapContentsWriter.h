#pragma once
// Writes a map's contents file: a version 1.0 "map_header" chunk (water
// level, header word), then "map_names", "map_lakes", "map_sections",
// "map_water" and "map_objects", each a 32-bit count and its entries.
// Numbers are little-endian; strings end in a zero byte.
#include <cstdint>
#include <string>
#include <vector>

class ChunkWriter;

namespace mapcontentswriter {

// One 40-byte object record: the name reference (type name index in the
// low 16 bits, proper name index + 1 in the high 16, 0 for none), position,
// scale and angles (16384 units per turn).
struct ObjectEntry {
    uint16_t nameIndex = 0;
    uint16_t properNamePlusOne = 0;
    float position[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
    int32_t orientation[3] = {0, 0, 0};
};

class MapContentsWriter {
public:
    // The index of the name, added at the end when it is new.
    uint16_t AddName(const std::string& name);
    // Adds an object of the type (and proper name, empty for none) and
    // returns its record.
    ObjectEntry& AddObject(const std::string& typeName, float x, float y, float z,
                           const std::string& properName = {});

    std::vector<uint8_t> Build() const;
    bool Write(const std::string& path) const;

    // The payloads of single chunks, for files built chunk by chunk.
    static std::vector<uint8_t> HeaderPayload(float waterLevel, uint32_t headerValue);
    static std::vector<uint8_t> StringsPayload(const std::vector<std::string>& strings);
    static std::vector<uint8_t> NumbersPayload(const std::vector<uint32_t>& numbers);
    static std::vector<uint8_t> ObjectsPayload(const std::vector<ObjectEntry>& objects);

    float waterLevel = 0.0f;
    uint32_t headerValue = 0;
    std::vector<std::string> names;
    std::vector<std::string> lakes;
    // Terrain tile numbers (row * 32 + column) and ocean tile numbers.
    std::vector<uint32_t> sections;
    std::vector<uint32_t> water;
    std::vector<ObjectEntry> objects;

private:
    ChunkWriter Chunks() const;
};

}  // namespace mapcontentswriter
