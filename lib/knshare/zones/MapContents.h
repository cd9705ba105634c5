#pragma once
#include <cstdint>
#include <vector>

#include "core/engine3d/ParseCallback.h"
#include "core/text/StringRef.h"

class ChunkedData;

// One object of a map: its guid, type name and proper name (indexes into
// MapContents::names), placement in world coordinates, scale and angles
// (16384 units per turn).
struct MapObjectRecord {
    uint32_t guid = 0;             // 0 for objects of the contents file
    uint16_t nameIndex = 0;        // type name
    uint16_t properNameIndex = 0;  // proper name index + 1; 0 for none
    float position[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
    int32_t orientation[3] = {0, 0, 0};
    // The record's place in its list, from 1, counting the records before it
    // that were skipped as unreadable (0: not known).  A map's running guids
    // follow it, so a bad record never shifts the guids after it.
    uint32_t ordinal = 0;
};

// What a map consists of, read from "contents_<map>.mpo" (a chunk file) and
// "groundcover_<map>.lst" (lines of "kne_exactobject" commands).  Every
// position is shifted by the map offset while reading.  Readers use the
// fields directly.
class MapContents final : public engine3d::ParseCallback {
public:
    static constexpr uint32_t kObjectRecordSize = 40;
    static constexpr int kMaxLineTokens = 64;
    static constexpr int kMinObjectTokens = 12;

    MapContents(StringRef mapName, float offsetX, float offsetY);
    ~MapContents() = default;
    MapContents(const MapContents&) = delete;
    MapContents& operator=(const MapContents&) = delete;

    // Reads the contents file (unless groundCoverOnly is set), then the
    // ground-cover list.  False when the contents file of a full read is
    // missing, has no version 1.0 header or does not hold what it declares;
    // a missing ground-cover list is an empty list.
    bool Load(int32_t groundCoverOnly);
    // One line of the ground-cover list.
    void ParseLine(const char* line) override;

    // The name at index, or the null name when index is out of range.
    StringRef GetName(uint32_t index) const;

    int32_t groundCoverOnly = 0;
    StringRef mapName;
    float waterLevel = 0.0f;
    uint32_t headerValue = 0;
    std::vector<StringRef> names;
    std::vector<StringRef> lakes;
    std::vector<uint32_t> sections;
    std::vector<uint32_t> water;
    std::vector<MapObjectRecord> objects;
    std::vector<MapObjectRecord> groundCoverObjects;
    bool fullRead = false;
    float mapOffset[2] = {0, 0};

private:
    bool LoadContentsFile();
    void LoadGroundCover();
    bool ReadStrings(ChunkedData& file, const char* chunk, std::vector<StringRef>& out);
    bool ReadNumbers(ChunkedData& file, const char* chunk, std::vector<uint32_t>& out);
    bool ReadObjects(ChunkedData& file);
    bool ReadCount(ChunkedData& file, const char* chunk, uint32_t& count);
    // The declared count, or fewer when the chunk can't hold it (logged).
    uint32_t CapCount(ChunkedData& file, const char* chunk, uint32_t count, uint32_t entrySize);
    uint16_t IndexOfName(StringRef name);
    // Object lines of the ground-cover list seen so far, skipped ones too.
    uint32_t groundCoverLines_ = 0;
    bool HasSafeMapName() const;
};
