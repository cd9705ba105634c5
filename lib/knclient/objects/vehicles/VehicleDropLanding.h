#pragma once
#include <memory>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ClientVehicle;
class ClientVehicleProperties;

// A vehicle let go of by its carrier: it falls with the bailout idle effect
// on it; within 4 m of the ground it is set down on it with the landing
// effect (a second long), at rest and held up by the ground.  The vehicle
// owns one and hands it itself at construction.
class VehicleDropLanding {
public:
    using E3DHandle = engine3d::E3DHandle;

    explicit VehicleDropLanding(ClientVehicle& vehicle);
    ~VehicleDropLanding();
    VehicleDropLanding(const VehicleDropLanding&) = delete;
    VehicleDropLanding& operator=(const VehicleDropLanding&) = delete;

    // The two effects' names: the type's "bailout_idle_effect_name" and
    // "bailout_landing_effect_name", else the common ones.
    void ResolveEffectNames(const ClientVehicleProperties* properties);
    StringRef GetBailoutIdleEffect() const { return mBailoutIdleEffect; }
    StringRef GetBailoutLandingEffect() const { return mBailoutLandingEffect; }
    // One frame of the fall, while the carrier's release lasts.
    void UpdateDropLanding();
    E3DHandle GetBailoutIdleFx() const {
        return mBailoutFx != nullptr ? mBailoutFx->idle : E3DHandle();
    }
    E3DHandle GetBailoutLandingFx() const {
        return mBailoutFx != nullptr ? mBailoutFx->landing : E3DHandle();
    }
    // Both bailout effects end.
    void EndBailoutEffects();
    // The landing effect's time is up.
    void EndLandingEffect();

private:
    ClientVehicle& mVehicle;
    StringRef mBailoutIdleEffect = StringRef::NullName();
    StringRef mBailoutLandingEffect = StringRef::NullName();
    // Made with the first drop (most vehicles never show them).
    struct BailoutEffects {
        E3DHandle idle;
        E3DHandle landing;
    };
    std::unique_ptr<BailoutEffects> mBailoutFx;
};
