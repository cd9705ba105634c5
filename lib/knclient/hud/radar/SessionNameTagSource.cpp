#include "knclient/hud/radar/SessionNameTagSource.h"
#include "knclient/game/objects/SoldierKitPort.h"

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/parts/KorvaneGameBinds.h"
#include "knclient/game/parts/KorvaneGameDetection.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"

void SessionNameTagSource::GetNearby(std::vector<GameObject*>& out) {
    mGame.Detection().GetDetectedObjects(out);
}

void SessionNameTagSource::ReadGroup(const Avatar& avatar, const Avatar* player,
                                     int32_t& platoonSquad, bool& inPlayerSquad) {
    platoonSquad = -1;
    inPlayerSquad = false;
    if (player == nullptr) {
        return;
    }
    if (player->GetPlatoonId() != 0 && avatar.GetPlatoonId() == player->GetPlatoonId()) {
        const int32_t squad = avatar.GetPlatoonPosition();
        platoonSquad = squad >= 0 && squad < 3 ? squad : 0;
    }
    inPlayerSquad = player->GetSquadId() != 0 && avatar.GetSquadId() == player->GetSquadId();
}

bool SessionNameTagSource::Describe(GameObject& object, GameObject& player, NameTagFacts& out) {
    auto* avatar = As<Avatar>(&object);
    auto* vehicle = As<Vehicle>(&object);
    ClientObjectHost* clients = mGame.GetClientObjects();
    // Soldiers and vehicles are always tagged; other objects (deployed
    // equipment) only when their type makes their name visible, by the name
    // it gives them.
    std::string equipmentName;
    float inspectRange = 0.0f;
    if (avatar == nullptr && vehicle == nullptr &&
        (clients == nullptr ||
         !clients->ObjectOf(object).GetInspectInfo(equipmentName, inspectRange))) {
        return false;
    }
    const Avatar* playerAvatar = mGame.PlayerAvatar();
    out.eligible = !object.IsDestroyed() && !object.IsBeingDestroyed() &&
                   !object.TestFlag(GameObject::kFlagBeingRemoved);
    out.avatar = avatar != nullptr;
    out.vehicle = vehicle != nullptr;
    out.friendly = object.GetEmpire() == player.GetEmpire() &&
                   object.TestFlag(GameObject::kFlagPrivileged) ==
                       player.TestFlag(GameObject::kFlagPrivileged);
    if (const KorvaneGameDetection::DetectionState* state =
            mGame.Detection().GetDetectionState(&object)) {
        out.detectionLevel = state->level;
        // The level rate the detection pass keeps for the object is the
        // level above which it counts as detected.
        out.detectionThreshold = state->rate;
        // A reply in the same millisecond as the request answers it.
        out.targetingReplyFresh =
            state->targetingReplyTime != 0 &&
            state->targetingReplyTime >= mGame.Detection().GetTargetingRequestTime();
    }
    out.linkDead = mGame.Binds().IsLinkDead(object);
    out.health = object.GetHealth();
    out.maxHealth = object.GetMaxHealth();
    out.ownedByPlayer = playerAvatar != nullptr && object.GetOwner() == playerAvatar;
    out.head = object.GetPosition();
    // An object may say where its tag goes; else the rules below place it.
    Vector3d tagOffset;
    const bool ownTag = clients != nullptr && clients->ObjectOf(object).GetNameTagOffset(tagOffset);
    out.head += tagOffset;
    const ClientGameObject* client = mGame.OwnedClientOf(&object);
    if (avatar != nullptr) {
        // The client avatar decides whether his name may be shown, and what
        // he holds puts the support icon over it.
        out.hiddenName = client != nullptr && !client->IsNameVisible();
        out.supportFlags = client != nullptr ? client->GetSupportFlags() : 0;
        out.name = avatar->GetNameText();
        out.outfit = avatar->GetOutfitName();
        ReadGroup(*avatar, playerAvatar, out.platoonSquad, out.inPlayerSquad);
        // A searching player in a squad looks for members, one without a
        // squad for a squad.
        const bool searching = avatar->GetSearchState() != 0;
        out.lookingForSquadMembers = searching && avatar->GetSquadId() > 0;
        out.lookingForSquad = searching && avatar->GetSquadId() <= 0;
        uint32_t slot = 0;
        out.shadowsight = avatar->FindActiveImplant(kShadowsightImplantType, slot);
        out.hasSecond = avatar->GetMaxArmorIntegrity() > 0.0f;
        out.second = avatar->GetArmorIntegrity();
        out.maxSecond = avatar->GetMaxArmorIntegrity();
        out.head.z += ownTag ? 0.0f : kAvatarHeadHeight;
        if (clients != nullptr) {
            out.emoteTime = clients->SoldierKitOf(object).GetTalkTime();
            // Once passed, the time is spent.
            if (out.emoteTime != 0 && out.emoteTime <= Now()) {
                clients->SoldierKitOf(object).SetTalkTime(0);
                out.emoteTime = 0;
            }
        }
        return true;
    }
    out.head.z += ownTag ? 0.0f : object.GetRadius();
    if (vehicle == nullptr) {
        out.name = ToWideString(equipmentName);
        return true;
    }
    // A vehicle lists its occupants from its top down.
    for (uint32_t i = 0; i < object.GetChildCount(); ++i) {
        const auto* occupant = As<const Avatar>(object.GetChildAt(i));
        if (occupant == nullptr) {
            continue;
        }
        NameTagFacts::Passenger passenger;
        passenger.name = occupant->GetNameText();
        passenger.friendly = occupant->GetEmpire() == player.GetEmpire();
        passenger.linkDead = mGame.Binds().IsLinkDead(*occupant);
        ReadGroup(*occupant, playerAvatar, passenger.platoonSquad, passenger.inPlayerSquad);
        out.passengers.push_back(std::move(passenger));
    }
    return true;
}

int32_t SessionNameTagSource::GetZone() {
    return mGame.GetZone();
}

bool SessionNameTagSource::IsTrainingZone() {
    return SessionFace::IsTrainingZone();
}

bool SessionNameTagSource::HasTargetingImplant() {
    return mGame.Detection().HasTargetingImplant();
}

uint32_t SessionNameTagSource::Now() {
    return GameClock::Get()->now;
}
