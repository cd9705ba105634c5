// A vehicle dropped by its carrier: it falls with the bailout idle effect
// on it until it comes within reach of the ground, where it is set down with
// the landing effect and stops.
#include <array>
#include <memory>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/Physics_C.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {

// Closer than this (m) over the ground the drop is over.
constexpr float kLandingHeight = 4.0f;
// The landing effect shows this long.
constexpr float kLandingEffectSeconds = 1.0f;
constexpr float kGravity = 9.81f;
// The effect modes: infinite, and any.
constexpr uint32_t kEndlessEffect = 2;
constexpr uint32_t kAnyEffect = 3;

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::UpdateDropLanding() {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    engine3d::Engine3d* engine = Engine();
    if (mBailoutFx == nullptr) {
        mBailoutFx = std::make_unique<BailoutEffects>();
    }
    Vector3d at = shared.GetPosition();
    const float ground = GetGroundHeight(at, true);
    if (at.z - ground > kLandingHeight) {
        if (mBailoutFx->idle.IsNull() && engine != nullptr && !GetMeshSequence(0).IsNull()) {
            mBailoutFx->idle = engine->CreateEffect(mBailoutIdleEffect, nullptr, nullptr,
                                                    GetMeshSequence(0), 0, kEndlessEffect);
        }
        return;
    }
    at.z = ground;
    shared.SetPosition(at);
    if (engine != nullptr) {
        EndBailoutEffects();
        const std::array<int32_t, 3> angles = shared.GetOrientation();
        mBailoutFx->landing = engine->CreateEffect(mBailoutLandingEffect, &at, angles.data(),
                                                   E3DHandle(), 0, kAnyEffect);
    }
    StartTimedEvent(kEventBailLanding, kLandingEffectSeconds);
    mStateBits.Clear(kCarrierReleased);
    if (Physics_C* physics = GetPhysics()) {
        // The ground holds it up from here on.
        const Vector3d support(0.0f, 0.0f, physics->GetMass() * kGravity);
        const std::vector<ModelPart*>& parts = physics->GetParts();
        if (mPhysicsBodyIndex >= 0 && static_cast<size_t>(mPhysicsBodyIndex) < parts.size()) {
            physics->AddPartForce(parts[static_cast<size_t>(mPhysicsBodyIndex)], support);
        } else {
            physics->AddForce(support);
        }
        physics->SetVelocityVector(Vector3d());
    }
}

void ClientVehicle::EndBailoutEffects() {
    engine3d::Engine3d* engine = Engine();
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
