/*
 * Keeps two name maps, one for loose files and one for entries of open packs, and answers lookups
 * from them under lower-case keys. ScanDirectory fills the first and keeps the earliest find,
 * while OpenPack and ClosePack maintain the second together with the pack records. GetFile prefers
 * a pack and falls back to disk, but GetLocation asks the loose files first. Console commands go
 * to the database that claimed them, and some work only until EndStartup. Nothing here locks, so
 * calls from several threads need outside ordering.
 */
#include "core/DataBaseManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/ConsoleTrace.h"
#include "core/ContentPath.h"
#include "core/DirectoryScanner.h"
#include "core/ScanPattern.h"

namespace databasemanager_detail {

std::unique_ptr<DataBaseManager> g_instance;
// The database whose constructor registered the commands. It is not owned, and its destructor
// clears the pointer so that a later database can claim them.
DataBaseManager* g_commandOwner = nullptr;

std::string CurrentDirectory() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    std::replace(dir.begin(), dir.end(), '\\', '/');
    return dir;
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Folds A-Z to lower case, so "_" sorts before the letters, and compares unsigned, so bytes from
// 0x80 up come after ASCII. Names that differ only in case count as equal, which leaves their
// order to the stable sort.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        unsigned char cx = static_cast<unsigned char>(x);
        unsigned char cy = static_cast<unsigned char>(y);
        if (cx >= 'A' && cx <= 'Z')
            cx = static_cast<unsigned char>(cx - 'A' + 'a');
        if (cy >= 'A' && cy <= 'Z')
            cy = static_cast<unsigned char>(cy - 'A' + 'a');
        return cx < cy;
    });
}

}  // namespace databasemanager_detail

DataBaseManager& DataBaseManager::GetInstance() {
    if (!databasemanager_detail::g_instance) {
        databasemanager_detail::g_instance = std::make_unique<DataBaseManager>();
    }
    return *databasemanager_detail::g_instance;
}

DataBaseManager& DataBaseManager::CreateInstance(std::string startDirectory) {
    // The old instance goes first: while it lives it may hold the commands, and the new
    // constructor would then not register them.
    databasemanager_detail::g_instance.reset();
    databasemanager_detail::g_instance =
        std::make_unique<DataBaseManager>(std::move(startDirectory));
    return *databasemanager_detail::g_instance;
}

void DataBaseManager::DestroyInstance() {
    databasemanager_detail::g_instance.reset();
}

DataBaseManager::DataBaseManager(std::string startDirectory)
    : startDirectory_(startDirectory.empty() ? databasemanager_detail::CurrentDirectory()
                                             : std::move(startDirectory)) {
    std::replace(startDirectory_.begin(), startDirectory_.end(), '\\', '/');
    // Scanned before any search path, so files here win over later ones of the same name. The
    // empty prefix still marks them as found by a scan, which OpenPack tells apart from files that
    // have none.
    ScanDirectory(startDirectory_, "", nullptr);
    if (!databasemanager_detail::g_commandOwner) {
        databasemanager_detail::g_commandOwner = this;
        ownsCommands_ = true;
        RegisterCommand("db_addpath", kAddPath);
        RegisterCommand("db_addabsfile", kAddAbsFile);
        RegisterCommand("db_open_pack", kOpenPack);
        RegisterCommand("db_close_pack", kClosePack);
    }
}

DataBaseManager::~DataBaseManager() {
    if (ownsCommands_) {
        databasemanager_detail::g_commandOwner = nullptr;
    }
    // Entries point to their packs, so they are dropped before the packs are destroyed.
    packEntries_.clear();
    packs_.clear();
}

bool DataBaseManager::HandleCommand(int id, const ArgList& args) {
    // A database that doesn't hold the commands passes them on, so the start-up state and the maps
    // that count are the owner's. With no owner left it handles them itself.
    DataBaseManager* owner = databasemanager_detail::g_commandOwner;
    if (owner && owner != this) {
        return owner->HandleCommand(id, args);
    }
    switch (id) {
        case kAddPath:
            if (!startupOpen_) {
                ConsoleTrace("db_addpath is only allowed during start-up.\n");
                return false;
            }
            // args[0] is the command itself. A path that can't be added doesn't change the result.
            for (size_t i = 1; i < args.size(); ++i) {
                AddPath(args[i]);
            }
            return true;
        case kAddAbsFile:
            if (args.size() != 3) {
                ConsoleTrace("Usage: db_addabsfile <directory> <filespec>\n");
                return false;
            }
            if (!startupOpen_) {
                ConsoleTrace("db_addabsfile is only allowed during start-up.\n");
                return false;
            }
            return AddAbsolutePath(args[1], args[2]);
        case kOpenPack:
            if (args.size() != 2 && args.size() != 3) {
                ConsoleTrace("Usage: db_open_pack <packname>.PAK\n");
                return false;
            }
            if (args.size() == 3) {
                if (!startupOpen_) {
                    ConsoleTrace(
                        "db_open_pack with a directory is only allowed during start-up.\n");
                    return false;
                }
                return OpenPack(args[1], std::string_view(args[2]));
            }
            return OpenPack(args[1]);
        case kClosePack:
            if (args.size() == 2) {
                ClosePack(args[1]);
                return true;
            }
            return false;
        default:
            return false;
    }
}

std::string DataBaseManager::Key(std::string_view name) {
    return ContentPath::FoldLower(name);
}

const LooseFile* DataBaseManager::FindLoose(std::string_view name) const {
    auto it = looseFiles_.find(Key(name));
    return it == looseFiles_.end() ? nullptr : &it->second;
}

const PackEntry* DataBaseManager::FindEntry(std::string_view name) const {
    auto it = packEntries_.find(Key(name));
    return it == packEntries_.end() ? nullptr : &it->second;
}

std::vector<uint8_t> DataBaseManager::GetFile(std::string_view name) {
    const std::string key = Key(name);
    if (const PackEntry* entry = FindEntry(key)) {
        // An entry that reads as empty doesn't end the search: a loose file of the same name may
        // still supply the bytes when loose reads are allowed.
        std::vector<uint8_t> bytes = entry->Read(key);
        if (!bytes.empty()) {
            return bytes;
        }
    }
    if (!allowLooseReads) {
        return {};
    }
    const LooseFile* loose = FindLoose(key);
    if (!loose) {
        ConsoleTrace("Failed To Locate File: %s\n", key.c_str());
        return {};
    }
    FILE* file = std::fopen(loose->fullPath.c_str(), "rb");
    if (!file) {
        return {};
    }
    ConsoleTrace("WARNING!!!!! Loaded File: %s directly from disk!!!\n", key.c_str());
    std::vector<uint8_t> bytes;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const off_t size = ftello(file);
        // Files over 0x7FFFFFFF bytes, and those whose size can't be told, give an empty result. A
        // short read does too, so no partial content is returned.
        if (size > 0 && static_cast<uint64_t>(size) <= 0x7FFFFFFFu) {
            bytes.resize(static_cast<size_t>(size));
            std::rewind(file);
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                bytes.clear();
            }
        }
    }
    std::fclose(file);
    return bytes;
}

bool DataBaseManager::IsPacked(std::string_view name) const {
    return FindEntry(name) != nullptr;
}

std::string DataBaseManager::ResolveFileName(std::string_view name) const {
    const LooseFile* loose = FindLoose(name);
    return loose ? loose->fullPath : std::string(name);
}

bool DataBaseManager::GetLooseFullPath(std::string_view name, std::string& path) const {
    const LooseFile* loose = FindLoose(name);
    if (!loose) {
        return false;
    }
    path = loose->fullPath;
    return true;
}

bool DataBaseManager::GetPackedFileInfo(std::string_view name, std::string& packPath,
                                        uint32_t& size, uint32_t& storedSize) const {
    const PackEntry* entry = FindEntry(name);
    if (!entry) {
        return false;
    }
    packPath = entry->packPath;
    size = entry->size;
    storedSize = entry->storedSize;
    return true;
}

std::optional<std::string> DataBaseManager::GetLocation(std::string_view name) const {
    if (const LooseFile* loose = FindLoose(name)) {
        return loose->fullPath;
    }
    if (const PackEntry* entry = FindEntry(name)) {
        return entry->packPath;
    }
    return std::nullopt;
}

std::optional<std::string> DataBaseManager::GetDirectory(std::string_view name) const {
    const LooseFile* loose = FindLoose(name);
    return loose ? std::optional<std::string>(loose->directory) : std::nullopt;
}

std::optional<std::string> DataBaseManager::GetPrefix(std::string_view name) const {
    const LooseFile* loose = FindLoose(name);
    return loose ? loose->prefix : std::nullopt;
}

std::optional<std::string> DataBaseManager::GetRelativePath(std::string_view name) const {
    const LooseFile* loose = FindLoose(name);
    if (!loose || !loose->prefix) {
        return std::nullopt;
    }
    // The prefix "maps/" and the name "a.txt" give "maps/a.txt". For files of AddAbsolutePath the
    // prefix is the scanned directory itself, so the result starts with that directory.
    return *loose->prefix + loose->name;
}

int DataBaseManager::FindFiles(std::string_view pattern, std::vector<std::string>& names) const {
    const ScanPattern filter(pattern);
    if (filter.HasWildcards()) {
        // A name that is both loose and packed matches in both loops and so appears twice.
        for (const auto& [key, loose] : looseFiles_) {
            if (filter.Matches(key)) {
                names.push_back(key);
            }
        }
        for (const auto& [key, entry] : packEntries_) {
            if (filter.Matches(key)) {
                names.push_back(key);
            }
        }
    }
    std::stable_sort(names.begin(), names.end(), databasemanager_detail::LessIgnoringCase);
    return static_cast<int>(names.size());
}

bool DataBaseManager::AddPath(std::string_view relative) {
    std::string rel(relative);
    std::replace(rel.begin(), rel.end(), '\\', '/');
    // Each component is matched to its spelling on disk, but the prefix keeps the caller's: "Maps"
    // may scan "maps" and still record "Maps/".
    const std::string full = ContentPath::ResolveRelative(startDirectory_, rel);
    if (!databasemanager_detail::IsDirectory(full)) {
        return false;
    }
    ScanDirectory(full, rel, nullptr);
    return true;
}

bool DataBaseManager::AddAbsolutePath(std::string_view directory, std::string_view pattern) {
    std::string dir(directory);
    std::replace(dir.begin(), dir.end(), '\\', '/');
    if (!databasemanager_detail::IsDirectory(dir)) {
        return false;
    }
    // A string_view need not end in a null, while ScanDirectory takes a C string.
    const std::string patternText(pattern);
    ScanDirectory(dir, dir, patternText.c_str());
    return true;
}

void DataBaseManager::AddLooseFile(std::string_view name, std::string_view directory,
                                   std::string_view fullPath) {
    // Overwrites an earlier file of the same name, unlike a scan, which keeps the first.
    looseFiles_[Key(name)] =
        LooseFile{Key(name), std::string(directory), std::string(fullPath), std::nullopt};
}

void DataBaseManager::ScanDirectory(const std::string& directory, std::string_view prefix,
                                    const char* pattern) {
    // The scanner gets a bare pointer, so the filter is declared before it and outlives it.
    // Without a pattern that pointer is null.
    std::unique_ptr<ScanPattern> filter;
    if (pattern) {
        filter = std::make_unique<ScanPattern>(pattern);
    }
    DirectoryScanner scanner(filter.get(), directory, DirectoryScanner::kFiles, false);
    std::string prefixText(prefix);
    if (!prefixText.empty() && prefixText.back() != '/' && prefixText.back() != '\\') {
        prefixText += '/';
    }
    std::string name;
    std::string diskName;
    for (bool ok = scanner.FindFirst(name, &diskName); ok; ok = scanner.FindNext(name, &diskName)) {
        // Built from the spelling on disk, because a folded name may not open on a case-sensitive
        // file system.
        std::string fullPath = directory + "/" + diskName;
        // The scanner's name serves as the key as it comes, so it must already be folded the way
        // Key folds. The first file found under a name stays: after "a/x.txt", a later "b/x.txt"
        // is at most reported.
        auto it = looseFiles_.find(name);
        if (it == looseFiles_.end()) {
            looseFiles_.emplace(name, LooseFile{name, directory, std::move(fullPath), prefixText});
        } else if (it->second.fullPath != fullPath && fullDisclosure) {
            ConsoleTrace("Duplicate file warning.  File %s/%s also located in %s\n",
                         directory.c_str(), name.c_str(), it->second.fullPath.c_str());
        }
    }
}

bool DataBaseManager::OpenPack(std::string_view name, std::optional<std::string_view> directory) {
    // The name becomes part of a path below, so separators and ".." are refused before any lookup.
    if (!ContentPath::IsSafeName(name)) {
        ConsoleTrace("Refused pack name %s.\n", std::string(name).c_str());
        return false;
    }
    const std::string key = Key(name);
    auto it = packs_.find(key);
    if (it != packs_.end()) {
        // An open pack is shared, and a directory given now is ignored. Each successful OpenPack
        // needs its own ClosePack.
        ++it->second.pack->referenceCount;
        return true;
    }
    std::string dir;
    if (directory) {
        dir = std::string(*directory);
        std::replace(dir.begin(), dir.end(), '\\', '/');
        if (!dir.empty() && dir.front() != '/') {
            dir = ContentPath::ResolveRelative(startDirectory_, dir);
        }
    } else if (const LooseFile* loose = FindLoose(key + ".pak"); loose && loose->prefix) {
        // A scan has already seen the pack file, so its directory is used. Files of AddLooseFile
        // carry no prefix and don't count here.
        dir = loose->directory;
    } else {
        dir = startDirectory_;
    }
    if (dir.empty()) {
        dir = startDirectory_;
    }
    // The file may be spelled in another case on disk.
    const std::string path = ContentPath::Resolve(dir, std::string(name) + ".pak");
    FILE* file = std::fopen(path.c_str(), "rb");
    std::unique_ptr<PackFile> pack;
    // A file that can't be opened doesn't make the call fail: the pack is then built from
    // directory and name. It is recorded as open either way.
    if (file) {
        pack = std::make_unique<PackFile>(file, std::string(name) + ".pak", path, packEntries_);
    } else {
        pack = std::make_unique<PackFile>(dir, name, packEntries_);
    }
    pack->referenceCount = 1;
    // The sequence number keeps the opening order, which a map sorted by name would lose.
    packs_.emplace(key, OpenPackRecord{std::move(pack), nextSequence_++});
    return true;
}

void DataBaseManager::ClosePack(std::string_view name) {
    auto it = packs_.find(Key(name));
    if (it == packs_.end()) {
        return;
    }
    PackFile* pack = it->second.pack.get();
    if (--pack->referenceCount > 0) {
        return;
    }
    // Done while the pack still exists, since the entries are found by their pack pointer, which
    // would dangle once the record is erased.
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
    for (const auto& [key, record] : packs_) {
        order.push_back(&record);
    }
    std::sort(order.begin(), order.end(), [](const OpenPackRecord* a, const OpenPackRecord* b) {
        return a->sequence < b->sequence;
    });
    for (const OpenPackRecord* record : order) {
        for (const auto& [entryName, entry] : record->pack->GetIndex()) {
            // emplace leaves a name that is already present, so walking the packs by sequence
            // gives it to the earliest: with "x.txt" in packs 0, 1 and 2, closing 0 brings back
            // the entry of 1.
            packEntries_.emplace(entryName, entry);
        }
    }
}

bool DataBaseManager::IsPackOpen(std::string_view name) const {
    return packs_.count(Key(name)) != 0;
}

int DataBaseManager::GetPackReferenceCount(std::string_view name) const {
    auto it = packs_.find(Key(name));
    return it == packs_.end() ? 0 : it->second.pack->referenceCount;
}

void DataBaseManager::WriteAssetList() const {
    // Each source gives its own line: a name both loose and packed is listed
    // once with its disk path and once with its pack's path.
    const ScanPattern all("*.*");
    std::vector<std::string> lines;
    for (const auto& [key, loose] : looseFiles_) {
        if (all.Matches(key)) {
            lines.push_back(loose.fullPath + " : " + key);
        }
    }
    for (const auto& [key, entry] : packEntries_) {
        if (all.Matches(key)) {
            lines.push_back(entry.packPath + " : " + key);
        }
    }
    // Compares whole lines, so the list is ordered by location first and by name within it.
    std::sort(lines.begin(), lines.end());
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
