/*
 * Turns a database's records into command lines for the global CommandParser. In text mode a
 * record is a script file run by name; otherwise the constructor loads a string table, a word
 * stream and a map of records, and loading a record walks the stream from its first word.
 * ParseLine builds a stream of the same layout in memory, adding strings to the table as they
 * first appear. The table keeps one zero beyond its counted length, so a string read from an
 * offset below that length ends inside the buffer.
 */
#include "core/engine3d/AsciiDatabase.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Output.h"
#include "core/engine3d/CommandParser.h"
#include "core/engine3d/TokenList.h"
#include "core/files/AdbPayload.h"
#include "core/files/ChunkFile.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {
// Read by the one-argument constructor only, so a later change doesn't switch the mode of a
// database that exists already.
uint32_t g_engineFlags = 0;

std::string FoldLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}
}  // namespace FILE_LOCAL
}  // namespace

void AsciiDatabase::SetEngineFlags(uint32_t flags) {
    FILE_LOCAL::g_engineFlags = flags;
}

uint32_t AsciiDatabase::GetEngineFlags() {
    return FILE_LOCAL::g_engineFlags;
}

AsciiDatabase::AsciiDatabase(const char* name)
    : AsciiDatabase(name, (FILE_LOCAL::g_engineFlags & kTextModeFlag) != 0, {}) {}

AsciiDatabase::AsciiDatabase(const char* name, bool textMode, std::string rootDirectory)
    : textMode_(textMode),
      name_(InternName(name)),
      beginCommand_(StringRef::NullName()),
      rootDirectory_(std::move(rootDirectory)) {
    // The guard zero must exist before anything is loaded: it makes TableText a valid empty string
    // while stringTableLength_ is still 0.
    stringTable_.Resize(1);
    if (!textMode_) {
        ReadCompiled();
    }
}

AsciiDatabase::~AsciiDatabase() = default;

std::string AsciiDatabase::Folder() const {
    return rootDirectory_.empty() ? std::string(".") : rootDirectory_;
}

void AsciiDatabase::ReadCompiled() {
    const std::string name = name_.c_str();
    if (!platform::os::IsSafeContentName(name)) {
        return;
    }
    ChunkFile file(InternName((name + ".adb").c_str()), true);
    uint8_t major = 0;
    uint8_t minor = 0;
    if (!file.IsLoaded() || !file.FindChunk("asciidatabase", major, minor)) {
        return;
    }
    AdbPayload adb;
    // A failed parse is logged but doesn't end the load: what the payload holds by then is still
    // taken over below.
    if (!adb.Parse(file.Reader().GetCursor(), file.Reader().GetBytesLeft())) {
        EngineLogFile::Printf("AsciiDatabase::AsciiDatabase: %s.adb: %s.\n", name.c_str(),
                              adb.error.c_str());
    }
    file.Release();
    if (adb.hasBeginCommand) {
        beginCommand_ = InternName(adb.beginCommand.c_str());
    }
    // The table as read plus its guard zero, and the words, move into
    // buffers of the engine memory manager.
    if (adb.table.empty()) {
        adb.table.push_back(0);
    }
    if (!stringTable_.Assign(adb.table.data(), adb.table.size()) ||
        !words_.Assign(adb.words.data(), adb.words.size() * sizeof(int32_t))) {
        // Back to an empty database. The length, the word count and the records are set only after
        // both copies succeed, so they are still zero and empty here.
        stringTable_.Assign("", 1);
        words_.Release();
        return;
    }
    stringTableLength_ = static_cast<int>(adb.tableSize);
    wordCount_ = adb.words.size();
    // The map key comes from the string table itself; when a name occurs twice, the later entry
    // replaces the earlier one.
    for (const auto& [nameOffset, firstWord] : adb.records) {
        records_[InternName(TableText() + nameOffset)] =
            Record{static_cast<int>(nameOffset), static_cast<int>(firstWord)};
    }
}

// The index counts words, not bytes, and must be below wordCount_, which callers check. The copy
// avoids reading an int32_t through a byte pointer.
int32_t AsciiDatabase::WordAt(size_t index) const {
    int32_t word = 0;
    std::memcpy(&word, words_.Data() + index * sizeof(int32_t), sizeof(word));
    return word;
}

bool AsciiDatabase::GetRecordEntry(StringRef name, int& nameOffset, int& firstWord) const {
    auto it = records_.find(name);
    if (it == records_.end()) {
        return false;
    }
    nameOffset = it->second.nameOffset;
    firstWord = it->second.firstWord;
    return true;
}

bool AsciiDatabase::LoadRecord(StringRef name, void* /*context*/) {
    CommandParser* parser = CommandParser::GetGlobal();
    if (textMode_) {
        const std::string db = name_.c_str();
        const std::string record = name.c_str();
        // A record name never leads out of the database's folder.
        if (!platform::os::IsSafeContentName(db) || !platform::os::IsSafeContentName(record)) {
            EngineLogFile::Printf("AsciiDatabase::LoadRecord: refusing record '%s' of %s.\n",
                                  record.c_str(), db.c_str());
            // In text mode the result is true even when the name is refused or the script can't be
            // read, so it doesn't tell whether anything ran.
            return true;
        }
        // Database "fx" and record "spark" give "fx/fx_spark.lst". If the lookup finds no such
        // file, the plain joined path is tried instead.
        const std::string relative = db + "/" + db + "_" + record + ".lst";
        const std::string path =
            platform::os::FindContentPath(Folder(), relative).value_or(Folder() + "/" + relative);
        if (parser) {
            parser->ExecuteFile(path.c_str(), true);
        }
        return true;
    }
    auto it = records_.find(name);
    if (it == records_.end()) {
        return false;
    }
    const Record record = it->second;
    Replay(name, record);
    return true;
}

// Replays one record from the word stream. A line is a word count followed by that many string
// table offsets, and a count of 0 ends the record: with the table "color", "red" (offsets 0 and
// 6), the words 2, 0, 6, 0 run "color red" and stop. The begin line isn't in the stream, so it is
// rebuilt from the begin command and the record's name and sent first.
void AsciiDatabase::Replay(StringRef name, const Record& record) {
    CommandParser* parser = CommandParser::GetGlobal();
    if (!parser) {
        return;
    }
    const char* beginLine[2] = {beginCommand_.c_str(), name.c_str()};
    parser->ExecuteTokens(beginCommand_, 2, beginLine);
    const char* strings[kMaxLineTokens];
    const size_t size = wordCount_;
    // A negative index becomes the stream's end, so the loop is skipped and the record is reported
    // as damaged. Reaching the end without a closing 0 is reported too.
    size_t i = static_cast<size_t>(record.firstWord < 0 ? size : record.firstWord);
    while (i < size) {
        const int32_t count = WordAt(i++);
        if (count == 0) {
            return;
        }
        // Comparing with the words left, not adding count to i, keeps the check free of overflow
        // and the reads below inside the stream.
        if (count < 0 || static_cast<size_t>(count) > size - i) {
            break;
        }
        // The strings array has no room for such a line; stepping over its words leaves i on the
        // next line's count.
        if (count > kMaxLineTokens) {
            i += static_cast<size_t>(count);
            continue;
        }
        bool inside = true;
        for (int32_t k = 0; k < count; ++k) {
            // As unsigned, a negative offset becomes huge (-1 is 4294967295), so one comparison
            // covers both ends. After the first bad offset the rest of the line is null and the
            // line isn't run.
            const uint32_t offset = static_cast<uint32_t>(WordAt(i + k));
            inside = inside && offset < static_cast<uint32_t>(stringTableLength_);
            strings[k] = inside ? TableText() + offset : nullptr;
        }
        i += static_cast<size_t>(count);
        if (!inside) {
            break;
        }
        // The result is ignored: a line whose first word isn't registered does nothing and the
        // replay goes on.
        parser->ExecuteTokens(InternName(strings[0]), count, strings);
    }
    EngineLogFile::Printf("AsciiDatabase::LoadRecord: damaged lines in record %s of %s.\n",
                          name.c_str(), name_.c_str());
}

std::vector<std::string> AsciiDatabase::ListScripts() const {
    std::vector<std::string> names;
    const std::string db = name_.c_str();
    if (!platform::os::IsSafeContentName(db)) {
        return names;
    }
    const std::optional<std::string> folder = platform::os::FindContentPath(Folder(), db);
    if (!folder) {
        return names;
    }
    for (const platform::os::DirectoryEntry& entry : platform::os::ListDirectory(*folder)) {
        const std::string lower = FILE_LOCAL::FoldLower(entry.name);
        // The size test drops a file named just ".lst". The folded name serves only for the test;
        // the name is returned as spelled on disk, since it is used to open the file.
        if (!entry.isDirectory && lower.size() > 4 && lower[0] != '.' &&
            lower.compare(lower.size() - 4, 4, ".lst") == 0) {
            names.push_back(entry.name);
        }
    }
    return names;
}

bool AsciiDatabase::LoadAllRecords(void* context) {
    if (textMode_) {
        CommandParser* parser = CommandParser::GetGlobal();
        const std::optional<std::string> folder =
            platform::os::FindContentPath(Folder(), name_.c_str());
        for (const std::string& script : ListScripts()) {
            if (parser && folder) {
                parser->ExecuteFile((*folder + "/" + script).c_str(), true);
            }
        }
        return true;
    }
    // The names are collected first, so the map isn't being walked while command handlers run.
    std::vector<StringRef> names;
    for (const auto& [name, record] : records_) {
        names.push_back(name);
    }
    for (StringRef name : names) {
        LoadRecord(name, context);
    }
    return true;
}

void AsciiDatabase::ListRecords(const char* prefix, std::vector<StringRef>& names) const {
    const std::string wanted = prefix ? prefix : "";
    if (!textMode_) {
        for (const auto& [name, record] : records_) {
            if (strncasecmp(name.c_str(), wanted.c_str(), wanted.size()) == 0) {
                names.push_back(name);
            }
        }
        return;
    }
    const std::string head = std::string(name_.c_str()) + "_";
    const std::string full = head + wanted;
    for (const std::string& script : ListScripts()) {
        const std::string lower = FILE_LOCAL::FoldLower(script);
        // For database "fx" and prefix "sp", "FX_Spark.lst" folds to 12 characters, enough for
        // "fx_sp" plus the extension, and gives 12 - 3 - 4 = 5 characters from position 3:
        // "spark". The extra 4 keeps the prefix from matching into the extension. Names found this
        // way are lower case, while compiled ones keep their spelling.
        if (lower.size() >= full.size() + 4 &&
            strncasecmp(lower.c_str(), full.c_str(), full.size()) == 0) {
            names.push_back(
                InternName(lower.substr(head.size(), lower.size() - head.size() - 4).c_str()));
        }
    }
}

// Returns the offset of a string equal to token, case ignored, and appends the token if there is
// none. The first spelling added is therefore the one later uses share.
int AsciiDatabase::StringOffset(const std::string& token) {
    int pos = 0;
    while (pos < stringTableLength_) {
        const char* text = TableText() + pos;
        if (strcasecmp(text, token.c_str()) == 0) {
            return pos;
        }
        pos += static_cast<int>(std::strlen(text)) + 1;
    }
    const int offset = stringTableLength_;
    const size_t length = static_cast<size_t>(offset) + token.size() + 1;
    // The token, its zero and the guard zero.
    if (!stringTable_.Resize(length + 1)) {
        return 0;
    }
    // Data() is asked for after the resize, which may have moved the buffer. With a length of 6
    // and the token "red", the text goes to 6, its zero to 9, the guard to 10, and the new length
    // is 10.
    std::memcpy(stringTable_.Data() + offset, token.data(), token.size());
    stringTable_.Data()[offset + token.size()] = 0;
    stringTable_.Data()[length] = 0;
    stringTableLength_ = static_cast<int>(length);
    std::printf("Adding New String Token: %s\n", token.c_str());
    return offset;
}

void AsciiDatabase::ParseLine(const char* line) {
    const TokenList tokens(line ? line : "");
    if (tokens.Count() == 0) {
        return;
    }
    if (strcasecmp(tokens.At(0), beginCommand_.c_str()) != 0) {
        builtWords_.push_back(tokens.Count());
        for (int i = 0; i < tokens.Count(); ++i) {
            builtWords_.push_back(StringOffset(tokens.At(i)));
        }
        return;
    }
    // Closes the lines of the record before. It is written for the first begin line as well, so
    // the first record of an empty stream starts at index 1, and also for a malformed begin line,
    // which registers no record.
    builtWords_.push_back(0);
    if (tokens.Count() != 2) {
        EngineLogFile::Printf(
            "AsciiDatabase::ParseLine: Unable to process line '%s', invalid number or arguments "
            "%d.\n",
            line, tokens.Count());
        return;
    }
    // The size now is the index where the next line's count will go. A repeated name points to its
    // latest lines.
    records_[InternName(tokens.At(1))] =
        Record{StringOffset(tokens.At(1)), static_cast<int>(builtWords_.size())};
}

}  // namespace engine3d
