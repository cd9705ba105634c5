#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommandParser.h"
#include "core/PackFile.h"

// A file found by scanning a directory (or registered by AddLooseFile).
struct LooseFile {
    std::string name;       // folded to lower case
    std::string directory;  // as given to the scan
    std::string fullPath;   // directory + "/" + the name as spelled on disk
    // The search path under which it was found, with a trailing "/"; empty
    // when found directly in a directory scanned without prefix; none when
    // registered by AddLooseFile.
    std::optional<std::string> prefix;
};

// The process-wide asset database: entries of open packs and loose files
// found in search paths, looked up by name without regard to case. Pack
// entries come first; loose files are read only while allowLooseReads is set.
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
    std::vector<uint8_t> GetFile(std::string_view name);
    bool IsPacked(std::string_view name) const;
    std::string ResolveFileName(std::string_view name) const;
    bool GetLooseFullPath(std::string_view name, std::string& path) const;
    bool GetPackedFileInfo(std::string_view name, std::string& packPath, uint32_t& size,
                           uint32_t& storedSize) const;
    // Name-valued queries; none stands for the null name.
    std::optional<std::string> GetLocation(std::string_view name) const;
    std::optional<std::string> GetDirectory(std::string_view name) const;
    std::optional<std::string> GetPrefix(std::string_view name) const;
    std::optional<std::string> GetRelativePath(std::string_view name) const;

    // Appends the loose and packed names matching pattern, sorts the vector
    // case-insensitively and returns its length.
    int FindFiles(std::string_view pattern, std::vector<std::string>& names) const;

    bool AddPath(std::string_view relative);
    bool AddAbsolutePath(std::string_view directory, std::string_view pattern);
    void AddLooseFile(std::string_view name, std::string_view directory, std::string_view fullPath);
    void ScanDirectory(const std::string& directory, std::string_view prefix, const char* pattern);

    // Opens (or counts another use of) the pack name + ".pak".
    bool OpenPack(std::string_view name, std::optional<std::string_view> directory = {});
    // Drops one use; at zero removes its entries, bringing back same-named
    // entries of packs still open.
    void ClosePack(std::string_view name);
    bool IsPackOpen(std::string_view name) const;
    int GetPackReferenceCount(std::string_view name) const;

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

    static std::string Key(std::string_view name);
    const LooseFile* FindLoose(std::string_view name) const;
    const PackEntry* FindEntry(std::string_view name) const;

    std::string startDirectory_;
    std::map<std::string, OpenPackRecord> packs_;
    std::map<std::string, LooseFile> looseFiles_;
    PackFile::EntryMap packEntries_;
    uint64_t nextSequence_ = 0;
    bool startupOpen_ = true;
    bool ownsCommands_ = false;
};
