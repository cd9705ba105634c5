#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "core/diagnostics/Output.h"
#include "game_engine/E3D_FileServices.h"
#include "platform/os/File.h"
#include "support/TempFolder.h"

namespace engine3d::test {

// The application's file services over a temp folder: loose files by name,
// and the real fatal-error box (death tests see its text).
class FolderFiles : public E3D_FileServices {
public:
    explicit FolderFiles(const TempFolder& folder) : folder_(folder) {}
    std::vector<uint8_t> LoadFile(StringRef name) override {
        std::vector<uint8_t> bytes;
        (void)platform::os::ReadWholeFile(folder_.Join(name.c_str()), bytes);
        return bytes;
    }
    bool FileExists(StringRef name) override {
        return platform::os::FileExists(folder_.Join(name.c_str()));
    }
    std::string ResolveFileName(StringRef name) override { return name.c_str(); }
    [[noreturn]] void RaiseError(const char* text, const char* file, int line) override {
        ShowFatalError(text, file, line);
    }
    bool LookupFileAlias(StringRef, std::string&) override { return false; }
    bool LocatePackedFile(StringRef, StringRef&, uint32_t&) override { return false; }
    float GetTime() override { return 0; }

private:
    const TempFolder& folder_;
};

// A pack animation of one bone whose position x runs 0 .. 10 over the keys
// at 0, 0.5 and 1 (so a lookup can tell packs apart by the value carried).
inline animwriter::PackAnimation OneBone(const std::string& name, uint32_t value = 0,
                                         const std::string& bone = "root") {
    animwriter::PackAnimation a;
    a.name = name;
    a.duration = 1.0f;
    a.value = value;
    animwriter::PackTrack t;
    t.name = bone;
    t.position[0] = float(value);
    animwriter::Keys keys;
    keys.kind = animwriter::kPosition;
    keys.times = {0.0f, 0.5f, 1.0f};
    keys.values = {0, 0, 0, 5, 0, 0, 10, 0, 0};
    t.positionKeys = keys;
    a.tracks.push_back(t);
    return a;
}

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace engine3d::test
