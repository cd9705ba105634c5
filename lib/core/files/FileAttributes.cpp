/*
 * Tests whether a path exists, and reads or changes its write permission, through the
 * std::filesystem calls that report errors by code instead of throwing. IniFile's writers use
 * IsFileReadOnly and SetFileReadOnly together to lift write protection before they store.
 */
#include "core/files/FileAttributes.h"

#include <cerrno>
#include <filesystem>

bool FileExists(const char* path) {
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return false;
    }
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        errno = error.value();
        return false;
    }
    return std::filesystem::exists(status);
}

bool IsFileReadOnly(const char* path) {
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return false;
    }
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A missing file is not read-only, so a caller about to create it finds no protection to lift.
    if (error || !std::filesystem::exists(status)) {
        return false;
    }
    using std::filesystem::perms;
    const perms writable = perms::owner_write | perms::group_write | perms::others_write;
    // One write bit of any class is enough for false: 0444 is read-only, 0464 is not.
    return (status.permissions() & writable) == perms::none;
}

bool SetFileReadOnly(const char* path, bool readOnly) {
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return false;
    }
    using std::filesystem::perm_options;
    using std::filesystem::perms;
    std::error_code error;
    if (readOnly) {
        std::filesystem::permissions(path,
                                     perms::owner_write | perms::group_write | perms::others_write,
                                     perm_options::remove, error);
    } else {
        // Only the owner's bit comes back, so 0666 made read-only and then writable ends as 0644.
        std::filesystem::permissions(path, perms::owner_write, perm_options::add, error);
    }
    if (error) {
        errno = error.value();
        return false;
    }
    return true;
}
