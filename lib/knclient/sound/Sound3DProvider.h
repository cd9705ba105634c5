#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/sound/Sound3DVoice.h"
#include "platform/sound/AudioDevice.h"

class SampleBank;

// What the sound system shares with its providers: the output device, the
// process's one sample bank (made at the first successful open) and the
// engine time.
struct SoundContext {
    platform::sound::AudioDevice* device = nullptr;
    std::unique_ptr<SampleBank> bank;
    std::string contentRoot = ".";
    std::function<float()> frameTime;

    float Now() const { return frameTime ? frameTime() : 0.0f; }
};

// One 3D provider (an output device by name).  Open, it owns 16 voices; a
// sound is a bank sample started on a voice chosen by priority, and known to
// callers only by its play id.  Positions are in listener space.
class Sound3DProvider {
public:
    static constexpr uint32_t kSupportsRoomTypes = 1;

    Sound3DProvider(SoundContext& context, std::string name);
    ~Sound3DProvider();
    Sound3DProvider(const Sound3DProvider&) = delete;
    Sound3DProvider& operator=(const Sound3DProvider&) = delete;

    [[nodiscard]] bool Open(const std::string& bankName, bool lowQuality);
    void Close();
    bool IsOpen() const { return open_; }

    int32_t StartVoice(StringRef name, const VoiceRequest& request);
    bool MoveVoice(int32_t playId, const Vector3d& position);
    void EndVoice(int32_t playId);
    void EndAllVoices();
    bool IsVoiceDone(int32_t playId);
    void SetVoiceRoomOcclusion(int32_t playId, float value);
    void SetRoomType(int32_t type);
    void Set3DVolume(float volume);
    void SetEffectsLevel(float level);
    void Update(float dt);
    void SetVoiceLimit(int32_t limit);

    // The voice playing the id, or null.
    Sound3DVoice* FindVoice(int32_t playId);
    Sound3DVoice& GetVoice(int index) { return voices_[index]; }

    bool SupportsRoomTypes() const { return (flags_ & kSupportsRoomTypes) != 0; }
    const std::string& GetName() const { return name_; }
    int32_t GetVoiceLimit() const { return voiceLimit_; }
    int32_t GetBusyVoices() const { return busyVoices_; }
    int32_t GetRoomType() const { return roomType_; }
    float Get3DVolume() const { return volume3D_; }

private:
    SoundContext& context_;
    std::string name_;
    uint32_t flags_ = 0;
    bool open_ = false;
    int32_t voiceLimit_ = platform::sound::kVoiceCount;
    int32_t maxSamples_ = 0;
    int32_t busyVoices_ = 0;
    float volume3D_ = 1.0f;
    float decayTimer_ = 0.0f;
    int32_t roomType_ = 0;
    Sound3DVoice voices_[platform::sound::kVoiceCount];
};
