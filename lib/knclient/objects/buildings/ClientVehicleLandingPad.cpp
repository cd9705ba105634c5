/*
 * Once the base has initialized, the pad looks up two fixed material names in the engine and
 * changes the surface type of those it finds.
 */
#include "knclient/objects/buildings/ClientVehicleLandingPad.h"

#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"

ClientVehicleLandingPad::~ClientVehicleLandingPad() = default;

bool ClientVehicleLandingPad::Initialize() {
    const bool result = ClientMapObject::Initialize();
    (void)MarkLandingMaterials();
    return result;
}

// Materials are found by name in the engine, not through this pad's mesh, so no instance is needed
// and a second call straight after finds nothing left to change. Without an engine or thunk the
// answer is 0.
int32_t ClientVehicleLandingPad::MarkLandingMaterials() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    engine3d::MyThunk* thunk = engine != nullptr ? engine->GetThunk() : nullptr;
    if (thunk == nullptr) {
        return 0;
    }
    int32_t changed = 0;
    for (const char* name : {"landing_pad", "landing_platform+null"}) {
        const StringRef material = InternName(name);
        // Looking a material up makes one; only those the map brought count.
        if (!thunk->MaterialExists(material)) {
            continue;
        }
        const engine3d::E3DHandle handle = thunk->LocateMaterial(material);
        if (!handle.IsNull() && engine->GetSurfaceType(handle) != kLandingSurfaceType) {
            engine->SetSurfaceType(handle, kLandingSurfaceType);
            ++changed;
        }
    }
    return changed;
}
