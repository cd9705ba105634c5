#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine3d/AsciiDatabaseBuffer.h"
#include "core/engine3d/ParseCallback.h"
#include "core/text/StringRef.h"

namespace engine3d {

// An engine database (materials, effects, ...) whose records are replayed
// through the engine's CommandParser: from loose "./<db>/<db>_<record>.lst"
// scripts in text mode, else from the compiled "<db>.adb" file read through
// the engine's file services (the asset database).  The string table and the
// loaded words live in buffers of the engine memory manager.
class AsciiDatabase : public ParseCallback {
public:
    // Bit of the engine's flag word that selects text mode.
    static constexpr uint32_t kTextModeFlag = 0x8000;
    // Stored lines of more words than this are skipped at replay.
    static constexpr int kMaxLineTokens = 31;

    // Text mode when kTextModeFlag is set in the engine flag word.
    explicit AsciiDatabase(const char* name);
    // Loose folders are found below rootDirectory (the current directory
    // when empty); the ".adb" file always comes from the asset database.
    AsciiDatabase(const char* name, bool textMode, std::string rootDirectory);
    virtual ~AsciiDatabase();
    AsciiDatabase(const AsciiDatabase&) = delete;
    AsciiDatabase& operator=(const AsciiDatabase&) = delete;

    // The engine's flag word as far as databases read it.
    static void SetEngineFlags(uint32_t flags);
    static uint32_t GetEngineFlags();

    // Text mode: runs the record's script (true). Compiled: false when the
    // record is unknown, else replays its begin line and stored lines.
    bool LoadRecord(StringRef name, void* context);
    bool LoadAllRecords(void* context);
    // Appends the records whose names begin with prefix (case ignored).
    void ListRecords(const char* prefix, std::vector<StringRef>& names) const;
    // Adds one line to the built word stream (compiling in memory).
    void ParseLine(const char* line) override;

    bool IsTextMode() const { return textMode_; }
    StringRef GetName() const { return name_; }
    StringRef GetBeginCommand() const { return beginCommand_; }
    size_t GetRecordCount() const { return records_.size(); }
    const std::vector<int32_t>& GetBuiltWords() const { return builtWords_; }
    // The string table with its closing guard byte.
    std::string_view GetStringTable() const {
        return std::string_view(reinterpret_cast<const char*>(stringTable_.Data()),
                                stringTable_.Size());
    }
    // The words loaded from the ".adb" file.
    size_t GetLoadedWordCount() const { return wordCount_; }
    const AsciiDatabaseBuffer& GetStringTableBuffer() const { return stringTable_; }
    const AsciiDatabaseBuffer& GetWordBuffer() const { return words_; }
    // The record's {name offset, first word index}; false when unknown.
    bool GetRecordEntry(StringRef name, int& nameOffset, int& firstWord) const;

private:
    struct Record {
        int nameOffset;
        int firstWord;
    };

    void ReadCompiled();
    int32_t WordAt(size_t index) const;
    const char* TableText() const { return reinterpret_cast<const char*>(stringTable_.Data()); }
    void Replay(StringRef name, const Record& record);
    int StringOffset(const std::string& token);
    std::string Folder() const;
    std::vector<std::string> ListScripts() const;

    bool textMode_;
    StringRef name_;
    StringRef beginCommand_;
    std::string rootDirectory_;
    // The string table; it ends with one extra zero byte past
    // stringTableLength_, so every string ends inside it.
    int stringTableLength_ = 0;
    AsciiDatabaseBuffer stringTable_;
    std::vector<int32_t> builtWords_;
    AsciiDatabaseBuffer words_;
    size_t wordCount_ = 0;
    std::map<StringRef, Record> records_;
};

}  // namespace engine3d
