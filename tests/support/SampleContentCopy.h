#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "samplecontent/SampleContent.h"
#include "support/TempFolder.h"

// The sample content in `folder`: written once per test process into a
// folder of its own, then copied for each test (a copy takes a tenth of the
// writer's time under the sanitizers, and every test still gets files of
// its own to change).
inline bool CopySampleContent(const std::string& folder, std::string& error) {
    static TempFolder written;
    static bool ready = false;
    if (!ready) {
        if (!samplecontent::WriteSampleContent(written.Path(), error)) {
            return false;
        }
        ready = true;
    }
    std::error_code failed;
    std::filesystem::copy(written.Path(), folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          failed);
    if (failed) {
        error = "copying the sample content to " + folder + ": " + failed.message();
        return false;
    }
    return true;
}
