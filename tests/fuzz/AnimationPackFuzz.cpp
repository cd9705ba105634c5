// Animation packs: indexed from memory, every indexed animation read and its
// tracks sampled cyclic and not.
#include <vector>

#include "FuzzTarget.h"
#include "game_engine/animation/Animation.h"
#include "game_engine/animation/AnimationPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The pack gets its own copy, since the fuzzer's buffer belongs to the caller.
    engine3d::UberAnim pack("fuzz", std::vector<uint8_t>(data, data + size));
    engine3d::BonePose pose;
    for (const engine3d::UberAnim::Entry& entry : pack.GetEntries()) {
        std::unique_ptr<engine3d::Animation> animation = pack.Read(entry);
        if (animation == nullptr) {
            continue;
        }
        for (const engine3d::AnimationTrack& track : animation->tracks) {
            // The times also step back, from 0.4 to 0.2, and one pose is reused throughout, so
            // sampling must cope with falling times and a pose that was already filled.
            for (float t : {-1.0f, 0.0f, 0.4f, 0.2f, 3.0f}) {
                track.Sample(t, false, pose);
                track.Sample(t, true, pose);
            }
        }
    }
    return 0;
}
