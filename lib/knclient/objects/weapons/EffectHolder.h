#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/EngineLink.h"

// One running engine effect an object owns: started at a place, moved with
// its owner and ended exactly once (terminated, spooled out or faded), at the
// latest when the holder goes.
class EffectHolder {
public:
    // The engine the effect runs in (null: nothing starts); once that engine
    // has gone the holder reaches it no more.
    explicit EffectHolder(engine3d::Engine3d* engine) : mEngine(engine) {}
    ~EffectHolder();
    EffectHolder(const EffectHolder&) = delete;
    EffectHolder& operator=(const EffectHolder&) = delete;

    // Ends a running effect first; false when the engine made none.
    [[nodiscard]] bool Start(StringRef name, const Vector3d& position,
                             const std::array<int32_t, 3>& angles, uint32_t flags);
    // Carried by a mesh at one of its bones; ends a running effect first.
    [[nodiscard]] bool StartAttached(StringRef name, engine3d::E3DHandle sequence, int32_t bone,
                                     uint32_t flags);
    // Hidden effects keep running and show again where their owner is.
    void Hide();
    void Show();
    void SetPosition(const Vector3d& position);
    // Moves it and lets its trail follow the velocity.
    void SetSpooledPosition(const Vector3d& position, const Vector3d& velocity);
    void SetOrientation(const std::array<int32_t, 3>& angles);
    // The effect ends where it is, its trail spooling out along the velocity.
    void TerminateSpooled(const Vector3d& position, const Vector3d& velocity);
    void FadeOut(float seconds);
    void Terminate();

    bool IsRunning() const { return !mEffect.IsNull(); }
    StringRef GetName() const { return mName; }
    engine3d::E3DHandle GetHandle() const { return mEffect; }

private:
    engine3d::EngineLink mEngine;
    engine3d::E3DHandle mEffect;
    StringRef mName = StringRef::NullName();
};
