// The lodestar's cargo shield: raised while a vehicle rides in the bay,
// lowered when it leaves or the aircraft goes.
#include "knclient/objects/vehicles/flight/FlightCargoShield.h"

#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"

void FlightCargoShield::Raise() {
    engine3d::Engine3d* engine = mAircraft.Engine();
    const engine3d::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    // The mesh and the effect are checked separately, so calling Raise again fills in only what is
    // missing, including a piece whose creation gave a null handle before.
    if (mSequence.IsNull()) {
        mSequence = engine->CreateMeshSequence(InternName("ef_lodestar_shield"));
        if (!mSequence.IsNull()) {
            // A new sequence has not been drawn yet, so Render must be let through once more.
            mAircraft.FlightFlags().Clear(ClientFlightVehicle::kShieldRendered);
            (void)engine->AttachSequence(mSequence, mesh, StringRef::NullName());
        }
    }
    if (mEffect.IsNull()) {
        // The string from EffectName lives until the whole CreateEffect call ends, so its c_str()
        // stays valid while the name is interned.
        mEffect = engine->CreateEffect(
            InternName(EffectName(mAircraft.GetGameObject()->GetEmpire()).c_str()), nullptr,
            nullptr, mesh, 0, 2);
    }
}

void FlightCargoShield::Lower() {
    engine3d::Engine3d* engine = mAircraft.Engine();
    if (engine == nullptr) {
        return;
    }
    // Detaching and releasing both need the handle, so it is reset last. The reset makes a second
    // Lower do nothing and lets the next Raise build the pieces anew.
    if (!mSequence.IsNull()) {
        (void)engine->DetachSequence(mSequence);
        (void)engine->ReleaseMeshSequence(mSequence);
        mSequence = engine3d::E3DHandle();
    }
    if (!mEffect.IsNull()) {
        (void)engine->TerminateEffect(mEffect);
        mEffect = engine3d::E3DHandle();
    }
}

void FlightCargoShield::Render(const ClientRenderContext& context) {
    engine3d::Engine3d* engine = mAircraft.Engine();
    StateBits<32>& flags = mAircraft.FlightFlags();
    if (engine == nullptr || mSequence.IsNull() ||
        flags.Test(ClientFlightVehicle::kShieldRendered)) {
        return;
    }
    // Left set after drawing, so later frames return above until Raise creates another sequence
    // and clears it.
    flags.Set(ClientFlightVehicle::kShieldRendered);
    (void)engine->RenderMeshSequence(mSequence, context.dt, context.eye);
}

std::string FlightCargoShield::EffectName(int32_t empire) {
    return std::string("lodestar_forcefield_") + EmpireCode(empire);
}
