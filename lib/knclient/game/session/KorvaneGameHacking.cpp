// Whether the player may hack what he aims at: vehicles within the hacking
// tool's reach, and capture terminals by the links of their facility.
#include <vector>

#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/view/ViewForward.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneDataManager.h"

namespace {

// A linked building counts as friendly when it is the player's and nobody
// holds a hack on it.
bool IsFriendlyLink(const ZoneBuildingInfo* linked, int32_t empire) {
    return linked != nullptr && linked->GetEmpire() == empire &&
           linked->GetHackEmpire() == GameObject::kNeutralEmpire;
}

}  // namespace

// Returns 0 when the hack may go ahead and a refusal code otherwise. Codes 1 to 3 are silent
// refusals, while 4 to 7 each have a text in ShowHackHint's kRefusals, so renumbering them means
// changing that table too. The tests run from the target's kind to its building's owner and then
// to the links, and the first one that decides returns.
int32_t KorvaneGameWorldDraw::CheckHackTarget(GameObject* avatar, GameObject* target) {
    // An avatar argument of another class leaves soldier null, which makes held null and ends in
    // code 1.
    auto* soldier =
        IsOfClass(avatar, ObjectClassId::Avatar) ? static_cast<Avatar*>(avatar) : nullptr;
    GameObject* held = soldier != nullptr ? soldier->GetHeldObject() : nullptr;
    if (target == nullptr || held == nullptr) {
        return 1;
    }
    if (target->IsKindOf(ObjectClassId::Vehicle)) {
        // Jacking needs the tool's muzzle within reach of the vehicle.
        MyThunk* engine =
            mGame.mObjectManager != nullptr ? mGame.mObjectManager->GetEngine() : nullptr;
        Vector3d muzzle;
        std::array<int32_t, 3> angles{};
        // The order matters: the weapon kind is confirmed before the cast, and GetMuzzlePose must
        // succeed before muzzle and angles are used for the ray.
        if (engine == nullptr || mGame.mClientObjects == nullptr ||
            !held->IsKindOf(ObjectClassId::Weapon) ||
            !mGame.mClientObjects->WeaponOf(static_cast<Weapon&>(*held))
                 .GetMuzzlePose(muzzle, angles)) {
            return 1;
        }
        RayTraceHit hit;
        const bool touched = engine->RayTrace(muzzle, muzzle + ViewForward(angles) * kJackReach,
                                              avatar->GetGuid(), kJackCollisionMask, nullptr, hit);
        // The ray has to strike the target itself. Touching nothing within kJackReach, or another
        // object first, gives 1.
        return touched && hit.objectId == target->GetGuid() ? 0 : 1;
    }
    if (!target->IsKindOf(ObjectClassId::CaptureTerminal)) {
        return 0;
    }
    GameObject* parent = target->GetParent();
    if (parent == nullptr || !parent->IsKindOf(ObjectClassId::Building)) {
        return 1;
    }
    ZoneDataManager* zones = ZoneDataManager::Instance();
    const uint32_t zone = static_cast<uint32_t>(mGame.mZone);
    const uint32_t buildingGuid = parent->GetMapId();
    const ZoneBuildingInfo* info =
        zones != nullptr ? zones->FindBuildingInfo(zone, buildingGuid) : nullptr;
    // Without a zone record or the linked flag no ownership or link rule applies. A null zones
    // also leaves here, since info is then null, so the code below can use zones unchecked.
    if (info == nullptr || !info->HasFlags(ZoneBuildingInfo::kFlagLinked)) {
        return 0;
    }
    const int32_t empire = avatar->GetEmpire();
    const int32_t owner = info->GetEmpire();
    // The player's own terminal can only be hacked back: 0 while someone holds a hack on it, 2
    // otherwise.
    if (owner == empire) {
        return target->IsHacked() ? 0 : 2;
    }
    // A neutral building needs no friendly link; it is refused only while the player's own empire
    // already holds the hack.
    if (owner == GameObject::kNeutralEmpire) {
        return target->GetHackingEmpire() == empire ? 3 : 0;
    }
    if (target->IsHacked() && target->GetHackingEmpire() == empire) {
        return 1;
    }
    std::vector<ZoneBuildingLink*> links;
    (void)zones->GetBuildingLinksOf(zone, buildingGuid, links);
    uint32_t friendly = 0;
    for (const ZoneBuildingLink* link : links) {
        // OtherGuid gives the building at the far end of the link. One with no zone record counts
        // as not friendly.
        if (IsFriendlyLink(zones->FindBuildingInfo(zone, link->OtherGuid(buildingGuid)), empire)) {
            ++friendly;
        }
    }
    if (info->IsCapitol()) {
        // The dome is tested before the neutral exemption, so it stops neutral players as well.
        if (static_cast<Building*>(parent)->IsForceDomeUp()) {
            return 6;
        }
        if (empire == GameObject::kNeutralEmpire) {
            return 0;
        }
        // Unsigned on purpose: a capitol with fewer than two links always
        // needs more friendly links than it can have.
        const uint32_t needed = static_cast<uint32_t>(links.size()) - 2u;
        // With five links three must be friendly, so two give 5 and three give 0. With exactly two
        // links needed is 0 and the hack is allowed.
        return friendly < needed ? 5 : 0;
    }
    // Neutral players are held to a base limit instead of links: with a maximum of 3, holding 2
    // passes and holding 3 gives 7. Without game properties there is no limit.
    if (empire == GameObject::kNeutralEmpire) {
        const GameProperties* properties = mGame.GetGameProperties();
        const int32_t basesHeld = mGame.mWorld != nullptr ? mGame.mWorld->GetNeutralBasesHeld() : 0;
        return properties != nullptr &&
                       basesHeld >= static_cast<int32_t>(properties->maxNeutralBases)
                   ? 7
                   : 0;
    }
    // For an ordinary building one friendly link is enough.
    return friendly == 0 ? 4 : 0;
}
