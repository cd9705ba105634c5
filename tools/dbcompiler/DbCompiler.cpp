/*
 * Turns console-style lines into a compact database: each token becomes an offset into a shared
 * string table, and each line a counted run of offsets in one word stream. Lines arrive through
 * AddLine, directly or by way of AddRecordText and AddFolder, and land in the record begun last.
 * BeginRecord ends the previous record and points the index at the place where the new words
 * start. BuildPayload closes a record that is still open only in its own copy of the stream, so
 * more lines can be added after a build.
 */
#include "dbcompiler/DbCompiler.h"

#include <algorithm>
#include <cstring>

#include "core/text/ArgList.h"
#include "platform/os/File.h"

// An empty begin command switches begin lines off: AddLine and AddRecordText then treat every line
// as content.
DbCompiler::DbCompiler(std::string beginCommand) : beginCommand_(std::move(beginCommand)) {}

// Folds only A to Z, whatever the locale; other bytes pass through unchanged.
std::string DbCompiler::FoldLower(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// Looks up the folded text but stores the token as spelled, so "PLAY" after "Play" returns the
// offset of "Play". The table only grows, so offsets already handed out stay valid.
uint32_t DbCompiler::Offset(std::string_view token) {
    const std::string key = FoldLower(token);
    auto it = offsets_.find(key);
    if (it != offsets_.end()) {
        return it->second;
    }
    const uint32_t offset = static_cast<uint32_t>(table_.size());
    table_.insert(table_.end(), token.begin(), token.end());
    table_.push_back(0);
    offsets_.emplace(key, offset);
    return offset;
}

// A count of 0 can't be mistaken for a line, because lines without tokens are not stored. The flag
// prevents a second terminator.
void DbCompiler::EndRecord() {
    if (inRecord_) {
        words_.push_back(0);
        inRecord_ = false;
    }
}

void DbCompiler::BeginRecord(std::string_view name) {
    // Must run before the word count is taken, or the new record would start at the old one's
    // terminator.
    EndRecord();
    const uint32_t nameOffset = Offset(name);
    const uint32_t firstWord = static_cast<uint32_t>(words_.size());
    // Comparing offsets is enough, as names that differ only in case share one.
    auto same = std::find_if(records_.begin(), records_.end(),
                             [nameOffset](const Record& r) { return r.nameOffset == nameOffset; });
    if (same != records_.end()) {
        // The replaced record's words stay in the stream, but the index no longer points to them.
        same->firstWord = firstWord;
    } else {
        records_.push_back({nameOffset, firstWord});
    }
    inRecord_ = true;
}

bool DbCompiler::AddLine(std::string_view line) {
    const ArgList tokens(line);
    if (tokens.empty()) {
        return true;
    }
    if (!beginCommand_.empty() && FoldLower(tokens[0]) == FoldLower(beginCommand_)) {
        if (tokens.size() != 2) {
            warnings_.push_back("begin line without exactly one record name: " + std::string(line));
            return false;
        }
        BeginRecord(tokens[1]);
        return true;
    }
    if (!inRecord_) {
        warnings_.push_back("line outside any record: " + std::string(line));
        return false;
    }
    // With record "r" begun on an empty table, "say hi hi" adds 3, 2, 6, 6: "r" and its zero fill
    // bytes 0 and 1, and "say" fills 2 to 5.
    words_.push_back(static_cast<uint32_t>(tokens.size()));
    for (const std::string& token : tokens) {
        words_.push_back(Offset(token));
    }
    return true;
}

void DbCompiler::AddRecordText(std::string_view recordName, std::string_view text) {
    // Runs before the text is looked at, so a text without lines still makes an index entry.
    BeginRecord(recordName);
    bool first = true;
    size_t pos = 0;
    while (pos <= text.size()) {
        // Splitting at either character turns CR LF into a line plus an empty one, which is then
        // skipped.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(pos, end - pos);
        const ArgList tokens(line);
        if (!tokens.empty()) {
            const bool isBegin =
                !beginCommand_.empty() && FoldLower(tokens[0]) == FoldLower(beginCommand_);
            // Swallows a begin line only as the first line with tokens. The caller's name wins and
            // a mismatch just warns. A later begin line goes to AddLine and starts another record,
            // which takes the lines after it.
            if (first && isBegin && tokens.size() == 2) {
                if (FoldLower(tokens[1]) != FoldLower(recordName)) {
                    warnings_.push_back("record " + std::string(recordName) + " begins as " +
                                        tokens[1]);
                }
            } else {
                AddLine(line);
            }
            first = false;
        }
        pos = end + 1;
    }
}

bool DbCompiler::AddFolder(const std::string& folder, const std::string& section) {
    if (!platform::os::DirectoryExists(folder)) {
        warnings_.push_back("no folder " + folder);
        return false;
    }
    const std::string prefix = FoldLower(section) + "_";
    const std::string suffix = ".lst";
    bool ok = true;
    for (const platform::os::DirectoryEntry& entry : platform::os::ListDirectory(folder)) {
        const std::string name = FoldLower(entry.name);
        // The length test comes first: it keeps prefix and suffix from overlapping and the
        // subtraction below from wrapping on short names.
        if (entry.isDirectory || name.size() < prefix.size() + suffix.size() ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        std::vector<uint8_t> bytes;
        // Opens the file by its original spelling, since the folded name may not exist on a
        // case-sensitive file system. A failed read is remembered, but the remaining files are
        // still added.
        if (!platform::os::ReadWholeFile(folder + "/" + entry.name, bytes)) {
            warnings_.push_back("unable to read " + entry.name);
            ok = false;
            continue;
        }
        if (bytes.empty()) {
            continue;
        }
        // Section "Menu" and file "Menu_Main.lst" give the record name "main": 13 characters less
        // 5 of prefix and 4 of suffix.
        AddRecordText(std::string_view(name).substr(prefix.size(),
                                                    name.size() - prefix.size() - suffix.size()),
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return ok;
}

void DbCompiler::AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

std::vector<uint8_t> DbCompiler::BuildPayload() const {
    std::vector<uint8_t> out(beginCommand_.begin(), beginCommand_.end());
    out.push_back(0);
    AppendU32(out, static_cast<uint32_t>(table_.size()));
    out.insert(out.end(), table_.begin(), table_.end());
    AppendU32(out, static_cast<uint32_t>(records_.size()));
    for (const Record& record : records_) {
        AppendU32(out, record.nameOffset);
        AppendU32(out, record.firstWord);
    }
    std::vector<uint32_t> words = words_;
    if (inRecord_) {
        words.push_back(0);  // the last record ends like every other
    }
    AppendU32(out, static_cast<uint32_t>(words.size()));
    for (uint32_t word : words) {
        AppendU32(out, word);
    }
    return out;
}

std::vector<uint8_t> DbCompiler::WrapChunk(std::string_view name,
                                           const std::vector<uint8_t>& payload) {
    // Serves the container and the chunk alike; the size argument is the chunk count, 1, for the
    // container. Names are cut or zero-padded to 16 bytes.
    auto header = [](std::vector<uint8_t>& out, std::string_view text, uint32_t size) {
        char padded[16] = {};
        std::memcpy(padded, text.data(), std::min<size_t>(text.size(), sizeof(padded)));
        out.insert(out.end(), padded, padded + sizeof(padded));
        out.push_back(1);  // major
        out.push_back(0);  // minor
        AppendU32(out, size);
    };
    std::vector<uint8_t> out;
    header(out, "chunky", 1);
    header(out, name, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<uint8_t> DbCompiler::BuildFile() const {
    return WrapChunk("asciidatabase", BuildPayload());
}

bool DbCompiler::Write(const std::string& path) const {
    const std::vector<uint8_t> bytes = BuildFile();
    return platform::os::WriteWholeFile(path, bytes.data(), bytes.size());
}
