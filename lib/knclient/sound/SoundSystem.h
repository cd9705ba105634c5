#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/sound/Sound3DProvider.h"
#include "knobjects/shared/properties/Properties.h"
#include "platform/sound/AudioDevice.h"

class AudioFile;
class MyThunk;

// A loaded 2D sample: a whole sound file handed to the device.
struct Sample2D {
    StringRef name;
    platform::sound::SampleHandle handle = 0;  // 0 when the file could not be played
    AudioFile* file = nullptr;
    float volume = 1.0f;
    float pan = 0.5f;
    float lastUse = 0.0f;
};

// The client's one sound object: 2D samples (whole ".wav" and ".mp3" files)
// addressed by name and handle, and 3D sounds from the sample banks on the 16
// voices of the open provider, addressed by play id.  It owns the listener:
// every 3D position is turned into listener space here, and the device's
// listener never moves.
class SoundSystem {
public:
    enum Flags : uint32_t {
        kMuted = 1,
        kEnvironment = 2,
        kCave = 4,
        kUnderWater = 8,
    };
    enum RoomType : int32_t {
        kRoomGeneric = 0,
        kRoomRoom = 2,
        kRoomCave = 8,
        kRoomPlain = 19,
        kRoomUnderWater = 22,
    };
    // Location id of a point outside every portal region.
    static constexpr int32_t kOutsideLocation = 14;
    static constexpr float kSweepInterval = 60.0f;
    static constexpr float kIdleRelease = 60.0f;
    static constexpr float kTrackInterval = 0.1f;

    // Over the OpenAL device, or the null device (with one log line) when
    // there is no audio output.
    SoundSystem();
    // Over a given device; bank and sound files below contentRoot.
    explicit SoundSystem(std::unique_ptr<platform::sound::AudioDevice> device,
                         std::string contentRoot = ".");
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    static SoundSystem& GetInstance();
    static SoundSystem& Get() { return GetInstance(); }

    // What the sound system reads from the engine: the engine time of the
    // last-use stamps (accumulated listener time when unset) and the
    // location ids of points (every point outside when unset).
    void SetFrameTimeSource(std::function<float()> source);
    void SetEngine(MyThunk* engine) { engine_ = engine; }
    // Where the location ids come from without an engine facade: the
    // world's portal regions as the running engine knows them.
    void SetLocationSource(std::function<int32_t(const Vector3d&)> source) {
        locationSource_ = std::move(source);
    }
    // The location id of a world point: the engine facade's, else the
    // location source's, else outside.
    int32_t GetLocationOf(const Vector3d& position) const;
    float Now() const { return context_.Now(); }
    // The time the listener updates have handed over so far.
    float GetListenerTime() const { return listenerTime_; }

    // Providers and listener.
    [[nodiscard]] bool SelectProvider(const std::string& providerName, const std::string& bankName,
                                      bool lowQuality);
    bool HasProvider(const std::string& name) const;
    void GetProviderNames(std::vector<std::string>& names) const;
    bool SupportsRoomTypes() const;
    bool ProviderSupportsEnvironment() const { return SupportsRoomTypes(); }
    void UpdateListener(float dt, const Vector3d& position, const int32_t angles[3],
                        int32_t location, bool caveFlag);
    void SetMuted(bool muted);
    void SetEnvironmentEnabled(bool enabled);
    void SetUnderWater(bool underWater);
    void SetReverbLevel(float level);
    void SetRoomType(int32_t type);
    void SetMasterVolume(float volume);
    void Set3DVolume(float volume);
    void SetMaxVoices(int32_t count);
    void SetMax3DSamples(int32_t count) { SetMaxVoices(count); }
    void StopAll();
    // The global sound-off switch of the user interface's "sound off".
    void SetSoundOff(bool off) { soundOff_ = off; }
    bool IsSoundOff() const { return soundOff_; }

    // 2D samples.
    platform::sound::SampleHandle PlaySound(StringRef name, int32_t loopCount);
    void StopSound(platform::sound::SampleHandle handle);
    bool IsSamplePlaying(platform::sound::SampleHandle handle);
    void SetSampleVolume(StringRef name, float volume, float pan);
    void SetSoundVolume(platform::sound::SampleHandle handle, float volume, float pan);
    platform::sound::SampleHandle PreloadSample(StringRef name);
    // The handle of a loaded sample of that name, without loading; 0 when none.
    platform::sound::SampleHandle FindSample(StringRef name) const;
    uint32_t GetSampleLengthMs(StringRef name);
    bool GetPanAndAttenuation(const Vector3d& position, float range, float& volume,
                              float& pan) const;
    bool GetVolumeAndPan(const Vector3d& position, float range, float& volume, float& pan) const {
        return GetPanAndAttenuation(position, range, volume, pan);
    }

    // 3D sounds.
    int32_t PlaySound3D(StringRef name, int32_t loopCount, const Vector3d& position,
                        const Vector3d& velocity, float minDistance, float maxDistance,
                        float volume, uint32_t playFlags);
    int32_t PlaySound3DAttenuated(StringRef name, int32_t loopCount, const Vector3d& position,
                                  float range, float volume, uint32_t playFlags);
    int32_t PlaySound3DWithVelocity(StringRef name, int32_t loopCount, const Vector3d& position,
                                    const Vector3d& velocity, float range, float volume,
                                    uint32_t playFlags);
    int32_t PlaySound3DMoving(StringRef name, int32_t loopCount, const Vector3d& position,
                              const Vector3d& velocity, float range, float volume,
                              uint32_t playFlags) {
        return PlaySound3DWithVelocity(name, loopCount, position, velocity, range, volume,
                                       playFlags);
    }
    int32_t PlaySoundEntry(const SoundEntry& entry, int32_t loopCount, const Vector3d& position,
                           uint32_t playFlags);
    void SetSoundPosition(int32_t playId, const Vector3d& position);
    void StopSound3D(int32_t playId);
    bool IsSoundDone(int32_t playId);
    // Same question as IsSoundDone: true means finished.
    bool IsSoundPlaying(int32_t playId) { return IsSoundDone(playId); }
    void SetSoundVolume3D(int32_t playId, float volume);
    void SetSoundOcclusion(int32_t playId, float occlusion);
    void SetSoundPitch(int32_t playId, float factor);
    bool HasSample3D(StringRef name) const;
    int32_t GetBankSampleLengthMs(StringRef name);
    int32_t GetSoundLength(const SoundEntry& entry) { return GetBankSampleLengthMs(entry.name); }

    // Read by tests and the crash report.
    uint32_t GetFlags() const { return flags_; }
    float GetMasterVolume() const { return masterVolume_; }
    float Get3DVolume() const { return volume3D_; }
    float GetReverbLevel() const { return reverbLevel_; }
    const Vector3d& GetListenerPosition() const { return listenerPosition_; }
    int32_t GetListenerHeading() const { return listenerAngles_[2]; }
    int32_t GetListenerLocation() const { return listenerLocation_; }
    // Listener space of a world position.
    Vector3d ToListenerSpace(const Vector3d& position) const;
    Sound3DProvider* GetProvider() { return provider_; }
    // The 2D output the video playback takes in place of a driver handle.
    platform::sound::AudioDevice* GetDigitalDriver() { return device_.get(); }
    platform::sound::AudioDevice& GetDevice() { return *device_; }
    SampleBank* GetSampleBank() { return context_.bank.get(); }
    const std::map<int32_t, Vector3d>& GetTracked() const { return tracked_; }
    size_t GetLoadedSampleCount() const { return samples_.size(); }
    size_t GetAudioFileCount() const { return audioFiles_.size(); }

private:
    Sample2D* GetSample(StringRef name);
    Sample2D* FindByHandle(platform::sound::SampleHandle handle);
    float SampleVolume(const Sample2D& sample, float volume) const;
    void ApplyRoomOcclusion(int32_t playId, const Vector3d& world);
    void IdleSweep();
    void UpdateTracked();
    bool Playable3D() const;

    std::unique_ptr<platform::sound::AudioDevice> device_;
    SoundContext context_;
    uint32_t flags_ = 0;
    bool soundOff_ = false;
    MyThunk* engine_ = nullptr;
    std::function<int32_t(const Vector3d&)> locationSource_;
    float listenerTime_ = 0.0f;
    std::map<StringRef, std::unique_ptr<Sample2D>> samples_;
    std::map<StringRef, std::unique_ptr<Sound3DProvider>> providers_;
    Sound3DProvider* provider_ = nullptr;
    std::map<int32_t, Vector3d> tracked_;
    float trackTimer_ = 0.0f;
    // A file that could not be had stays as an empty entry.
    std::map<StringRef, std::unique_ptr<AudioFile>> audioFiles_;
    Vector3d listenerPosition_;
    int32_t listenerAngles_[3] = {0, 0, 0};
    Matrix listenerMatrix_;
    int32_t listenerLocation_ = kOutsideLocation;
    float masterVolume_ = 1.0f;
    float volume3D_ = 1.0f;
    float reverbLevel_ = 1.0f;
    float sweepTimer_ = 0.0f;
};
