// What a vehicle answers the physics kit while it integrates: which contacts
// with special fixed models (gate fields, building barriers, force domes,
// shield generators, tank traps, forbidden terrain) it drives through, and
// the friction of its ground parts against walls and steep slopes.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Matrix.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientBuilding.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/objects/buildings/ClientWarpgate.h"
#include "knclient/objects/terminals/ClientShieldGenerator.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// Only the lookup by class alone uses this radius; a lookup by name passes the name in its place
// and gives no radius at all.
constexpr float kSearchRadius = 100.0f;
// The shortest gap between two refusals, in the milliseconds of the game clock, however often the
// contact is reported meanwhile.
constexpr uint32_t kBarrierEffectMs = 1500;
// A quarter turn: angles count 16384 to the full circle, the range that FoldedAngle's mask keeps.
constexpr int32_t kBarrierEffectTurn = 4096;
// A building barrier pressed deeper than this while the physics was just
// made lets the vehicle out (it was built inside).
constexpr float kBarrierDepth = 0.3f;
// The armoured carriers may ram into an enemy base at up to 40 % of their
// top speed; faster ones are slowed to it.
constexpr float kRamSpeed = 5.0f;
constexpr float kRamShare = 0.4f;
// Friction of a ground part against a wall along the vehicle, and on steep
// ground.
constexpr float kWallNormalZ = 0.05f;
// The sine of 10 degrees: a wall still counts as running along the vehicle when its normal is
// within 10 degrees of square to the forward axis.
constexpr float kWallAlongForward = 0.17365f;
// About 35 degrees, since 1593 * 360 / 16384 is 35.0.
constexpr int32_t kSteepPitch = 1593;
constexpr float kSteepFriction = 10.0f;
constexpr float kWallSlip = 100.0f;

// Finds the object nearest to a point, by class and name when a name is given, otherwise by class
// within kSearchRadius. An object without a manager finds nothing, so callers must be ready for
// null.
GameObject* NearestOf(const GameObject& from, const Vector3d& point, ObjectClassId::Value kind,
                      const char* name = nullptr) {
    GameObjectManager* objects = from.GetManager();
    if (objects == nullptr) {
        return nullptr;
    }
    if (name != nullptr) {
        return objects->FindNearestObject(point, static_cast<uint32_t>(kind), InternName(name));
    }
    return objects->FindNearestObject(point, static_cast<uint32_t>(kind), kSearchRadius);
}

// Only these kinds get the ramming rule in PassesBuildingBarrier; every other kind needs a
// friendly or open barrier, or the passed flag.
bool IsCarrierKind(int32_t kind) {
    return kind == 2 || kind == 32 || kind == 33 || kind == 41;
}

// Brings an angle into -8192..8191, so that a size test works on both sides of level: 16000
// becomes 24192, masked to 7808, and comes out as -384. Without the fold a slight downward pitch
// would look like a nearly full turn.
int32_t FoldedAngle(int32_t angle) {
    return ((angle + 8192) & 0x3FFF) - 8192;
}

}  // namespace FILE_LOCAL
}  // namespace

GameObject* ClientVehicle::FindNearestBuilding() const {
    return ClientBuilding::FindNearestWithBarriers(*GetGameObject());
}

// Tells whether someone other than the local player moves the vehicle, in which case
// FilterPhysicsContact lets it through nearly everything. An empty vehicle does not count as
// driven elsewhere and meets the full rules; without a player avatar any driver counts.
bool ClientVehicle::IsDrivenElsewhere() const {
    // A path number of 0 is a real path; only a negative one means that no automatic drive is
    // running.
    if (mAutoDrive.GetAutoDrivePath() >= 0) {
        return true;
    }
    // Forced controls hold it while the ground comes from ray traces.
    if (mStateBits.Test(kThrottleForced) && CollisionSystem::Instance().IsGroundFromRayTraces()) {
        return true;
    }
    const Vehicle* vehicle = GetVehicle();
    const GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    const SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    return driver != nullptr && driver != player;
}

bool ClientVehicle::OnStaticContact(const Vector3d& position, int32_t kind, float penetration) {
    return FilterPhysicsContact(position, kind, penetration);
}

// Answers true when the vehicle may pass through the contact and false when the contact must hold
// it. The order of the tests matters: kind 25 comes before the wreck test, and the wreck test
// before the question of who drives. The value is the penetration depth, which only the building
// barrier looks at.
bool ClientVehicle::FilterPhysicsContact(const Vector3d& point, int32_t kind, float value) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    // Kind 25 stops every vehicle, whoever moves it and even as a wreck.
    if (kind == 25) {
        return false;
    }
    if (shared.IsDestroyed()) {
        return true;
    }
    // The mover elsewhere has the say about barriers, so stopping the vehicle here would set it
    // against the movement it is given. Kind 11 also ends in true on this path, but
    // ForceDomeContact may still push the vehicle out or lock the player's fire on the way.
    if (IsDrivenElsewhere()) {
        if (kind == 5) {
            StartSettleTimer(true);
        }
        return kind == 11 ? ForceDomeContact(true) : true;
    }
    switch (kind) {
        case 1:
        case 12:
        case 14:
        case 15:
        case 16:
        case 17:
        case 27:
        case 28:
            return false;
        case 5:
            // The timer starts before the gate is judged, so it runs even if the gate then holds
            // the vehicle.
            StartSettleTimer(true);
            return PassesWarpgate(point);
        case 6:
            StartSettleTimer(true);
            return true;
        case 9:
            return PassesBuildingBarrier(value);
        case 10:
            // Noted for every type of vehicle, before the narrower conditions of the report below;
            // the terrain blocks whether or not it is reported.
            mForbiddenContactInStep = true;
            if (mVehicleProperties != nullptr &&
                mVehicleProperties->TestVehicleFlag(
                    ClientVehicleProperties::kCheckInvalidTerrain) &&
                IsPlayerVehicle()) {
                mSurfaces.ReportInvalidTerrain(false);
            }
            return false;
        case 11:
            return ForceDomeContact(false);
        case 13:
            // The strike may destroy the vehicle, but the contact holds it in either case.
            StrikeForceDome();
            return false;
        case 18: {
            GameObject* shield = NearestOf(shared, point, ObjectClassId::ShieldGenerator,
                                           "deployable_shield_generator");
            // A raised shield keeps out all but its own empire's vehicles.
            const auto* client = As<const ClientShieldGenerator>(Of(shield));
            if (client != nullptr && client->GetBarrier() != nullptr) {
                return shield->GetEmpire() == shared.GetEmpire();
            }
            return true;
        }
        case 26: {
            const GameObject* traps =
                NearestOf(shared, point, ObjectClassId::Vehicle, "tank_traps");
            // Traps that cannot be found hold the vehicle, the opposite of kind 18, where a
            // generator without a barrier lets it through.
            return traps != nullptr && traps->GetEmpire() == shared.GetEmpire();
        }
        default:
            // A kind without a case of its own is treated as a closed barrier, and it is these
            // kinds that bring up the refusal message and flash.
            ShowBarrierRefusal();
            return false;
    }
}

// Judges a gate field in one of two ways. With a player avatar in the session, the gate's client
// object alone decides by its blocked state; without one, the empires are compared and the field's
// own shape is asked. No gate in reach means no passage.
bool ClientVehicle::PassesWarpgate(const Vector3d& point) {
    GameObject& shared = *GetGameObject();
    GameObject* gate = FILE_LOCAL::NearestOf(shared, point, ObjectClassId::Warpgate);
    if (gate == nullptr) {
        return false;
    }
    const SessionFace* game = Session();
    if (game != nullptr && game->GetPlayerAvatar() != nullptr) {
        const auto* client = As<const ClientWarpgate>(Of(gate));
        return client == nullptr || !client->IsBlocked();
    }
    // Empire 3 stands for no empire, so such a gate is open to everyone.
    if (gate->GetEmpire() == 3 || gate->GetEmpire() == shared.GetEmpire()) {
        return true;
    }
    // A vehicle already inside the field of a foreign gate is let out.
    const auto* field = As<const Warpgate>(gate);
    return field != nullptr &&
           field->IsInBarrier(shared.GetSphereCenter(), shared.GetRadius(), false);
}

// Goes through the reasons to let a vehicle in, from the strongest down: freshly made physics, an
// open barrier, a fast carrier, and last an earlier passage or a friendly building. With no
// building found the contact holds.
bool ClientVehicle::PassesBuildingBarrier(float value) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    const auto* building = As<const Building>(FindNearestBuilding());
    if (building == nullptr) {
        return false;
    }
    // Counts each contact for which a building was found, passed or not.
    ++mBarrierContactCount;
    // Physics made inside a building's walls a moment ago is let out.
    if (value > kBarrierDepth && HasPendingEvent(kEventPhysicsCreated)) {
        mStateBits.Set(kBarrierPassed);
        return true;
    }
    if ((building->GetBuildingFlags() & Building::kBarrierBit) == 0) {
        return true;
    }
    const bool friendly = building->GetEmpire() == shared.GetEmpire() || building->GetEmpire() == 3;
    if (IsCarrierKind(mKind) && !friendly) {
        Vector3d velocity;
        // The physics body's velocity is preferred; the vehicle's own stands in when there is no
        // body.
        Physics_C* physics = GetPhysics();
        if (physics != nullptr) {
            physics->GetVelocityVector(velocity);
        } else {
            GetVelocityVector(velocity);
        }
        const float speed = velocity.Length();
        if (speed > kRamSpeed) {
            // A top speed of 20 gives a cap of 8, so a carrier arriving at 10 has its velocity
            // scaled by 0.8 and keeps its direction. The result goes to the body, the client
            // object, the shared object and the reported speed, so that none of them carries on
            // with the old value.
            const float cap = GetMaxForwardSpeed() * kRamShare;
            if (speed > cap && speed > 0.0f) {
                velocity = velocity * (cap / speed);
                if (physics != nullptr) {
                    physics->SetVelocityVector(velocity);
                }
                SetVelocityVector(velocity);
                shared.SetVelocity(velocity);
                SetReportedSpeed(cap);
            }
            // Keeps the way open for the contacts that follow. A top speed of 10 gives a cap of 4,
            // which is below kRamSpeed, so without this flag the slowed carrier would be stopped
            // halfway through.
            mStateBits.Set(kBarrierPassed);
            return true;
        }
    }
    return mStateBits.Test(kBarrierPassed) || friendly;
}

void ClientVehicle::ShowBarrierRefusal() {
    const GameClock* clock = GameClock::Get();
    // Without a clock the time reads 0: the first refusal is shown and later ones stay quiet until
    // a clock passes the stored time.
    const uint32_t now = clock != nullptr ? clock->now : 0;
    if (mNextBarrierEffectTime != 0 && now < mNextBarrierEffectTime) {
        return;
    }
    // Moved on before the barrier is looked up, so a search that finds nothing is not repeated at
    // every contact either.
    mNextBarrierEffectTime = now + FILE_LOCAL::kBarrierEffectMs;
    // The words are for the local driver only, while the flash below is shown for any vehicle that
    // is refused.
    if (IsDrivenByPlayer()) {
        ShowCenterMessage("@CannotCrossBarrierWithoutPermission");
    }
    // The nearest barrier flashes where the vehicle met it, turned a
    // quarter; the top level's flash is the common vehicle one.
    const auto* building = As<const ClientBuilding>(Of(FindNearestBuilding()));
    Vector3d at;
    int32_t angles[3] = {0, 0, 0};
    StringRef name = StringRef::NullName();
    if (building == nullptr ||
        !building->FindNearestBarrier(GetGameObject()->GetPosition(), at, angles, name) ||
        name.IsNull() || name.IsEmpty()) {
        return;
    }
    static const StringRef kTopLevel = InternName("vehicle_barrier_top_level");
    if (name == kTopLevel) {
        name = InternName("vehicle_barrier");
    }
    angles[2] += FILE_LOCAL::kBarrierEffectTurn;
    if (DeferredCommandQueue* queue = Queue()) {
        (void)queue->QueueEffectCreate(name, nullptr, &at, angles, 0);
    }
}

// Handles a contact with a dome's field for the vehicle the local player drives; other vehicles
// pass. The argument is the answer to give when there is no player or no dome to judge by.
bool ClientVehicle::ForceDomeContact(bool passing) {
    GameObject& shared = *GetGameObject();
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (player == nullptr) {
        return passing;
    }
    if (player->GetRootParent() != &shared || !IsDrivenByPlayer()) {
        return true;
    }
    GameObject* dome =
        FILE_LOCAL::NearestOf(shared, shared.GetPosition(), ObjectClassId::ForceDome);
    const auto* client = As<const ClientForceDome>(Of(dome));
    if (client == nullptr) {
        return passing;
    }
    // While an earlier push is still pending, each path below returns before the push, so the
    // vehicle is not thrown outward again at every contact of the same encounter.
    const bool pushPending = HasPendingEvent(kEventDomePush);
    if (!client->IsUp() || pushPending) {
        if (!client->IsHostile()) {
            // Inside a friendly dome no shot leaves the vehicle.
            if (auto* avatar = As<ClientAvatar>(Of(player))) {
                avatar->SetFireLockout();
            }
            return true;
        }
        if ((mAuxFlags & kAuxCollisionArmed) != 0 || pushPending) {
            return passing;
        }
    }
    PushOutOfForceDome(*dome);
    return true;
}

// One push moves the vehicle outward by its own radius: at 20 from the centre with a radius of 4
// it ends at 24.
void ClientVehicle::PushOutOfForceDome(const GameObject& dome) {
    GameObject& shared = *GetGameObject();
    // Out to the shell along the line from the dome's centre; a vehicle at
    // the centre itself has no way out to take and stays.
    const Vector3d& centre = dome.GetPosition();
    Vector3d away = shared.GetPosition() - centre;
    const float length = away.Length();
    away = length > 0.0f ? away * (1.0f / length) : Vector3d();
    const Vector3d out = shared.GetPosition() + away * shared.GetRadius();
    // Body and shared object are moved together; moving only one would leave the two in different
    // places.
    if (Physics_C* physics = GetPhysics()) {
        physics->WarpToPosition(out, false);
    }
    shared.SetPosition(out);
    StartTimedEvent(kEventDomePush, 1.0f);
}

// Destroys the vehicle on a hostile dome that is up. Only the client that simulates the vehicle
// decides this, so that one strike is not reported by several clients.
void ClientVehicle::StrikeForceDome() {
    GameObject& shared = *GetGameObject();
    const Behavior* behavior = GetBehavior();
    // The destroyed sub-state set below also ends the matter here at the next contact, so a strike
    // is sent once.
    if (shared.TestFlag(GameObject::kFlagDestroyedSubState) || behavior == nullptr ||
        !behavior->IsLocal()) {
        return;
    }
    GameObject* dome =
        FILE_LOCAL::NearestOf(shared, shared.GetPosition(), ObjectClassId::ForceDome);
    const auto* client = As<const ClientForceDome>(Of(dome));
    if (client == nullptr || !client->IsUp() || !client->IsHostile()) {
        return;
    }
    // The vehicle dies here at once and the server is told afterwards, with both guids; without a
    // session the local result stands alone.
    shared.SetHealth(0.0f);
    shared.SetDestroyedSubState(true);
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericCollisionKind3(shared.GetGuid(), dome->GetGuid());
    }
}

bool ClientVehicle::GetGroundContactParams(StringRef cookie, int32_t partCode,
                                           const Vector3d& normal, GroundContact& params) {
    (void)cookie;
    return GetContactFriction(partCode, normal, params);
}

// Returns whether it filled in the parameters; on false they are untouched and the caller's own
// values hold. Only parts with bit 0 set in the flags are handled, and only while the vehicle has
// a controlling object.
bool ClientVehicle::GetContactFriction(int32_t flags, const Vector3d& normal, GroundContact& p) {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    const Behavior* behavior = GetBehavior();
    if (shared.IsDestroyed() || behavior == nullptr || ControllingObject() == nullptr ||
        (flags & 1) == 0) {
        return false;
    }
    // A vehicle simulated elsewhere gets one fixed friction, whatever the surface or slope.
    if (!behavior->IsLocal()) {
        p.friction = kSteepFriction;
        p.friction2 = kSteepFriction;
        return true;
    }
    bool set = false;
    Matrix rotation;
    rotation.SetRotation(shared.GetOrientation().data());
    // The forward axis in world space, needed because the contact normal is given there too. A
    // wall beside a vehicle facing x has the normal (0, 1, 0) and a dot product of 0, so it
    // slides; a wall ahead gives 1 and does not.
    const Vector3d forward = rotation.RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
    // A wheel against a wall running along the vehicle slides freely along
    // it instead of climbing it.
    if (std::fabs(normal.z) <= kWallNormalZ &&
        std::fabs(forward.Dot(normal)) <= kWallAlongForward) {
        p.friction = 0.0f;
        p.friction2 = 0.0f;
        p.slip = kWallSlip;
        p.slip2 = kWallSlip;
        set = true;
    }
    // Tested after the wall, so on steep ground this friction replaces the zero set above, while
    // the slip values stay. A pitch of 14700 folds to -1684 and is steep; 14800 folds to -1584 and
    // is not.
    if (std::abs(FoldedAngle(shared.GetOrientation()[1])) >= kSteepPitch) {
        p.friction = kSteepFriction;
        p.friction2 = kSteepFriction;
        set = true;
    }
    return set;
}
