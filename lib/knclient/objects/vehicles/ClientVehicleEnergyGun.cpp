// The portable turret's energy gun: while a soldier climbs in or out the
// gun swings down out of his way, holds there while the seat animation
// plays on, and swings back up when it is over.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ClientVehicle.h"

namespace {
namespace FILE_LOCAL {

// A full turn a second; the gun goes down a quarter turn.
constexpr float kPitchRate = 16384.0f;
constexpr int32_t kLowered = -4096;
// How long it stays down once there.
constexpr float kHoldSeconds = 2.5f;

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::UpdateEnergyGunBone(float dt) {
    using namespace FILE_LOCAL;
    const bool animating = mStateBits.Test(kSeatAnimationRunning);
    const bool lowered = mStateBits.Test(kEnergyGunLowered);
    if (!animating && !lowered) {
        return;
    }
    const auto step = static_cast<int32_t>(std::lround(std::max(dt, 0.0f) * kPitchRate));
    int32_t pitch = mEnergyGunPitch;
    if (lowered && !animating) {
        pitch = std::min(pitch + step, 0);
        if (pitch == 0) {
            mStateBits.Clear(kEnergyGunLowered);
        }
    } else {
        pitch = std::max(pitch - step, kLowered);
        // Arrived: the hold starts once (the animation's end clears the
        // running bit, timed event 22).
        if (pitch == kLowered && !lowered) {
            mStateBits.Set(kEnergyGunLowered);
            StartTimedEvent(kEventSeatAnimation, kHoldSeconds);
        }
    }
    mEnergyGunPitch = static_cast<int16_t>(pitch);
    // The state runs on without the bone, or the turret would stay in its
    // seat animation for good.
    static const StringRef kBone = InternName("hp_energy_gun");
    const int32_t bone = BoneOf(kBone);
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && bone > 0) {
        const int32_t angles[3] = {pitch, 0, 0};
        (void)engine->SetRot(GetMeshSequence(0), bone, angles, 0);
    }
}
