// INI files (machine.ini, client.ini and the layout files): every reader
// over the bytes as a file, the checked readers included; then a write,
// which must read back as written and keep every other entry it could read.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzTarget.h"
#include "core/files/IniFile.h"
#include "core/files/IniFileCheck.h"

namespace inifilefuzz {

// The one file the target reads and writes, in a folder of its own: in
// memory where the system has such a folder, since every write is flushed
// to its disk.
const std::string& Path() {
    static const std::string path = [] {
        char folder[] = "/dev/shm/korvane-inifuzz-XXXXXX";
        if (::access("/dev/shm", W_OK) != 0) {
            std::snprintf(folder, sizeof folder, "/tmp/korvane-inifuzz-XXXXXX");
        }
        const char* made = ::mkdtemp(folder);
        if (made == nullptr) {
            return std::string("/tmp/korvane-inifuzz.ini");
        }
        static std::string kept(made);
        // Nothing stays behind when the run ends.
        std::atexit([] { std::filesystem::remove_all(kept); });
        return kept + "/fuzz.ini";
    }();
    return path;
}

}  // namespace inifilefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = inifilefuzz::Path();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) {
            std::fwrite(data, 1, size, file);
        }
        std::fclose(file);
    }
    const IniFile ini(path);
    (void)FindUnreadableIniLines(path);
    // Each read opens the file afresh: a few names, each reader once.
    static const char* const kSections[] = {"video", "user", "x"};
    static const char* const kKeys[] = {"width", "lastserver", "y"};
    for (const char* section : kSections) {
        for (const char* key : kKeys) {
            (void)ini.ReadString(section, key, "");
            (void)ini.ReadIntInRange(section, key, 7, -3, 1000);
            (void)ini.ReadBoolChecked(section, key, false);
            (void)ini.ReadFloatInRange(section, key, 0.5, -10, 10);
        }
    }
    (void)ini.ReadInt("video", "width", 7);
    (void)ini.ReadBool("video", "width", true);
    (void)ini.ReadFloat("video", "width", 0.5);
    const std::string before = ini.ReadString("video", "width", "<none>");
    if (ini.WriteString("user", "lastserver", "fuzz-world")) {
        // What was written reads back, and an entry of another section stays.
        if (ini.ReadString("user", "lastserver", "") != "fuzz-world" ||
            ini.ReadString("video", "width", "<none>") != before) {
            __builtin_trap();
        }
    }
    (void)ini.DeleteSection("video");
    return 0;
}
