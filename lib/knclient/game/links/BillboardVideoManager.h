#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

class SoundSystem;
namespace engine3d {
class MyThunk;
}

// How the video manager asks about and informs a billboard that shows a
// video; the client billboard answers it.
class AdnetVideoCallback {
public:
    virtual ~AdnetVideoCallback() = default;
    virtual bool IsOutdoors() const = 0;
    virtual const Vector3d& GetVideoPosition() const = 0;
    virtual float GetVideoSoundRange() const = 0;
    virtual float GetVideoSoundMaxVolume() const = 0;
    virtual void OnVideoPlay() = 0;
    virtual void OnVideoStop() = 0;
};

// The engine's video calls the manager makes; the world host hands it the
// engine's, tests a recording form.
class BillboardVideoPlayer {
public:
    virtual ~BillboardVideoPlayer() = default;
    virtual void PauseVideo(engine3d::E3DHandle video) = 0;
    virtual bool ResumeVideo(engine3d::E3DHandle video) = 0;
    virtual void SetVideoSoundVolume(engine3d::E3DHandle video, float volume) = 0;
    virtual void SetVideoSoundPan(engine3d::E3DHandle video, float pan) = 0;
    virtual void SetVideoFrame(engine3d::E3DHandle video, int32_t index) = 0;
    virtual int32_t GetVideoFrameCount(engine3d::E3DHandle video) = 0;
    virtual bool VideoIsDone(engine3d::E3DHandle video) = 0;
    virtual void ProcessVideo(engine3d::E3DHandle video, bool loop) = 0;
    virtual bool ReleaseVideo(engine3d::E3DHandle video) = 0;
};

// The engine's own video calls.
class EngineVideoPlayer final : public BillboardVideoPlayer {
public:
    explicit EngineVideoPlayer(engine3d::MyThunk& thunk) : mThunk(thunk) {}
    void PauseVideo(engine3d::E3DHandle video) override;
    bool ResumeVideo(engine3d::E3DHandle video) override;
    void SetVideoSoundVolume(engine3d::E3DHandle video, float volume) override;
    void SetVideoSoundPan(engine3d::E3DHandle video, float pan) override;
    void SetVideoFrame(engine3d::E3DHandle video, int32_t index) override;
    int32_t GetVideoFrameCount(engine3d::E3DHandle video) override;
    bool VideoIsDone(engine3d::E3DHandle video) override;
    void ProcessVideo(engine3d::E3DHandle video, bool loop) override;
    bool ReleaseVideo(engine3d::E3DHandle video) override;

private:
    engine3d::MyThunk& mThunk;
};

// Binds engine videos to the billboards that show them and plays at most one
// at a time, steering its sound from the billboard nearest the listener.
// The billboards are known only through their video callback.
class BillboardVideoManager {
public:
    static BillboardVideoManager& Instance();

    // The engine and sound the manager works through (the world host's;
    // null while none).
    void SetPlayer(BillboardVideoPlayer* player) { mPlayer = player; }
    void SetSoundSystem(const SoundSystem* sound) { mSound = sound; }

    // A billboard shows the video; a billboard bound to another video is
    // unbound from it first, so no list keeps a billboard it no longer shows.
    void Bind(AdnetVideoCallback* billboard, engine3d::E3DHandle video);
    // Removes every listing of the billboard; the video goes with its last.
    void Unbind(AdnetVideoCallback* billboard);
    // Stops whatever plays and starts the billboard's video; always false.
    bool Play(AdnetVideoCallback* billboard);
    void Update(float dt);
    // Releases every video; the billboards' own flags are left.
    void Reset();

    engine3d::E3DHandle GetCurrentVideo() const { return mCurrentVideo; }
    float GetLastVolume() const { return mLastVolume; }
    float GetLastPan() const { return mLastPan; }
    size_t GetBoundCount(engine3d::E3DHandle video) const;
    bool IsBound(const AdnetVideoCallback* billboard) const;

private:
    struct HandleLess {
        bool operator()(const engine3d::E3DHandle& a, const engine3d::E3DHandle& b) const {
            return std::make_pair(a.record, a.generation) < std::make_pair(b.record, b.generation);
        }
    };
    using BillboardList = std::vector<AdnetVideoCallback*>;

    void StopCurrent(bool rewind);
    void UpdateSound();
    bool IsCurrent(engine3d::E3DHandle video) const;

    BillboardVideoPlayer* mPlayer = nullptr;
    const SoundSystem* mSound = nullptr;
    std::map<AdnetVideoCallback*, engine3d::E3DHandle> mVideoByBillboard;
    std::map<engine3d::E3DHandle, BillboardList, HandleLess> mBillboardsByVideo;
    BillboardList* mCurrentBillboards = nullptr;
    engine3d::E3DHandle mCurrentVideo;
    float mLastVolume = 0.0f;
    float mLastPan = 0.0f;
    float mSoundTimer = 0.0f;
};
