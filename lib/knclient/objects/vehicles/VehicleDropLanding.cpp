// A vehicle dropped by its carrier: it falls with the bailout idle effect
// on it until it comes within reach of the ground, where it is set down with
// the landing effect and stops.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleDropLanding.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {

// Closer than this (m) over the ground the drop is over.
constexpr float kLandingHeight = 4.0f;
// The landing effect shows this long.
constexpr float kLandingEffectSeconds = 1.0f;
// Multiplied by the body's mass this gives the upward force that balances its weight, 9810 for a
// mass of 1000.
constexpr float kGravity = 9.81f;
// The effect modes: infinite, and any.
constexpr uint32_t kEndlessEffect = 2;
constexpr uint32_t kAnyEffect = 3;

}  // namespace FILE_LOCAL
}  // namespace

VehicleDropLanding::VehicleDropLanding(ClientVehicle& vehicle) : mVehicle(vehicle) {}

VehicleDropLanding::~VehicleDropLanding() = default;

void VehicleDropLanding::ResolveEffectNames(const ClientVehicleProperties* properties) {
    // These names are interned once, on the first call, and shared by every vehicle after that.
    static const StringRef kIdleDefault = InternName("bailout_vehicle_idle_effect");
    static const StringRef kLandingDefault = InternName("bailout_vehicle_landing_effect");
    static const StringRef kIdleKey = InternName("bailout_idle_effect_name");
    static const StringRef kLandingKey = InternName("bailout_landing_effect_name");
    // The defaults go in first, so null properties, a missing entry or an empty text leaves them
    // standing, and a second call does not keep names from an earlier type.
    mBailoutIdleEffect = kIdleDefault;
    mBailoutLandingEffect = kLandingDefault;
    if (properties != nullptr) {
        std::string text;
        if (properties->GetPropertyText(kIdleKey, text) && !text.empty()) {
            mBailoutIdleEffect = InternName(text.c_str());
        }
        if (properties->GetPropertyText(kLandingKey, text) && !text.empty()) {
            mBailoutLandingEffect = InternName(text.c_str());
        }
    }
}

// Ends the landing effect alone and leaves the idle one. The handle is cleared even without an
// engine, so a repeated call does nothing.
void VehicleDropLanding::EndLandingEffect() {
    if (mBailoutFx != nullptr && !mBailoutFx->landing.IsNull()) {
        if (engine3d::Engine3d* engine = mVehicle.Engine()) {
            (void)engine->TerminateEffect(mBailoutFx->landing);
        }
        mBailoutFx->landing = E3DHandle();
    }
}

void VehicleDropLanding::UpdateDropLanding() {
    using namespace FILE_LOCAL;
    GameObject& shared = *mVehicle.GetGameObject();
    engine3d::Engine3d* engine = mVehicle.Engine();
    // Created on the first call and kept afterwards, so later drops reuse it.
    if (mBailoutFx == nullptr) {
        mBailoutFx = std::make_unique<BailoutEffects>();
    }
    Vector3d at = shared.GetPosition();
    const float ground = mVehicle.GetGroundHeight(at, true);
    // With the ground at 10, a vehicle at 14.5 keeps falling, while one at 14 is exactly 4 above
    // it and lands.
    if (at.z - ground > kLandingHeight) {
        // The null handle makes the effect start once per fall. If the engine or the mesh is not
        // there yet the handle stays null and the next frame tries again.
        if (mBailoutFx->idle.IsNull() && engine != nullptr &&
            !mVehicle.GetMeshSequence(0).IsNull()) {
            mBailoutFx->idle = engine->CreateEffect(mBailoutIdleEffect, nullptr, nullptr,
                                                    mVehicle.GetMeshSequence(0), 0, kEndlessEffect);
        }
        return;
    }
    // The vehicle is put on the ground before the landing effect is created, because the effect
    // takes its place from the same point.
    at.z = ground;
    shared.SetPosition(at);
    if (engine != nullptr) {
        // This has to come before the landing effect is created: it clears both handles, so called
        // afterwards it would end the new effect as well. The idle effect runs in the endless mode
        // and needs ending here.
        EndBailoutEffects();
        const std::array<int32_t, 3> angles = shared.GetOrientation();
        mBailoutFx->landing = engine->CreateEffect(mBailoutLandingEffect, &at, angles.data(),
                                                   E3DHandle(), 0, kAnyEffect);
    }
    mVehicle.StartTimedEvent(ClientVehicle::kEventBailLanding, kLandingEffectSeconds);
    // Dropping the release bit marks the fall as over, whether or not an engine was there to show
    // the landing.
    mVehicle.mStateBits.Clear(ClientVehicle::kCarrierReleased);
    if (Physics_C* physics = mVehicle.GetPhysics()) {
        // The ground holds it up from here on.
        const Vector3d support(0.0f, 0.0f, physics->GetMass() * kGravity);
        const std::vector<ModelPart*>& parts = physics->GetParts();
        // A negative or too large body index falls back to a force on the whole body instead of
        // reading outside the part list.
        if (mVehicle.mPhysicsBodyIndex >= 0 &&
            static_cast<size_t>(mVehicle.mPhysicsBodyIndex) < parts.size()) {
            physics->AddPartForce(parts[static_cast<size_t>(mVehicle.mPhysicsBodyIndex)], support);
        } else {
            physics->AddForce(support);
        }
        // The fall speed is taken away as well, since the support force only balances the weight
        // and would not stop a body already moving down.
        physics->SetVelocityVector(Vector3d());
    }
}

// Both handles are cleared even when there is no engine to end the effects, so the next drop can
// create its idle effect again.
void VehicleDropLanding::EndBailoutEffects() {
    engine3d::Engine3d* engine = mVehicle.Engine();
    if (mBailoutFx == nullptr) {
        return;
    }
    for (E3DHandle* effect : {&mBailoutFx->idle, &mBailoutFx->landing}) {
        if (!effect->IsNull() && engine != nullptr) {
            (void)engine->TerminateEffect(*effect);
        }
        *effect = E3DHandle();
    }
}
