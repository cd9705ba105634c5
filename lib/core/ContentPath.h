#pragma once
#include <string>
#include <string_view>

// Names from content (pack names, search paths) on a case-sensitive file
// system: finds the entry of a directory whose name equals the given one
// without regard to A-Z case.
class ContentPath {
public:
    // The path of directory/name as it exists on disk: the exact spelling
    // when present, else the first entry whose name matches ignoring case,
    // else directory/name unchanged.
    static std::string Resolve(const std::string& directory, std::string_view name);
    // Resolves each "/"-separated component of relative below base.
    static std::string ResolveRelative(const std::string& base, std::string_view relative);
    // True for names that may become part of a path: not empty, no '/',
    // '\', "..", or control characters.
    static bool IsSafeName(std::string_view name);
    static std::string FoldLower(std::string_view text);
};
