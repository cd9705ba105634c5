/*
 * Reads a map's contents file chunk by chunk and then its ground-cover list line by line into
 * public lists. Load runs both steps, and ParseLine receives each ground-cover line. Object
 * records refer to names by index, so the names must be read before the objects, and ground cover
 * adds its own names to the same list. Damaged input is logged and what could be read is kept. The
 * lists are only appended to, so a second Load on the same object adds to the first one's records.
 */
#include "knshare/zones/MapContents.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"

namespace {
namespace FILE_LOCAL {

// The chunks after the header, in the order they are read.
enum class ChunkKind { Names, Lakes, Sections, Water, Objects };

struct ChunkEntry {
    const char* name;
    ChunkKind kind;
};

// Names stand before objects because ReadObjects skips a record whose indexes lie outside the
// names read so far.
const ChunkEntry kChunks[] = {
    {"map_names", ChunkKind::Names},       {"map_lakes", ChunkKind::Lakes},
    {"map_sections", ChunkKind::Sections}, {"map_water", ChunkKind::Water},
    {"map_objects", ChunkKind::Objects},
};

}  // namespace FILE_LOCAL
}  // namespace

MapContents::MapContents(StringRef name, float offsetX, float offsetY) : mapName(name) {
    mapOffset[0] = offsetX;
    mapOffset[1] = offsetY;
}

StringRef MapContents::GetName(uint32_t index) const {
    return index < names.size() ? names[index] : StringRef::NullName();
}

// The name becomes part of two file names, so path separators, control characters and any ".." are
// refused; "a..b" fails too. Bytes from 0x80 up pass.
bool MapContents::HasSafeMapName() const {
    const char* text = mapName.c_str();
    if (mapName.IsNull() || text[0] == '\0' || std::strstr(text, "..") != nullptr) {
        return false;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        // Where char is signed, bytes from 0x80 up would be negative without the cast and would
        // fail the test against 0x20.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

// A refused name stops both reads. After that the ground cover is read even when the contents file
// failed, and the result speaks for the contents file alone.
bool MapContents::Load(int32_t groundCoverOnlyArgument) {
    groundCoverOnly = groundCoverOnlyArgument;
    if (!HasSafeMapName()) {
        klog::Error("MapContents", "Load", "Map name '%s' can't name a contents file",
                    mapName.c_str());
        return false;
    }
    bool result = true;
    if (groundCoverOnly == 0) {
        result = LoadContentsFile();
    }
    // Must be set before the ground cover is read, since ParseLine picks the target list by it.
    fullRead = groundCoverOnly == 0;
    LoadGroundCover();
    return result;
}

bool MapContents::LoadContentsFile() {
    char fileName[512];
    std::snprintf(fileName, sizeof fileName, "contents_%s.mpo", mapName.c_str());
    AssetFile file(InternName(fileName), true);
    if (!file.IsLoaded()) {
        klog::Error("MapContents", "Load", "Couldn't read '%s'", fileName);
        return false;
    }
    uint8_t major = 0;
    uint8_t minor = 0;
    // Only the header's version is checked. The later FindChunk calls overwrite both numbers and
    // nothing looks at them.
    if (!file.FindChunk("map_header", major, minor) || major != 1 || minor != 0) {
        klog::Error("MapContents", "Load", "'%s' has no map header of version 1.0", fileName);
        return false;
    }
    if (!file.Reader().ReadFloat(waterLevel) || !file.Reader().ReadU32(headerValue)) {
        klog::Error("MapContents", "Load", "The map header of '%s' is cut short", fileName);
        return false;
    }
    bool result = true;
    for (const auto& chunk : FILE_LOCAL::kChunks) {
        // If no chunks are left, the walk ends without an error: a file that stops after
        // "map_sections" leaves water and objects empty and still counts as read.
        if (!file.FindChunk(chunk.name, major, minor)) {
            // A chunk that does not fit in the file ends the walk early.
            if (file.GetChunksLeft() > 0) {
                klog::Error("MapContents", "Load", "'%s' is truncated before its '%s' chunk",
                            fileName, chunk.name);
                result = false;
            }
            break;
        }
        bool read = true;
        switch (chunk.kind) {
            case FILE_LOCAL::ChunkKind::Names:
                read = ReadStrings(file, chunk.name, names);
                break;
            case FILE_LOCAL::ChunkKind::Lakes:
                read = ReadStrings(file, chunk.name, lakes);
                break;
            case FILE_LOCAL::ChunkKind::Sections:
                read = ReadNumbers(file, chunk.name, sections);
                break;
            case FILE_LOCAL::ChunkKind::Water:
                read = ReadNumbers(file, chunk.name, water);
                break;
            case FILE_LOCAL::ChunkKind::Objects:
                read = ReadObjects(file);
                break;
        }
        // A damaged chunk makes the result false, but the chunks after it are still read.
        if (!read) {
            result = false;
        }
    }
    file.Release();
    return result;
}

bool MapContents::ReadCount(ChunkedData& file, const char* chunk, uint32_t& count) {
    if (file.Reader().ReadU32(count)) {
        return true;
    }
    klog::Error("MapContents", "Load", "Chunk '%s' of map '%s' has no count", chunk,
                mapName.c_str());
    return false;
}

// Limits a declared count to what the remaining bytes can hold, so a corrupt count can't drive a
// huge loop. With 100 bytes left and entries of 40, a declared 5 becomes 2. The count itself must
// have been read before, and entrySize must not be 0.
uint32_t MapContents::CapCount(ChunkedData& file, const char* chunk, uint32_t count,
                               uint32_t entrySize) {
    const size_t room = file.Reader().GetBytesLeft() / entrySize;
    if (count <= room) {
        return count;
    }
    klog::Error("MapContents", "Load",
                "Chunk '%s' of map '%s' declares %u entries but holds at most %u", chunk,
                mapName.c_str(), count, static_cast<uint32_t>(room));
    return static_cast<uint32_t>(room);
}

bool MapContents::ReadStrings(ChunkedData& file, const char* chunk, std::vector<StringRef>& out) {
    uint32_t declared = 0;
    if (!ReadCount(file, chunk, declared)) {
        return false;
    }
    // Every string takes at least one byte.
    const uint32_t count = CapCount(file, chunk, declared, 1);
    std::string text;
    for (uint32_t i = 0; i < count; ++i) {
        if (!file.ReadString(text)) {
            klog::Error("MapContents", "Load", "Chunk '%s' of map '%s' ends after %u of %u strings",
                        chunk, mapName.c_str(), i, declared);
            // The strings read before the failure stay in the list.
            return false;
        }
        out.push_back(InternName(text.c_str()));
    }
    // A capped count makes the result false even though each entry that fits was read.
    return count == declared;
}

bool MapContents::ReadNumbers(ChunkedData& file, const char* chunk, std::vector<uint32_t>& out) {
    uint32_t declared = 0;
    if (!ReadCount(file, chunk, declared)) {
        return false;
    }
    const uint32_t count = CapCount(file, chunk, declared, 4);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        // The result needs no check, as CapCount has made sure of four bytes for each entry.
        file.Reader().ReadU32(value);
        out.push_back(value);
    }
    return count == declared;
}

// Reads records of 40 bytes: a 4-byte name reference, then position, scale and orientation of 12
// bytes each. Skipped records are logged but don't make the result false.
bool MapContents::ReadObjects(ChunkedData& file) {
    uint32_t declared = 0;
    if (!ReadCount(file, "map_objects", declared)) {
        return false;
    }
    const uint32_t count = CapCount(file, "map_objects", declared, kObjectRecordSize);
    ByteReader& reader = file.Reader();
    uint32_t skipped = 0;
    for (uint32_t i = 0; i < count; ++i) {
        MapObjectRecord record;
        uint32_t nameReference = 0;
        reader.ReadU32(nameReference);
        for (float& v : record.position) {
            reader.ReadFloat(v);
        }
        for (float& v : record.scale) {
            reader.ReadFloat(v);
        }
        for (int32_t& v : record.orientation) {
            reader.ReadI32(v);
        }
        // The low half is the type name's index, the high half the proper name's index + 1. For
        // example 0x00030005 means type names[5] and proper name names[2].
        record.nameIndex = static_cast<uint16_t>(nameReference & 0xFFFF);
        record.properNameIndex = static_cast<uint16_t>(nameReference >> 16);
        // Set before the check below, so when the second record is skipped the third still gets 3.
        record.ordinal = i + 1;
        // The two limits differ because the proper name is stored as index + 1: there 0 means none
        // and names.size() is the last name.
        if (record.nameIndex >= names.size() || record.properNameIndex > names.size()) {
            ++skipped;
            continue;
        }
        // Only the first two coordinates are shifted; the third stays as read.
        record.position[0] += mapOffset[0];
        record.position[1] += mapOffset[1];
        objects.push_back(record);
    }
    if (skipped > 0) {
        klog::Error("MapContents", "Load",
                    "Skipped %u objects of map '%s' whose names lie outside its %u names", skipped,
                    mapName.c_str(), static_cast<uint32_t>(names.size()));
    }
    return count == declared;
}

void MapContents::LoadGroundCover() {
    // Restarts the ordinals, so the first object line of the list gets 1.
    groundCoverLines_ = 0;
    char fileName[512];
    std::snprintf(fileName, sizeof fileName, "groundcover_%s.lst", mapName.c_str());
    AssetFile file(InternName(fileName), false);
    file.ForEachLine([this](char* line) { ParseLine(line); });
    file.Release();
}

// Finds a name by linear search, or appends it. The index is cut to 16 bits, so the caller must
// check the size of the list first.
uint16_t MapContents::IndexOfName(StringRef name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<uint16_t>(i);
        }
    }
    names.push_back(name);
    return static_cast<uint16_t>(names.size() - 1);
}

// Handles one "kne_exactobject" line: token 1 is the type name, 2 the guid, 3..5 the position,
// 6..8 the scale, 9..11 the orientation and 12 an optional proper name. Other commands and lines
// with fewer than 12 tokens are ignored.
void MapContents::ParseLine(const char* line) {
    // The tokenizer gets a writable copy because the line is const. A line longer than the buffer
    // is cut off.
    char buffer[AssetFile::kLineBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s", line);
    char* tokens[kMaxLineTokens];
    const int count = TokenizeLine(buffer, tokens, kMaxLineTokens);
    if (count < kMinObjectTokens || std::strcmp(tokens[0], "kne_exactobject") != 0) {
        return;
    }
    // Counted before the name limit is tested, so a line dropped there still uses up its ordinal.
    ++groundCoverLines_;
    // Indexes travel in 16 bits (the proper name's as index + 1).
    if (names.size() + 2 > 0xFFFF) {
        klog::Error("MapContents", "ParseLine", "Map '%s' has too many names for its ground cover",
                    mapName.c_str());
        return;
    }
    MapObjectRecord record;
    record.ordinal = groundCoverLines_;
    const StringRef typeName = InternName(tokens[1]);
    // Text that isn't a number reads as 0, here and in the fields below.
    record.guid = static_cast<uint32_t>(std::strtol(tokens[2], nullptr, 10));
    for (int i = 0; i < 3; ++i) {
        record.position[i] = std::strtof(tokens[3 + i], nullptr);
        record.scale[i] = std::strtof(tokens[6 + i], nullptr);
        record.orientation[i] = static_cast<int32_t>(std::strtol(tokens[9 + i], nullptr, 10));
    }
    record.position[0] += mapOffset[0];
    record.position[1] += mapOffset[1];
    const StringRef properName = count > 12 ? InternName(tokens[12]) : StringRef::NullName();
    record.nameIndex = IndexOfName(typeName);
    // A missing proper name is entered as the null name, so this index is never 0. The limit above
    // leaves room for both names: with 65533 present, the new ones get 65533 and 65534, and adding
    // 1 gives 65535, which still fits.
    record.properNameIndex = static_cast<uint16_t>(IndexOfName(properName) + 1);
    // After a full read the ground cover is kept apart from the contents file's objects; otherwise
    // it goes into the objects list itself.
    if (fullRead) {
        groundCoverObjects.push_back(record);
    } else {
        objects.push_back(record);
    }
}
