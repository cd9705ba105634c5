#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Compiles console-line records into the "asciidatabase" chunk of a ".adb"
// file: the begin command, a string table holding each token text once
// (letter case ignored, first spelling kept), the record entries {name
// offset, first word index} and the line stream (per line a token count and
// the tokens' offsets; each record's lines end with a count of 0). Lines are
// split into tokens by the console's rules, so a compiled record replays the
// same words as its loose file.
class DbCompiler {
public:
    explicit DbCompiler(std::string beginCommand);

    // Starts a record: the lines added next belong to it. A record of the same
    // name added earlier is replaced in the index.
    void BeginRecord(std::string_view name);
    // Adds one line. Empty lines add nothing. A line whose first word is the
    // begin command starts the record named by its second word (a begin line
    // of another size is refused: false). Other lines go to the current
    // record; without one the line is refused (false).
    bool AddLine(std::string_view line);
    // Adds a loose record file: starts the record recordName and adds every
    // line; a first line that is the begin line is the record's start.
    void AddRecordText(std::string_view recordName, std::string_view text);
    // Adds every "<section>_<record>.lst" file of folder (names compared
    // without regard to case), in name order. False when the folder can't be
    // listed or a file can't be read.
    bool AddFolder(const std::string& folder, const std::string& section);

    // The chunk's payload and the whole chunk file around it.
    std::vector<uint8_t> BuildPayload() const;
    std::vector<uint8_t> BuildFile() const;
    bool Write(const std::string& path) const;

    // The offset of a token's text in the string table, adding it when new.
    uint32_t Offset(std::string_view token);

    size_t GetRecordCount() const { return records_.size(); }
    const std::vector<std::string>& GetWarnings() const { return warnings_; }

    // A chunk file holding one chunk named name with payload (for tools and
    // tests that build their own payloads).
    static std::vector<uint8_t> WrapChunk(std::string_view name,
                                          const std::vector<uint8_t>& payload);
    static void AppendU32(std::vector<uint8_t>& out, uint32_t value);

private:
    struct Record {
        uint32_t nameOffset;
        uint32_t firstWord;
    };

    void EndRecord();
    static std::string FoldLower(std::string_view text);

    std::string beginCommand_;
    std::vector<char> table_;
    std::unordered_map<std::string, uint32_t> offsets_;  // keyed by lower-case text
    std::vector<Record> records_;
    std::vector<uint32_t> words_;
    bool inRecord_ = false;
    std::vector<std::string> warnings_;
};
