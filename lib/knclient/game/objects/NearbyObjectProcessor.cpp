/*
 * Finds the nearest object of each category around the player and acts on it: asks the server for
 * doors, terminals and pick-ups, starts warps, and shows hints and refusals. Scan collects the
 * objects, GatherNearest files them into mNearest with squared distances in mBest, and RunHandlers
 * then gives the handlers their turn, so they rely on a gather made just before. mNextTime spaces
 * out repeated work per category, while the mLast identifiers make gates and warp zones act on a
 * change instead of on every scan. Player, HUD, host and world come from the session and are
 * checked for null before use.
 */
#include "knclient/game/objects/NearbyObjectProcessor.h"
#include "knclient/game/objects/SoldierPort.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/CRandom.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/UseItemMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/buildings/DoorLock.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/buildings/pads/TeleportPad.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/terminals/BFMTerminal.h"
#include "knobjects/shared/terminals/RearmTerminal.h"
#include "knobjects/shared/terminals/RepairTerminal.h"
#include "knobjects/shared/terminals/Terminal.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"

namespace {
namespace FILE_LOCAL {

using P = NearbyObjectProcessor;

// Maximum distance of each category, in Category order.
constexpr float kMaxDistance[P::kCategoryCount] = {15.0f, 20.0f, 20.0f, 20.0f, 20.0f, 10.0f, 6.0f,
                                                   3.0f,  25.0f, 5.0f,  2.5f,  20.0f, 2.5f,  20.0f};

// Squared as the starting best in NearestDoorLock, so in practice it sets no limit; the real limit
// is kDoorLockReach, which is already squared: 25 means 5 units between lock and door.
constexpr float kDoorLockRange = 100000.0f;
// A lock this far (squared) from its door belongs to another door.
constexpr float kDoorLockReach = 25.0f;
// The avatar flag that lights doors without opening them.
constexpr uint32_t kDoorWatchFlag = 17;
// 16384 angle units make a full turn.
constexpr float kRadiansPerAngle = 6.28318530718f / 16384.0f;

// Distances stay squared throughout, which saves the root; whatever they are compared with must be
// squared too.
float Distance3Squared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Ignores height, for objects whose area counts at any altitude, such as warpgates and warp zones.
float Distance2Squared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Accepts null, so callers can pass a seat or a root parent that may not exist without testing it
// first.
bool Is(const GameObject* object, uint32_t typeId) {
    return object != nullptr && object->IsKindOf(typeId);
}

// An aircraft in the air (flight states 5 to 7 and 11 to 14).
bool InFlight(ClientObjectHost& host, GameObject& aircraft) {
    const int32_t state = host.VehicleOf(aircraft).GetFlightState();
    // States 8 to 10 lie between the two ranges and count as not in flight.
    return (state >= 5 && state <= 7) || (state >= 11 && state <= 14);
}

// A building out of service spawns nobody.
constexpr uint32_t kBuildingOutOfService = 1;
// Any entry zone of the map counts as the nearest one.
constexpr float kEntryZoneSearch = 100000.0f;

// The teleport rooms of each map: each sends to the next, the last to the
// first.
struct Ring {
    // Compared without regard to case, as are the regions.
    const char* map;
    const char* regions[3];
};
// On map12, "NW" leads to "E", "E" to "SW" and "SW" back to "NW". Region names may have at most
// two characters, because ParseTeleportRoomName reads no more than that for the field they are
// matched with.
constexpr Ring kRings[] = {
    {"map11", {"SE", "NE", "NW"}},
    {"map12", {"NW", "E", "SW"}},
    {"map13", {"S", "NW", "NE"}},
};

// One field of at most `width` characters that are neither '_' nor blank.
bool ReadField(const std::string& text, size_t& at, size_t width, std::string& out) {
    // On success `at` moves past the field and stays at or below the text's length. On failure
    // neither `at` nor `out` changes. A field longer than `width` is cut there, and the caller's
    // next Expect then fails on the leftover character.
    size_t end = at;
    while (end < text.size() && end - at < width && text[end] != '_' && text[end] != ' ') {
        ++end;
    }
    // An empty field is a failure, so a text that starts with '_' or has already ended does not
    // parse.
    if (end == at) {
        return false;
    }
    out = text.substr(at, end - at);
    at = end;
    return true;
}

bool Expect(const std::string& text, size_t& at, const char* literal) {
    const size_t length = std::char_traits<char>::length(literal);
    // compare throws when `at` is beyond the end of the text. ReadField never leaves it there, so
    // keep calling the two in turn. A remainder shorter than the literal just compares unequal.
    if (text.compare(at, length, literal) != 0) {
        return false;
    }
    at += length;
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

NearbyObjectProcessor::NearbyObjectProcessor(KorvaneGame& session) : mSession(session) {
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        // A category with nothing in it holds its squared maximum, so an entry of 15 starts at
        // 225. RunHandlers reads mBest for the warp zone even when none was found and relies on
        // this value.
        mBest[c] = FILE_LOCAL::kMaxDistance[c] * FILE_LOCAL::kMaxDistance[c];
    }
}

NearbyObjectProcessor::~NearbyObjectProcessor() = default;

// Asked anew by each user instead of being stored, since the session may have no player at the
// moment; callers must be ready for null.
GameObject* NearbyObjectProcessor::PlayerObject() const {
    return mSession.GetPlayerObject();
}

// Empties the pointers only. mBest keeps its old values until the next gather, so a distance means
// nothing while its mNearest entry is null.
void NearbyObjectProcessor::ClearCategories() {
    mNearest.fill(nullptr);
}

// Forgets what the player stood at, so that the same door, gate or warp zone counts as new when
// scanning resumes. The intervals in mNextTime and the arrival warpgate are left alone.
void NearbyObjectProcessor::Reset() {
    ClearCategories();
    mLastDoor = 0;
    mLastWarpgate = 0;
    mLastWarpZone = 0;
    // Null stands for "no door", which makes the door lit last close again.
    UpdateDoorHighlight(nullptr);
    mFlags &= ~(kTransferPending | kNoTubeNear);
}

bool NearbyObjectProcessor::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    // Forgetting the identifier lets the gate act again although the player never left it.
    // HandleWarpgate starts this timer after it has requested a warp.
    if (event != nullptr && event->type == kForgetWarpgate) {
        mLastWarpgate = 0;
    } else if (event != nullptr && event->type == kForgetWarpZone) {
        mLastWarpZone = 0;
    }
    return true;
}

// True when the terminal rides on a vehicle and the warpgate nearest to the served object has
// either that object's root or the carrier inside its barrier. GatherNearest then passes the
// terminal over. Without a carrying vehicle, a manager or a gate the answer is false and the
// terminal stays a candidate.
bool NearbyObjectProcessor::InOtherEntryZone(const GameObject& terminal, GameObject& served) const {
    // Only a terminal carried by a vehicle can stand in another entry zone.
    GameObject* carrier = const_cast<GameObject&>(terminal).GetRootParent();
    GameObjectManager* manager = mSession.GetObjectManager();
    if (!FILE_LOCAL::Is(carrier, ObjectClassId::Vehicle) || manager == nullptr) {
        return false;
    }
    const auto* zone = As<const Warpgate>(manager->FindNearestObject(
        served.GetPosition(), ObjectClassId::Warpgate, FILE_LOCAL::kEntryZoneSearch));
    if (zone == nullptr) {
        return false;
    }
    // One of the two inside the barrier is enough; the carrier is tested even when the served
    // object has no root.
    GameObject* root = served.GetRootParent();
    return (root != nullptr && zone->IsObjectInBarrier(root, root->GetRadius(), false)) ||
           zone->IsObjectInBarrier(carrier, -1.0f, false);
}

bool NearbyObjectProcessor::IsPlayerInMobileTube(const GameObject& tube,
                                                 const GameObject& player) const {
    // Interned once, on the first call, and kept for the later ones.
    static const StringRef kMobileTube = InternName("mb_respawn_tube");
    ClientGameObjectManager* manager = mSession.GetOwnedObjectManager();
    if (manager == nullptr || tube.GetClassName() != kMobileTube) {
        return false;
    }
    std::vector<GameObject*> near;
    manager->FindAvatarsNear(tube, 5.0f, near);
    // The tube is asked which avatars are near it, and the player must be among them.
    // GatherNearest then measures this tube without height, so standing above its origin does not
    // make it seem farther away.
    return std::find(near.begin(), near.end(), &player) != near.end();
}

// The category's maximum distance only decides what is noticed; the object's own use radius
// decides what can be used. With a use radius of 3 and mBest at 4, 9 > 4 is in reach, while at
// exactly 3 units 9 > 9 is not.
bool NearbyObjectProcessor::InReach(Category category) const {
    const GameObject* object = mNearest[category];
    if (object == nullptr) {
        return false;
    }
    const float radius = object->GetUseRadius();
    return radius * radius > mBest[category];
}

// Runs one full round: check that the player may use things at all, collect the objects, gather,
// handle. The pointers put into mNearest are used within the same call, before the objects around
// the player can change.
void NearbyObjectProcessor::Scan() {
    GameObject* player = PlayerObject();
    // Offline play needs no zone, so this lifts the zone condition below.
    const bool local = mSession.TestStateBit(SessionFace::kBitOffline);
    // A zone code the zone table does not know gives zone 0, yet once the
    // session has entered it the player stands there and uses what is near.
    const bool inZone =
        mSession.GetZone() != 0 || mSession.TestStateBit(SessionFace::kBitZoneEntered);
    if (mSession.GetBlockingValue(0) != 0 || (!inZone && !local)) {
        Reset();
        return;
    }
    // Without a player there is nobody to measure from. The flag is cleared because no search took
    // place that could say that no tube is near.
    if (player == nullptr) {
        mFlags &= ~kNoTubeNear;
        return;
    }
    std::vector<GameObject*> found;
    if (ClientGameObjectManager* manager = mSession.GetOwnedObjectManager()) {
        std::vector<ClientGameObject*> clients;
        (void)manager->FindObjectsInRadius(player->GetPosition(), kSearchRadius, clients,
                                           kSearchMask);
        for (ClientGameObject* client : clients) {
            // Entries without a shared game object are dropped, since the gathering works on those
            // alone.
            if (client != nullptr && client->GetGameObject() != nullptr) {
                found.push_back(client->GetGameObject());
            }
        }
    }
    // The session picks its own use targets: a vehicle from the same list,
    // and the nearest building that offers a use hint.
    mSession.UseHints().UpdateVehicleUseHint(found);
    // These hints work apart from the categories below and are refreshed first, from the same
    // moment's surroundings.
    mSession.UseHints().WatchUseHintVehicle();
    mSession.WorldDraw().FindNearestHintBuilding();
    // Most intervals count in wall seconds, the module factory's in milliseconds, so both readings
    // are passed on. Without a clock both are 0 and no running interval can end, which keeps the
    // handlers that wait on one idle.
    const GameClock* clock = GameClock::Get();
    GatherNearest(found);
    RunHandlers(clock != nullptr ? clock->wallSeconds : 0, clock != nullptr ? clock->now : 0);
}

// Sorts the objects by kind and keeps one for each category. The kinds are tested in one else-if
// chain, so an object enters at the first kind that fits; a new test for a derived kind must stand
// before the one for its base.
void NearbyObjectProcessor::GatherNearest(const std::vector<GameObject*>& objects) {
    using namespace FILE_LOCAL;
    // Assumed until a spawn tube is taken below.
    mFlags |= kNoTubeNear;
    ClearCategories();
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        // The maximum doubles as the first best value: an object must be nearer than it to be
        // taken, and one at exactly the maximum is left out.
        mBest[c] = kMaxDistance[c] * kMaxDistance[c];
    }
    GameObject* player = PlayerObject();
    // A dead player leaves all categories empty, yet the handlers still run afterwards. That is
    // how HandleRespawnTube gets to clear the current tube.
    if (player == nullptr || player->IsDestroyed()) {
        return;
    }
    ClientObjectHost* host = mSession.GetClientObjects();
    // Null when the player is on foot. Rearm, BFM and silo need a seat, a spawn tube needs none,
    // and repair serves whichever of seat or player applies.
    GameObject* seat = player->GetParent();
    const Vector3d& at = player->GetPosition();
    for (GameObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        const float d3 = Distance3Squared(object->GetPosition(), at);
        const float d2 = Distance2Squared(object->GetPosition(), at);
        // A strictly nearer object replaces the kept one; ties keep the earlier.
        auto take = [&](Category c, float d) {
            if (d < mBest[c]) {
                mBest[c] = d;
                mNearest[c] = object;
            }
        };
        // The outermost carrier of the object: the building or vehicle a terminal belongs to.
        // Comparing it with the seat keeps a vehicle from being served by a terminal it carries
        // itself.
        GameObject* top = object->GetRootParent();
        if (Is(object, ObjectClassId::Door)) {
            if (KorvaneGame::IsUsableDoor(*object)) {
                take(kDoor, d3);
            }
        } else if (Is(object, ObjectClassId::MedicalTerminal)) {
            // Pain terminals compete only when they affect the player, which
            // the client terminal family answers; none does without it.
            const auto* terminal = As<const Terminal>(object);
            // A terminal whose building must have a module to run it is not offered for healing.
            // One that stands outside a building is not held to this.
            const bool needsModule = Is(top, ObjectClassId::Building) && terminal != nullptr &&
                                     terminal->RequiresModuleForActivation();
            if (Is(object, ObjectClassId::PainTerminal)) {
                if (Is(player, ObjectClassId::Avatar) && host != nullptr &&
                    host->TerminalOf(*object).PainTerminalAffects(*player)) {
                    if (terminal != nullptr && terminal->IsDamageRadiusTypePainTerminal()) {
                        take(kPain, d3);
                    } else {
                        // Its reach is not a radius: it acts wherever it is.
                        mBest[kPain] = 0.0f;
                        // The zero distance also closes the category to radius terminals later in
                        // the list, since none can be nearer than 0. Another terminal without a
                        // radius can still replace this one.
                        mNearest[kPain] = object;
                    }
                }
            } else if (!needsModule) {
                take(kMedical, d3);
            }
        } else if (Is(object, ObjectClassId::RearmTerminal)) {
            const auto* rearm = As<const RearmTerminal>(object);
            // The cheap distance test comes first and InOtherEntryZone last, because that one
            // searches the world. A terminal aboard an aircraft is refused while the aircraft
            // flies or is unavailable, whereas a player's own aircraft is served only in flight.
            // Without an object host the flight of the seat cannot be confirmed, so it is refused.
            if (d3 < mBest[kRearm] && Is(seat, ObjectClassId::Vehicle) && rearm != nullptr &&
                rearm->CanServe(seat) && top != seat &&
                !(Is(top, ObjectClassId::FlightVehicle) && host != nullptr &&
                  (InFlight(*host, *top) || host->VehicleOf(*top).IsAircraftUnavailable())) &&
                !(Is(seat, ObjectClassId::FlightVehicle) &&
                  (host == nullptr || !InFlight(*host, *seat))) &&
                !InOtherEntryZone(*object, *seat)) {
                mBest[kRearm] = d3;
                mNearest[kRearm] = object;
            }
        } else if (Is(object, ObjectClassId::BFMTerminal)) {
            const auto* bfm = As<const BFMTerminal>(object);
            // A locked terminal is no candidate, and the seat must be a battle frame.
            if (bfm != nullptr && bfm->GetLock() == nullptr &&
                Is(seat, ObjectClassId::FrameVehicle) && bfm->CanServe(seat) && top != seat) {
                take(kBfm, d3);
            }
        } else if (Is(object, ObjectClassId::RepairTerminal)) {
            // On foot the player is the one repaired, in a seat the vehicle is.
            GameObject* target = seat != nullptr ? seat : player;
            const auto* repair = As<const RepairTerminal>(object);
            // Tests the distance before the costlier conditions, although take compares it again.
            if (d3 < mBest[kRepair] && top != target && repair != nullptr &&
                repair->CanServe(target) &&
                !(Is(top, ObjectClassId::FlightVehicle) && host != nullptr &&
                  InFlight(*host, *top)) &&
                !InOtherEntryZone(*object, *target)) {
                take(kRepair, d3);
            }
        } else if (object->GetTypeId() == ObjectClassId::AncientWeaponRechargeTerminal) {
            // Matched by exact type, unlike the other kinds, so a derived type would not come
            // here.
            take(kRecharge, d3);
        } else if (Is(object, ObjectClassId::Warpgate)) {
            take(kWarpgate, d2);
        } else if (Is(object, ObjectClassId::WarpZone)) {
            take(kWarpZone, d2);
        } else if (Is(object, ObjectClassId::SpawnTube)) {
            // Bit 16 of the extra status takes a tube out of the choice, and so does sitting in a
            // vehicle.
            if ((object->GetExtraStatus() & (1u << 16)) == 0 && seat == nullptr) {
                // A player standing in a mobile tube is measured in the plane.
                const float d = IsPlayerInMobileTube(*object, *player) ? d2 : d3;
                // Tested here as well as in take, because the flag may only be cleared when this
                // tube really becomes the nearest.
                if (d < mBest[kRespawnTube]) {
                    take(kRespawnTube, d);
                    mFlags &= ~kNoTubeNear;
                }
            }
        } else if (Is(object, ObjectClassId::BuildingResourceSilo)) {
            const int32_t empire = object->GetEmpire();
            // A silo serves its own empire, and empire value 3 lets any player through. Since no
            // distance is compared, the category's maximum does not limit silos; only the search
            // radius of Scan does.
            if ((empire == player->GetEmpire() || empire == 3) &&
                Is(seat, ObjectClassId::Vehicle) && host != nullptr &&
                host->VehicleOf(*seat).GetVehicleKind() == 1) {
                // Taken without comparison: the last silo in the list wins.
                mBest[kSilo] = d3;
                mNearest[kSilo] = object;
            }
        } else if (Is(object, ObjectClassId::Ball)) {
            const auto* ball = As<const Ball>(object);
            // Balls that must be picked up by hand never reach HandleBall.
            if (ball != nullptr && ball->IsAutoPickup()) {
                take(kBall, d3);
            }
        } else if (Is(object, ObjectClassId::TeleportPad)) {
            take(kTeleportPad, d3);
        } else if (Is(object, ObjectClassId::ZureModuleFactory)) {
            take(kModuleFactory, d3);
        }
    }
}

// All handlers take seconds except the module factory, whose mNextTime entry therefore holds
// milliseconds. A handler that sets its entry to s + 1 and waits while the entry is not below s
// runs at second 100, skips 101 and runs again at 102.
void NearbyObjectProcessor::RunHandlers(uint32_t seconds, uint32_t milliseconds) {
    HandleDoor(seconds);
    HandleMedical(seconds);
    HandleServiceFlag(kRearm, KorvaneGameUseHints::kBitDriverUseA, seconds);
    HandleServiceFlag(kBfm, KorvaneGameUseHints::kBitDriverUseB, seconds);
    HandleRepair(seconds);
    HandleWarpgate();
    HandleWarpZone();
    HandleRespawnTube(seconds);
    HandleSilo(seconds);
    HandleBall(seconds);
    // Closes the transfer window once the player has moved off or is blocked. A vanished zone
    // counts as moved off too, as mBest is then back at the category's maximum. Must follow
    // HandleWarpZone, which opens the window; forgetting the zone lets it open again on return.
    if ((mFlags & kTransferPending) != 0 &&
        (mSession.GetBlockingValue(0) != 0 || mBest[kWarpZone] > kTransferDistanceSquared)) {
        mFlags &= ~kTransferPending;
        mLastWarpZone = 0;
        if (const GameHud* hud = mSession.GetHud()) {
            hud->windows->ShowTransferWindow(false);
        }
    }
    HandleTeleportPad(seconds);
    HandleRecharge(seconds);
    HandleModuleFactory(milliseconds);
    HandlePain(seconds);
    HandleAntHint(seconds);
}

// --- requests and texts --------------------------------------------------------------

void NearbyObjectProcessor::SendUse(const GameObject& user, const GameObject& target) {
    KorvaneGameHost* host = mSession.GetGameHost();
    if (host == nullptr) {
        return;
    }
    UseItemMessage message;
    message.mUserGuid = user.GetGuid();
    message.mItemGuid = 0;
    message.mGuid3 = target.GetGuid();
    message.mValue1 = target.GetTypeId();
    message.mValue2 = static_cast<uint32_t>(-1);
    host->SendUpstream(message);
}

// The first argument is whatever is to be served, which need not be the player: HandleRepair
// passes the vehicle and HandleRecharge a single weapon.
void NearbyObjectProcessor::SendTerminalUse(const GameObject& object, const GameObject& terminal) {
    if (KorvaneGameHost* host = mSession.GetGameHost()) {
        ProximityTerminalUseMessage message(object.GetGuid(), terminal.GetGuid(), 0);
        host->SendUpstream(message);
    }
}

void NearbyObjectProcessor::ShowMessage(const std::string& key, bool echo) {
    if (const GameHud* hud = mSession.GetHud()) {
        hud->notices->ShowLocalizedMessage(key, echo, 0.0f);
    }
}

void NearbyObjectProcessor::ShowTransient(const std::string& key) {
    if (const GameHud* hud = mSession.GetHud()) {
        hud->notices->ShowTransientMessage(key, 0);
    }
}

// --- doors and terminals ------------------------------------------------------------

void NearbyObjectProcessor::UpdateDoorHighlight(GameObject* door) {
    GameObject* player = PlayerObject();
    if (door != nullptr && player != nullptr) {
        const auto* shared = As<const Door>(door);
        const float r = shared != nullptr ? shared->GetOpenRadius() : 0.0f;
        const float r2 = r * r;
        if (FILE_LOCAL::Distance2Squared(door->GetPosition(), player->GetPosition()) > r2 ||
            std::fabs(door->GetPosition().z - player->GetPosition().z) > r2) {
            door = nullptr;
        }
    } else {
        door = nullptr;
    }
    const uint16_t guid = door != nullptr ? door->GetGuid() : 0;
    // Events go out on a change only, so a door that stays nearest is not opened again on every
    // scan.
    if (guid == mDoorHighlight) {
        return;
    }
    GameObjectManager* manager = player != nullptr ? player->GetManager() : nullptr;
    // The old door is looked up by identifier because it may have been removed since; then there
    // is nothing left to close.
    if (GameObject* old = manager != nullptr && mDoorHighlight != 0
                              ? manager->GetObject(mDoorHighlight)
                              : nullptr) {
        old->PostEvent(Door::kCloseEvent, 0, 0);
    }
    if (door != nullptr) {
        door->PostEvent(Door::kOpenEvent, 0, 0);
    }
    mDoorHighlight = guid;
}

// Works in two parts. Offline, or with the watch flag set, the door is lit locally on each call.
// The server request after it depends on reach, on the door's state and on an interval.
void NearbyObjectProcessor::HandleDoor(Seconds s) {
    GameObject* player = PlayerObject();
    if (player == nullptr) {
        return;
    }
    const bool local = mSession.TestStateBit(SessionFace::kBitOffline);
    GameObject* door = mNearest[kDoor];
    const Avatar* avatar = mSession.PlayerAvatar();
    const bool watching = avatar != nullptr && avatar->TestAvatarFlag(FILE_LOCAL::kDoorWatchFlag);
    if (local || watching) {
        // A lock is found only for an existing door, so the test for a lock below also covers the
        // door pointer.
        GameObject* lock = door != nullptr ? NearestDoorLock(*door, *player) : nullptr;
        if (!watching && lock != nullptr && door->GetEmpire() != 3) {
            // An enemy's lock keeps its door unlit unless it was hacked.
            GameObject* root = lock->GetRootParent();
            // The lock's owner is read from what carries it, usually more telling than the lock
            // itself; the lock's own empire serves when it has no root.
            const int32_t empire = root != nullptr ? root->GetEmpire() : lock->GetEmpire();
            if (empire == 3 || empire == player->GetEmpire() || lock->IsHacked()) {
                UpdateDoorHighlight(door);
            }
        } else {
            UpdateDoorHighlight(door);
        }
    }
    const uint16_t guid = door != nullptr ? door->GetGuid() : 0;
    // Only the door asked for last has to wait. A different door is handled at once, even while
    // the interval runs.
    if (door != nullptr && guid == mLastDoor && mNextTime[kDoor] >= s) {
        return;
    }
    // At second 100 this gives 102, so the same door is asked again at 103 at the earliest.
    mNextTime[kDoor] = s + 2;
    auto* shared = As<Door>(door);
    if (shared == nullptr) {
        mLastDoor = 0;
        return;
    }
    if (GameObject* seat = player->GetParent(); seat != nullptr) {
        // Doors open for walkers; a driver's vehicle picks its own points.
        mLastDoor = 0;
        return;
    }
    const float r = shared->GetOpenRadius();
    // Both the distance and the height must fit, which keeps a door on another floor shut.
    // Clearing mLastDoor switches the interval off, so the door is tested on each scan until the
    // player steps into its range.
    if (mBest[kDoor] > r * r ||
        !(std::fabs(door->GetPosition().z - player->GetPosition().z) < shared->GetOpenHeight())) {
        mLastDoor = 0;
        return;
    }
    // Offline there is no server to ask; the highlight above has already dealt with the door.
    if (local) {
        return;
    }
    // The request is sent even when the door looks locked to the client. The answer is the
    // server's to give, and the text and sound are only local feedback.
    if (!player->IsDestroyed() && mSession.GetBlockingValue(0) == 0 && !shared->IsOpen()) {
        SendUse(*player, *door);
        if (!shared->CanOpenFor(player)) {
            ShowMessage("@DoorLockedByEnemy", false);
            if (GameObject* lock = shared->GetLock()) {
                if (ClientGameObjectManager* manager = mSession.GetOwnedObjectManager();
                    manager != nullptr && manager->GetServices().queue != nullptr) {
                    (void)manager->GetServices().queue->QueueSoundRequest(
                        InternName("facility_door_locked_feedback.wav"), 1, lock->GetPosition(),
                        25.0f, 0.75f, 65);
                }
            }
        }
    }
    mLastDoor = guid;
}

// Asks a medical terminal to treat the player, about every two seconds. The interval is spent
// before the checks, so a refused attempt also waits for the next turn.
void NearbyObjectProcessor::HandleMedical(Seconds s) {
    GameObject* player = PlayerObject();
    GameObject* terminal = mNearest[kMedical];
    ClientObjectHost* host = mSession.GetClientObjects();
    if (player == nullptr || terminal == nullptr || host == nullptr || mNextTime[kMedical] >= s) {
        return;
    }
    mNextTime[kMedical] = s + 1;
    // A result of 0 from the proximity test means the terminal accepts the player.
    if (host->TerminalOf(*terminal).TestProximityTerminal(*player) != 0 || !InReach(kMedical) ||
        player->IsDestroyed()) {
        return;
    }
    const auto* shared = As<const Terminal>(terminal);
    auto* avatar = As<Avatar>(player);
    // A terminal that inflicts damage skips the health check, because for it full health is no
    // reason to stop.
    if ((shared == nullptr || !shared->InflictsDamage()) &&
        player->GetHealth() >= player->GetMaxHealth()) {
        // Full health: an advanced terminal still mends worn armour.
        const bool armourWorn = avatar != nullptr && shared != nullptr &&
                                shared->IsAdvancedMedicalTerminal() &&
                                avatar->GetArmorIntegrity() < avatar->GetMaxArmorIntegrity();
        if (!armourWorn) {
            return;
        }
    }
    GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    // The player's hands are emptied before the request, unless the terminal carries property flag
    // 18.
    if (held != nullptr && (shared == nullptr || !shared->HasPropertyFlag18())) {
        host->SoldierOf(*avatar).UseHolster(static_cast<int32_t>(held->GetSlotIndex()));
    }
    SendTerminalUse(*player, *terminal);
}

// Keeps a session bit that says whether the player's vehicle is being served. It sends nothing
// itself; rearm and BFM terminals share it, each with a bit and an interval of its own.
void NearbyObjectProcessor::HandleServiceFlag(Category category, size_t sessionBit, Seconds s) {
    GameObject* player = PlayerObject();
    GameObject* terminal = mNearest[category];
    ClientObjectHost* host = mSession.GetClientObjects();
    bool inService = false;
    if (player != nullptr && terminal != nullptr && mNextTime[category] < s) {
        mNextTime[category] = s + 1;
        GameObject* seat = player->GetParent();
        // Needs a seat, since these terminals serve vehicles and not walkers.
        inService = host != nullptr && seat != nullptr &&
                    host->TerminalOf(*terminal).TestProximityTerminal(*seat) == 0 &&
                    InReach(category);
    } else {
        // Between checks the last answer holds while its interval runs.
        inService = mNextTime[category] != 0 && mNextTime[category] >= s &&
                    mSession.TestStateBit(sessionBit);
    }
    // Written on each call. A check at second 100 holds its answer through 101 even if the
    // terminal is lost, and at 102 the bit falls if none is near. An entry still at 0 has never
    // been checked and so holds nothing.
    mSession.SetStateBit(sessionBit, inService);
}

void NearbyObjectProcessor::HandleRepair(Seconds s) {
    GameObject* player = PlayerObject();
    GameObject* terminal = mNearest[kRepair];
    ClientObjectHost* host = mSession.GetClientObjects();
    if (player == nullptr || terminal == nullptr || host == nullptr || mNextTime[kRepair] >= s) {
        return;
    }
    mNextTime[kRepair] = s + 1;
    GameObject* target = player->GetRootParent();
    if (target == nullptr || host->TerminalOf(*terminal).TestProximityTerminal(*target) != 0) {
        return;
    }
    // Nothing is sent for an undamaged target, yet the interval has been spent all the same.
    if (InReach(kRepair) && target->GetHealth() < target->GetMaxHealth()) {
        SendTerminalUse(*target, *terminal);
    }
}

// Refills weapons rather than the player. The slots belong to the player's outermost carrier, so a
// vehicle's weapons are looked at when the player rides in one.
void NearbyObjectProcessor::HandleRecharge(Seconds s) {
    GameObject* player = PlayerObject();
    GameObject* terminal = mNearest[kRecharge];
    ClientObjectHost* host = mSession.GetClientObjects();
    if (player == nullptr || terminal == nullptr || host == nullptr || mNextTime[kRecharge] >= s) {
        return;
    }
    mNextTime[kRecharge] = s + 1;
    GameObject* top = player->GetRootParent();
    if (top == nullptr || !InReach(kRecharge)) {
        return;
    }
    // One request per weapon below its full count.
    for (uint32_t slot = 0; slot < top->GetSlotCount(); ++slot) {
        auto* weapon = As<Weapon>(top->GetChildAt(slot));
        if (weapon == nullptr || !host->TerminalOf(*terminal).CanRecharge(*weapon)) {
            continue;
        }
        // The count is signed and the maximum is not; without the cast a negative count would turn
        // into a huge number and look full.
        if (weapon->GetAmmoCount() < static_cast<int32_t>(weapon->GetMaxAmmo())) {
            SendTerminalUse(*weapon, *terminal);
        }
    }
}

// --- transfers and pick-ups ------------------------------------------------------------

void NearbyObjectProcessor::HandleWarpgate() {
    GameObject* player = PlayerObject();
    if (player == nullptr) {
        return;
    }
    GameObject* gate = mNearest[kWarpgate];
    GameWorldHost* world = mSession.GetWorldHost();
    if (gate != nullptr && world != nullptr && world->IsWarpgateLockedByMission()) {
        if (const GameHud* hud = mSession.GetHud()) {
            hud->notices->ShowTransientMessage("@Mission_WarpgateLocked", 0);
        }
        // Treated as no gate, which also clears mLastWarpgate below, so the gate counts as new
        // once the mission unlocks it.
        gate = nullptr;
    }
    // A player who arrives inside a gate must not be sent off again at once. That gate is ignored
    // until a different one is the nearest.
    if (mArrivalWarpgate != 0) {
        if (gate != nullptr && gate->GetGuid() == mArrivalWarpgate) {
            gate = nullptr;
        } else if (gate != nullptr) {
            ForgetArrivalWarpgate();
        }
    }
    const uint16_t guid = gate != nullptr ? gate->GetGuid() : 0;
    if (guid == mLastWarpgate) {
        return;
    }
    // Remembered before the outcome is known, so a refusal is shown once and not on every scan.
    // Leaving the gate sets this to 0, and coming back then tries again.
    mLastWarpgate = guid;
    ClientObjectHost* host = mSession.GetClientObjects();
    if (gate == nullptr || host == nullptr) {
        return;
    }
    struct Row {
        int32_t code;
        const char* key;
    };
    // Refusals that have a text. A code that is not listed, such as 2, ends the attempt without
    // any message.
    static constexpr Row kRefusals[] = {
        {1, "@WarpGateNotOwnedByPlayersEmpire"},
        {4, "@NoWarp_InvalidType"},
        {5, "@NoWarp_InvalidType_Passenger"},
        {10, "@NoWarp_HasCaptureFlag"},
        {11, "@NoWarp_HasMonolithUnit"},
        {12, "@NoWarp_WarpgateInactive"},
        {13, "@NoWarp_GeowarpLinkedBuildingsWrongEmpire"},
    };
    const int32_t code = host->GetWarpgateUseCode(*gate, *player);
    if (code == 0) {
        const GameHud* hud = mSession.GetHud();
        // Where a destination can be chosen the warp waits for that choice and only the map and
        // window open. Otherwise the warp is requested right here.
        if (hud != nullptr && hud->map->HasWarpDestinationWindow()) {
            // A battle frame its player drives stops before the destination
            // is chosen.
            GameObject* root = player->GetRootParent();
            const auto* driven = root != nullptr && root != player ? As<Vehicle>(root) : nullptr;
            if (driven != nullptr && root->IsKindOf(ObjectClassId::FrameVehicle) &&
                driven->IsChildInDriverSeat(player)) {
                host->VehicleOf(*root).ResetMovementState();
            }
            if (!hud->map->IsOverheadMapOpen()) {
                hud->map->ToggleOverheadMap(true);
            }
            (void)hud->map->OpenWarpDestinationWindow(*gate);
        } else {
            // The battle frame the player rides in stops before it goes.
            if (GameObject* seat = player->GetParent();
                seat != nullptr && seat->IsKindOf(ObjectClassId::FrameVehicle)) {
                host->VehicleOf(*seat).ResetMovementState();
            }
            (void)mSession.Warp().RequestWarp(gate);
            ShowMessage("@UsingWarpGate", false);
            // The player may still stand in the gate if the warp did not happen. The event makes
            // OnTimedEvent forget the gate so that it can be tried again.
            if (TimedEventManager* events = mSession.GetTimedEvents()) {
                (void)events->AddTimedEvent(kForgetWarpgate, 10000, 0, 0, 0, this);
            }
        }
        return;
    }
    for (const Row& row : kRefusals) {
        if (row.code == code) {
            ShowMessage(row.key, true);
        }
    }
}

// Splits a name such as "ab_NW_Tport_01" into "ab", "NW" and "01". Text after the third field is
// ignored. On failure the earlier outputs may already be filled, so use them only after true.
bool NearbyObjectProcessor::ParseTeleportRoomName(const std::string& name, std::string& a,
                                                  std::string& b, std::string& c) {
    // Fields of fixed widths, never a scan into a fixed buffer.
    size_t at = 0;
    return FILE_LOCAL::ReadField(name, at, 2, a) && FILE_LOCAL::Expect(name, at, "_") &&
           FILE_LOCAL::ReadField(name, at, 2, b) && FILE_LOCAL::Expect(name, at, "_Tport_") &&
           FILE_LOCAL::ReadField(name, at, 2, c);
}

// Returns the region after `b` on the map's ring, wrapping from the last to the first. An unknown
// map or region gives an empty string, which HandleWarpZone takes as "no destination".
std::string NearbyObjectProcessor::NextTeleportRegion(const std::string& mapName,
                                                      const std::string& b) {
    for (const FILE_LOCAL::Ring& ring : FILE_LOCAL::kRings) {
        if (strcasecmp(ring.map, mapName.c_str()) != 0) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            if (strcasecmp(ring.regions[i], b.c_str()) == 0) {
                return ring.regions[(i + 1) % 3];
            }
        }
    }
    return {};
}

// Handles a change of warp zone in one of three ways: a mounted player is told to get out, a zone
// in a teleport room moves the player to the next room, and any other zone opens the transfer
// window.
void NearbyObjectProcessor::HandleWarpZone() {
    GameObject* zone = mNearest[kWarpZone];
    const uint16_t guid = zone != nullptr ? zone->GetGuid() : 0;
    if (guid == mLastWarpZone) {
        return;
    }
    GameObject* player = PlayerObject();
    const GameHud* hud = mSession.GetHud();
    if (zone == nullptr || player == nullptr || mSession.GetBlockingValue(0) != 0 ||
        (mFlags & kTransferPending) != 0 ||
        (hud != nullptr && hud->windows->IsTransferWindowShown()) ||
        !(mBest[kWarpZone] < kTransferDistanceSquared)) {
        return;
    }
    // Set before the branches, so the request to dismount and its sound come once for this zone
    // and not on each scan.
    mLastWarpZone = guid;
    if (player->GetParent() != nullptr) {
        if (GameWorldHost* world = mSession.GetWorldHost()) {
            (void)world->QueueSound3D("spawn07.wav", player->GetPosition());
        }
        ShowMessage(KorvaneGame::IsTrainingZone() ? "@TrainingDismountVehicleToTransferMessage"
                                                  : "@DismountVehicleToTransferMessage",
                    false);
        return;
    }
    // The zone object has no name of its own here; the building that carries it is looked up in
    // the zone's data by identifier.
    GameObject* building = zone->GetRootParent();
    ZoneDataManager* zones = ZoneDataManager::Instance();
    const auto zoneId = static_cast<uint32_t>(mSession.GetZone());
    const ZoneBuildingInfo* record = zones != nullptr && building != nullptr
                                         ? zones->FindBuildingInfo(zoneId, building->GetGuid())
                                         : nullptr;
    const std::string name = record != nullptr ? record->GetObjectName().c_str() : "";
    std::string a;
    std::string b;
    std::string c;
    if (!ParseTeleportRoomName(name, a, b, c)) {
        if (hud != nullptr) {
            hud->windows->ShowTransferWindow(true);
        }
        // Keeps further zones from acting while the window is open. RunHandlers clears it when the
        // player moves away.
        mFlags |= kTransferPending;
        if (ClientObjectHost* host = mSession.GetClientObjects()) {
            host->SoldierOf(*player).StopAutorun();
        }
        return;
    }
    const std::string next = NextTeleportRegion(mSession.GetMapName(), b);
    if (next.empty()) {
        return;
    }
    // Only the region changes: "ab_NW_Tport_01" on map12 leads to "ab_E_Tport_01".
    const std::string destination = a + "_" + next + "_Tport_" + c;
    const ZoneBuildingInfo* target =
        zones->FindBuildingInfoByName(zoneId, InternName(destination.c_str()));
    if (target == nullptr) {
        return;
    }
    const float turn = static_cast<float>(CRandom::Global().Next()) / 32768.0f;
    // The player lands 6.5 units from the target in a random direction and not on its centre,
    // which spreads out arrivals.
    const float angle = turn * 6.28318531f;
    Vector3d spot(target->GetPosition()[0], target->GetPosition()[1], target->GetPosition()[2]);
    spot.x += std::cos(angle) * (2.5f + 4.0f);
    spot.y += std::sin(angle) * (2.5f + 4.0f);
    // The height of the target serves as the fallback when the probe finds no ground. The probe
    // starts 2 units above it, so a slightly higher floor is found as well.
    float ground = spot.z;
    if (GameWorldHost* world = mSession.GetWorldHost();
        world != nullptr && world->ProbeGround(spot.x, spot.y, spot.z + 2.0f, ground)) {
        spot.z = ground;
    }
    // A small lift keeps the player from starting level with the ground.
    spot.z += 0.05f;
    player->SetPosition(spot);
    if (GameWorldHost* world = mSession.GetWorldHost()) {
        (void)world->QueueSound3D("enterworld", spot);
    }
}

// Decides which tube the session may use for spawning. Once a building tube is set it stays, even
// if another tube becomes nearer, until a scan finds none at all.
void NearbyObjectProcessor::HandleRespawnTube(Seconds s) {
    GameObject* tube = mNearest[kRespawnTube];
    if (tube == nullptr) {
        // Losing the tube takes a distance beyond the category's maximum, not just beyond the use
        // radius. This runs without waiting for the interval.
        mFlags &= ~(kInBuildingTube | kInVehicleTube);
        mSession.SetCurrentTube(0);
        return;
    }
    if (mNextTime[kRespawnTube] >= s) {
        return;
    }
    mNextTime[kRespawnTube] = s + 1;
    mFlags &= ~kNoTubeNear;
    GameObject* player = PlayerObject();
    GameObject* parent = tube->GetParent();
    if ((mFlags & kInBuildingTube) != 0 || player == nullptr || parent == nullptr ||
        !InReach(kRespawnTube) || player->GetEmpire() != tube->GetEmpire()) {
        return;
    }
    if (FILE_LOCAL::Is(parent, ObjectClassId::Building)) {
        // A building out of service (state 1) or being taken over spawns
        // nobody.
        const auto* building = As<const Building>(parent);
        ClientObjectHost* host = mSession.GetClientObjects();
        // Without a host the state reads as 0 and the building counts as in service.
        const uint32_t state = host != nullptr ? host->ObjectOf(*parent).GetObjectState() : 0;
        if (building != nullptr && state != FILE_LOCAL::kBuildingOutOfService &&
            !building->IsBeingCaptured()) {
            mFlags |= kInBuildingTube;
            mSession.SetCurrentTube(tube->GetGuid());
        }
    } else if (FILE_LOCAL::Is(parent, ObjectClassId::Vehicle)) {
        // Only a fully deployed spawn vehicle.
        const auto* vehicle = As<const Vehicle>(parent);
        if (vehicle != nullptr && vehicle->GetDeployState() == 3) {
            mFlags |= kInVehicleTube;
            mSession.SetCurrentTube(tube->GetGuid());
        }
    }
}

// Picks up a ball the player walks over, or says why not. The reasons are tested in a fixed order,
// empire, armour, then hands already full, and only the first that applies is shown.
void NearbyObjectProcessor::HandleBall(Seconds s) {
    static constexpr uint32_t kNoPickupFlags[] = {20, 17};
    static constexpr int32_t kHeavyArmor = 2;
    Avatar* avatar = mSession.PlayerAvatar();
    auto* ball = As<Ball>(mNearest[kBall]);
    // While one of these conditions holds the interval is not spent, so the pick-up is tried as
    // soon as it ends.
    if (avatar == nullptr || ball == nullptr || mNextTime[kBall] >= s || avatar->IsDestroyed() ||
        avatar->GetParent() != nullptr || avatar->TestAvatarFlag(kNoPickupFlags[0]) ||
        avatar->TestAvatarFlag(kNoPickupFlags[1]) ||
        avatar->TestFlag(GameObject::kFlagPrivileged) ||
        mSession.TestStateBit(SessionFace::kBitRespawnPending)) {
        return;
    }
    mNextTime[kBall] = s + 1;
    // A ball with a parent is already being carried.
    if (!InReach(kBall) || ball->GetParent() != nullptr) {
        return;
    }
    const int32_t type = ball->GetBallType();
    if (ball->CarrierEmpireMustMatch() && avatar->GetEmpire() != ball->GetEmpire()) {
        ShowTransient("@CTF_NoPickup_WrongEmpire");
        return;
    }
    if (avatar->GetArmorType() == kHeavyArmor && !ball->IsCarrierHeavyArmorOk()) {
        ShowTransient(type == 1   ? "@CTF_NoPickup_MAXArmor"
                      : type == 2 ? "@Monolith_NoPickup_HeavyArmor"
                                  : "@BallCantPickup_HeavyArmor");
        return;
    }
    ClientObjectHost* host = mSession.GetClientObjects();
    int32_t sub = 0;
    const int32_t carried =
        host != nullptr ? host->SoldierOf(*avatar).GetCarriedObjectKind(sub) : 0;
    if (carried == 0) {
        SendUse(*avatar, *ball);
        return;
    }
    if (type == 1) {
        ShowTransient(carried == 1   ? "@CTF_NoPickup_AlreadyHaveFlag"
                      : carried == 2 ? "@CTF_NoPickup_HaveMonolithUnit"
                      : carried == 3 ? "@CTF_NoPickup_HaveModule"
                                     : "@CTF_NoPickup");
    } else {
        ShowTransient(type == 2 ? "@Monolith_NoPickup_HasFlag" : "@BallCantPickup");
    }
}

// The interval is spent only when the pad is really used. Each earlier return leaves it alone, so
// turning towards the pad works on the next scan.
void NearbyObjectProcessor::HandleTeleportPad(Seconds s) {
    GameObject* avatar = mSession.GetPlayerAvatar();
    GameObject* pad = mNearest[kTeleportPad];
    ClientObjectHost* host = mSession.GetClientObjects();
    if (avatar == nullptr || pad == nullptr || host == nullptr || mNextTime[kTeleportPad] >= s ||
        avatar->IsDestroyed() || avatar->GetParent() != nullptr ||
        avatar->TestFlag(GameObject::kFlagTeleporting) ||
        host->SoldierOf(*avatar).GetPendingActionIndex() != SoldierPort::kNoPendingAction ||
        pad->IsDestroyed() || !pad->TestFlag(GameObject::kFlag19)) {
        return;
    }
    // Only a pad the player walks onto facing it, on the same side of any
    // building wall, takes the player.
    const float yaw =
        static_cast<float>(avatar->GetOrientation()[2]) * FILE_LOCAL::kRadiansPerAngle;
    const Vector3d to = pad->GetPosition() - avatar->GetPosition();
    // The sum is negative when the pad lies behind the player. Facing along x with yaw 0, a pad at
    // x = -1 gives -1 and is refused, while one straight to the side gives 0 and is accepted.
    if (std::cos(yaw) * to.x + std::sin(yaw) * to.y < 0.0f ||
        host->ObjectOf(*pad).IsOutside() != host->ObjectOf(*avatar).IsOutside()) {
        return;
    }
    int32_t sub = 0;
    // `sub` matters only for kind 3, where 1 selects the text for the stasis box.
    const int32_t carried = host->SoldierOf(*avatar).GetCarriedObjectKind(sub);
    if (carried != 0) {
        // The refusal repeats on every scan: the interval is not advanced.
        ShowTransient(carried == 1   ? "@NoTeleport_LLU"
                      : carried == 2 ? "@NoTeleport_MonolithUnit"
                      : carried == 3 ? (sub == 1 ? "@NoTeleport_StasisBox" : "@NoTeleport_Module")
                                     : "@NoTeleport_Generic");
        return;
    }
    mNextTime[kTeleportPad] = s + 1;
    if (mSession.TestStateBit(SessionFace::kBitOffline)) {
        // Without a server the pad moves the player itself.
        if (auto* shared = As<TeleportPad>(pad)) {
            (void)shared->Teleport(avatar);
        }
    } else {
        SendUse(*avatar, *pad);
    }
}

// Keeps destroyed doors, and doors without an open radius, out of the choice in GatherNearest,
// where they could hide a working door that is farther away.
bool SessionFace::IsUsableDoor(const GameObject& object) {
    const auto* door = As<const Door>(&object);
    return door != nullptr && !object.IsDestroyed() && door->GetOpenRadius() > 0.0f;
}

// To be called with a player who has just arrived. If the player stands inside a cavern gate,
// HandleWarpgate will ignore that gate for now; in all other cases an earlier one is forgotten.
void NearbyObjectProcessor::WatchArrivalWarpgate(GameObject& player) {
    GameObjectManager* manager = mSession.GetObjectManager();
    ZoneDataManager* zones = ZoneDataManager::Instance();
    GameObject* found = manager != nullptr
                            ? manager->FindNearestObject(player.GetPosition(),
                                                         ObjectClassId::Warpgate, kArrivalSearch)
                            : nullptr;
    const ZoneBuildingInfo* record =
        (found != nullptr && zones != nullptr)
            ? zones->FindBuildingInfo(static_cast<uint32_t>(mSession.GetZone()), found->GetGuid())
            : nullptr;
    const auto* gate = As<const Warpgate>(found);
    if (record == nullptr || gate == nullptr || record->GetBuildingType() != kCavernGate ||
        !gate->IsObjectInBarrier(&player, 0.0f, true)) {
        ForgetArrivalWarpgate();
        return;
    }
    // Kept by identifier: the processor never holds a gate that went away.
    mArrivalWarpgate = found->GetGuid();
}

// Shows how refuelling the silo goes and sends nothing. The vehicle being empty outranks the rest,
// so a deployed vehicle without resources gets that text and not the one about refuelling.
void NearbyObjectProcessor::HandleSilo(Seconds s) {
    GameObject* silo = mNearest[kSilo];
    if (silo == nullptr || mNextTime[kSilo] >= s) {
        return;
    }
    mNextTime[kSilo] = s + 1;
    GameObject* player = PlayerObject();
    auto* vehicle = player != nullptr ? As<Vehicle>(player->GetParent()) : nullptr;
    const auto* store = As<const BuildingResourceSilo>(silo);
    ClientObjectHost* host = mSession.GetClientObjects();
    const GameHud* hud = mSession.GetHud();
    // A silo of another building in range is not the one this vehicle uses.
    if (vehicle == nullptr || store == nullptr || host == nullptr || hud == nullptr ||
        host->VehicleOf(*vehicle).GetRefuelSilo() != silo->GetGuid()) {
        return;
    }
    static constexpr int32_t kSiloFull = 10;
    static constexpr int32_t kShowMs = 2000;
    const int32_t deploy = vehicle->GetDeployState();
    if (vehicle->GetResourceLevel() <= 0.0f) {
        hud->notices->ShowTransientMessage("@Vehicle_NoResources", kShowMs);
    } else if (deploy == 2 || deploy == 3) {
        hud->notices->ShowTransientMessage("@Vehicle_RefuelingSilo", kShowMs);
    } else if (store->GetResourceStep() >= kSiloFull) {
        hud->notices->ShowTransientMessage("@BuildingSilo_MaxResources", kShowMs);
    } else {
        // Takes away an earlier hint that no longer applies.
        hud->notices->ClearTransientMessage();
    }
}

void NearbyObjectProcessor::HandlePain(Seconds s) {
    GameObject* terminal = mNearest[kPain];
    GameObject* avatar = mSession.GetPlayerAvatar();
    if (terminal == nullptr || avatar == nullptr || mNextTime[kPain] >= s) {
        return;
    }
    // Paces the warning only. No reach is tested here, because the terminal itself answers whether
    // it damages the avatar.
    mNextTime[kPain] = s + 1;
    ClientObjectHost* host = mSession.GetClientObjects();
    if (host != nullptr && host->TerminalOf(*terminal).PainTerminalDamages(*avatar)) {
        ShowMessage("@PainModuleDamage", false);
    }
}

void NearbyObjectProcessor::HandleModuleFactory(uint32_t milliseconds) {
    static constexpr uint32_t kInterval = 250;
    static constexpr uint32_t kBusyFlag = 17;
    static constexpr uint32_t kNoImprintFlags[] = {23, 27};
    GameObject* factory = mNearest[kModuleFactory];
    Avatar* avatar = mSession.PlayerAvatar();
    if (factory == nullptr || avatar == nullptr || mNextTime[kModuleFactory] >= milliseconds ||
        avatar->TestAvatarFlag(kBusyFlag)) {
        return;
    }
    // In milliseconds: a try at 1000 gives 1250, and the next one passes at 1251.
    mNextTime[kModuleFactory] = milliseconds + kInterval;
    const GameObjectProperties* record = factory->GetProperties();
    const float reach = record != nullptr ? record->damageRadius : 0.0f;
    const Vector3d d = avatar->GetPosition() - factory->GetPosition();
    ClientObjectHost* host = mSession.GetClientObjects();
    // Without a property record the reach is 0 and any distance fails, so nothing is sent.
    if (d.Dot(d) >= reach * reach || avatar->IsDestroyed() || avatar->GetHealth() <= 0.0f ||
        avatar->TestAvatarFlag(kNoImprintFlags[0]) || avatar->TestAvatarFlag(kNoImprintFlags[1]) ||
        host == nullptr || !host->SoldierOf(*avatar).MayImprint()) {
        return;
    }
    if (const GameHud* hud = mSession.GetHud()) {
        // The warning about an expiring imprint goes first; the free-play text appears only when
        // that one does not apply.
        if (mSession.TestStateBit(KorvaneGame::kBitImprintExpires)) {
            hud->notices->ShowTransientMessage("@BFMImprintAffinityWearingOff", 0);
        } else if (host->SoldierOf(*avatar).MayImprintForFreePlay()) {
            hud->notices->ShowTransientMessage("@BFMImprintFreePlayWarning", 0);
        }
    }
    SendTerminalUse(*avatar, *factory);
}

// Looks among the objects that share the door's parent and takes the lock nearest to the player,
// not to the door, so the side the player stands on decides between two locks.
GameObject* NearbyObjectProcessor::NearestDoorLock(const GameObject& door,
                                                   const GameObject& player) const {
    const GameObject* parent = door.GetParent();
    if (parent == nullptr) {
        return nullptr;
    }
    GameObject* nearest = nullptr;
    float best = FILE_LOCAL::kDoorLockRange * FILE_LOCAL::kDoorLockRange;
    for (uint32_t i = 0; i < parent->GetChildCount(); ++i) {
        GameObject* child = parent->GetChildAt(i);
        if (child == nullptr || child->GetTypeId() != ObjectClassId::DoorLock) {
            continue;
        }
        const float d = FILE_LOCAL::Distance3Squared(child->GetPosition(), player.GetPosition());
        if (d < best) {
            best = d;
            nearest = child;
        }
    }
    // If the chosen lock is 5 units or more from the door the result is null, not the next best
    // lock. HandleDoor then treats the door as one without a lock.
    if (nearest != nullptr &&
        FILE_LOCAL::Distance3Squared(nearest->GetPosition(), door.GetPosition()) >=
            FILE_LOCAL::kDoorLockReach) {
        return nullptr;
    }
    return nearest;
}

void NearbyObjectProcessor::HandleAntHint(Seconds s) {
    // Off unless something sets kWatchAntRefuel, which nothing does yet.
    if ((mFlags & kWatchAntRefuel) == 0 || mSession.GetBlockingValue(1) != 0 || mAntNextTime >= s) {
        return;
    }
    mAntNextTime = s + 2;
    GameObject* player = PlayerObject();
    auto* vehicle = player != nullptr ? As<Vehicle>(player->GetParent()) : nullptr;
    GameObjectManager* manager = mSession.GetObjectManager();
    const GameHud* hud = mSession.GetHud();
    if (mNearest[kWarpgate] != nullptr || vehicle == nullptr || vehicle->GetParent() != nullptr ||
        manager == nullptr || hud == nullptr) {
        return;
    }
    const auto* gate = As<const Warpgate>(
        manager->FindNearestObject(vehicle->GetPosition(), ObjectClassId::Warpgate, 300.0f));
    if (gate == nullptr || !gate->IsObjectInBarrier(vehicle, 0.0f, false)) {
        return;
    }
    static constexpr int32_t kShowMs = 3000;
    const int32_t deploy = vehicle->GetDeployState();
    hud->notices->ShowTransientMessage(
        vehicle->GetResourceStep() >= 10 ? "@Vehicle_MaximumResources"
        : (deploy == 2 || deploy == 3)   ? "@Vehicle_RefuelingANT"
                                         : "@Vehicle_DeploytoRefuelANT",
        kShowMs);
}
