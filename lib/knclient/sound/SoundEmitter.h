#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class SoundSystem;
struct SoundEntry;

// A sound bound to something that moves or stays: started when the listener
// comes within range, moved while it plays, restarted when it has run out,
// stopped when the listener leaves.  A plain record owned by its user, who
// calls Stop before discarding it.
class SoundEmitter {
public:
    enum Flags : uint32_t { kConfigured = 1, kInBanks = 2, kLooping = 4 };

    explicit SoundEmitter(SoundSystem& sound);
    SoundEmitter();

    bool Set(const SoundEntry& entry, bool loop, uint32_t playFlags);
    bool SetExplicit(StringRef name, float minDistance, float range, float volume, bool loop,
                     uint32_t playFlags);
    bool Start(const SoundEntry& entry, bool loop, const Vector3d& position, uint32_t playFlags);
    bool Restart(StringRef name, float range, float volume, bool loop, const Vector3d& position,
                 uint32_t playFlags);
    bool StartExplicit(StringRef name, float minDistance, float range, float volume, bool loop,
                       const Vector3d& position, uint32_t playFlags);
    void Update(const Vector3d& position);
    void SetVolume(float volume);
    void SetPitch(float factor);
    void SetOcclusion(float occlusion) { occlusion_ = occlusion; }
    // Who the sound is played for, from its next start on.
    void SetPlayFlags(uint32_t flags) { playFlags_ = flags; }
    void Stop();
    bool IsPlaying() const;

    uint32_t GetFlags() const { return flags_; }
    int32_t GetPlayId() const { return playId_; }
    StringRef GetName() const { return name_; }
    float GetVolume() const { return volume_; }
    float GetRange() const { return range_; }
    float GetRangeSq() const { return rangeSq_; }
    float GetMinDistance() const { return minDistance_; }
    float GetPitch() const { return pitch_; }
    uint32_t GetPlayFlags() const { return playFlags_; }

private:
    SoundSystem* sound_;
    uint32_t flags_ = 0;
    int32_t playId_ = 0;
    StringRef name_;
    float volume_ = 0.5f;
    float range_ = 0.0f;
    float rangeSq_ = 30.0f;
    uint32_t playFlags_ = 0;
    float minDistance_ = 0.0f;
    float pitch_ = 1.0f;
    float occlusion_ = 0.0f;
};
