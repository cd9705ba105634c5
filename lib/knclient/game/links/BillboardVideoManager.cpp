/*
 * Shows engine videos on billboards, with one playing at a time. Two maps mirror each other,
 * billboard to video and video to the list of billboards that show it; Bind and Unbind keep them
 * in step, and a video is released when its list empties. Play makes a bound video current, Update
 * advances it and steers its sound until it ends, and StopCurrent silences it and tells its
 * billboards. Calls to the engine go through the player, and without one the bookkeeping still
 * runs.
 */
#include "knclient/game/links/BillboardVideoManager.h"

#include <algorithm>

#include "core/Services.h"
#include "game_engine/MyThunk.h"
#include "knclient/sound/SoundSystem.h"

using engine3d::E3DHandle;

namespace {

// Seconds between two sound steerings of the playing video.
constexpr float kSoundInterval = 0.1f;

bool SameHandle(const E3DHandle& a, const E3DHandle& b) {
    return a.record == b.record && a.generation == b.generation;
}

}  // namespace

BillboardVideoManager& BillboardVideoManager::Instance() {
    return Services::Require<BillboardVideoManager>();
}

bool BillboardVideoManager::IsCurrent(E3DHandle video) const {
    // Two null handles would compare equal, so the null test keeps an idle manager from matching a
    // null video.
    return !mCurrentVideo.IsNull() && SameHandle(mCurrentVideo, video);
}

void BillboardVideoManager::Bind(AdnetVideoCallback* billboard, E3DHandle video) {
    if (billboard == nullptr) {
        return;
    }
    const auto old = mVideoByBillboard.find(billboard);
    if (old != mVideoByBillboard.end() && !SameHandle(old->second, video)) {
        Unbind(billboard);
    }
    // Written after Unbind, which would otherwise erase the new entry again.
    mVideoByBillboard[billboard] = video;
    auto listed = mBillboardsByVideo.find(video);
    if (listed == mBillboardsByVideo.end()) {
        listed = mBillboardsByVideo.emplace(video, BillboardList()).first;
        // A newly bound video waits paused and silent on its last frame.
        if (mPlayer != nullptr) {
            mPlayer->PauseVideo(video);
            mPlayer->SetVideoSoundVolume(video, 0.0f);
            // Frames count from 0, so a video of 300 frames is set to frame 299.
            mPlayer->SetVideoFrame(video, mPlayer->GetVideoFrameCount(video) - 1);
        }
    }
    listed->second.push_back(billboard);
}

void BillboardVideoManager::Unbind(AdnetVideoCallback* billboard) {
    const auto bound = mVideoByBillboard.find(billboard);
    if (bound == mVideoByBillboard.end()) {
        return;
    }
    const E3DHandle video = bound->second;
    mVideoByBillboard.erase(bound);
    const auto listed = mBillboardsByVideo.find(video);
    if (listed == mBillboardsByVideo.end()) {
        return;
    }
    // Every listing goes: a billboard bound twice must not stay behind to be
    // called after it is destroyed.
    BillboardList& list = listed->second;
    list.erase(std::remove(list.begin(), list.end(), billboard), list.end());
    if (!list.empty()) {
        return;
    }
    // The last billboard is gone, so a playing video stops being current here without OnVideoStop;
    // no billboard is left to hear it.
    if (IsCurrent(video)) {
        mCurrentVideo = E3DHandle();
        mLastVolume = 0.0f;
        mLastPan = 0.0f;
    }
    // The list lives inside the map entry erased below, so a pointer to it must be dropped first.
    if (mCurrentBillboards == &list) {
        mCurrentBillboards = nullptr;
    }
    if (mPlayer != nullptr) {
        (void)mPlayer->ReleaseVideo(video);
    }
    mBillboardsByVideo.erase(listed);
}

void BillboardVideoManager::StopCurrent(bool rewind) {
    if (mPlayer != nullptr) {
        mPlayer->PauseVideo(mCurrentVideo);
        mPlayer->SetVideoSoundVolume(mCurrentVideo, 0.0f);
        if (rewind) {
            mPlayer->SetVideoFrame(mCurrentVideo, mPlayer->GetVideoFrameCount(mCurrentVideo) - 1);
        }
    }
    // The current state is cleared before the callbacks, so a billboard that asks from OnVideoStop
    // finds nothing playing.
    mCurrentVideo = E3DHandle();
    mLastVolume = 0.0f;
    mLastPan = 0.0f;
    BillboardList* stopped = mCurrentBillboards;
    mCurrentBillboards = nullptr;
    if (stopped != nullptr) {
        for (AdnetVideoCallback* each : *stopped) {
            each->OnVideoStop();
        }
    }
}

bool BillboardVideoManager::Play(AdnetVideoCallback* billboard) {
    // This comes before the lookup, so asking for an unbound billboard still stops what plays.
    if (!mCurrentVideo.IsNull()) {
        StopCurrent(true);
    }
    const auto bound = mVideoByBillboard.find(billboard);
    if (bound == mVideoByBillboard.end()) {
        return false;
    }
    mCurrentVideo = bound->second;
    mSoundTimer = 0.0f;
    const auto listed = mBillboardsByVideo.find(mCurrentVideo);
    if (listed != mBillboardsByVideo.end()) {
        // The pointer stays valid while other videos are bound or released, since std::map does
        // not move its entries.
        mCurrentBillboards = &listed->second;
        for (AdnetVideoCallback* each : *mCurrentBillboards) {
            each->OnVideoPlay();
        }
        // Sound is steered before the video resumes, so it need not wait for the first interval to
        // leave the silence set by Bind or StopCurrent.
        UpdateSound();
    }
    if (mPlayer != nullptr) {
        mPlayer->SetVideoFrame(mCurrentVideo, 0);
        (void)mPlayer->ResumeVideo(mCurrentVideo);
    }
    return false;
}

void BillboardVideoManager::Update(float dt) {
    if (mCurrentVideo.IsNull()) {
        return;
    }
    if (mPlayer != nullptr && mPlayer->VideoIsDone(mCurrentVideo)) {
        // An ended video stays on the frame where it ended.
        StopCurrent(false);
        return;
    }
    if (mPlayer != nullptr) {
        mPlayer->ProcessVideo(mCurrentVideo, false);
    }
    if (mCurrentBillboards != nullptr) {
        mSoundTimer += dt;
        // At 0.04 s a frame the timer reads 0.04, 0.08, 0.12, so the third frame steers; the
        // remaining 0.02 is dropped.
        if (mSoundTimer > kSoundInterval) {
            mSoundTimer = 0.0f;
            UpdateSound();
        }
    }
}

void BillboardVideoManager::UpdateSound() {
    if (mCurrentBillboards == nullptr || mSound == nullptr) {
        return;
    }
    const bool outdoors = mSound->GetListenerLocation() == SoundSystem::kOutsideLocation;
    const Vector3d& listener = mSound->GetListenerPosition();
    // Only billboards on the listener's side, indoors or outdoors, take part. Squared distances
    // are enough to rank them: offsets (3, 4, 0) and (0, 0, 6) give 25 and 36, so the first wins.
    const AdnetVideoCallback* nearest = nullptr;
    float best = 0.0f;
    for (const AdnetVideoCallback* each : *mCurrentBillboards) {
        if (each->IsOutdoors() != outdoors) {
            continue;
        }
        const Vector3d d = each->GetVideoPosition() - listener;
        const float squared = d.Dot(d);
        if (nearest == nullptr || squared < best) {
            nearest = each;
            best = squared;
        }
    }
    // With no billboard on the listener's side, the query uses the listener's own position and a
    // range of 0.
    Vector3d position = listener;
    float range = 0.0f;
    float maxVolume = 1.0f;
    if (nearest != nullptr) {
        position = nearest->GetVideoPosition();
        range = nearest->GetVideoSoundRange();
        maxVolume = nearest->GetVideoSoundMaxVolume();
    }
    float volume = 0.0f;
    float pan = 0.0f;
    // The billboard's maximum scales the result: 0.8 from the sound system with a maximum of 0.5
    // gives 0.4.
    if (mSound->GetVolumeAndPan(position, range, volume, pan)) {
        volume *= maxVolume;
    }
    if (volume != mLastVolume) {
        mLastVolume = volume;
        if (mPlayer != nullptr) {
            mPlayer->SetVideoSoundVolume(mCurrentVideo, volume);
        }
    }
    // Pan is left alone while silent and mLastPan keeps the old value, so a changed pan is still
    // sent once the volume rises.
    if (mLastVolume > 0.0f && pan != mLastPan) {
        mLastPan = pan;
        if (mPlayer != nullptr) {
            mPlayer->SetVideoSoundPan(mCurrentVideo, pan);
        }
    }
}

void BillboardVideoManager::Reset() {
    if (mPlayer != nullptr) {
        for (const auto& [video, list] : mBillboardsByVideo) {
            (void)mPlayer->ReleaseVideo(video);
        }
    }
    mCurrentVideo = E3DHandle();
    mCurrentBillboards = nullptr;
    mVideoByBillboard.clear();
    mBillboardsByVideo.clear();
}

size_t BillboardVideoManager::GetBoundCount(E3DHandle video) const {
    const auto listed = mBillboardsByVideo.find(video);
    // Counts listings, so a billboard bound twice to the video counts as two.
    return listed == mBillboardsByVideo.end() ? 0 : listed->second.size();
}

bool BillboardVideoManager::IsBound(const AdnetVideoCallback* billboard) const {
    return mVideoByBillboard.count(const_cast<AdnetVideoCallback*>(billboard)) != 0;
}

// --- the engine's calls ------------------------------------------------------

void EngineVideoPlayer::PauseVideo(E3DHandle video) {
    mThunk.PauseVideo(video);
}

bool EngineVideoPlayer::ResumeVideo(E3DHandle video) {
    return mThunk.ResumeVideo(video);
}

void EngineVideoPlayer::SetVideoSoundVolume(E3DHandle video, float volume) {
    mThunk.SetVideoSoundVolume(video, volume);
}

void EngineVideoPlayer::SetVideoSoundPan(E3DHandle video, float pan) {
    mThunk.SetVideoSoundPan(video, pan);
}

void EngineVideoPlayer::SetVideoFrame(E3DHandle video, int32_t index) {
    mThunk.SetVideoFrame(video, index);
}

int32_t EngineVideoPlayer::GetVideoFrameCount(E3DHandle video) {
    return mThunk.GetVideoFrameCount(video);
}

bool EngineVideoPlayer::VideoIsDone(E3DHandle video) {
    return mThunk.VideoIsDone(video);
}

void EngineVideoPlayer::ProcessVideo(E3DHandle video, bool loop) {
    mThunk.ProcessVideo(video, loop);
}

bool EngineVideoPlayer::ReleaseVideo(E3DHandle video) {
    return mThunk.ReleaseVideo(video);
}
