#pragma once
#include <cstdint>

#include "platform/sound/AudioDevice.h"

namespace platform::sound {

// The EFX side of the OpenAL device: one auxiliary slot holding a reverb
// loaded with the preset of the room type, a low-pass filter per voice for
// occlusion and one per voice for its send level.  Made only when the device
// has EFX.
class OpenALRoomEffects {
public:
    OpenALRoomEffects();
    ~OpenALRoomEffects();
    OpenALRoomEffects(const OpenALRoomEffects&) = delete;
    OpenALRoomEffects& operator=(const OpenALRoomEffects&) = delete;

    // False when the objects could not be made (the device then reports no
    // room types).
    bool IsReady() const { return ready_; }
    void SetRoomType(int32_t type);
    // Occlusion 0..1 muffles and softens the direct path.
    void ApplyOcclusion(int voice, unsigned source, float occlusion);
    // level below 0 cuts the source off the room effect.
    void ApplySend(int voice, unsigned source, float level);

private:
    bool ready_ = false;
    unsigned slot_ = 0;
    unsigned reverb_ = 0;
    bool eaxReverb_ = false;
    unsigned directFilters_[kVoiceCount] = {};
    unsigned sendFilters_[kVoiceCount] = {};
};

}  // namespace platform::sound
