/*
 * Tells whether a folder holds either of two content files and words the message for one that
 * holds neither.
 */
#include "ContentCheck.h"

#include <filesystem>
#include <system_error>

bool HasGameContent(const std::string& folder) {
    std::error_code error;
    for (const char* name : {"startup.pak", "anims.ubr"}) {
        // The error_code overload makes a missing or unreadable folder count as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / name, error)) {
            return true;
        }
    }
    return false;
}

std::string NoContentText(const std::string& folder) {
    return "No game content in " + folder +
           ": run scripts/run, or start korvane in the folder scripts/run made";
}
