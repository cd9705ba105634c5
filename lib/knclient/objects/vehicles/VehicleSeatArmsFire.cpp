// The seat's weapons under the fire key: each frame an occupant sits in the
// vehicle, every weapon of his seat starts firing while the key is held and
// nothing refuses, and stops otherwise.  Refusals (the soldier's own fire
// test, his certifications, the aircraft's attitude limits, the weapon's own
// test, a muzzle under water) play the weapon's dry fire and are shown once
// when the key goes down.
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleSeatArms.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {
constexpr int32_t kSeatFireAction = 7;

// Collects refusal keys into one text, separated by spaces and without repeats. After
// "@nofire_award" and "@nouse_inwater" the text is "@nofire_award @nouse_inwater", and a second
// weapon refused for the same award adds nothing. The test is a substring search, so a key
// contained in a longer one already there is dropped too.
void AppendSeatRefusal(std::string& text, const std::string& key) {
    if (key.empty() || text.find(key) != std::string::npos) {
        return;
    }
    if (!text.empty()) {
        text += ' ';
    }
    text += key;
}
}  // namespace FILE_LOCAL
}  // namespace

// Vehicle types without the flag answer false before any position is looked up.
bool VehicleSeatArms::IsMuzzleUnderWater(const ClientWeapon& weapon) const {
    if (mVehicle.mVehicleProperties == nullptr ||
        !mVehicle.mVehicleProperties->TestVehicleFlag(
            ClientVehicleProperties::kCheckWeaponsUnderWater)) {
        return false;
    }
    // The weapon object's position is the fallback; bone 0 replaces it only when there is an
    // engine and a mesh.
    Vector3d muzzle = weapon.GetGameObject()->GetPosition();
    engine3d::Engine3d* engine = mVehicle.Engine();
    const engine3d::E3DHandle mesh = weapon.GetMeshSequence(0);
    if (engine != nullptr && !mesh.IsNull()) {
        (void)engine->GetBonePos(mesh, 0, muzzle);
    }
    float level = 0.0f;
    bool second = false;
    // Where the map reports no water the muzzle counts as dry, whatever its height. A muzzle
    // exactly at the level counts as under water.
    return WaterMap::Get().GetWaterLevel(muzzle, level, second) && muzzle.z <= level;
}

// Works out for each weapon whether it fires or is refused, then brings the weapon into line with
// that. Because it runs again and again while the key is held, starting and stopping are guarded
// by IsFiring, and the HUD message by the key's previous state.
void VehicleSeatArms::FireSeatWeapons(const DriveKeys& keys, ClientGameObject& occupant) {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = mVehicle.GetVehicle();
    GameObject* shared = occupant.GetGameObject();
    std::vector<GameObject*> weapons;
    if (vehicle == nullptr || shared == nullptr || !vehicle->GetSeatWeapons(shared, weapons)) {
        return;
    }
    // The shared avatar answers for certifications and the client avatar for the soldier's own
    // fire test; an occupant that lacks one of them skips the matching test.
    auto* avatar = As<Avatar>(shared);
    const auto* soldier = As<const ClientAvatar>(&occupant);
    const bool busy = shared->TestFlag(GameObject::kFlagBusy);
    std::string text;
    std::string own;
    const bool blocked = (soldier != nullptr && !soldier->CanFireWeapon(&own)) ||
                         mVehicle.mVehicleFlags.Test(ClientVehicle::kBombCamera);
    AppendSeatRefusal(text, own);
    SessionFace* game = mVehicle.Session();
    const bool localMode = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    const bool fire = keys.IsActionActive(kSeatFireAction);
    bool refusedAny = false;
    for (GameObject* object : weapons) {
        auto* weapon = As<Weapon>(object);
        auto* client = weapon != nullptr ? As<ClientWeapon>(ClientGameObject::Of(weapon)) : nullptr;
        if (weapon == nullptr) {
            continue;
        }
        // Both flags stay false when the key is up or the occupant is busy, so the weapon is
        // stopped silently, without a dry fire.
        bool refused = false;
        bool firing = false;
        if (fire && !busy && !blocked) {
            bool awardsOnly = false;
            // Offline the certification test is skipped altogether. Otherwise awardsOnly picks
            // which of the two keys the player reads.
            if (!localMode && avatar != nullptr && !avatar->CanUseObject(weapon, &awardsOnly)) {
                AppendSeatRefusal(text, awardsOnly ? "@nofire_award" : "@nofire_certification");
                refused = true;
            }
            // The arc is checked only for weapons whose parent permission flags have the lowest
            // bit set; a weapon without a client side is taken as permitted.
            const bool permitted = client == nullptr ||
                                   (client->GetParentPermissionFlags(-1) & 1u) == 0 ||
                                   mVehicle.CheckWeaponArc(*client);
            if (!refused && permitted) {
                std::string reason;
                // The weapon's own test comes first and the water test only after it passes, so at
                // this point a weapon adds one reason at most.
                if (!weapon->CanUse(shared, reason)) {
                    AppendSeatRefusal(text, reason);
                    refused = true;
                } else if (client != nullptr && IsMuzzleUnderWater(*client)) {
                    AppendSeatRefusal(text, "@nouse_inwater");
                    refused = true;
                } else {
                    firing = true;
                }
            } else if (!permitted) {
                // A refusal by the arc adds no text: the weapon plays its dry fire, and a message
                // appears only if another reason was collected.
                refused = true;
            }
        }
        if (firing) {
            if (!weapon->IsFiring()) {
                weapon->StartFiring();
            }
            // Applied on every pass in which a weapon fires, not just when it starts, so the
            // turning bone is kept for as long as the fire lasts.
            if (mVehicle.mStateBits.Test(ClientVehicle::kBoneAimWeapons)) {
                mVehicle.mTurretAim.ApplyWeaponBoneAim();
            }
            continue;
        }
        if (refused && client != nullptr) {
            client->PlayDryFireSound();
        }
        // Every way of not firing ends here, whether the key was released, the occupant is busy or
        // the weapon was refused.
        if (weapon->IsFiring()) {
            weapon->StopFiring();
        }
        refusedAny = refusedAny || refused;
    }
    // The key must be active now and not before, so holding it down does not repeat the message.
    // The reasons of all the seat's weapons go out as one text.
    if (refusedAny && fire && !keys.WasActionActive(kSeatFireAction) && !text.empty() &&
        game != nullptr) {
        game->ShowHUDMessage(text);
    }
}
