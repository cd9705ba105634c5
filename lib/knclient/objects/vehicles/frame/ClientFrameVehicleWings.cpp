// The flight pack's wings: they open with their sound when the frame takes
// off (or, driven elsewhere, once it flies) and close when it lands; the
// attached meshes animate and fade with the body.
#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"

void ClientFrameVehicle::AdvanceAnimation(float step) {
    ClientVehicle::AdvanceAnimation(step);
    // The flight pack's wings move in their own mesh.
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mFlightPackMesh.IsNull()) {
        (void)engine->ProcessAnims(mFlightPackMesh, step);
    }
}

void ClientFrameVehicle::SetAlpha(uint32_t alpha, int32_t fadeA, int32_t fadeB, int32_t fadeC,
                                  bool immediate, int32_t spare) {
    ClientVehicle::SetAlpha(alpha, fadeA, fadeB, fadeC, immediate, spare);
    // The shield generator and the flight pack fade with the body.
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    const int32_t applied = GetAppliedAlpha();
    if (applied >= 255) {
        fadeA = 0;
        fadeB = 0;
    }
    for (const E3DHandle mesh : {mShieldGeneratorMesh, mFlightPackMesh}) {
        if (!mesh.IsNull()) {
            (void)engine->SetAlpha(mesh, applied, fadeA, fadeB, false);
        }
    }
}
