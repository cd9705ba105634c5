/*
 * Answers lookups by file name from two tables, one of loose files filled by directory scans and
 * one of entries filled by open packs. The constructor scans the start directory, and later scans
 * and OpenPack add to the tables. GetFile reads a packed entry first and falls back to disk only
 * when that is allowed. Packs are counted by use, and closing the last use rebuilds the entries
 * the pack had hidden. One instance at a time owns the console commands, and the others forward to
 * it. The tables have no lock here, so calls that change them must not overlap with others.
 */
#include "core/files/DataBaseManager.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/Output.h"
#include "core/files/DirectoryScanner.h"
#include "core/text/NamePool.h"
#include "core/text/WildcardPattern.h"
#include "platform/os/File.h"

namespace {
namespace FILE_LOCAL {

// Set by the constructor that registers the commands and cleared by that same object's destructor;
// it does not own the object.
DataBaseManager* g_commandOwner = nullptr;

// The copy supplies the terminating zero that InternName's C string needs and a string_view may
// lack.
StringRef Atom(std::string_view text) {
    return InternName(std::string(text).c_str());
}

std::string Slashes(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// A pattern matched with letter case ignored on both sides.
class FoldedPattern {
public:
    explicit FoldedPattern(const char* pattern)
        : pattern_(DirectoryScanner::FoldLower(pattern ? pattern : "")) {}
    bool HasWildcards() const { return pattern_.HasWildcards(); }
    bool Matches(StringRef name) const {
        return pattern_.Matches(DirectoryScanner::FoldLower(name.c_str()));
    }

private:
    WildcardPattern pattern_;
};

// A folder given to db_open_pack stays inside the content tree: each of its
// "/"-separated parts passes the same check as a pack name (no "..", no
// backslash, no control characters); empty parts ("a//b", a leading "/")
// are allowed, so an absolute start-up folder still opens.
bool IsSafeFolder(const std::string& folder) {
    size_t start = 0;
    while (start <= folder.size()) {
        // When no "/" is left, find gives npos and min turns it into the folder's length, so the
        // last part is checked too and start then passes the end. "data//x" is split into "data",
        // an empty part and "x".
        const size_t end = std::min(folder.find('/', start), folder.size());
        const std::string part = folder.substr(start, end - start);
        if (!part.empty() && !platform::os::IsSafeContentName(part)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The format must contain exactly one %s, which text fills.
void Warn(const char* operation, const char* format, const char* text) {
    klog::Log(LogLevel::Warning, "DataBaseManager", operation, format, text);
}

}  // namespace FILE_LOCAL
}  // namespace

DataBaseManager& DataBaseManager::GetInstance() {
    return Services::Require<DataBaseManager>();
}

DataBaseManager& DataBaseManager::CreateInstance(std::string startDirectory) {
    // The old database goes first, so that the new one takes over the
    // console commands.
    Services::Destroy<DataBaseManager>();
    return *Services::Install(std::make_unique<DataBaseManager>(std::move(startDirectory)));
}

void DataBaseManager::DestroyInstance() {
    Services::Destroy<DataBaseManager>();
}

DataBaseManager::DataBaseManager(std::string startDirectory)
    : startDirectory_(FILE_LOCAL::Slashes(
          startDirectory.empty() ? platform::os::GetCurrentDirectory() : startDirectory)) {
    ScanDirectory(startDirectory_, "", nullptr);
    // A database created while another holds the commands registers none, and does not take them
    // over when that other one goes away.
    if (!FILE_LOCAL::g_commandOwner) {
        FILE_LOCAL::g_commandOwner = this;
        ownsCommands_ = true;
        RegisterCommand("db_addpath", kAddPath);
        RegisterCommand("db_addabsfile", kAddAbsFile);
        RegisterCommand("db_open_pack", kOpenPack);
        RegisterCommand("db_close_pack", kClosePack);
    }
}

DataBaseManager::~DataBaseManager() {
    if (ownsCommands_) {
        FILE_LOCAL::g_commandOwner = nullptr;
    }
    // Entries point at their packs, so they are removed while the packs still exist.
    packEntries_.clear();
    packs_.clear();
}

bool DataBaseManager::HandleCommand(int id, const ArgList& args) {
    // Forwarding ends after one step, because the owner finds itself in g_commandOwner and goes on
    // to the switch.
    DataBaseManager* owner = FILE_LOCAL::g_commandOwner;
    if (owner && owner != this) {
        return owner->HandleCommand(id, args);
    }
    const Output* log = Output::Instance();
    switch (id) {
        case kAddPath:
            if (!startupOpen_) {
                Output::Trace(log, "db_addpath is only allowed during start-up.\n");
                return false;
            }
            // The argument at index 0 is the command word. A folder that can't be added is passed
            // over without changing the result.
            for (size_t i = 1; i < args.size(); ++i) {
                AddPath(args[i]);
            }
            return true;
        case kAddAbsFile:
            if (args.size() != 3) {
                Output::Trace(log, "Usage: db_addabsfile <directory> <filespec>\n");
                return false;
            }
            if (!startupOpen_) {
                Output::Trace(log, "db_addabsfile is only allowed during start-up.\n");
                return false;
            }
            return AddAbsolutePath(args[1], args[2]);
        case kOpenPack:
            if (args.size() != 2 && args.size() != 3) {
                Output::Trace(log, "Usage: db_open_pack <packname>.PAK\n");
                return false;
            }
            if (args.size() == 3) {
                if (!startupOpen_) {
                    Output::Trace(log,
                                  "db_open_pack with a directory is only allowed during "
                                  "start-up.\n");
                    return false;
                }
                return OpenPack(FILE_LOCAL::Atom(args[1]), args[2].c_str());
            }
            return OpenPack(FILE_LOCAL::Atom(args[1]));
        case kClosePack:
            if (args.size() == 2) {
                ClosePack(FILE_LOCAL::Atom(args[1]));
                return true;
            }
            return false;
        default:
            return false;
    }
}

const LooseFile* DataBaseManager::FindLoose(StringRef name) const {
    auto it = looseFiles_.find(name);
    return it == looseFiles_.end() ? nullptr : &it->second;
}

// The pointer leads into packEntries_ and must not be kept across ClosePack, which may erase the
// entry.
const PackEntry* DataBaseManager::FindEntry(StringRef name) const {
    auto it = packEntries_.find(name);
    return it == packEntries_.end() ? nullptr : &it->second;
}

std::vector<uint8_t> DataBaseManager::GetFile(StringRef name) {
    if (const PackEntry* entry = FindEntry(name)) {
        std::vector<uint8_t> bytes = entry->Read(name);
        // An empty result counts as not read, so an entry of zero length also goes on to the loose
        // files.
        if (!bytes.empty()) {
            return bytes;
        }
    }
    // With loose reads off, a name that no pack supplies ends here with an empty result and no
    // trace line.
    if (!allowLooseReads) {
        return {};
    }
    const LooseFile* loose = FindLoose(name);
    if (!loose) {
        Output::Trace(Output::Instance(), "Failed To Locate File: %s\n", name.c_str());
        return {};
    }
    // Entries are addressed with 32-bit sizes, so a larger loose file is refused.
    std::vector<uint8_t> bytes;
    if (!platform::os::ReadWholeFile(loose->fullPath.c_str(), bytes, 0x7FFFFFFFu)) {
        FILE_LOCAL::Warn("GetFile", "%s: listed in a search path but cannot be read",
                         loose->fullPath.c_str());
        return {};
    }
    Output::Trace(Output::Instance(), "WARNING!!!!! Loaded File: %s directly from disk!!!\n",
                  name.c_str());
    return bytes;
}

bool DataBaseManager::IsPacked(StringRef name) const {
    return FindEntry(name) != nullptr;
}

// Packs are not consulted: a name that is only packed, or not known at all, comes back unchanged.
std::string DataBaseManager::ResolveFileName(StringRef name) const {
    const LooseFile* loose = FindLoose(name);
    return loose ? loose->fullPath.c_str() : name.c_str();
}

bool DataBaseManager::GetLooseFullPath(StringRef name, std::string& path) const {
    const LooseFile* loose = FindLoose(name);
    if (!loose) {
        return false;
    }
    path = loose->fullPath.c_str();
    return true;
}

// On false the three output arguments keep the values the caller gave them.
bool DataBaseManager::GetPackedFileInfo(StringRef name, StringRef& packPath, uint32_t& size,
                                        uint32_t& storedSize) const {
    const PackEntry* entry = FindEntry(name);
    if (!entry) {
        return false;
    }
    packPath = entry->packPath;
    size = entry->size;
    storedSize = entry->storedSize;
    return true;
}

StringRef DataBaseManager::GetLocation(StringRef name) const {
    // Loose files are asked first here, the reverse of GetFile. For a name that is both loose and
    // packed this gives the disk path, while GetFile reads the pack.
    if (const LooseFile* loose = FindLoose(name)) {
        return loose->fullPath;
    }
    if (const PackEntry* entry = FindEntry(name)) {
        return entry->packPath;
    }
    return StringRef::NullName();
}

StringRef DataBaseManager::GetDirectory(StringRef name) const {
    const LooseFile* loose = FindLoose(name);
    return loose ? loose->directory : StringRef::NullName();
}

StringRef DataBaseManager::GetPrefix(StringRef name) const {
    const LooseFile* loose = FindLoose(name);
    return loose ? loose->prefix : StringRef::NullName();
}

StringRef DataBaseManager::GetRelativePath(StringRef name) const {
    const LooseFile* loose = FindLoose(name);
    // The null and the empty prefix differ: null means registered without a search path and has no
    // relative path, empty means found directly in the start directory. With the prefix "maps/"
    // the file "a.txt" gives "maps/a.txt".
    if (!loose || loose->prefix.IsNull()) {
        return StringRef::NullName();
    }
    if (loose->prefix.IsEmpty()) {
        return loose->name;
    }
    return FILE_LOCAL::Atom(std::string(loose->prefix.c_str()) + loose->name.c_str());
}

int DataBaseManager::FindFiles(const char* pattern, std::vector<StringRef>& names) const {
    const FILE_LOCAL::FoldedPattern filter(pattern);
    if (filter.HasWildcards()) {
        for (const auto& [name, loose] : looseFiles_) {
            if (filter.Matches(name)) {
                names.push_back(name);
            }
        }
        for (const auto& [name, entry] : packEntries_) {
            if (filter.Matches(name)) {
                names.push_back(name);
            }
        }
    }
    // Names the caller already had in the vector are sorted and counted along with the new ones. A
    // name both loose and packed appears twice, as nothing removes duplicates.
    std::stable_sort(names.begin(), names.end(), [](StringRef a, StringRef b) {
        return NameLess::Compare(a.c_str(), b.c_str()) < 0;
    });
    return static_cast<int>(names.size());
}

bool DataBaseManager::AddPath(std::string_view relative) {
    const std::string rel = FILE_LOCAL::Slashes(relative);
    // The folder may be spelled in another case on disk.
    const std::optional<std::string> full = platform::os::FindContentPath(startDirectory_, rel);
    if (!full || !platform::os::DirectoryExists(*full)) {
        return false;
    }
    // The scan uses the folder as found on disk, while the prefix keeps the caller's spelling, so
    // GetRelativePath returns the path as it was asked for.
    ScanDirectory(*full, rel, nullptr);
    return true;
}

bool DataBaseManager::AddAbsolutePath(std::string_view directory, std::string_view pattern) {
    const std::string dir = FILE_LOCAL::Slashes(directory);
    if (!platform::os::DirectoryExists(dir)) {
        return false;
    }
    // The directory serves as its own prefix, so GetRelativePath gives the full path for these
    // files. The temporary pattern string lives until ScanDirectory returns, which is as long as
    // it is needed.
    ScanDirectory(dir, dir, std::string(pattern).c_str());
    return true;
}

// This replaces an entry of the same name, whereas a scan keeps the one already there. The null
// prefix also makes OpenPack disregard the directory of a pack registered this way.
void DataBaseManager::AddLooseFile(StringRef name, StringRef directory, StringRef fullPath) {
    looseFiles_[name] = LooseFile{name, directory, fullPath, StringRef::NullName()};
}

void DataBaseManager::ScanDirectory(const std::string& directory, std::string_view prefix,
                                    const char* pattern) {
    std::unique_ptr<WildcardPattern> filter;
    if (pattern) {
        filter = std::make_unique<WildcardPattern>(pattern);
    }
    DirectoryScanner scanner(filter.get(), directory, DirectoryScanner::kFiles, false);
    std::string prefixText(prefix);
    // The prefix is later joined directly to the file name, so it has to end in a separator:
    // "maps" becomes "maps/". An empty prefix stays empty.
    if (!prefixText.empty() && prefixText.back() != '/' && prefixText.back() != '\\') {
        prefixText += '/';
    }
    const StringRef prefixAtom = InternName(prefixText.c_str());
    const StringRef directoryAtom = InternName(directory.c_str());
    std::string name;
    std::string diskName;
    for (bool ok = scanner.FindFirst(name, &diskName); ok; ok = scanner.FindNext(name, &diskName)) {
        const StringRef key = InternName(name.c_str());
        // The path is built from diskName, because the folded name might not open on a file system
        // that distinguishes case.
        const StringRef fullPath = InternName((directory + "/" + diskName).c_str());
        auto it = looseFiles_.find(key);
        // The first file found under a name stays, so the order of scans decides which one is
        // used, and files of the start directory win over later search paths. Finding the same
        // full path again is no duplicate and is not reported.
        if (it == looseFiles_.end()) {
            looseFiles_.emplace(key, LooseFile{key, directoryAtom, fullPath, prefixAtom});
        } else if (it->second.fullPath != fullPath && fullDisclosure) {
            Output::Trace(Output::Instance(),
                          "Duplicate file warning.  File %s/%s also located in %s\n",
                          directory.c_str(), name.c_str(), it->second.fullPath.c_str());
        }
    }
}

bool DataBaseManager::OpenPack(StringRef name, const char* directory) {
    // A pack name never leaves its folder, whoever gives it.
    if (!platform::os::IsSafeContentName(name.c_str())) {
        FILE_LOCAL::Warn("OpenPack",
                         "Refused pack name \"%s\": a single name inside the content "
                         "folder was expected",
                         name.c_str());
        return false;
    }
    std::string dir;
    if (directory && *directory) {
        dir = FILE_LOCAL::Slashes(directory);
        // The same check as the name's: the fallback below must never put a
        // refused folder back.
        if (!FILE_LOCAL::IsSafeFolder(dir)) {
            FILE_LOCAL::Warn("OpenPack",
                             "Refused pack folder \"%s\": a folder inside the content "
                             "tree was expected",
                             dir.c_str());
            return false;
        }
    }
    auto it = packs_.find(name);
    // Packs are known by name alone. Opening one again only counts another use, and a different
    // directory given this time has no effect. Every successful OpenPack needs its own ClosePack.
    if (it != packs_.end()) {
        ++it->second.pack->referenceCount;
        return true;
    }
    if (!dir.empty()) {
        // A folder with a leading "/" is used as it stands. Any other is looked up below the start
        // directory, and when that finds nothing the plain joined path is used instead.
        if (dir.front() != '/') {
            dir = platform::os::FindContentPath(startDirectory_, dir)
                      .value_or(startDirectory_ + "/" + dir);
        }
    } else {
        // Without a folder, the pack is taken from wherever a scan found its .pak file, so a pack
        // in an added search path opens by name alone. Otherwise the start directory is used.
        const StringRef packFile = FILE_LOCAL::Atom(std::string(name.c_str()) + ".pak");
        const LooseFile* loose = FindLoose(packFile);
        dir = loose && !loose->prefix.IsNull() ? loose->directory.c_str() : startDirectory_;
    }
    // The file may be spelled in another case on disk.
    const std::string packFileName = std::string(name.c_str()) + ".pak";
    const std::optional<std::string> path = platform::os::FindContentPath(dir, packFileName);
    // An opened file is handed to the PackFile and not closed here. When there is none, the
    // PackFile is built from folder and name instead. Both cases are recorded and return true, so
    // true does not tell that a file was found.
    FILE* file = path ? std::fopen(path->c_str(), "rb") : nullptr;
    std::unique_ptr<PackFile> pack;
    if (file) {
        pack = std::make_unique<PackFile>(file, packFileName, *path, packEntries_);
    } else {
        pack = std::make_unique<PackFile>(dir, name, packEntries_);
    }
    pack->referenceCount = 1;
    // The sequence number keeps the order of opening, which packs_ itself loses because it is
    // sorted by name.
    packs_.emplace(name, OpenPackRecord{std::move(pack), nextSequence_++});
    return true;
}

void DataBaseManager::ClosePack(StringRef name) {
    auto it = packs_.find(name);
    if (it == packs_.end()) {
        return;
    }
    PackFile* pack = it->second.pack.get();
    // Other users remain, so the pack and its entries stay as they are.
    if (--pack->referenceCount > 0) {
        return;
    }
    // Entries are matched by their pack pointer, so same-named entries from other packs are left
    // alone. This has to happen before the pack is destroyed below, or the entries left would
    // point at a pack that is gone.
    for (auto entry = packEntries_.begin(); entry != packEntries_.end();) {
        if (entry->second.pack == pack) {
            entry = packEntries_.erase(entry);
        } else {
            ++entry;
        }
    }
    packs_.erase(it);
    // Same-named entries of packs still open come back, the earliest opened first.
    std::vector<const OpenPackRecord*> order;
    // The record pointers stay valid because packs_ is not changed again in this function.
    for (const auto& [key, record] : packs_) {
        order.push_back(&record);
    }
    std::sort(order.begin(), order.end(), [](const OpenPackRecord* a, const OpenPackRecord* b) {
        return a->sequence < b->sequence;
    });
    for (const OpenPackRecord* record : order) {
        for (const auto& [entryName, entry] : record->pack->GetIndex()) {
            // emplace leaves a name that is already present untouched, so the order of the loop
            // settles who wins. If the closed pack supplied a name that packs with sequences 1 and
            // 2 also hold, the entry of 1 goes in and that of 2 is ignored.
            packEntries_.emplace(entryName, entry);
        }
    }
}

bool DataBaseManager::IsPackOpen(StringRef name) const {
    return packs_.count(name) != 0;
}

int DataBaseManager::GetPackReferenceCount(StringRef name) const {
    auto it = packs_.find(name);
    // An open pack has a count of at least 1, so 0 means that it is not open.
    return it == packs_.end() ? 0 : it->second.pack->referenceCount;
}

void DataBaseManager::WriteAssetList() const {
    // Each source gives its own line: a name both loose and packed is listed
    // once with its disk path and once with its pack's path.
    const FILE_LOCAL::FoldedPattern all("*.*");
    std::vector<std::string> lines;
    for (const auto& [name, loose] : looseFiles_) {
        if (all.Matches(name)) {
            lines.push_back(std::string(loose.fullPath.c_str()) + " : " + name.c_str());
        }
    }
    for (const auto& [name, entry] : packEntries_) {
        if (all.Matches(name)) {
            lines.push_back(std::string(entry.packPath.c_str()) + " : " + name.c_str());
        }
    }
    // Whole lines are compared, so the list is ordered by location first and by name within the
    // same location.
    std::sort(lines.begin(), lines.end());
    // An existing list is overwritten. If the file can't be created, the function returns without
    // a message.
    FILE* file = std::fopen((startDirectory_ + "/assets.txt").c_str(), "w");
    if (!file) {
        return;
    }
    for (const std::string& line : lines) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
}
