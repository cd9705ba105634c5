#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/File.h"

// A fresh folder under the system temp folder, removed with everything in it
// when the object goes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made != nullptr ? made : "";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string Join(const std::string& relative) const { return path_ + "/" + relative; }
    // Writes a file below the folder, making the folders on the way.
    std::string Write(const std::string& relative, const std::string& content) const {
        const std::string full = Join(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        platform::os::WriteWholeFile(full, content.data(), content.size());
        return full;
    }

private:
    std::string path_;
};
