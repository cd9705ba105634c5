// The aircraft's side of the orbital shuttle (FlightShuttle runs it): its
// set-up with the deploy state, its animation events, the centre its sounds
// aim at, and its drawing with the lift-off fade.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/OrbitalShuttleInfo.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

void ClientFlightVehicle::SwitchDeployState() {
    ClientVehicle::SwitchDeployState();
    // The engine's glow fades in with the new mesh, unless the aircraft is
    // cloaked.
    constexpr float kEngineGlowFadeSeconds = 0.2f;
    VehicleEffectSet* effects = GetVehicleEffects();
    if (effects != nullptr && !GetGameObject()->IsCloaked()) {
        effects->StartEffect(VehicleEffectSet::kIdle, kEngineGlowFadeSeconds);
    }
    if (IsOrbitalShuttle()) {
        mShuttle.SetUpShuttle();
    }
}

void ClientFlightVehicle::OnAnimationEvent(int32_t slot) {
    if (!IsOrbitalShuttle() || mShuttle.GetShuttleInfo() == nullptr) {
        ClientVehicle::OnAnimationEvent(slot);
        return;
    }
    if (slot == 1) {
        mShuttle.ShuttleFlags().Clear(kShuttleCameraHeld);
    }
    if (slot != 0 && slot != 1) {
        return;
    }
    SessionFace* game = Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        mShuttle.GetShuttleInfo()->slot = slot;
    }
}

void ClientFlightVehicle::GetCenter(Vector3d& position) const {
    engine3d::Engine3d* engine = IsOrbitalShuttle() ? Engine() : nullptr;
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine != nullptr && !mesh.IsNull() && engine->GetBonePos(mesh, 0, position)) {
        return;
    }
    ClientVehicle::GetCenter(position);
}

void ClientFlightVehicle::Render(const ClientRenderContext& context) {
    const bool drawn = mProperties == nullptr ||
                       mProperties->TestFlightFlag(ClientFlightVehicleProperties::kRender);
    const bool resting = IsOrbitalShuttle() && GetFlightStateCode() == kShuttleResting &&
                         GetGameObject()->GetParent() == nullptr;
    if (!drawn || resting) {
        SetFlag(Flag::kDrawn, false);
        return;
    }
    // The lift-off fade is drawn with the mesh: the shuttle fades out over
    // the last second once its mark has passed.
    const int32_t fade = mShuttle.GetShuttleFadeAlpha();
    if (fade >= 0 && static_cast<uint32_t>(fade) != GetAlpha()) {
        SetAlpha(static_cast<uint32_t>(fade), 0, 0, 0, true);
    }
    ClientVehicle::Render(context);
    mCargoShield.Render(context);
    // Once the fade has stopped the shuttle is opaque again.
    if (IsOrbitalShuttle() && fade < 0 && GetAlpha() < 255) {
        SetAlpha(255, 0, 0, 0, true);
    }
}

void ClientFlightVehicle::GetChildEyePose(const ClientGameObject* child, Vector3d& position,
                                          std::array<int32_t, 3>& orientation) const {
    auto* self = const_cast<ClientFlightVehicle*>(this);
    if (IsOrbitalShuttle()) {
        self->mShuttle.GetShuttleEyePose(child, position, orientation);
        return;
    }
    if (IsDropPod()) {
        self->mDropPodFlight.GetDropPodEyePose(child, position, orientation);
        return;
    }
    ClientVehicle::GetChildEyePose(child, position, orientation);
}
