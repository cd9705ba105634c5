/*
 * Turns the records of one section into console commands. The constructor indexes either loose
 * text files or a compiled payload, as a process-wide switch says at that moment; LoadRecord then
 * finds a name and runs the stored text or replays the token lines through the global parser. A
 * replayed line may itself load records, so a shared counter bounds the nesting, and a counter in
 * each reader stops BuildIndex from replacing data that a replay still points into. Set the switch
 * before making a reader, as it is consulted only when an index is built.
 */
#include "core/files/AsciiDatabaseReader.h"

#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/AdbPayload.h"
#include "core/files/AssetFile.h"
#include "core/text/CommandParser.h"
#include "platform/os/File.h"

namespace {
namespace FILE_LOCAL {

bool g_looseText = true;
// Shared by all readers, so a chain of loads that crosses from one section to another is counted
// as a whole.
int g_loadDepth = 0;

struct SectionBegin {
    const char* section;
    const char* begin;
};

// Searched from the top, and the first match wins. Sections may share a begin command, as "assets"
// and "game_objects" do.
constexpr SectionBegin kSectionTable[] = {
    {"materials", "mat_begin"},
    {"assets", "add_resource"},
    {"anims", "anc_begin"},
    {"apackage", "ap_begin"},
    {"arule", "ar_begin"},
    {"attach", "at_begin"},
    {"awards", "award_begin"},
    {"bone_templates", "btc_begin"},
    {"damagetables", "dt_begin"},
    {"effects", "ef_begin"},
    {"epackage", "efp_begin"},
    {"game_objects", "add_resource"},
    {"groundcover", "add_resource"},
    {"hitregions", "hitregion_begin"},
    {"light3d", "lc_begin"},
    {"lodcurve", "lod_begin"},
    {"lprops", "lpc_begin"},
    {"missions", "mission_begin"},
    {"objeditor", "ob_begin"},
    {"physmaterial", "phys_material_interaction"},
    {"primitive", "phys_primitive"},
    {"renderstate", "rsc_begin"},
    {"stages", "sc_begin"},
    {"timeofday", "tod_begin"},
    {"waves", "wav_begin"},
    {"wheel", "phys_carwheel"},
    {"timedhelp", "timedhelp_begin"},
};

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the locale.
std::string FoldLower(const std::string& text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// Counts one nested record load for the lifetime of the object.
class LoadDepthGuard {
public:
    LoadDepthGuard() { ++g_loadDepth; }
    ~LoadDepthGuard() { --g_loadDepth; }
    LoadDepthGuard(const LoadDepthGuard&) = delete;
    LoadDepthGuard& operator=(const LoadDepthGuard&) = delete;
};

}  // namespace FILE_LOCAL
}  // namespace

// The begin command from the table is a first choice; a compiled payload replaces it with its own.
// BuildIndex runs in the body because it needs the section and the root directory in place.
AsciiDatabaseReader::AsciiDatabaseReader(StringRef section, std::string rootDirectory)
    : section_(section),
      beginCommand_(BeginCommandForSection(section)),
      rootDirectory_(std::move(rootDirectory)) {
    BuildIndex();
}

AsciiDatabaseReader::~AsciiDatabaseReader() = default;

StringRef AsciiDatabaseReader::BeginCommandForSection(StringRef section) {
    for (const auto& row : FILE_LOCAL::kSectionTable) {
        if (InternName(row.section) == section) {
            return InternName(row.begin);
        }
    }
    return StringRef::EmptyName();
}

bool AsciiDatabaseReader::IsLooseText() {
    return FILE_LOCAL::g_looseText;
}

void AsciiDatabaseReader::SetLooseText(bool loose) {
    FILE_LOCAL::g_looseText = loose;
}

bool AsciiDatabaseReader::DetectLooseText(const std::string& directory) {
    const std::string root = directory.empty() ? std::string(".") : directory;
    // Either file alone selects compiled data; the second lookup runs only when the first finds
    // nothing.
    const bool compiled = platform::os::FindContentPath(root, "startup.pak").has_value() ||
                          platform::os::FindContentPath(root, "game_objects.adb").has_value();
    FILE_LOCAL::g_looseText = !compiled;
    return FILE_LOCAL::g_looseText;
}

void AsciiDatabaseReader::Clear() {
    // A rebuild starts out as loaded, and the builders only lower the flag on a failure. A section
    // without records therefore still counts as loaded.
    loaded_ = true;
    stringTableSize_ = 0;
    stringTable_.clear();
    words_.clear();
    index_.clear();
}

std::string AsciiDatabaseReader::SectionFolder() const {
    return rootDirectory_.empty() ? std::string(".") : rootDirectory_;
}

bool AsciiDatabaseReader::BuildIndex() {
    // A running replay holds references to the words, the string table or the record's text, and
    // clearing them here would leave it with dangling pointers.
    if (replaying_ > 0) {
        klog::Error("AsciiDatabaseReader", "BuildIndex",
                    "%s: not rebuilt while one of its records is replayed", section_.c_str());
        return loaded_;
    }
    Clear();
    const std::string section = section_.c_str();
    // The section name becomes part of a folder or file name, so it is checked before either
    // builder uses it.
    if (!platform::os::IsSafeContentName(section)) {
        klog::Error("AsciiDatabaseReader", "BuildIndex", "Refusing section name '%s'",
                    section.c_str());
        loaded_ = false;
        return loaded_;
    }
    return FILE_LOCAL::g_looseText ? BuildLooseIndex() : BuildCompiledIndex();
}

bool AsciiDatabaseReader::BuildLooseIndex() {
    const std::string section = section_.c_str();
    const std::optional<std::string> folder =
        platform::os::FindContentPath(SectionFolder(), section);
    // A missing folder is no failure: the index stays empty and the flag stays true.
    if (!folder || !platform::os::DirectoryExists(*folder)) {
        return loaded_;
    }
    // The records are the files "<section>_*.lst", names folded to lower case.
    const std::string prefix = FILE_LOCAL::FoldLower(section) + "_";
    const std::string suffix = ".lst";
    for (const platform::os::DirectoryEntry& entry : platform::os::ListDirectory(*folder)) {
        const std::string name = FILE_LOCAL::FoldLower(entry.name);
        // The length test comes first, so prefix and suffix can't overlap and the suffix position
        // can't wrap. For section "waves", "Waves_Ocean.LST" folds to "waves_ocean.lst" and yields
        // the record "ocean".
        if (entry.isDirectory || name.empty() || name[0] == '.' ||
            name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix)) {
            continue;
        }
        std::vector<uint8_t> bytes;
        // The path uses the name as listed, not the folded one, which a case-sensitive file system
        // would not find.
        const std::string path = *folder + "/" + entry.name;
        if (!platform::os::ReadWholeFile(path, bytes)) {
            // A file that disappeared after the listing is skipped. One that exists but can't be
            // read ends the scan, keeping the records indexed so far.
            if (platform::os::FileExists(path)) {
                klog::Error("AsciiDatabaseReader", "BuildIndex", "Unable to read %s", path.c_str());
                loaded_ = false;
                break;
            }
            continue;
        }
        // An empty file gets no index entry, so LoadRecord reports false for it.
        if (bytes.empty()) {
            continue;
        }
        const std::string record =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Names that differ only in letter case share a slot, and the one listed later replaces
        // the earlier.
        RecordEntry& slot = index_[InternName(record.c_str())];
        slot = RecordEntry{};
        slot.text.emplace(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return loaded_;
}

bool AsciiDatabaseReader::BuildCompiledIndex() {
    // The compiled section comes through the asset database (packs first).
    const std::string fileName = std::string(section_.c_str()) + ".adb";
    AssetFile file(InternName(fileName.c_str()), true);
    uint8_t major = 0;
    uint8_t minor = 0;
    if (!file.IsLoaded() || !file.FindChunk("asciidatabase", major, minor)) {
        loaded_ = false;
        return loaded_;
    }
    // FindChunk has pointed the reader at the chunk's payload, so these two values cover that
    // payload and not the whole file. The parser copies what it needs before the local file goes
    // away.
    ReadCompiled(file.Reader().GetCursor(), file.Reader().GetBytesLeft());
    return loaded_;
}

bool AsciiDatabaseReader::ReadCompiled(const uint8_t* payload, size_t size) {
    AdbPayload adb;
    // A fault lowers the flag but does not return, so the parts decoded before it are still taken
    // over below.
    if (!adb.Parse(payload, size)) {
        klog::Error("AsciiDatabaseReader", "BuildIndex", "%s.adb: %s", section_.c_str(),
                    adb.error.c_str());
        loaded_ = false;
    }
    if (adb.hasBeginCommand) {
        beginCommand_ = InternName(adb.beginCommand.c_str());
    }
    // The table and its size must be in place before the loop, because StringAt reads both. Parse
    // has already checked the name offsets, so StringAt gives no null here. A repeated name keeps
    // its last entry.
    stringTable_ = std::move(adb.table);
    stringTableSize_ = static_cast<int32_t>(adb.tableSize);
    for (const auto& [nameOffset, firstWord] : adb.records) {
        RecordEntry& slot = index_[InternName(StringAt(nameOffset))];
        slot = RecordEntry{nameOffset, firstWord, std::nullopt};
    }
    words_ = std::move(adb.words);
    return loaded_;
}

const char* AsciiDatabaseReader::StringAt(uint32_t offset) const {
    // The table carries one extra zero, so every string ends inside it.
    return offset < static_cast<uint32_t>(stringTableSize_) ? stringTable_.data() + offset
                                                            : nullptr;
}

bool AsciiDatabaseReader::LoadRecord(StringRef name) {
    auto it = index_.find(name);
    if (it == index_.end()) {
        return false;
    }
    // Depths 0 to 31 pass, so a record that loads itself stops after 32 nested loads instead of
    // exhausting the stack.
    if (FILE_LOCAL::g_loadDepth >= kMaxNestedLoads) {
        klog::Error("AsciiDatabaseReader", "LoadRecord",
                    "Records nested too deeply; %s of %s not loaded", name.c_str(),
                    section_.c_str());
        return false;
    }
    FILE_LOCAL::LoadDepthGuard depth;
    if (it->second.text) {
        // The record's text runs as it stands: no formatting, no size cap.
        if (CommandParser* parser = CommandParser::GetGlobal()) {
            // A count and not a flag, because a line may load another record of this same reader;
            // only the outermost replay brings it back to zero.
            ++replaying_;
            parser->ExecuteText(*it->second.text);
            --replaying_;
        }
        // True says that the record was found, not that its lines succeeded; it is also the result
        // when there is no global parser.
        return true;
    }
    ++replaying_;
    ReplayCompiled(name, it->second);
    --replaying_;
    return true;
}

// Runs the begin command with the record's name, then the lines from the word stream, each a token
// count followed by that many string offsets, up to a count of zero. With words 2, 0, 5, 1, 9, 0
// and first word 0, it runs the strings at 0 and 5 as one line, moves to index 3, runs the string
// at 9, moves to index 5 and stops.
void AsciiDatabaseReader::ReplayCompiled(StringRef name, const RecordEntry& entry) {
    CommandParser* parser = CommandParser::GetGlobal();
    if (!parser) {
        return;
    }
    const char* beginLine[2] = {beginCommand_.c_str(), name.c_str()};
    parser->ExecuteTokens(beginCommand_.c_str(), 2, beginLine);
    if (words_.empty()) {
        return;
    }
    // The arrays stay put while replaying: BuildIndex refuses to run then.
    const std::vector<int32_t>& words = words_;
    const std::vector<char>& table = stringTable_;
    const uint32_t tableSize = static_cast<uint32_t>(stringTableSize_);
    std::vector<const char*> strings;
    // The payload parser does not check this index against the word count, so the loop tests it
    // before the first read.
    size_t i = entry.firstWord;
    while (true) {
        if (i >= words.size()) {
            klog::Error("AsciiDatabaseReader", "LoadRecord",
                        "%s of %s: the lines run past the word stream", name.c_str(),
                        section_.c_str());
            return;
        }
        const int32_t count = words[i];
        if (count == 0) {
            return;
        }
        // The test above keeps i below the size, so the subtraction can't wrap. With 6 words and i
        // at 3, at most 2 tokens fit.
        if (count < 0 || static_cast<size_t>(count) > words.size() - i - 1) {
            klog::Error("AsciiDatabaseReader", "LoadRecord", "%s of %s: bad token count %d",
                        name.c_str(), section_.c_str(), count);
            return;
        }
        strings.clear();
        for (int32_t k = 1; k <= count; ++k) {
            // A negative word turns into a large unsigned offset and fails the same range test. A
            // bad offset drops its whole line and the rest of the record, but earlier lines have
            // already run.
            const uint32_t offset = static_cast<uint32_t>(words[i + k]);
            if (offset >= tableSize) {
                klog::Error("AsciiDatabaseReader", "LoadRecord",
                            "%s of %s: token offset %u outside the string table", name.c_str(),
                            section_.c_str(), offset);
                return;
            }
            strings.push_back(table.data() + offset);
        }
        // The count is at least 1 here, so a first token exists.
        const StringRef command = InternName(strings[0]);
        parser->ExecuteTokens(command.c_str(), count, strings.data());
        i += static_cast<size_t>(count) + 1;
    }
}

int AsciiDatabaseReader::LoadAllRecords() {
    // The names are copied first, so no index iterator is held while the records' commands run.
    std::vector<StringRef> names;
    ListRecordNames(names);
    for (StringRef name : names) {
        LoadRecord(name);
    }
    // Counts the names tried, including a record that LoadRecord refused.
    return static_cast<int>(names.size());
}

int AsciiDatabaseReader::ListRecordNames(std::vector<StringRef>& names) const {
    for (const auto& [name, entry] : index_) {
        names.push_back(name);
    }
    return static_cast<int>(index_.size());
}
