#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

namespace platform::sound {
class AudioDevice;
}
class SampleData;

// Play flags of 3D sounds.
enum SoundPlayFlags : uint32_t {
    kSoundPriority2000 = 0x1,
    kSoundPriority3000 = 0x2,
    kSoundPriority4000 = 0x4,
    kSoundNoRoomOcclusion = 0x8,
    kSoundNoNearRoomOcclusion = 0x10,
    kSoundProtected = 0x20,
    kSoundTracked = 0x40,
};

// Priority from the play flags: the highest priority bit counts.
int32_t BasePriorityFromFlags(uint32_t playFlags);
// Raised near the listener (up to the largest value), lowered far away;
// 4000 never changes.
int32_t AdjustPriorityForDistance(int32_t priority, float distanceSq);

// What a voice is asked to play.
struct VoiceRequest {
    int32_t loopCount = 1;
    Vector3d position;
    float minDistance = 1.0f;
    float maxDistance = 1.0f;
    float volume = 1.0f;
    float reverbLevel = 0.0f;
    uint32_t playFlags = 0;
};

// One of the 16 voices of an open provider: device voice `index`.
class Sound3DVoice {
public:
    static constexpr uint32_t kLooping = 2;

    Sound3DVoice() = default;
    Sound3DVoice(const Sound3DVoice&) = delete;
    Sound3DVoice& operator=(const Sound3DVoice&) = delete;
    ~Sound3DVoice();

    void Bind(platform::sound::AudioDevice* device, int index);
    // Takes sample (one reference already added for this voice) and starts
    // it; the play id, or 0 when the device refused it.
    int32_t Start(SampleData* sample, const VoiceRequest& request, int32_t priority, float volume3D,
                  float now);
    void SetPosition(const Vector3d& position);
    void End();
    bool IsDone() const;
    void SetVolume(float volume, float volume3D);
    void SetPitch(float factor);
    void SetOcclusion(float occlusion);
    void SetRoomOcclusion(float occlusion);
    void SetEffectsLevel(float level);
    // Lets go of the sample (provider close).
    void ReleaseSample(float now);

    int32_t GetPlayId() const { return playId_; }
    int32_t GetPriority() const { return priority_; }
    void SetPriority(int32_t priority) { priority_ = priority; }
    int32_t GetBasePriority() const { return basePriority_; }
    uint32_t GetPlayFlags() const { return playFlags_; }
    bool IsLooping() const { return (flags_ & kLooping) != 0; }
    const Vector3d& GetPosition() const { return position_; }
    float GetVolume() const { return volume_; }
    float GetOcclusion() const { return occlusion_; }
    float GetRoomOcclusion() const { return roomOcclusion_; }
    int32_t GetBaseRate() const { return baseRate_; }
    int32_t GetRate() const { return rate_; }
    StringRef GetName() const { return name_; }
    float GetMinDistance() const { return minDistance_; }
    float GetMaxDistance() const { return maxDistance_; }

    // The process-wide play id counter: each start takes the next value,
    // wrapping as 32 bits and skipping 0.
    static int32_t NextPlayId();
    static void SetPlayIdCounter(int32_t value);

private:
    void ApplyOcclusion();

    platform::sound::AudioDevice* device_ = nullptr;
    int index_ = 0;
    uint32_t flags_ = 0;
    uint32_t playFlags_ = 0;
    Vector3d position_;
    float minDistance_ = 1.0f;
    float maxDistance_ = 1.0f;
    float volume_ = 1.0f;
    float occlusion_ = 0.0f;
    float roomOcclusion_ = 0.0f;
    int32_t playId_ = 0;
    int32_t baseRate_ = 0;
    int32_t rate_ = 0;
    int32_t priority_ = -1;
    int32_t basePriority_ = -1;
    SampleData* sample_ = nullptr;
    StringRef name_;
};
