// How a deploy state shows beyond the parts: the router's glow in its
// empire's colours, and the extra meshes that stop shots only while the
// vehicle is folded up (deployed, its own fixed body takes their place).
#include <string>

#include "game_engine/Engine3d.h"
#include "game_engine/animation/MeshSequence.h"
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

void ClientVehicle::SetDeployRaytrace(int32_t state) {
    engine3d::Engine3d* engine = Engine();
    const ClientVehicleProperties* record = mVehicleProperties;
    if (engine == nullptr || record == nullptr || record->attachSequenceMeshNames.empty() ||
        GetGameObject()->IsDestroyed()) {
        return;
    }
    const bool traced = state == 0 || state == 1;
    for (const E3DHandle& extra : mExtraSequences) {
        // A low-detail form's name holds its full form's.
        if (!extra.IsLive()) {
            continue;
        }
        const StringRef name =
            static_cast<engine3d::MeshSequence*>(extra.record->object)->GetName();
        if (name.IsNull()) {
            continue;
        }
        const std::string text = name.c_str();
        for (const StringRef& part : record->raytraceSubstrings) {
            if (!part.IsNull() && text.find(part.c_str()) != std::string::npos) {
                engine->SetRaytraceStatus(extra, traced);
                break;
            }
        }
    }
}
