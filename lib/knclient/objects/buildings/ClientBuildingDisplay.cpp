// What the building shows and says: interior lighting and indicator keys,
// the owner's flag, the generator's and the silo's reactions and the chat
// lines about them.
#include <cstdio>
#include <string>

#include "core/math/Matrix.h"
#include "core/text/Utf8.h"
#include "game_engine/Engine3d.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/objects/buildings/ClientBuilding.h"
#include "knclient/properties/ClientBuildingProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/terminals/MainTerminal.h"

namespace {

// The engine's argument for the building's own keys and animations.
constexpr int32_t kOwnScope = 11;
// Where the silo's warning effect sits in the silo's frame.
const Vector3d kWarningOffset(-1.5f, -0.5f, 8.25f);

// Both arrays are indexed by the numeric Lighting value, so their order has to follow that enum:
// light[i] and key[i] belong to the same mode.
struct LightingNames {
    StringRef light[5];
    StringRef key[5];
    StringRef spin;
    StringRef group;
};

// Interned once: the frame asks for them on every state change.
const LightingNames& Names() {
    static const LightingNames names = {
        {StringRef::NullName(), InternName("global_interior"), InternName("global_interior_hacked"),
         InternName("global_interior_offline"), InternName("global_interior_virus")},
        {StringRef::NullName(), StringRef::NullName(), InternName("em_yellow"),
         InternName("em_red"), InternName("em_green")},
        InternName("spin"),
        InternName("em"),
    };
    return names;
}

}  // namespace

// Builds a material name and returns it if the material factory knows it, trying the empire's own
// variant before the plain one. Decal 7 as a flag for a non-neutral empire gives "flag_decal07_"
// plus the empire code, then "flag_decal07"; with flag false the stem is "oi_decal07". Decal 0, no
// engine or no such material gives the null name, on which UpdateFlagKey relies for its fallback.
StringRef ClientBuilding::GetDecalName(uint32_t decal, int32_t empire, bool flag) {
    if (decal == 0) {
        return StringRef::NullName();
    }
    // The longest result fits: 10 characters of "flag_decal", at most 10 digits and the terminator
    // make 21 bytes.
    char base[32];
    std::snprintf(base, sizeof(base), "%s_decal%02u", flag ? "flag" : "oi", decal);
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return StringRef::NullName();
    }
    engine3d::MaterialFactory& materials = engine->GetMaterialFactory();
    if (empire != GameObject::kNeutralEmpire) {
        const std::string candidate = std::string(base) + "_" + EmpireCode(empire);
        const StringRef name = InternName(candidate.c_str());
        if (materials.MaterialExists(name)) {
            return name;
        }
    }
    const StringRef plain = InternName(base);
    return materials.MaterialExists(plain) ? plain : StringRef::NullName();
}

// Looks in three places: the building's own mesh state, then what the engine locates under the
// class name at the object's position, and last the capture core's map mesh state. The result can
// still be null, which UpdateInteriorLighting takes as nothing to light.
engine3d::E3DHandle ClientBuilding::LightingMeshState() const {
    if (!MeshState().IsNull()) {
        return MeshState();
    }
    if (engine3d::Engine3d* engine = Engine()) {
        const engine3d::E3DHandle found = engine->LocateObject(
            mGameObject->GetClassName(), mGameObject->GetPosition(), nullptr, nullptr, nullptr);
        if (!found.IsNull()) {
            return found;
        }
    }
    return mCaptureCore != nullptr ? mCaptureCore->GetMapMeshState() : engine3d::E3DHandle();
}

// Derives the mode afresh from the shared building and applies lighting, spin and indicator key
// together. It returns the mode applied, or kNone when the building, mesh state or engine is
// absent and nothing was changed.
ClientBuilding::Lighting ClientBuilding::UpdateInteriorLighting(bool suppressVirus,
                                                                Lighting forced) {
    Building* building = SharedBuilding();
    if (building == nullptr) {
        return Lighting::kNone;
    }
    const auto* terminal = As<const MainTerminal>(building->GetMainTerminal());
    Lighting mode = Lighting::kNormal;
    // The order of the tests is the priority: a building under capture that has also lost power
    // shows hacked, and a virus shows only with power state 0 and no capture. suppressVirus drops
    // just that last case, leaving the normal mode.
    if (building->IsBeingCaptured()) {
        mode = Lighting::kHacked;
    } else if (building->GetPowerState() != 0) {
        mode = Lighting::kOffline;
    } else if (terminal != nullptr && terminal->IsVirusActive() && !suppressVirus) {
        mode = Lighting::kVirus;
    }
    // A forced mode replaces whatever was derived above; kNone means no override.
    if (forced != Lighting::kNone) {
        mode = forced;
    }
    const engine3d::E3DHandle state = LightingMeshState();
    engine3d::Engine3d* engine = Engine();
    if (state.IsNull() || engine == nullptr) {
        return Lighting::kNone;
    }
    const LightingNames& names = Names();
    const auto index = static_cast<size_t>(mode);
    // Returning to normal has to undo what the other branch set, so the spin is stopped and the
    // null key replaces the indicator in the "em" group.
    if (mode == Lighting::kNormal) {
        (void)engine->StopAnimation(state, names.spin, kOwnScope);
        (void)engine->SetInteriorLighting(state, names.light[index], 1.0f);
        (void)engine->ToggleMeshStateKey(state, StringRef::NullName(), kOwnScope, names.group);
    } else {
        AnimationRequest request;
        request.meshState = state;
        request.name = names.spin;
        request.playMode = kOwnScope;
        if (DeferredCommandQueue* queue = Queue()) {
            // A full queue drops the spin; the lighting still changes.
            (void)queue->QueueAnimationRequest(request);
        }
        (void)engine->SetInteriorLighting(state, names.light[index], 1.0f);
        (void)engine->ToggleMeshStateKey(state, names.key[index], kOwnScope, names.group);
    }
    return mode;
}

// Picks the flag key and passes it on when it differs from the last one. With toggle set the phase
// flips, so successive calls alternate between the decal numbered by the building's status value
// and the plain empire code. A neutral building gets the null key in both phases.
void ClientBuilding::UpdateFlagKey(bool toggle) {
    if (toggle) {
        mFlagPhase = !mFlagPhase;
    }
    Building* building = SharedBuilding();
    if (building == nullptr) {
        return;
    }
    const int32_t empire = building->GetEmpire();
    StringRef key = StringRef::NullName();
    if (empire != GameObject::kNeutralEmpire) {
        if (mFlagPhase) {
            key = GetDecalName(static_cast<uint32_t>(building->GetStatusValue()), empire, true);
        }
        // Status value 0, or a decal without a material, leaves the key null, so the decal phase
        // then shows the empire code too and the flag stays the same across phases.
        if (key.IsNull() || !mFlagPhase) {
            key = InternName(EmpireCode(empire));
        }
    }
    if (key == mFlagKey) {
        return;
    }
    mFlagKey = key;
    engine3d::Engine3d* engine = Engine();
    for (uint32_t i = 0; i < mGameObject->GetChildCount() && engine != nullptr; ++i) {
        const ClientGameObject* child = Of(mGameObject->GetChildAt(i));
        if (child == nullptr || child->GetMapMeshState().IsNull()) {
            continue;
        }
        // Only the first child with a mesh state carries the flag.
        (void)engine->ToggleMeshStateKey(child->GetMapMeshState(), key, kOwnScope,
                                         StringRef::NullName());
        break;
    }
}

std::string ClientBuilding::ZoneBuildingName() const {
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    if (zones == nullptr) {
        return std::string();
    }
    return WideToUtf8(zones->GetBuildingName(zones->GetCurrentZone(), mGameObject->GetGuid()));
}

// The zone comes from the caller, whereas ZoneBuildingName uses the current one.
std::string ClientBuilding::GetLabel(uint32_t zone) const {
    std::string label = GetDisplayName();
    if (ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
        const std::string name = WideToUtf8(zones->GetBuildingName(zone, mGameObject->GetGuid()));
        // The space is added together with the name, so a building without one gets no trailing
        // blank.
        if (!name.empty()) {
            label += ' ';
            label += name;
        }
    }
    return label;
}

// Prints the line only if the player's avatar is inside the building's 2D outline and no map load
// request is pending. Callers with no second argument for the text pass an empty string.
void ClientBuilding::PrintBuildingLine(const char* key, const std::string& second) const {
    SessionFace* game = Session();
    // hud is null whenever game is, so the hud test below also guards the later calls through
    // game.
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    const Building* building = SharedBuilding();
    if (hud == nullptr || building == nullptr || game->GetLoadMapRequest() != nullptr) {
        return;
    }
    const GameObject* avatar = game->GetPlayerAvatar();
    if (avatar == nullptr || !building->ContainsPoint2D(avatar->GetPosition())) {
        return;
    }
    // The names are arguments of our own string-table texts, never formats.
    hud->chat->PrintChatLocalized(key, {GetDisplayName(), second});
}

// Power states 1 and 0 have a chat line and a generator key; other values have neither. The
// lighting is refreshed in every case, and as UpdateInteriorLighting counts any non-zero state as
// offline, a value of 2 can switch the lights without a chat line.
void ClientBuilding::OnPowerStateChanged() {
    Building* building = SharedBuilding();
    const ClientGameObject* generator = Of(building->GetGeneratorBase());
    const engine3d::E3DHandle generatorState =
        generator != nullptr ? generator->GetMapMeshState() : engine3d::E3DHandle();
    engine3d::Engine3d* engine = Engine();
    const auto toggle = [&](const char* key) {
        if (!generatorState.IsNull() && engine != nullptr) {
            (void)engine->ToggleKey(generatorState, InternName(key), 0.01f, 9);
        }
    };
    if (building->GetPowerState() == 1) {
        PrintBuildingLine("@BuildingPowerOffline", ZoneBuildingName());
        toggle("power_down");
    } else if (building->GetPowerState() == 0) {
        toggle("power_up");
        PrintBuildingLine("@BuildingPowerReestablished", ZoneBuildingName());
    }
    (void)UpdateInteriorLighting();
}

void ClientBuilding::OnGeneratorStateChanged() {
    if (SharedBuilding()->GetGeneratorState() == 1) {
        PrintBuildingLine("@BuildingGeneratorAtCriticalDamageLevel", std::string());
    }
}

// Runs the warning effect across the resource states: 1 starts it, 2 leaves it as it is and 0 ends
// it. In the sequence 1, 2, 0 a single effect lasts from the first notice to the last.
void ClientBuilding::OnResourceStateChanged() {
    Building* building = SharedBuilding();
    engine3d::Engine3d* engine = Engine();
    switch (building->GetResourceState()) {
        case 0:
            if (!mResourceWarningEffect.IsNull()) {
                if (engine != nullptr) {
                    (void)engine->TerminateEffect(mResourceWarningEffect);
                }
                // Clearing the handle lets the next state 1 create a new effect; the null test
                // there would otherwise block it.
                mResourceWarningEffect = engine3d::E3DHandle();
            }
            PrintBuildingLine("@BuildingResourcesAtNominalLevel", std::string());
            break;
        case 1: {
            const BuildingResourceSilo* silo = building->GetResourceSilo();
            // A repeated state 1 finds the handle set and does not stack a second effect, though
            // the chat line is printed again.
            if (mResourceWarningEffect.IsNull() && silo != nullptr && engine != nullptr) {
                const std::array<int32_t, 3>& angles = silo->GetOrientation();
                Matrix rotation;
                // The offset is rotated before it is added, so the effect keeps its place on a
                // turned silo. Without rotation a silo at (100, 200, 50) gives (98.5, 199.5,
                // 58.25).
                rotation.SetRotation(angles.data());
                const Vector3d position =
                    silo->GetPosition() + rotation.RotateVector(kWarningOffset);
                // An infinite effect: it runs until the silo is full again.
                mResourceWarningEffect =
                    engine->CreateEffect(InternName("resource_silo_warning_effect"), &position,
                                         angles.data(), engine3d::E3DHandle(), 0, 2);
            }
            PrintBuildingLine("@BuildingResourcesAtCriticalLevel", std::string());
            break;
        }
        case 2:
            PrintBuildingLine("@BuildingResourcesDepleted", std::string());
            break;
        default:
            break;
    }
    (void)UpdateInteriorLighting();
}

// One filled mount zone is enough; a list of empty entries counts the same as no properties.
bool ClientBuilding::HasUseHint() const {
    if (mBuildingProperties == nullptr) {
        return false;
    }
    // Zone N sits at position N - 1; numbers the record skipped stay empty.
    for (const auto& zone : mBuildingProperties->mountZones) {
        if (zone != nullptr) {
            return true;
        }
    }
    return false;
}

// Returns whether the mark changed, so that a caller can tell a repeated value from a new one.
bool ClientBuilding::SetTargetMark(bool shown) {
    if (mTargetMarked == shown) {
        return false;
    }
    mTargetMarked = shown;
    return true;
}
