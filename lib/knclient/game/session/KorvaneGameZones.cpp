// Where the player is and his passage between zones: the warp queue, the
// warpgates' states, the training zone's kick, the facility he stands in,
// the outfit domain he walks into and the drop pod's landing point.
#include <cmath>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/world/HorizontalDistance.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/zones/DroppodLandingGrid.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// These values arrive as a plain number in the response, and OnWarpgateResponse accepts everything
// from the first to the last entry. The range has no gaps, so a new kind past 7 also needs that
// upper bound moved.
enum WarpgateResponseKind : uint32_t {
    kQueueViolation = 1,
    kZoneDown = 2,
    kQueueClosed = 3,
    kQueueStatus = 4,
    kQueueRemoved = 5,
    kQueueParentCanceled = 6,
    kQueueClosed2 = 7,
};

constexpr float kNoticeSeconds = 2.0f;
constexpr float kTrainingHelpValue = 20.0f;
constexpr int32_t kFirstPersonalWaypoint = 48;

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGameZones::CloseWarpQueue() {
    if (mGame.mHud != nullptr) {
        mGame.mHud->map->CloseWarpQueue();
    }
}

void GameMessageReceiver::OnWarpgateResponse(const WarpgateResponse& message) {
    using namespace FILE_LOCAL;
    const uint32_t kind = message.GetResponse();
    // Kinds outside 1 to 7, such as 0 or 8, are dropped here. The HUD test covers the whole
    // switch: the notice helper and the status case use mHud without asking again.
    if (kind < kQueueViolation || kind > kQueueClosed2 || mGame.mHud == nullptr) {
        return;
    }
    // Read once, before any case closes the queue. Most kinds act only on an open queue, so a
    // repeated response puts up no second notice.
    const bool open = mGame.mHud->map->IsWarpQueueOpen();
    auto notice = [this](const char* key) {
        mGame.mHud->notices->ShowLocalizedMessage(key, true, kNoticeSeconds);
    };
    switch (kind) {
        case kQueueViolation:
            if (open) {
                notice("@WarpQueueViolation");
                mGame.Zones().CloseWarpQueue();
            }
            break;
        // The only kind that also speaks when no queue is open; the player then gets the plain
        // zone error instead of the cancellation.
        case kZoneDown:
            if (open) {
                mGame.Zones().CloseWarpQueue();
                notice("@WarpQueueCanceled_ZoneDown");
            } else {
                notice("@ZoneIsDownErr");
            }
            break;
        // Both kinds close the queue without a notice.
        case kQueueClosed:
        case kQueueClosed2:
            if (open) {
                mGame.Zones().CloseWarpQueue();
            }
            break;
        case kQueueStatus: {
            // A zone without a label yields null, which becomes an empty text. The update is
            // passed on whether or not the queue is open, and value 2 goes in ahead of value 1.
            const char* label = GetZoneLabelKey(static_cast<int32_t>(message.GetZoneId()));
            mGame.mHud->map->UpdateWarpQueue(label != nullptr ? label : "",
                                             message.GetQueueValue2(), message.GetQueueValue1());
            break;
        }
        case kQueueRemoved:
            if (open) {
                notice("@WarpQueueRemoved");
                mGame.Zones().CloseWarpQueue();
            }
            break;
        case kQueueParentCanceled:
            if (open) {
                notice("@WarpQueueCanceled_Parent");
                mGame.Zones().CloseWarpQueue();
            }
            break;
        default:
            break;
    }
}

// The help is queued inside the condition, so it is tried even without a host. The chat line and
// the sound follow only when the queue call returns true.
void GameMessageReceiver::OnTrainingZoneKick() {
    if (mGame.mHud != nullptr &&
        mGame.mHud->notices->QueueExclamationHelp("@TrainingZoneKickRankViolationHelp",
                                                  FILE_LOCAL::kTrainingHelpValue, 1)) {
        if (mGame.mHost != nullptr) {
            mGame.mHost->PrintChat("@TrainingZoneKickRankViolationChat");
            mGame.mHost->PlaySound("facility_feedback_captured.wav");
        }
    }
}

// Works out afresh for every warpgate in the zone whether it is active. A linked gate follows the
// state of the zone at its other end; a gate without a link, or any gate while there is no world
// host, is active only in a sanctuary zone.
void KorvaneGameZones::UpdateWarpgateDestinations() {
    if (mGame.mObjectManager == nullptr) {
        return;
    }
    std::vector<GameObject*> gates;
    mGame.mObjectManager->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Warpgate), gates);
    for (GameObject* object : gates) {
        auto* gate = static_cast<Warpgate*>(object);
        int32_t otherZone = 0;
        bool active = false;
        // otherZone is filled in by the lookup, so it is read only in the branch where the lookup
        // returned true.
        if (mGame.mWorld != nullptr &&
            mGame.mWorld->FindWarpgateLinkEnd(mGame.mZone, gate->GetGuid(), otherZone)) {
            active = mGame.mWorld->IsZoneActive(otherZone);
        } else {
            active = IsSanctuaryZone(mGame.mZone);
        }
        // The gate announces only a change.
        gate->SetWarpActive(active);
    }
}

// Picks the nearest owned facility whose radius holds the player, then passes the result on to the
// game, the music and the benefits. The choice is made from scratch on each call; nothing favours
// the facility chosen last time.
void KorvaneGameZones::UpdateCurrentFacility() {
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (avatar == nullptr || mGame.mObjectManager == nullptr) {
        return;
    }
    std::vector<GameObject*> buildings;
    mGame.mObjectManager->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Building),
                                           buildings);
    Building* nearest = nullptr;
    float nearest2 = 0.0f;
    for (GameObject* object : buildings) {
        auto* building = static_cast<Building*>(object);
        // A neutral facility is passed over, so standing in one counts the same as standing in
        // none.
        if (!building->IsFacility() || building->GetEmpire() == GameObject::kNeutralEmpire) {
            continue;
        }
        const float radius = building->GetSoiRadius();
        const Vector3d& at = building->GetPosition();
        // Squares are compared to spare the root, and height plays no part. With a radius of 100
        // and the player 60 off in x and 80 in y, d2 is 3600 + 6400 = 10000, equal to 100 * 100,
        // so he is inside.
        const float d2 = HorizontalDistanceSquared(avatar->GetPosition(), at.x, at.y);
        // On the radius counts as inside; the first of equals stays.
        if (d2 <= radius * radius && (nearest == nullptr || d2 < nearest2)) {
            nearest = building;
            nearest2 = d2;
        }
    }
    MusicManager* music = mGame.mSound.music;
    if (nearest == nullptr) {
        mGame.SetCurrentFacility(nullptr);
        if (music != nullptr) {
            music->SetInfluence(GameObject::kNeutralEmpire, false);
        }
        return;
    }
    mGame.SetCurrentFacility(nearest);
    // Any one of the three conditions is enough. Only the music hears of it; the benefits are
    // applied whether or not the facility is contested.
    const bool contested = nearest->IsBeingCaptured() || nearest->GetPowerState() != 0 ||
                           nearest->GetResourceState() == 1;
    if (music != nullptr) {
        music->SetInfluence(nearest->GetEmpire(), contested);
    }
    ApplyFacilityBenefits(*nearest);
}

// Handles three separate benefits: a shield charge, resupply for weapons and the proximity
// terminal. No earlier request is remembered here, so every call made while the conditions hold
// asks again.
void KorvaneGameZones::ApplyFacilityBenefits(Building& facility) {
    // The player's avatar is the player object itself.
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    if (facility.GetEmpire() == avatar->GetEmpire() && mGame.mHost != nullptr) {
        // The shield belongs to whatever the player sits in (or to himself).
        GameObject* root = avatar->GetRootParent();
        const FacilityBenefitShield* shield = root != nullptr ? root->GetShield() : nullptr;
        // The request names the shield's owner by guid, so a shield without an owner sends
        // nothing.
        if (shield != nullptr && shield->CanBeChargedBy(&facility) &&
            shield->GetOwner() != nullptr) {
            FacilityBenefitShieldChargeRequestMessage request(shield->GetOwner()->GetGuid());
            mGame.mHost->SendUpstream(request);
        }
    }
    // Both remaining benefits reach their objects through mClientObjects, and neither serves a
    // destroyed avatar.
    if (mGame.mClientObjects == nullptr || avatar->IsDestroyed()) {
        return;
    }
    // A terminal hacked by an enemy serves nobody.
    const bool hacked = facility.IsMainTerminalHackedWith(4);
    // The flag and the hack are tested before the building is asked for its object; if either test
    // fails the pointer stays null and the offers below are skipped.
    GameObject* resupply = (facility.GetBenefitFlags() & kBenefitResupply) != 0 && !hacked
                               ? mGame.mClientObjects->BuildingOf(facility).GetResupplyObject()
                               : nullptr;
    if (resupply != nullptr && mGame.mWorld != nullptr) {
        // Each weapon is offered on its own. Only items directly in the avatar's slots are
        // considered, not those held inside another item.
        for (uint32_t slot = 0; slot < avatar->GetSlotCount(); ++slot) {
            GameObject* item = avatar->GetChildAt(slot);
            if (IsOfClass(item, ObjectClassId::Weapon)) {
                mGame.mWorld->OfferResupply(*item, *resupply);
            }
        }
    }
    GameObject* terminal = (facility.GetBenefitFlags() & kBenefitProximityTerminal) != 0 && !hacked
                               ? mGame.mClientObjects->BuildingOf(facility).GetProximityTerminal()
                               : nullptr;
    // Zero is the passing result of the test; any other value keeps the use message from being
    // sent.
    if (terminal != nullptr && mGame.mHost != nullptr &&
        mGame.mClientObjects->TerminalOf(*terminal).TestProximityTerminal(*avatar) == 0) {
        ProximityTerminalUseMessage use(avatar->GetGuid(), terminal->GetGuid(), 0);
        mGame.mHost->SendUpstream(use);
    }
}

// Compares the domain the player was last in with the one he is in now, and gives a notice when
// they differ. The last one is remembered as a zone and guid, not a pointer, because the list is a
// local copy that ends with the call. While the player is missing or destroyed the memory stays as
// it is.
void KorvaneGameZones::CheckOutfitDomain() {
    GameObject* player = mGame.mPlayerObject;
    if (player != nullptr && !player->IsDestroyed() && mGame.mWorld != nullptr) {
        const std::vector<GameWorldHost::OutfitDomain> domains =
            mGame.mWorld->GetOutfitDomains(mGame.mZone);
        const GameWorldHost::OutfitDomain* previous = nullptr;
        const GameWorldHost::OutfitDomain* winner = nullptr;
        float winnerDistance = 0.0f;
        for (const GameWorldHost::OutfitDomain& domain : domains) {
            // Zone 0 means no domain is remembered, so nothing in the list can match it.
            const bool isPrevious = mOutfitDomainZone != 0 && domain.zone == mOutfitDomainZone &&
                                    domain.guid == mOutfitDomainBuilding;
            if (isPrevious) {
                previous = &domain;
            }
            float d =
                std::sqrt(HorizontalDistanceSquared(player->GetPosition(), domain.x, domain.y));
            // The player leaves the domain he is in only well past its edge,
            // so standing on the border does not flicker the notices.
            if (isPrevious) {
                // With a radius of 100 and a margin of 10, say, the remembered domain holds the
                // player out to 110, while any other takes him only at 100. The reduced distance
                // also counts in the comparison below, so where two domains overlap the remembered
                // one is favoured.
                d = std::max(0.0f, d - kOutfitDomainLeaveMargin);
            }
            if (d <= static_cast<float>(domain.radius) &&
                (winner == nullptr || d < winnerDistance)) {
                winner = &domain;
                winnerDistance = d;
            }
        }
        // Both pointers refer into the same list, so comparing addresses is enough. If the
        // remembered domain is no longer listed, previous is null, and having no winner then
        // counts as no change.
        if (winner != previous) {
            auto* avatar = mGame.PlayerAvatar();
            const int32_t empire =
                avatar != nullptr ? avatar->GetEmpire() : GameObject::kNeutralEmpire;
            const uint32_t outfit = avatar != nullptr ? avatar->GetOutfitId() : 0;
            // Passing straight from one domain into another announces only the entry; a leave
            // notice appears only when no domain holds the player.
            const GameWorldHost::OutfitDomain* shown = winner != nullptr ? winner : previous;
            if (shown != nullptr && shown->ownerOutfit != 0) {
                const char* key = nullptr;
                // Empire is compared before outfit, so another empire's domain is hostile whatever
                // its outfit. Without an avatar the player counts as neutral with outfit 0.
                if (shown->empire != empire) {
                    key =
                        winner != nullptr ? "@OutfitDomain_EnemyEnter" : "@OutfitDomain_EnemyLeave";
                } else if (shown->ownerOutfit != outfit) {
                    key = winner != nullptr ? "@OutfitDomain_FriendEnter"
                                            : "@OutfitDomain_FriendLeave";
                } else {
                    key = winner != nullptr ? "@OutfitDomain_MemberEnter"
                                            : "@OutfitDomain_MemberLeave";
                }
                mGame.ChatLocalized(key, {shown->name});
            }
            // Stored even when an unowned domain gave no notice; otherwise the same change would
            // be found again on the next call.
            mOutfitDomainZone = winner != nullptr ? winner->zone : 0;
            mOutfitDomainBuilding = winner != nullptr ? winner->guid : 0;
        }
    }
}

// point is both input and output: it comes in as the aimed position and leaves as the landing
// point with height 0. On failure the player gets a chat line, and both point and mLandingPoint
// keep their old values.
bool KorvaneGameZones::FindDropPodLandingPoint(int32_t zone, Vector3d& point) {
    const char* mapName = GetZoneMapName(zone);
    DroppodLandingGrid& grid = DroppodLandingGrid::Get();
    if (mapName == nullptr || !grid.Load(mapName, zone)) {
        mGame.ChatLocalized("@CouldNotLoadTFDBErr", {});
        return false;
    }
    // A negative height means it has not been fetched yet; later calls reuse the stored one.
    if (mDropPodHeight < 0.0f) {
        mDropPodHeight = mGame.mWorld != nullptr ? mGame.mWorld->GetDropPodHeight() : 0.0f;
    }
    DroppodLandingGrid::Point landing;
    if (!grid.GetLandingPoint(point.x, point.y, landing)) {
        mGame.ChatLocalized("@CouldNotFindValidLandingPos", {});
        return false;
    }
    // Without a world host no point is forbidden, and the grid's first answer stands.
    auto forbidden = [this, zone](const DroppodLandingGrid::Point& p) {
        return mGame.mWorld != nullptr && mGame.mWorld->IsDropForbidden(zone, p.x, p.y);
    };
    if (forbidden(landing)) {
        // Widen the search round the aimed point; past the map's extent no
        // radius finds more, so the search ends there.
        bool found = false;
        std::vector<DroppodLandingGrid::Point> candidates;
        // The search stops at the first radius that yields an allowed point, and the limit itself
        // is still tried.
        for (int32_t radius = kLandingSearchRadius; !found && radius <= kLandingSearchLimit;
             radius += kLandingSearchStep) {
            candidates.clear();
            grid.GatherLandingPoints(radius, point.x, point.y, candidates);
            float best2 = 0.0f;
            for (const DroppodLandingGrid::Point& candidate : candidates) {
                if (forbidden(candidate)) {
                    continue;
                }
                // Distance is measured from the aimed point, not from the rejected landing, so
                // point must stay unchanged until the search is over. The test of found lets the
                // first allowed candidate in although best2 starts at 0.
                const float d2 = HorizontalDistanceSquared(point, candidate.x, candidate.y);
                if (!found || d2 < best2) {
                    landing = candidate;
                    best2 = d2;
                    found = true;
                }
            }
        }
        if (!found) {
            mGame.ChatLocalized("@CouldNotFindValidLandingPos", {});
            return false;
        }
    }
    mLandingPoint = Vector3d(landing.x, landing.y, 0.0f);
    point = mLandingPoint;
    return true;
}

// True means the position passed the tests here; SetLocalWaypoint reports nothing back.
bool KorvaneGameZones::SetWaypointAtPlayer(GameObject* avatar) {
    if (mGame.mZone == 0 || avatar == nullptr) {
        return false;
    }
    const Vector3d& at = avatar->GetPosition();
    // A position of exactly zero on all three axes is refused as no position; a single nonzero
    // axis is enough to go on to the map test.
    if ((at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) || mGame.mWorld == nullptr ||
        !mGame.mWorld->HasMapPoint(at)) {
        return false;
    }
    SetLocalWaypoint(FILE_LOCAL::kFirstPersonalWaypoint, at);
    return true;
}

// The height is dropped and the waypoint is set in the current zone, so callers can pass an
// object's position as it is.
void KorvaneGameZones::SetLocalWaypoint(int32_t slot, const Vector3d& at) {
    if (mGame.mSquadHandler != nullptr) {
        mGame.mSquadHandler->SetWaypoint(slot, Vector3d(at.x, at.y, 0.0f), mGame.mZone);
    }
}

void KorvaneGameZones::ClearLocalWaypoint(int32_t slot) {
    if (mGame.mSquadHandler != nullptr) {
        mGame.mSquadHandler->ClearWaypoint(slot);
    }
}

// Matches are appended and found is not cleared first. The result tells whether the list holds
// anything at the end, so entries already in it count too.
bool KorvaneGameZones::FindMapObjectsByName(StringRef className,
                                            std::vector<GameObject*>& found) const {
    if (!mGame.mStateBits.Test(KorvaneGame::kBitSanctuaryLoad) || mGame.mObjectManager == nullptr) {
        return false;
    }
    std::vector<GameObject*> buildings;
    mGame.mObjectManager->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Building),
                                           buildings);
    for (GameObject* building : buildings) {
        // A building that matches is added alone, without a look at its children. Otherwise its
        // direct children are checked, but nothing deeper.
        if (building->GetClassName() == className) {
            found.push_back(building);
            continue;
        }
        for (uint32_t slot = 0; slot < building->GetSlotCount(); ++slot) {
            GameObject* child = building->GetChildAt(slot);
            if (child != nullptr && child->GetClassName() == className) {
                found.push_back(child);
            }
        }
    }
    return !found.empty();
}

void KorvaneGameZones::UpdateCarriedObjectWaypoint() {
    auto* avatar = mGame.PlayerAvatar();
    const int32_t empire = avatar != nullptr ? avatar->GetEmpire() : GameObject::kNeutralEmpire;
    // A missing avatar was given the neutral empire above, so this return also covers null and
    // avatar can be used freely below. It also keeps the index into kCarriedTargetWaypoints from 0
    // up to just below the neutral value.
    if (empire < 0 || empire >= GameObject::kNeutralEmpire) {
        return;
    }
    const int32_t slot = kCarriedTargetWaypoints[empire];
    auto* ball = static_cast<Ball*>(avatar->GetCarriedBall());
    GameObject* target = ball != nullptr ? ball->GetBallTarget() : nullptr;
    // The waypoint and the mark are set only when the ball's target is a building and the ball's
    // own state is 2.
    if (IsOfClass(target, ObjectClassId::Building) && mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->ObjectOf(*ball).GetObjectState() == 2) {
        mGame.mClientObjects->BuildingOf(*target).SetTargetMark(true);
        SetLocalWaypoint(slot, target->GetPosition());
        return;
    }
    // Reached when there is no ball, no fitting target or another state. The building to unmark
    // comes from the world host, since there may be no ball left to ask.
    ClearLocalWaypoint(slot);
    GameObject* marked =
        mGame.mWorld != nullptr ? mGame.mWorld->GetCurrentTargetBuilding() : nullptr;
    if (marked != nullptr && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->BuildingOf(*marked).SetTargetMark(false);
    }
}

void GameMessageReceiver::OnCaptureFlags(const CaptureFlagUpdateMessage& message) {
    // Another zone's list names buildings by that zone's guids: it neither
    // raises nor clears an alert here.
    const int32_t zone = mGame.GetZone();
    // A negative zone is refused before the cast, because -1 would turn into 4294967295 and could
    // equal an id in a message.
    if (mGame.mObjectManager == nullptr || mGame.mClientObjects == nullptr || zone < 0 ||
        message.GetZoneId() != static_cast<uint32_t>(zone)) {
        return;
    }
    std::vector<GameObject*> terminals;
    mGame.mObjectManager->GetObjectsOfType(ObjectClassId::MainTerminal, terminals);
    for (GameObject* terminal : terminals) {
        const GameObject* building = terminal->GetParent();
        // Starts false and is written to every main terminal, so a building absent from the list
        // has its alert cleared. One entry with a nonzero flag whose mBuilding2 is the terminal's
        // parent is enough to raise it.
        bool alert = false;
        if (IsOfClass(building, ObjectClassId::Building)) {
            for (const CaptureFlagEntry& flag : message.GetFlags()) {
                alert = alert || (flag.mFlag != 0 && flag.mBuilding2 == building->GetGuid());
            }
        }
        mGame.mClientObjects->TerminalOf(*terminal).SetMonolithAlert(alert);
    }
}
