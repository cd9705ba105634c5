/*
 * Follows the session's player and the object in their hands through observer messages, and tests
 * where the camera looks to see whether that object could be placed there. Messages end in
 * TrackPlayer or SetItem, which move the subscriptions and drop the old result. UpdatePreview
 * fetches the camera pose and runs CheckPlacement, a chain of tests that stops at the first
 * failure, some of them showing a notice on the HUD. A pass stores position and orientation, sets
 * mValid and marks the held object. Deploy then sends that stored placement upstream and clears
 * mValid, so a new check must follow before the next one counts as valid.
 */
#include "knclient/game/objects/DeployableObjectProcessor.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/SoldierPort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/UseItemMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponProperties.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"

namespace {
namespace FILE_LOCAL {

// Hit flags that make a surface unusable for placing.
constexpr uint32_t kUnusableHit = (1u << 12) | (1u << 3);
// Reach of the spawn tube test for motion sensors, and also a lower bound for the neighbour search
// radius.
constexpr float kSpawnTubeRange = 10.0f;
// Objects at this distance or beyond are ignored by the last pass of CheckNeighbours, whatever
// range their properties give.
constexpr float kNeighbourRange = 10.0f;
// The comparison is a strict less-than on a truncated angle, so 2049 still includes 45 degrees
// itself, which comes to 2048 units.
constexpr int32_t kTubeBlockAngle = 2049;  // 45 degrees
// The codes the processor follows: the manager's player change, an object
// going away, the avatar's held object and the item's fire mode.
constexpr uint32_t kCodePlayerChanged = Game_PlayerAvatarChanged;
constexpr uint32_t kCodeGoing = GameObject_Deleting;
constexpr uint32_t kCodeHeldChanged = Avatar_HeldObjectChanged;
constexpr uint32_t kCodeFireMode = Weapon_FireModeChanged;
constexpr const char* kTelepadType = "router_telepad_deployable";
// Empire 3 owns nothing: its buildings only count as being in a sphere.
constexpr int32_t kNoEmpire = 3;
// Lets an avatar place a spitfire_turret in an enemy sphere although the type's own flags do not
// allow it there; see CheckInfluence.
constexpr int32_t kSpitfireCertification = 44;

// These surface kinds end the check silently for every deployable type, before the type's own
// flags are looked at.
bool SurfaceFails(int32_t kind) {
    static constexpr int32_t kinds[] = {20, 28, 35, 36, 42, 45, 46, 47, 48, 50};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// These surface kinds are open only to types whose flags include kOdfBuildings.
bool SurfaceIsBuilding(int32_t kind) {
    static constexpr int32_t kinds[] = {2, 3, 4, 7, 8, 9, 32, 33, 37};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// The null test comes first because strncmp must not be given a null pointer; a null name matches
// no prefix.
bool StartsWith(StringRef name, const char* prefix) {
    return !name.IsNull() && std::strncmp(name.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool Contains(StringRef name, const char* part) {
    return !name.IsNull() && std::strstr(name.c_str(), part) != nullptr;
}

bool Is(StringRef name, const char* text) {
    return !name.IsNull() && std::strcmp(name.c_str(), text) == 0;
}

// Left squared to save the root, so callers compare it with a squared range: a 10 unit range is
// tested against 100.
float SquaredDistance(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.Dot(d);
}

bool IsNullName(StringRef name) {
    return name.IsNull() || name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

// The session is held by reference and asked anew for its player, hosts and HUD, so it must
// outlive this object.
DeployableObjectProcessor::DeployableObjectProcessor(SessionFace& session) : mSession(session) {}

// Runs the full Shutdown so that neither the manager nor a watched object is left with a pointer
// to a destroyed observer.
DeployableObjectProcessor::~DeployableObjectProcessor() {
    Shutdown();
}

// A repeated call with the same manager does not subscribe a second time; it only follows the
// player again. A different manager first goes through Shutdown, which removes the subscription at
// the old one while mManager still points to it.
void DeployableObjectProcessor::Activate(GameObjectManager& manager) {
    if (mManager != &manager) {
        Shutdown();
        mManager = &manager;
        (void)manager.AddCodeObserver(this, FILE_LOCAL::kCodePlayerChanged);
    }
    TrackPlayer(false);
}

void DeployableObjectProcessor::Shutdown() {
    ReleaseRoomProbe();
    if (mManager != nullptr) {
        mManager->RemoveCodeObserverAll(this, FILE_LOCAL::kCodePlayerChanged);
    }
    // The object subscriptions go with their records.
    UnsubscribeAll();
    // With the manager cleared, the next Activate subscribes again even if it gets the same
    // manager. With player and item cleared, a later TrackPlayer does not touch objects of the old
    // world.
    mManager = nullptr;
    mPlayer = nullptr;
    mItem = nullptr;
    mValid = false;
}

// Adds or removes this observer for two codes at once. A null object is accepted, so callers can
// pass mPlayer or mItem without testing them.
void DeployableObjectProcessor::Watch(GameObject* object, bool on, uint32_t first,
                                      uint32_t second) {
    if (object == nullptr) {
        return;
    }
    for (uint32_t code : {first, second}) {
        if (on) {
            (void)object->AddObserver(this, code);
        } else {
            object->RemoveObserver(this, code);
        }
    }
}

// Messages about objects are compared with mPlayer and mItem first, so one from an object that is
// no longer followed changes nothing.
void DeployableObjectProcessor::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case FILE_LOCAL::kCodePlayerChanged:
            TrackPlayer(false);
            break;
        case FILE_LOCAL::kCodeGoing:
            if (subject != nullptr && subject == mPlayer) {
                // Dropping, rather than following again, keeps the session from handing back the
                // very avatar that is being deleted.
                TrackPlayer(true);
            } else if (subject != nullptr && subject == mItem) {
                // Going away: nothing is left to mark.
                Watch(mItem, false, FILE_LOCAL::kCodeFireMode, FILE_LOCAL::kCodeGoing);
                // Cleared directly, because SetItem would reach for the client state of an object
                // that is on its way out.
                mItem = nullptr;
                mValid = false;
            }
            break;
        case FILE_LOCAL::kCodeHeldChanged:
            if (subject != nullptr && subject == mPlayer) {
                mValid = false;
                // TakeHeldItem returns early when the hands are empty or hold something else, so
                // without this the former item would stay tracked.
                SetItem(nullptr);
                TakeHeldItem();
            }
            break;
        case FILE_LOCAL::kCodeFireMode:
            // Another fire mode may place another type: checked afresh.
            if (subject != nullptr && subject == mItem && mPlayer != nullptr) {
                // The item itself stays. The next CheckPlacement reads the type again through
                // DeployedType, and so sees the new mode's ammunition.
                mValid = false;
            }
            break;
        default:
            break;
    }
}

// The old player must be unwatched before mPlayer is overwritten, or its subscriptions could no
// longer be removed here. Whatever the old player held is let go as well, and the new player's
// held object is looked at right away instead of waiting for a held-object message.
void DeployableObjectProcessor::TrackPlayer(bool drop) {
    Watch(mPlayer, false, FILE_LOCAL::kCodeHeldChanged, FILE_LOCAL::kCodeGoing);
    mPlayer = drop ? nullptr : mSession.GetPlayerAvatar();
    Watch(mPlayer, true, FILE_LOCAL::kCodeHeldChanged, FILE_LOCAL::kCodeGoing);
    mValid = false;
    SetItem(nullptr);
    TakeHeldItem();
}

void DeployableObjectProcessor::TakeHeldItem() {
    auto* avatar = As<Avatar>(mPlayer);
    GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    if (held == nullptr) {
        return;
    }
    // Done before the object is judged, so a held object that turns out not to be deployable also
    // loses a mark left from earlier.
    SetItemBit(held, false);
    const bool activeDeployable =
        held->IsKindOf(ObjectClassId::Weapon) && static_cast<Weapon*>(held)->IsDeployableActive();
    const bool deployableItem = held->IsKindOf(ObjectClassId::InventoryObject) &&
                                static_cast<InventoryObject*>(held)->IsDeployable();
    // Either ground is enough: a weapon whose deployable side is active, or an inventory item that
    // is deployable as such. An object without a parent is not taken.
    if ((activeDeployable || deployableItem) && held->GetParent() != nullptr) {
        SetItem(held);
    }
}

// Swaps the tracked object: mark and subscriptions leave the old one before the pointer changes,
// then the new one is watched. mValid is not touched here; the callers in this class clear it
// themselves.
void DeployableObjectProcessor::SetItem(GameObject* item) {
    if (item == mItem) {
        return;
    }
    // An item put away shows no preview any more.
    SetItemBit(mItem, false);
    Watch(mItem, false, FILE_LOCAL::kCodeFireMode, FILE_LOCAL::kCodeGoing);
    mItem = item;
    Watch(mItem, true, FILE_LOCAL::kCodeFireMode, FILE_LOCAL::kCodeGoing);
}

// The deployable flag wins over the weapon test, so an object that is both answers with its own
// type name. Without properties the result is a default StringRef, which CheckPlacement tests for
// before looking up a record.
StringRef DeployableObjectProcessor::DeployedType(GameObject& item) const {
    const bool flagged = item.IsKindOf(ObjectClassId::InventoryObject) &&
                         static_cast<InventoryObject&>(item).IsDeployable();
    if (!flagged && item.IsKindOf(ObjectClassId::Weapon)) {
        return static_cast<Weapon&>(item).GetCurrentAmmoType();
    }
    return item.GetProperties() != nullptr ? item.GetProperties()->typeName : StringRef();
}

// Pitch is the normal's elevation and yaw its compass direction. Flat ground (0, 0, 1) gives a
// pitch of about 4096, a quarter turn, and yaw 0; a wall facing +y gives pitch 0 and yaw about
// 4096. Yaw can be negative, since atan2 is signed and % keeps the sign.
std::array<int32_t, 3> DeployableObjectProcessor::OrientationOfNormal(const Vector3d& normal) {
    // Rounding can leave a unit normal's z slightly beyond 1, where asin would return NaN.
    const float nz = std::clamp(normal.z, -1.0f, 1.0f);
    const auto pitch = static_cast<int32_t>(std::asin(nz) * kAngleUnitsPerRadian);
    auto yaw = static_cast<int32_t>(std::atan2(normal.y, normal.x) * kAngleUnitsPerRadian);
    yaw %= kFullTurn;
    return {0, pitch, yaw};
}

uint32_t DeployableObjectProcessor::SurfaceClass(float nz, std::string& refusal) {
    refusal.clear();
    if (std::fabs(nz) < 0.4f) {
        return GameObjectProperties::kOdfWalls;
    }
    if (nz < -0.8f) {
        return GameObjectProperties::kOdfCeilings;
    }
    if (nz <= 0.3f) {
        return 0;
    }
    if (nz < 0.8f) {
        refusal = "@UnableToDeployGroundTooSteep";
        return 0;
    }
    return GameObjectProperties::kOdfTerrain;
}

// The height band is tested first, then two rings around the axis. With a radius of 1.0, a point
// up to 1.6 away counts as inside from every direction, one between 1.6 and 2.2 blocks only within
// 45 degrees of the tube's facing, and one farther out is clear.
std::string DeployableObjectProcessor::TestSpawnTube(const TubeZone& tube, const Vector3d& point) {
    const float dz = point.z - tube.position.z;
    if (dz < tube.zMin || dz > tube.zMax) {
        return {};
    }
    const float dx = point.x - tube.position.x;
    const float dy = point.y - tube.position.y;
    const float h2 = dx * dx + dy * dy;
    const float inner = tube.radius + 0.6f;
    if (h2 <= inner * inner) {
        return "@CannotDeployMotionSensor_InsideSpawnTube";
    }
    const float outer = tube.radius + 1.2f;
    if (h2 > outer * outer) {
        return {};
    }
    const float yaw = static_cast<float>(tube.yaw) / kAngleUnitsPerRadian;
    const float fx = std::cos(yaw);
    const float fy = std::sin(yaw);
    const float length = std::sqrt(h2);
    if (length <= 0.0f) {
        return {};
    }
    // The clamp keeps a rounded cosine within the domain of acos; a NaN could not be converted to
    // an integer angle.
    const float cosine = std::clamp((fx * dx + fy * dy) / length, -1.0f, 1.0f);
    const auto angle = static_cast<int32_t>(std::acos(cosine) * kAngleUnitsPerRadian);
    if (angle < FILE_LOCAL::kTubeBlockAngle) {
        return "@CannotDeployMotionSensor_BlocksSpawnTube";
    }
    return {};
}

// Null items and a session without client objects are passed over, so this can be called during
// teardown and before an item is held.
void DeployableObjectProcessor::SetItemBit(GameObject* item, bool on) {
    ClientObjectHost* host = mSession.GetClientObjects();
    if (item != nullptr && host != nullptr) {
        host->ObjectOf(*item).SetClientStateBit(kPlacementBit, on);
    }
}

// The result is false in every case, so that a check can show its reason and fail in one return
// statement. Without a HUD the refusal still holds, only unseen.
bool DeployableObjectProcessor::Refuse(const std::string& key) {
    if (const GameHud* hud = mSession.GetHud()) {
        hud->notices->ShowLocalizedMessage(key, false, 0.0f);
    }
    return false;
}

// The outcome travels through mValid and the item's mark, which is why the result of
// CheckPlacement is dropped. Without a camera both are cleared, so an old preview does not linger.
void DeployableObjectProcessor::UpdatePreview() {
    if (mItem == nullptr) {
        mValid = false;
        return;
    }
    Vector3d camera;
    Vector3d forward;
    GameWorldHost* world = mSession.GetWorldHost();
    if (world == nullptr || !world->GetCameraPose(camera, forward)) {
        mValid = false;
        SetItemBit(mItem, false);
        return;
    }
    (void)CheckPlacement(camera, forward);
}

// Validity and mark are cleared at the start and set again only at the very end, so every early
// return leaves the item unplaceable. Position and orientation keep their former values on failure
// and mean something only while mValid is true.
bool DeployableObjectProcessor::CheckPlacement(const Vector3d& camera, const Vector3d& forward) {
    mValid = false;
    GameObject* item = mItem;
    SetItemBit(item, false);
    GameObject* player = mPlayer;
    GameObjectManager* manager = mSession.GetObjectManager();
    ClientObjectHost* host = mSession.GetClientObjects();
    if (item == nullptr || player == nullptr || manager == nullptr || host == nullptr) {
        return false;
    }
    // An avatar kept from placing, or sitting in a vehicle or other container.
    const auto* avatar = As<const Avatar>(player);
    // Checked on three levels: the shared avatar's flag, the client soldier's control bit, and
    // whether the player has a parent object. None of them shows a notice.
    if ((avatar != nullptr && avatar->TestAvatarFlag(kNoDeployAvatarFlag)) ||
        host->SoldierOf(*player).TestAvatarControlBit(kNoDeployControlBit) ||
        player->GetParent() != nullptr) {
        return false;
    }
    const StringRef type = DeployedType(*item);
    PropertiesManager* properties = item->GetPropertiesManager();
    GameObjectProperties* record = (properties != nullptr && !FILE_LOCAL::IsNullName(type))
                                       ? properties->GetGameObjectProperties(type)
                                       : nullptr;
    if (record == nullptr) {
        return false;
    }
    MyThunk* engine = manager->GetEngine();
    if (engine == nullptr) {
        return false;
    }
    const float range = static_cast<InventoryObject*>(item)->GetDeployRange();
    // The ray goes a fifth beyond the deploy range: with a range of 5 and a unit forward vector it
    // ends 6 units from the camera.
    const Vector3d aim = camera + forward * (kAimFactor * range);
    const bool playerOutside = host->ObjectOf(*player).IsOutside();
    RayTraceHit hit;
    if (!engine->RayTrace(camera, aim, player->GetGuid(), playerOutside ? kRayOutside : kRayInside,
                          nullptr, hit) ||
        (hit.flags & FILE_LOCAL::kUnusableHit) != 0 || hit.noMaterial) {
        return false;
    }
    const Vector3d point = hit.hitPosition;
    Vector3d normal = hit.normal;
    // A normal without length has no direction to derive an orientation from. The normal has to be
    // of unit length from here on, as the angles, the surface class and the telepad's clearance
    // ray all rely on it.
    if (normal.Normalize() <= 0.0f) {
        return false;
    }
    const std::array<int32_t, 3> orientation = OrientationOfNormal(normal);
    if (FILE_LOCAL::SurfaceFails(hit.surfaceKind)) {
        return false;
    }
    const uint16_t odf = record->odfFlags;
    if ((odf & GameObjectProperties::kOdfBuildings) == 0 &&
        FILE_LOCAL::SurfaceIsBuilding(hit.surfaceKind)) {
        return Refuse("@DeployObjectTerrainOnly");
    }
    float water = 0.0f;
    GameWorldHost* world = mSession.GetWorldHost();
    // Water counts only while the player is outside. A point exactly at the water level passes;
    // one below it fails silently.
    if (playerOutside && world != nullptr && world->GetWaterLevel(point.x, point.y, water) &&
        point.z < water) {
        return false;
    }
    if (host->IsBusy(*item)) {
        return false;
    }
    if (!CheckRoom(point)) {
        return false;
    }
    const bool pointOutdoors = engine->GetLocationId(point) == MyThunk::kNoLocation;
    const bool bothOutside = playerOutside && pointOutdoors;
    // Together the two tests settle doorways. A type without the outside flag fails if either the
    // player or the point is outdoors, and a type without the inside flag fails unless both are.
    // Placing from outdoors to a point indoors therefore needs both flags.
    if ((odf & GameObjectProperties::kOdfOutside) == 0 && (playerOutside || pointOutdoors)) {
        return false;
    }
    if ((odf & GameObjectProperties::kOdfInside) == 0 && !bothOutside) {
        return Refuse("@DeployObjectOutsideOnly");
    }
    if (GameObject* dome = manager->FindNearestObject(player->GetPosition(),
                                                      ObjectClassId::ForceDome, kDomeSearch)) {
        // The dome itself answers: its shell is far from its centre, so the
        // reach is measured to the shell along a ray toward its facility.
        const float reach = record->forceDomeExternalInterferenceRange;
        // A reach of 0 switches this check off for the type. The dome is looked up from the
        // player's position, but the distance is judged at the placement point.
        if (reach > 0.0f && host->BuildingOf(*dome).IsNearForceDome(point, reach)) {
            return Refuse("@UnableToDeployNearForceDome");
        }
    }
    if (const auto* gate = As<const Warpgate>(manager->FindNearestObject(
            player->GetPosition(), ObjectClassId::Warpgate, kWarpgateSearch));
        gate != nullptr && gate->IsInBarrier(point, 1.0f, false)) {
        return false;
    }
    if (FILE_LOCAL::Is(type, FILE_LOCAL::kTelepadType) &&
        !CheckTelepad(*player, *item, *record, point, normal)) {
        return false;
    }
    if (!CheckInfluence(*player, type, odf, point)) {
        return false;
    }
    if (!CheckNeighbours(*player, *item, type, *record, point)) {
        return false;
    }
    // An empty refusal does not mean success: class 0 can also come back without text, and the
    // next test turns that into a silent failure.
    std::string refusal;
    const uint32_t surface = SurfaceClass(normal.z, refusal);
    if (!refusal.empty()) {
        return Refuse(refusal);
    }
    // The class must also be among the surfaces the type's flags allow, so a type limited to
    // terrain fails on a wall without a notice.
    if (surface == 0 || (odf & surface) == 0) {
        return false;
    }
    // Stored only now, when nothing can fail any more, so position and orientation come from the
    // same successful check.
    mAimOrigin = camera;
    mPosition = point;
    mOrientation = orientation;
    mValid = true;
    SetItemBit(item, true);
    return true;
}

// The probe's region, a box reaching 1 unit to each side, is set up once and then acquired at each
// new point until ReleaseRoomProbe.
bool DeployableObjectProcessor::CheckRoom(const Vector3d& at) {
    if (!mRoomProbe.HasZone() &&
        !mRoomProbe.SetAcquireRegion(Vector3d(-1.0f, -1.0f, -1.0f), Vector3d(1.0f, 1.0f, 1.0f),
                                     0.0f, 0.0f, false, 0)) {
        // No engine world: nothing to probe.
        return true;
    }
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || !mRoomProbe.Acquire(at)) {
        return true;
    }
    int32_t found = 0;
    const bool flat =
        engine->IsFlatSurface(mRoomProbe.GetHandle(), at, kRoomRadius, found, kRoomFlatness);
    // Both conditions are needed: when nothing was found the flatness answer is ignored and the
    // spot counts as having room.
    if (found > 0 && !flat) {
        return Refuse("@DeployObjectFailureNotEnoughRoom");
    }
    return true;
}

void DeployableObjectProcessor::ReleaseRoomProbe() {
    mRoomProbe.Release();
}

// Runs only for the telepad type, with normal already of unit length. It looks at the linked
// router first, then at objects near the point, and last at the space above the surface.
bool DeployableObjectProcessor::CheckTelepad(GameObject& player, GameObject& item,
                                             const GameObjectProperties& record, const Vector3d& at,
                                             const Vector3d& normal) {
    // Offline play skips the router link and its range altogether; the tests below still apply.
    if (!mSession.TestStateBit(SessionFace::kBitOffline)) {
        GameObject* router = item.GetLinkedObject();
        if (router == nullptr || !router->IsKindOf(ObjectClassId::Vehicle)) {
            return Refuse("@Telepad_NoDeploy_RouterLost");
        }
        const float reach = kRouterRange;
        // Measured from the player, not from the placement point. Exactly 300 units is already out
        // of range.
        if (FILE_LOCAL::SquaredDistance(router->GetPosition(), player.GetPosition()) >=
            reach * reach) {
            return Refuse("@Telepad_NoDeploy_RouterOutOfRange");
        }
    }
    ClientObjectHost* host = mSession.GetClientObjects();
    const bool playerOutside = host == nullptr || host->ObjectOf(player).IsOutside();
    std::vector<GameObject*> near;
    mSession.FindObjectsInRadius(at, kTelepadSearch, near);
    for (GameObject* other : near) {
        if (other == nullptr) {
            continue;
        }
        // Handled ahead of the general filter, which would skip it for having a parent, the very
        // case that matters here. Empire plays no part in it.
        if (other->GetTypeId() == ObjectClassId::ZureModuleFactory) {
            // A charge beam inside a building reaches anything placed there.
            if (other->GetParent() != nullptr && !playerOutside) {
                return Refuse("@Telepad_NoDeploy_ChargeBeam");
            }
            continue;
        }
        if (other->GetParent() != nullptr || other->IsDestroyed() || other == &item ||
            other->GetEmpire() != player.GetEmpire()) {
            continue;
        }
        const float d2 = FILE_LOCAL::SquaredDistance(other->GetPosition(), player.GetPosition());
        if (other->IsKindOf(ObjectClassId::Vehicle)) {
            const int32_t deploy = static_cast<const Vehicle*>(other)->GetDeployState();
            // Applies to vehicles of the player's empire in either of these deploy states. When
            // the linked router is among them, the player must stand at least 25 but less than 300
            // units from it.
            if ((deploy == 2 || deploy == 3) && d2 < kRouterTooClose * kRouterTooClose) {
                return Refuse("@Telepad_NoDeploy_Router_TooClose");
            }
        } else if (other->IsKindOf(ObjectClassId::TeleportPad) &&
                   d2 < kTelepadTooClose * kTelepadTooClose) {
            // Another pad of the same empire without a parent refuses the spot when the player is
            // less than 150 units from it.
            return Refuse("@Telepad_NoDeploy_Telepad");
        }
    }
    // The pad needs its own height clear above the surface it stands on.
    GameObjectManager* manager = mSession.GetObjectManager();
    MyThunk* engine = manager != nullptr ? manager->GetEngine() : nullptr;
    RayTraceHit hit;
    // The start is lifted by 0.01 so that the ray does not begin on the surface being placed on.
    // With a record radius of 2 it covers 0.01 to 2 units along the normal, and a hit on anything
    // refuses.
    if (engine != nullptr && engine->RayTrace(at + normal * 0.01f, at + normal * record.radius,
                                              player.GetGuid(), kRayOutside, nullptr, hit)) {
        return Refuse("@Telepad_NoDeploy_PositionBlocked");
    }
    return true;
}

// Passes when there is no connected world or no zone data, as there are then no spheres to judge
// by.
bool DeployableObjectProcessor::CheckInfluence(GameObject& player, StringRef type, uint32_t odf,
                                               const Vector3d& at) {
    KorvaneGameHost* game = mSession.GetGameHost();
    ZoneDataManager* zones = ZoneDataManager::Instance();
    if (game == nullptr || !game->IsWorldConnected() || zones == nullptr) {
        return true;
    }
    const auto* buildings = zones->GetZoneBuildings(static_cast<uint32_t>(mSession.GetZone()));
    bool inSphere = false;
    bool inEnemySphere = false;
    if (buildings != nullptr) {
        for (size_t i = 0; i < buildings->size(); ++i) {
            const ZoneBuildingInfo* building = (*buildings)[i];
            if (building == nullptr) {
                continue;
            }
            const float dx = at.x - building->GetPosition()[0];
            const float dy = at.y - building->GetPosition()[1];
            const auto radius = static_cast<float>(building->GetSoiRadius());
            // Height is ignored, so a sphere works as a vertical cylinder. A point exactly on the
            // edge is outside.
            if (!(dx * dx + dy * dy < radius * radius)) {
                continue;
            }
            inSphere = true;
            const int32_t empire = building->GetEmpire();
            if (empire == FILE_LOCAL::kNoEmpire) {
                continue;
            }
            // A sphere of the player's own empire decides at once, whichever enemy spheres also
            // cover the point and wherever they stand in the list. Enemy spheres are only noted,
            // since a friendly one may still follow.
            if (empire == player.GetEmpire()) {
                if ((odf & GameObjectProperties::kOdfSoiFriendly) != 0) {
                    return true;
                }
                return Refuse("@UnableToDeployInFriendlySOI");
            }
            inEnemySphere = true;
        }
    }
    // Outside every sphere the type needs kOdfSoiNone. A neutral building's sphere counts as being
    // in one and so lifts this demand.
    if (!inSphere && (odf & GameObjectProperties::kOdfSoiNone) == 0) {
        return Refuse("@UnableToDeployOutsideSOI");
    }
    if (!inEnemySphere) {
        return true;
    }
    const bool enemy = (odf & GameObjectProperties::kOdfSoiEnemy) != 0;
    const bool enemyNoBase = (odf & GameObjectProperties::kOdfSoiEnemyNobase) != 0;
    if (!enemy && !enemyNoBase) {
        const auto* avatar = As<const Avatar>(&player);
        const bool certified = FILE_LOCAL::Is(type, "spitfire_turret") && avatar != nullptr &&
                               avatar->HasCertification(FILE_LOCAL::kSpitfireCertification, true);
        if (!certified) {
            return Refuse("@UnableToDeployInEnemySOI");
        }
    }
    GameWorldHost* world = mSession.GetWorldHost();
    // With enemyNoBase set, base surfaces are refused even if the plain enemy flag is set too. A
    // certified spitfire has neither flag and so is not held to this.
    if (enemyNoBase && world != nullptr && world->IsBaseSurface(at)) {
        return Refuse("@UnableToDeployInEnemyBase");
    }
    return true;
}

// Makes one radius search and walks its result up to three times: interference on the player's own
// side, spawn tubes for a motion sensor, and the distance some objects demand from others.
bool DeployableObjectProcessor::CheckNeighbours(const GameObject& player, const GameObject& item,
                                                StringRef type, const GameObjectProperties& record,
                                                const Vector3d& at) {
    ClientObjectHost* host = mSession.GetClientObjects();
    std::vector<GameObject*> near;
    const float interference = std::max(
        {record.interferenceRange, record.interferenceRange2, record.sharedInterferenceRange});
    // The search must cover the widest of the three passes. With interference ranges of 5, 0 and 0
    // it still reaches 10 units.
    const float reach =
        std::max({interference, FILE_LOCAL::kSpawnTubeRange, FILE_LOCAL::kNeighbourRange});
    mSession.FindObjectsInRadius(at, reach, near);
    const auto counts = [&](const GameObject* other) {
        return other != nullptr && other != &item && other != &player && !other->IsDestroyed() &&
               other->GetProperties() != nullptr;
    };
    // Interference: objects of the player's side (his empire, or the
    // privileged while he is privileged) too near one of their own kind.
    const bool privileged = player.TestFlag(GameObject::kFlagPrivileged);
    int32_t closeSameType = 0;
    for (GameObject* other : near) {
        if (!counts(other)) {
            continue;
        }
        const float d2 = FILE_LOCAL::SquaredDistance(other->GetPosition(), at);
        const int32_t empire = other->GetEmpire();
        const bool side = (privileged && other->TestFlag(GameObject::kFlagPrivileged)) ||
                          (empire == player.GetEmpire() && empire != FILE_LOCAL::kNoEmpire);
        if (!side || d2 >= interference * interference) {
            continue;
        }
        const GameObjectProperties* theirs = other->GetProperties();
        // Names beginning with portable_manned_turret count as one type, so variants of that
        // turret interfere with each other as if they were equal.
        const bool sameType = theirs->typeName == type ||
                              (FILE_LOCAL::StartsWith(theirs->typeName, "portable_manned_turret") &&
                               FILE_LOCAL::StartsWith(type, "portable_manned_turret"));
        if (sameType) {
            const float r1 = record.interferenceRange;
            const float r2 = record.interferenceRange2;
            if (d2 < r1 * r1) {
                return Refuse("@DeployObjectInterference");
            }
            // One neighbour of the same type within the second range is tolerated, the next is
            // not. With ranges 5 and 20, one at 12 passes, another at 15 refuses, and a single one
            // at 4 refuses by the first range.
            if (d2 < r2 * r2 && ++closeSameType >= 2) {
                return Refuse("@DeployObjectInterference");
            }
        } else if (record.sharedInterferenceId != 0 &&
                   theirs->sharedInterferenceId == record.sharedInterferenceId) {
            // The smaller range of the two wins: 10 against 6 makes objects interfere only below 6
            // units.
            const float r =
                std::min(record.sharedInterferenceRange, theirs->sharedInterferenceRange);
            // An AMS interferes only once it stands deployed.
            const auto* vehicle = As<const Vehicle>(other);
            const bool foldedAms = vehicle != nullptr && vehicle->GetVehicleType() == 0 &&
                                   vehicle->GetDeployState() != 3;
            if (d2 < r * r && !foldedAms) {
                return Refuse("@DeployObjectInterference");
            }
        }
    }
    // A motion sensor keeps clear of the spawn tubes.
    if (FILE_LOCAL::Is(type, "motionalarmsensor") && host != nullptr) {
        for (GameObject* other : near) {
            if (!counts(other) || !other->IsKindOf(ObjectClassId::SpawnTube) ||
                FILE_LOCAL::SquaredDistance(other->GetPosition(), at) >=
                    FILE_LOCAL::kSpawnTubeRange * FILE_LOCAL::kSpawnTubeRange) {
                continue;
            }
            TubeZone zone;
            zone.position = other->GetPosition();
            int32_t facing = 0;
            if (host->GetSpawnTubeZone(*other, zone.radius, zone.zMin, zone.zMax, facing)) {
                // The facing is relative to the tube object, so its own yaw is added. The sum may
                // exceed a full turn, which does no harm because TestSpawnTube only takes its sine
                // and cosine.
                zone.yaw = other->GetOrientation()[2] + facing;
                const std::string key = TestSpawnTube(zone, at);
                if (!key.empty()) {
                    return Refuse(key);
                }
            }
        }
    }
    // Keeping clear of the objects that keep others at a distance (those the
    // engine's search knows by their deployable interference range).
    if (!FILE_LOCAL::Is(type, "boomer")) {
        // This pass ignores empire, unlike the interference pass. Only the neighbour's positive
        // range brings it into play; a range on the new object alone does not.
        for (GameObject* other : near) {
            if (!counts(other) || !(other->GetProperties()->deployableInterferenceRange > 0.0f)) {
                continue;
            }
            const float d2 = FILE_LOCAL::SquaredDistance(other->GetPosition(), at);
            if (d2 >= FILE_LOCAL::kNeighbourRange * FILE_LOCAL::kNeighbourRange) {
                continue;
            }
            // The larger demand wins: 4 against 6 keeps objects 6 apart. Because of the cut-off
            // above, a range of 15 acts like 10.
            const float m = std::max(record.deployableInterferenceRange,
                                     other->GetProperties()->deployableInterferenceRange);
            if (m * m > d2) {
                return Refuse("@DeployTooCloseToAnObject");
            }
        }
    }
    return true;
}

// Works from the stored placement without testing mValid, so callers need to have a valid one
// first. If the weapon has no ammunition type, nothing is sent and delayMs keeps the caller's
// value, yet the result is still true.
bool DeployableObjectProcessor::Deploy(Weapon& weapon, uint32_t& delayMs) {
    GameObject* holder = weapon.GetParent();
    if (holder == nullptr || !holder->IsKindOf(ObjectClassId::Avatar)) {
        return false;
    }
    const StringRef ammo = weapon.GetCurrentAmmoType();
    if (!ammo.IsNull() && !ammo.IsEmpty()) {
        const WeaponProperties* properties = weapon.GetWeaponProperties();
        // A deploy time of 400 becomes 1000 ms, 2500 stays as it is, and a weapon without
        // properties gets the minimum.
        delayMs = std::max(properties != nullptr ? properties->deployTime : 0u, kMinimumDelayMs);
        if (FILE_LOCAL::Contains(ammo, "spit")) {
            mOrientation = holder->GetOrientation();
            // Turns the object to face back at its holder: a yaw of 4096 becomes 12288. The
            // surface orientation is replaced entirely.
            mOrientation[2] += kFullTurn / 2;
        } else if (FILE_LOCAL::Contains(ammo, "port") && mOrientation[1] < 409) {
            mOrientation = holder->GetOrientation();
        }
        KorvaneGameHost* host = mSession.GetGameHost();
        // Offline the message is left out, but the delay is set and the call succeeds just the
        // same.
        if (!mSession.TestStateBit(SessionFace::kBitOffline) && host != nullptr) {
            const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
            // A negative angle wraps modulo 2^32 in this cast, which keeps its low bits and so its
            // value within a turn of 16384.
            const uint32_t angles[3] = {static_cast<uint32_t>(mOrientation[0]),
                                        static_cast<uint32_t>(mOrientation[1]),
                                        static_cast<uint32_t>(mOrientation[2])};
            DeployObjectMessage message(weapon.GetGuid(), position, angles, delayMs, 0);
            host->SendUpstream(message);
        }
    }
    // Keeps the same placement from being taken as valid twice; the next successful check sets it
    // again.
    mValid = false;
    return true;
}

// Unlike Shutdown, this keeps the manager and its player-change subscription, so the next such
// message makes the processor follow a player again.
void DeployableObjectProcessor::Release() {
    ReleaseRoomProbe();
    TrackPlayer(true);
}
