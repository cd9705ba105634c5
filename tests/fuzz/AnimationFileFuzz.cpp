// Loose ".anm" animation files: read through the cache, then every track
// sampled at times before, inside and after the keys, cyclic and not.
#include <stdexcept>
#include <vector>

#include "FuzzTarget.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/animation/AnimationFactory.h"

namespace {

// The fatal error of a bad file ends the run instead of the process.
struct FuzzFatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FuzzFiles : public engine3d::E3D_FileServices {
public:
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> LoadFile(StringRef) override { return bytes; }
    bool FileExists(StringRef) override { return true; }
    std::string ResolveFileName(StringRef name) override { return name.c_str(); }
    [[noreturn]] void RaiseError(const char* text, const char*, int) override {
        throw FuzzFatal(text);
    }
    bool LookupFileAlias(StringRef, std::string&) override { return false; }
    bool LocatePackedFile(StringRef, StringRef&, uint32_t&) override { return false; }
    float GetTime() override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFiles files;
    files.bytes.assign(data, data + size);
    engine3d::AnimationFactoryLinks links;
    links.files = &files;
    engine3d::AnimationFactory cache(links);
    engine3d::Animation* animation = cache.LocateAnimation("fuzz");
    if (animation == nullptr) {
        return 0;
    }
    try {
        cache.Load(*animation);
    } catch (const FuzzFatal&) {
        return 0;
    }
    engine3d::BonePose pose;
    for (const engine3d::AnimationTrack& track : animation->tracks) {
        for (float t : {-1.0f, 0.0f, 0.3f, 0.9f, 0.1f, 5.0f}) {
            track.Sample(t, false, pose);
            track.Sample(t, true, pose);
        }
    }
    return 0;
}
