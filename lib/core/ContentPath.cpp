/*
 * Maps names from content to the spelling found on disk. Resolve tries the given spelling first
 * and then scans the directory for a match with A-Z folded. ResolveRelative feeds it one component
 * at a time, so each result becomes the directory for the next. Nothing is cached between calls.
 */
#include "core/ContentPath.h"

#include <filesystem>
#include <system_error>

std::string ContentPath::FoldLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string ContentPath::Resolve(const std::string& directory, std::string_view name) {
    const std::string base = directory.empty() ? std::string(".") : directory;
    std::string exact = base;
    if (exact.back() != '/') {
        exact += '/';
    }
    exact += name;
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) {
        return exact;
    }
    const std::string folded = FoldLower(name);
    // A directory that can't be read sets ec, which ends the scan and leaves the unchanged path as
    // the result.
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (FoldLower(entry) == folded) {
            return it->path().string();
        }
    }
    return exact;
}

std::string ContentPath::ResolveRelative(const std::string& base, std::string_view relative) {
    std::string path = base;
    size_t pos = 0;
    while (pos <= relative.size()) {
        size_t end = relative.find('/', pos);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        std::string_view part = relative.substr(pos, end - pos);
        if (!part.empty() && part != ".") {
            path = Resolve(path, part);
        }
        pos = end + 1;
    }
    return path;
}

bool ContentPath::IsSafeName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (char ch : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}
