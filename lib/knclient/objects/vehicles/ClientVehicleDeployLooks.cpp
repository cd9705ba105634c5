// How a deploy state shows beyond the parts: the router's glow in its
// empire's colours (the extra meshes that stop shots only while the vehicle
// is folded up are VehicleDeploy's).
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {

// The effects of an empire's glow; any empire beyond the three shows the
// black-ops pair.
struct GlowPair {
    const char* first;
    const char* second;
};
GlowPair GlowOf(int32_t empire) {
    switch (empire) {
        case 0:
            return {"active_au", "active1_au"};
        case 1:
            return {"active_ol", "active1_ol"};
        case 2:
            return {"active_zu", "active1_zu"};
        default:
            return {"active_bo", "active1_bo"};
    }
}

constexpr int32_t kNoEmpire = 3;

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::SetRouterActiveEffect(bool on, int32_t previousEmpire) {
    using namespace FILE_LOCAL;
    if (mKind != kVehicleRouter) {
        return;
    }
    const auto fade = [this](const GlowPair& pair, bool in) {
        for (size_t package = 0; package < 2; ++package) {
            FadeEffect(InternName(pair.first), 0, in, package);
            FadeEffect(InternName(pair.second), 0, in, package);
        }
    };
    if (previousEmpire != kNoEmpire) {
        fade(GlowOf(previousEmpire), false);
    }
    fade(GlowOf(GetGameObject()->GetEmpire()), on);
    mStateBits.Set(kRouterActive, on);
}
