#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class WildcardPattern;

// Lists the entries of one directory: plain files (kind mask 1) and/or
// directories (2), skipping names that begin with "."; names are folded to
// lower case (A-Z) unless keepCase is set, and tested against the filter
// when one is given.
class DirectoryScanner {
public:
    enum Kind { kFiles = 1, kDirectories = 2 };

    // An empty directory means the working directory.
    DirectoryScanner(const WildcardPattern* filter, std::string directory, int kindMask,
                     bool keepCase);

    // The next qualifying name; diskName, when given, receives the name as it
    // is spelled on disk. False at the end (or when the directory can't be read).
    bool FindFirst(std::string& name, std::string* diskName = nullptr);
    bool FindNext(std::string& name, std::string* diskName = nullptr);
    void ListAll(std::vector<std::string>& names);

    // Folds A-Z to a-z; nothing else changes.
    static std::string FoldLower(std::string_view text);

private:
    const WildcardPattern* filter_;
    std::string directory_;
    int kindMask_;
    bool keepCase_;
    bool more_ = false;
    std::filesystem::directory_iterator it_;
};
