#pragma once
#include <bitset>
#include <cstdint>

#include "core/text/StringRef.h"
#include "platform/sound/AudioDevice.h"

class SoundSystem;

// Chooses and plays the background music: the player's situation (zone,
// combat, alerts, threats, influence) picks one of 37 ".mp3" tracks played
// as 2D samples and cross-faded; one-shot cues interrupt it.
class MusicManager {
public:
    static constexpr int32_t kTrackCount = 37;
    static constexpr int32_t kNoTrack = 37;
    static constexpr int32_t kNoCue = 4;
    static constexpr int32_t kNoEmpire = 3;

    enum Flags : uint32_t {
        kOff = 0x1,
        kOutOfDate = 0x2,
        kInZone = 0x4,
        kSanctuary = 0x8,
        kSanctuaryVariant = 0x10,
        kCombat = 0x20,
        kBaseAlert = 0x40,
        kContested = 0x80,
        kThreat = 0x100,
        kCavern = 0x400,
    };
    enum State : int32_t { kNotStarted = 0, kSteady = 1, kCrossFading = 2, kCuePlaying = 3 };
    enum Cue : int32_t { kCueTitleIntro = 0, kCueVictory = 1, kCueLoss = 2, kCuePromotion = 3 };

    explicit MusicManager(SoundSystem& sound);
    MusicManager();
    virtual ~MusicManager();
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    static MusicManager& GetInstance();
    // The file name atom of a track ("Main_Title_Intro.mp3" for 0).
    static StringRef GetTrackName(int32_t track);

    void Update(float dt);
    void SetVolume(float volume);
    void Stop();
    void Resume();
    // The video player's pause: stops both sounds until Resume (does nothing
    // when already suspended).
    void Suspend();
    void PlayTitleIntro();
    void PlayEventMusic(int32_t cue);
    void EnterZone(int32_t zone);
    void LeaveZone();
    void SetSanctuaryVariant(bool on);
    void BeginCombat();
    void EndCombat();
    void BeginBaseAlert();
    void EndBaseAlert();
    void SetInfluence(int32_t empire, bool contested);
    void BeginThreat();
    void EndThreat();
    void SetAlert() { BeginThreat(); }
    void ClearAlert() { EndThreat(); }
    void Reevaluate() { flags_ |= kOutOfDate; }
    void SetTrackEnabled(int32_t track, bool enabled);
    void SetPlayerEmpire(int32_t empire) { playerEmpire_ = empire; }

    // The track of a cue for the player's empire, kNoTrack when none.
    static int32_t CueTrack(int32_t cue, int32_t empire);
    // The track for the situation, and whether the change is fast.
    int32_t ChooseTrack(bool& fast) const;

    uint32_t GetFlags() const { return flags_; }
    int32_t GetState() const { return state_; }
    int32_t GetTrack() const { return track_; }
    int32_t GetCue() const { return cue_; }
    int32_t GetQueuedCue() const { return queuedCue_; }
    float GetVolume() const { return volume_; }
    platform::sound::SampleHandle GetCurrent() const { return current_; }
    platform::sound::SampleHandle GetIncoming() const { return incoming_; }
    float GetFadeOutTime() const { return fadeOutTime_; }
    float GetFadeInDelay() const { return fadeInDelay_; }
    float GetFadeInTime() const { return fadeInTime_; }
    float GetCueRemaining() const { return cueRemaining_; }
    bool IsSuspended() const { return suspended_; }

private:
    void StartCrossFade(int32_t track, bool fast);
    void FadeStep(float step);
    void StopBoth();
    void ResetSituation();
    void CutCue();
    void SetSoundVolume(platform::sound::SampleHandle handle, float volume);

    SoundSystem& sound_;
    uint32_t flags_ = 0;
    float timer_ = 0.0f;
    int32_t state_ = kNotStarted;
    platform::sound::SampleHandle current_ = 0;
    platform::sound::SampleHandle incoming_ = 0;
    float volume_ = 0.5f;
    int32_t track_ = kNoTrack;
    int32_t cue_ = kNoCue;
    int32_t queuedCue_ = kNoCue;
    int32_t playerEmpire_ = kNoEmpire;
    int32_t climate_ = 2;
    int32_t influenceEmpire_ = kNoEmpire;
    float cueRemaining_ = 0.0f;
    float fadeOutTime_ = 0.0f;
    float fadeOutLeft_ = 0.0f;
    float fadeInDelay_ = 0.0f;
    float fadeInTime_ = 0.0f;
    float fadeInLeft_ = 0.0f;
    std::bitset<kTrackCount> enabled_;
    bool suspended_ = false;
};
