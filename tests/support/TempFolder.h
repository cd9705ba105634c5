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

// A temp folder that is the working folder while the object lives, for code
// that writes its reports beside the program (the platform record, the
// machine settings).
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.Path());
    }
    ~ScopedWorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

    const TempFolder& Folder() const { return folder_; }

private:
    std::filesystem::path previous_;
    TempFolder folder_;
};
