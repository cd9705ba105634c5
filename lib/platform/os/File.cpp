/*
 * Queries, reads, writes, lists and maps files, and finds on-disk names regardless of ASCII letter
 * case. The Find functions end in ResolvePath, which cuts a path into components, has
 * ResolveComponent match each one inside the folder found so far, and checks the final path with
 * FileExists. FindContentFile filters its name before FindContentPath, which refuses parent
 * components; FindPathNoCase allows them. MappedFile owns its mapping until it is closed, moved
 * from or destroyed.
 */
#include "platform/os/File.h"

#include "platform/FileLocal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform::os {

namespace {
namespace FILE_LOCAL {

// Folds A to Z only, byte by byte, so the bytes of multi-byte UTF-8 characters must match exactly.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Empty pieces vanish: "/a//b\c" gives a, b and c. The leading slash is lost too, so ResolvePath
// needs the starting folder separately.
std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        parts.push_back(current);
    }
    return parts;
}

std::string JoinPath(const std::string& base, const std::string& name) {
    if (base.empty()) {
        return name;
    }
    if (base.back() == '/') {
        return base + name;
    }
    return base + "/" + name;
}

// Finds name inside folder: exact first, else the first case-insensitive
// match in name order.
std::optional<std::string> ResolveComponent(const std::string& folder, const std::string& name) {
    if (name == "." || name == "..") {
        return name;
    }
    // An empty folder means the current directory; it is searched as "." but the resolved path
    // gets no such prefix.
    const std::string direct = JoinPath(folder.empty() ? "." : folder, name);
    struct stat st {};
    // lstat also accepts a link whose target is missing; the closing FileExists in ResolvePath
    // follows links and turns that down.
    if (lstat(direct.c_str(), &st) == 0) {
        return name;
    }
    // The listing is sorted by byte value, which makes the choice repeatable: with "DATA" and
    // "Data" on disk, "data" gives "DATA".
    for (const DirectoryEntry& entry : ListDirectory(folder.empty() ? "." : folder)) {
        if (EqualsNoCase(entry.name, name)) {
            return entry.name;
        }
    }
    return std::nullopt;
}

}  // namespace FILE_LOCAL
}  // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<FileAttributes> GetFileAttributes(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    FileAttributes attributes;
    attributes.isDirectory = S_ISDIR(st.st_mode);
    // access asks about this process's rights, so a file on a read-only file system counts as
    // read-only whatever its mode bits say.
    attributes.readOnly = access(path.c_str(), W_OK) != 0;
    attributes.size = attributes.isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
    attributes.modifiedSeconds = static_cast<int64_t>(st.st_mtime);
    return attributes;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes) {
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    struct stat st {};
    // Only regular files have a size that can be relied on here, and the limit is checked before
    // memory is taken.
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > maxBytes) {
        std::fclose(file);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file);
    // A file that shrank after fstat yields fewer bytes than expected and fails, so partial
    // content is not returned.
    const bool ok = got == out.size() && std::ferror(file) == 0;
    std::fclose(file);
    if (!ok) {
        out.clear();
    }
    return ok;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose stands first so that it runs even after a failed write; it also flushes buffered
    // bytes, so its own failure means lost data.
    return std::fclose(file) == 0 && ok;
}

bool ReplaceWholeFile(const std::string& path, const void* data, size_t size) {
    // The temporary sits beside the target because rename cannot cross file systems. mkstemp
    // replaces the X's in place, so the string then holds the real name.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    ::fchmod(fd, 0644);
    const auto* bytes = static_cast<const char*>(data);
    size_t written = 0;
    // write may take only part: of 10 bytes with a first return of 6, the next call starts at byte
    // 6 with 4 left. An error leaves written short, which fails below.
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave path naming a file
    // with missing content.
    const bool complete = written == size && ::fsync(fd) == 0;
    ::close(fd);
    if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<DirectoryEntry> ListDirectory(const std::string& path) {
    std::vector<DirectoryEntry> entries;
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec);
    if (ec) {
        return entries;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        DirectoryEntry entry;
        entry.name = it->path().filename().string();
        // Each query has its own error code, so an entry that can't be examined is still listed,
        // as a non-folder of size 0.
        std::error_code typeError;
        entry.isDirectory = it->is_directory(typeError);
        if (!entry.isDirectory) {
            std::error_code sizeError;
            const auto size = it->file_size(sizeError);
            entry.size = sizeError ? 0 : static_cast<uint64_t>(size);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

std::string GetCurrentDirectory() {
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::string() : current.string();
}

MappedFile::~MappedFile() {
    Close();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(other.data_), size_(other.size_), open_(other.open_) {
    // The source must give up its pointer, or both destructors would unmap the same range.
    other.data_ = nullptr;
    other.size_ = 0;
    other.open_ = false;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check a self-move would unmap the data it is meant to keep.
    if (this != &other) {
        Close();
        data_ = other.data_;
        size_ = other.size_;
        open_ = other.open_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.open_ = false;
    }
    return *this;
}

// The earlier mapping goes first, so pointers from Data become invalid even when the new open
// fails.
bool MappedFile::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    size_ = static_cast<size_t>(st.st_size);
    // mmap rejects length 0, so for an empty file only open_ tells it apart from a closed one.
    if (size_ > 0) {
        void* mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            ::close(fd);
            size_ = 0;
            return false;
        }
        data_ = static_cast<const uint8_t*>(mapped);
    }
    ::close(fd);
    open_ = true;
    return true;
}

// Can be called repeatedly, since a null data_ skips munmap.
void MappedFile::Close() {
    if (data_ != nullptr) {
        munmap(const_cast<uint8_t*>(data_), size_);
    }
    data_ = nullptr;
    size_ = 0;
    open_ = false;
}

namespace {
namespace FILE_LOCAL {

std::optional<std::string> ResolvePath(const std::string& root, const std::string& relative,
                                       bool allowParent) {
    std::string current = root;
    const std::vector<std::string> parts = SplitComponents(relative);
    if (!allowParent) {
        // Only a whole ".." component is refused, before the disk is touched; "a..b" passes as an
        // ordinary name.
        for (const std::string& part : parts) {
            if (part == "..") {
                return std::nullopt;
            }
        }
    }
    if (parts.empty()) {
        if (current.empty() || !FileExists(current)) {
            return std::nullopt;
        }
        return current;
    }
    for (const std::string& part : parts) {
        std::optional<std::string> found = ResolveComponent(current, part);
        if (!found) {
            return std::nullopt;
        }
        current = JoinPath(current, *found);
    }
    if (!FileExists(current)) {
        return std::nullopt;
    }
    return current;
}

}  // namespace FILE_LOCAL
}  // namespace

std::optional<std::string> FindPathNoCase(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const bool absolute = path[0] == '/';
    return FILE_LOCAL::ResolvePath(absolute ? "/" : "", path, true);
}

std::optional<std::string> FindContentPath(const std::string& root, const std::string& relative) {
    return FILE_LOCAL::ResolvePath(root, relative, false);
}

std::optional<std::string> FindContentFile(const std::string& root, std::string name) {
    // Converting first lets the next test catch a leading backslash as an absolute name too.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name[0] == '/') {
        return std::nullopt;
    }
    for (char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            return std::nullopt;
        }
    }
    while (name.starts_with("./")) {
        name.erase(0, 2);
    }
    return FindContentPath(root, name);
}

bool IsSafeContentName(const std::string& name) {
    // Stricter than FindContentPath: ".." anywhere refuses the name, even in "a..b".
    if (name.empty() || name.find("..") != std::string::npos) {
        return false;
    }
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::os
