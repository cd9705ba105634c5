#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

// Indexes one section of the client's text databases and loads a record on
// demand by replaying its console lines. A section is either loose text, one
// "<section>_<record>.lst" file per record in the folder named after the
// section, or one compiled "<section>.adb" chunk file whose "asciidatabase"
// chunk holds a string table and every record's lines as token offsets.
class AsciiDatabaseReader {
public:
    // Nested record loads (a record whose lines load another record) deeper
    // than this are refused.
    static constexpr int kMaxNestedLoads = 32;

    // Picks the begin command of the section and builds the index. Loose
    // folders are looked up below rootDirectory (the current directory when
    // empty); the process's current directory is never changed. The compiled
    // "<section>.adb" file is read through the asset database.
    explicit AsciiDatabaseReader(StringRef section, std::string rootDirectory = {});
    ~AsciiDatabaseReader();
    AsciiDatabaseReader(const AsciiDatabaseReader&) = delete;
    AsciiDatabaseReader& operator=(const AsciiDatabaseReader&) = delete;

    // Rebuilds the index from the section's storage; returns the loaded flag.
    // Refused (nothing changes) while one of this reader's records replays.
    bool BuildIndex();

    // False when name is not indexed; else replays the record and gives true.
    bool LoadRecord(StringRef name);
    // Loads every indexed record in index order; returns their number.
    int LoadAllRecords();
    // Appends every record name in index order; returns the number appended.
    int ListRecordNames(std::vector<StringRef>& names) const;

    // Spellings other components use.
    int LoadAll() { return LoadAllRecords(); }
    int GetRecordNames(std::vector<StringRef>& names) const { return ListRecordNames(names); }

    bool IsLoaded() const { return loaded_; }
    bool HasRecord(StringRef name) const { return index_.count(name) != 0; }
    size_t GetRecordCount() const { return index_.size(); }
    StringRef GetSectionName() const { return section_; }
    StringRef GetBeginCommand() const { return beginCommand_; }

    // Reads the payload of an "asciidatabase" chunk into the index (used by
    // BuildIndex; exposed so that damaged payloads can be checked directly).
    // Every count and offset is checked against the payload's size; what was
    // read before a fault stays indexed and the result is false.
    bool ReadCompiled(const uint8_t* payload, size_t size);

    // The begin command of a section from the section table (case ignored);
    // the empty name for a section that is not listed.
    static StringRef BeginCommandForSection(StringRef section);

    // The process-wide loose-text switch: true reads ".lst" folders, false
    // compiled ".adb" files.
    static bool IsLooseText();
    static void SetLooseText(bool loose);
    // Start-up's choice: compiled when "startup.pak" or else "game_objects.adb"
    // exists in directory, else loose text. Sets and returns the switch.
    static bool DetectLooseText(const std::string& directory);

private:
    struct RecordEntry {
        uint32_t nameOffset = 0;
        uint32_t firstWord = 0;
        std::optional<std::string> text;  // the whole loose file
    };

    void Clear();
    bool BuildLooseIndex();
    bool BuildCompiledIndex();
    void ReplayCompiled(StringRef name, const RecordEntry& entry);
    const char* StringAt(uint32_t offset) const;
    std::string SectionFolder() const;

    bool loaded_ = false;
    int replaying_ = 0;
    StringRef section_;
    StringRef beginCommand_;
    std::string rootDirectory_;
    // The table as read, followed by one zero byte so every string ends.
    std::vector<char> stringTable_;
    int32_t stringTableSize_ = 0;
    std::vector<int32_t> words_;
    std::map<StringRef, RecordEntry> index_;
};
