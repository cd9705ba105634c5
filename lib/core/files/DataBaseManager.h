#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/PackFile.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"

// A file found by scanning a directory (or registered by AddLooseFile).
struct LooseFile {
    StringRef name;       // folded to lower case when found by a scan
    StringRef directory;  // as given to the scan
    StringRef fullPath;   // directory + "/" + the name as spelled on disk
    // The search path under which it was found, with a trailing "/"; the
    // empty name when found directly in a directory scanned without prefix;
    // the null name when registered by AddLooseFile.
    StringRef prefix;
};

// The process-wide asset database: entries of open packs and loose files
// found in search paths, keyed by name atom (so looked up without regard to
// case). Pack entries come first; loose files are read only while
// allowLooseReads is set.
class DataBaseManager : public CommandParserInterface {
public:
    enum CommandId { kAddPath = 0, kAddAbsFile = 1, kOpenPack = 9, kClosePack = 10 };

    // The global instance, made on first use over the working directory.
    static DataBaseManager& GetInstance();
    // Replaces the global instance by one rooted at startDirectory.
    static DataBaseManager& CreateInstance(std::string startDirectory);
    static void DestroyInstance();

    // A database rooted at startDirectory (the working directory when empty):
    // relative search paths and packs without a directory are found there.
    // Registers the console commands when no other database holds them.
    explicit DataBaseManager(std::string startDirectory = {});
    ~DataBaseManager() override;

    bool HandleCommand(int id, const ArgList& args) override;

    // Start-up scripts may add search paths and open packs from given
    // directories; after EndStartup the console refuses "db_addpath",
    // "db_addabsfile" and "db_open_pack" with a directory.
    void EndStartup() { startupOpen_ = false; }
    bool IsStartupOpen() const { return startupOpen_; }

    // The bytes of a file (empty when unknown, empty or not readable now).
    std::vector<uint8_t> GetFile(StringRef name);
    bool IsPacked(StringRef name) const;
    std::string ResolveFileName(StringRef name) const;
    bool GetLooseFullPath(StringRef name, std::string& path) const;
    bool GetPackedFileInfo(StringRef name, StringRef& packPath, uint32_t& size,
                           uint32_t& storedSize) const;
    // Each gives the null name for a name the database does not know.
    StringRef GetLocation(StringRef name) const;
    StringRef GetDirectory(StringRef name) const;
    StringRef GetPrefix(StringRef name) const;
    StringRef GetRelativePath(StringRef name) const;

    // Appends the loose and then the packed names matching pattern (letter
    // case ignored on both sides), sorts the whole vector case-insensitively
    // and returns its length. A pattern without wildcards matches nothing.
    int FindFiles(const char* pattern, std::vector<StringRef>& names) const;

    bool AddPath(std::string_view relative);
    bool AddAbsolutePath(std::string_view directory, std::string_view pattern);
    void AddLooseFile(StringRef name, StringRef directory, StringRef fullPath);
    void ScanDirectory(const std::string& directory, std::string_view prefix, const char* pattern);

    // Opens (or counts another use of) the pack name + ".pak".
    bool OpenPack(StringRef name, const char* directory = nullptr);
    // Drops one use; at zero removes its entries, bringing back same-named
    // entries of packs still open.
    void ClosePack(StringRef name);
    bool IsPackOpen(StringRef name) const;
    int GetPackReferenceCount(StringRef name) const;

    // Writes "assets.txt" in the working directory: "location : name" lines.
    void WriteAssetList() const;

    const std::string& GetWorkingDirectory() const { return startDirectory_; }

    bool allowLooseReads = false;
    // Reports duplicate names found while scanning (debug option).
    bool fullDisclosure = false;

private:
    struct OpenPackRecord {
        std::unique_ptr<PackFile> pack;
        uint64_t sequence;
    };

    const LooseFile* FindLoose(StringRef name) const;
    const PackEntry* FindEntry(StringRef name) const;

    std::string startDirectory_;
    std::map<StringRef, OpenPackRecord> packs_;
    std::map<StringRef, LooseFile> looseFiles_;
    PackFile::EntryMap packEntries_;
    uint64_t nextSequence_ = 0;
    bool startupOpen_ = true;
    bool ownsCommands_ = false;
};
