#pragma once
// Shared helpers of the zone data tests: a log sink that keeps every line,
// and map contents files written with our map contents writer.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chunkwriter/ChunkWriter.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/files/DataBaseManager.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "support/AssetTestFolder.h"

namespace zonetest {

class LineSink : public LogDevice {
public:
    void Write(const LogMessage& message) override {
        lines.push_back(message.levelName + "|" + message.category + "|" + message.source + "|" +
                        message.text);
    }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& line : lines) {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> lines;
};

// Installs a LineSink as the default log device for the life of the object.
class CapturedLog {
public:
    CapturedLog() {
        struct Factory : LogDeviceFactory {
            std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
                return std::make_unique<LineSink>();
            }
        };
        LogDeviceManager::Destroy();
        LogDeviceManager::Get()->RegisterFactory(9261, std::make_unique<Factory>());
        LogDeviceManager::Get()->CreateLogDevice("zone-data-sink", 9261, {});
        LogDeviceManager::Get()->SetDefaultDevice("zone-data-sink");
        sink = static_cast<LineSink*>(LogDeviceManager::Get()->FindLogDevice("zone-data-sink"));
    }
    ~CapturedLog() { LogDeviceManager::Destroy(); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    LineSink* sink = nullptr;
};

// Little-endian payload builder.
class Payload {
public:
    Payload& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Payload& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Payload& F32(float f) {
        uint32_t v = 0;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Payload& Str(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// A test's shorthand for an object record: unit scale, a quarter turn about z.
struct ContentsObject {
    uint16_t nameIndex;
    uint16_t properNamePlusOne;
    float position[3];
};

inline std::vector<mapcontentswriter::ObjectEntry> ObjectEntries(
    const std::vector<ContentsObject>& objects) {
    std::vector<mapcontentswriter::ObjectEntry> entries;
    for (const auto& o : objects) {
        mapcontentswriter::ObjectEntry e;
        e.nameIndex = o.nameIndex;
        e.properNamePlusOne = o.properNamePlusOne;
        for (int i = 0; i < 3; ++i) {
            e.position[i] = o.position[i];
        }
        e.orientation[2] = 4096;
        entries.push_back(e);
    }
    return entries;
}

inline Payload ObjectsPayload(const std::vector<ContentsObject>& objects) {
    Payload p;
    p.bytes = mapcontentswriter::MapContentsWriter::ObjectsPayload(ObjectEntries(objects));
    return p;
}

inline Payload NamesPayload(const std::vector<std::string>& names) {
    Payload p;
    p.bytes = mapcontentswriter::MapContentsWriter::StringsPayload(names);
    return p;
}

// A complete contents file: header, names, no lakes, sections, water, objects.
inline std::vector<uint8_t> ContentsFile(const std::vector<std::string>& names,
                                         const std::vector<ContentsObject>& objects) {
    mapcontentswriter::MapContentsWriter writer;
    writer.waterLevel = 12.5f;
    writer.headerValue = 7;
    writer.names = names;
    writer.sections = {33, 1023};
    writer.water = {5};
    writer.objects = ObjectEntries(objects);
    return writer.Build();
}

// A content folder served by the asset database for the life of the object.
class ContentFolder {
public:
    ContentFolder() {}
    ~ContentFolder() { DataBaseManager::DestroyInstance(); }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        folder.Write(name, bytes);
    }
    void Write(const std::string& name, const std::string& text) { folder.Write(name, text); }
    // Opens the database over the folder once every file is written.
    void Open() {
        DataBaseManager& db = DataBaseManager::CreateInstance(folder.Path());
        db.allowLooseReads = true;
    }

    AssetTestFolder folder;
};

}  // namespace zonetest
