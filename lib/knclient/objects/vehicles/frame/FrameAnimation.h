#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "game_engine/EngineHandle.h"

class ClientFrameVehicle;
class SoundEmitter;

// What the frame plays each tick: the state animation picked from the keys,
// the cruise speed and the shared frame's flags (the frame driven here) or
// from what its network behaviour reports, the stride sounds the walk
// animations trigger, the looping jet sound's volume and the flight pack's
// wings opening and closing with their sound.  The frame owns one and hands
// it itself at construction; the engine's animation calls stay on the frame.
class FrameAnimation {
    friend class ClientFrameVehicle;

public:
    using E3DHandle = engine3d::E3DHandle;

    explicit FrameAnimation(ClientFrameVehicle& frame);
    FrameAnimation(const FrameAnimation&) = delete;
    FrameAnimation& operator=(const FrameAnimation&) = delete;
    ~FrameAnimation();

    // The clock's second pass picks the state animation.
    void SelectLocalAnimation();
    void SelectRemoteAnimation();
    void PlayStrideSound();
    void UpdateJetLoopVolume(float dt);
    float GetJetLoopVolume() const { return mJetLoopVolume; }
    SoundEmitter* GetJetLoopSound() const { return mJetLoopSound.get(); }
    void SetJetLoopSound(std::unique_ptr<SoundEmitter> emitter);
    // Each frame: a take-off opens the flight pack's wings with their sound,
    // a landing closes them (a frame driven elsewhere follows its flight).
    void UpdateStateSounds();

private:
    bool PlayOrIdle(int32_t state);
    void ChooseGroundAnimation();

    ClientFrameVehicle& mFrame;
    std::unique_ptr<SoundEmitter> mJetLoopSound;
    float mJetLoopVolume = 0.0f;
    std::array<int32_t, 2> mStrideSounds{{-1, -1}};
    int32_t mSoundedState;
};
