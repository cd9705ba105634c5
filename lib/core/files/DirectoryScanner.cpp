/*
 * Walks one directory through a single iterator: FindFirst opens it, and each FindNext moves on to
 * the next entry that passes the dot, kind and filter tests. The object therefore holds one scan
 * at a time, and a new FindFirst, or ListAll, starts over. Failures are quiet: a directory that
 * can't be read looks like an empty one.
 */
#include "core/files/DirectoryScanner.h"

#include <system_error>

#include "core/text/WildcardPattern.h"

DirectoryScanner::DirectoryScanner(const WildcardPattern* filter, std::string directory,
                                   int kindMask, bool keepCase)
    : filter_(filter), directory_(std::move(directory)), kindMask_(kindMask), keepCase_(keepCase) {}

bool DirectoryScanner::FindFirst(std::string& name, std::string* diskName) {
    std::error_code ec;
    it_ = std::filesystem::directory_iterator(directory_.empty() ? "." : directory_, ec);
    more_ = !ec;
    return FindNext(name, diskName);
}

bool DirectoryScanner::FindNext(std::string& name, std::string* diskName) {
    std::error_code ec;
    while (more_ && it_ != std::filesystem::directory_iterator()) {
        // The entry is copied and the iterator advanced before the tests, so every continue below
        // goes on with the next entry. When advancing fails, this last entry is still judged.
        const std::filesystem::directory_entry entry = *it_;
        it_.increment(ec);
        if (ec) {
            more_ = false;
        }
        const std::string found = entry.path().filename().string();
        if (found.empty() || found[0] == '.') {
            continue;
        }
        std::error_code typeError;
        const bool isDirectory = entry.is_directory(typeError);
        const bool isFile = !isDirectory && entry.is_regular_file(typeError);
        if (!((isDirectory && (kindMask_ & kDirectories)) || (isFile && (kindMask_ & kFiles)))) {
            continue;
        }
        std::string candidate = keepCase_ ? found : FoldLower(found);
        // The filter sees the folded name: without keepCase_, README.TXT is tested as readme.txt,
        // while diskName still receives README.TXT.
        if (filter_ && !filter_->Matches(candidate.c_str())) {
            continue;
        }
        name = std::move(candidate);
        if (diskName) {
            *diskName = found;
        }
        return true;
    }
    more_ = false;
    return false;
}

void DirectoryScanner::ListAll(std::vector<std::string>& names) {
    std::string name;
    for (bool ok = FindFirst(name); ok; ok = FindNext(name)) {
        names.push_back(name);
    }
}

std::string DirectoryScanner::FoldLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}
