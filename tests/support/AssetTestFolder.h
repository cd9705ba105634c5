/*
 * Gives a content test a directory of its own under the system's temporary path. The constructor
 * makes it, Write and Read move whole files in and out by relative path, and the destructor
 * deletes the tree. Both form their paths with operator/, so the name in path_ is the only state
 * the methods share.
 */
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// A temporary folder for content tests, removed with everything in it.
class AssetTestFolder {
public:
    AssetTestFolder() {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable string,
        // which then holds the real name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-assets-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~AssetTestFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the directory while the other object still uses it.
    AssetTestFolder(const AssetTestFolder&) = delete;
    AssetTestFolder& operator=(const AssetTestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view relative) const {
        return path_ + "/" + std::string(relative);
    }

    void Write(std::string_view relative, std::string_view text) const {
        Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void Write(std::string_view relative, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path file = *this / relative;
        // Lets a test write "a/b/c.txt" without making a/b first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Read(std::string_view relative) const {
        // A file that cannot be opened reads as an empty vector, the same as an empty file.
        std::ifstream in(*this / relative, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

inline std::vector<uint8_t> AssetBytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}
